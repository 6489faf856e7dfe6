// What a transfer row, its details, pill and menus show for a transfer, and how the lists sort
// and group their transfers.
#include <gtest/gtest.h>

#include "fmt/PinnedLocale.h"
#include "panel/TransferListModel.h"
#include "panel/TransferRowModel.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// Epoch milliseconds for 18:00 UTC, used as the current time wherever a call takes one. One hour
// later (kNow + 3600000) is 19:00 UTC, which the tests expect as "Today 8:00 PM", so those texts
// hold only in a zone one hour ahead of UTC.
constexpr std::int64_t kNow = 1768500000000;

// Takes the record by value, so adding the default id "t1" leaves the caller's Json unchanged.
// EXPECT_TRUE does not stop the test: if decoding fails, the record is printed and an empty
// Transfer is returned, so callers never read a missing value.
Transfer make(Json record) {
    if (!record.contains("id")) record["id"] = "t1";
    auto t = decode<Transfer>(record);
    EXPECT_TRUE(t) << record.dump();
    return t.value_or(Transfer{});
}

const std::vector<Contact> kContacts = [] {
    Contact ana;
    ana.email = "ana@example.com";
    ana.label = "Ana Lima";
    Contact bo;
    bo.email = "bo@example.com";
    bo.label = "";
    Contact same;
    same.email = "cy@example.com";
    same.label = "cy@example.com";
    return std::vector<Contact>{ana, bo, same};
}();

// Goes through make, so a record needs to name just the fields a case is about. Records without a
// direction behave as sends throughout these tests.
TransferRowFace face(const Json& record, RowLocal local = {}) {
    return transferRowModel(make(record), kContacts, local, std::nullopt, kNow);
}

// GoogleTest builds a new fixture for each test, so the locale member is in place before the test
// body runs and is destroyed after it. The expected texts contain formatted times and sizes, so
// tests that compare them need this fixture.
class TransferRowModelTest : public ::testing::Test {
    PinnedLocale locale_;
};

// Several records satisfy more than one rule, and the expected text shows which one wins. A failed
// transfer that is resumable and has the error "gone" gives the "continues when" text, and a
// receive with scheduleText shows that text instead of the time.
TEST_F(TransferRowModelTest, TheDetailLineTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* name;
        Json record;
        std::string detail;
    };
    // Sizes are decimal: 2000 of 8000 bytes reads "2 kB of 8 kB". A prepare total of 0 counts as
    // no total, so the line names the other side instead. For a scheduled send, scheduleAccepted
    // changes the wording from "starts" to "sending".
    const std::vector<Case> cases{
        {"preparing with a total",
         {{"state", "preparing"},
          {"peer", "ana@example.com"},
          {"prepare", {{"done", 2000}, {"total", 8000}}}},
         "checking 2 kB of 8 kB"},
        {"preparing without a total names the other side",
         {{"state", "preparing"},
          {"peer", "ana@example.com"},
          {"prepare", {{"done", 0}, {"total", 0}}}},
         "by Ana Lima"},
        {"resumable beats the error",
         {{"state", "failed"}, {"resumable", true}, {"error", "gone"}, {"peer", "bo@example.com"}},
         "continues when bo@example.com is back"},
        {"failed with its error", {{"state", "failed"}, {"error", "Disk full"}}, "Disk full"},
        {"failed without an error", {{"state", "failed"}}, ""},
        {"cancelled by me", {{"state", "cancelled"}, {"cancelledBy", "me"}}, "by you"},
        {"cancelled by them",
         {{"state", "cancelled"}, {"cancelledBy", "them"}, {"peer", "ana@example.com"}},
         "by Ana Lima"},
        {"cancelled without who", {{"state", "cancelled"}}, ""},
        {"rejected send", {{"state", "rejected"}, {"peer", "ana@example.com"}}, "by Ana Lima"},
        {"rejected receive", {{"state", "rejected"}, {"direction", "receive"}}, "by you"},
        {"complete", {{"state", "complete"}, {"bytesPerSecond", 100}}, ""},
        {"paused by the other side",
         {{"state", "running"}, {"paused", {{"remote", true}}}, {"peer", "ana@example.com"}},
         "paused by Ana Lima"},
        {"scheduled send accepted",
         {{"state", "queued"}, {"scheduledFor", kNow + 3600000}, {"scheduleAccepted", true}},
         "sending Today 8:00\u202fPM"},
        {"scheduled send not accepted",
         {{"state", "queued"}, {"scheduledFor", kNow + 3600000}},
         "starts Today 8:00\u202fPM"},
        {"scheduled receive with its text",
         {{"state", "queued"},
          {"direction", "receive"},
          {"scheduledFor", kNow + 3600000},
          {"scheduleText", "after work"}},
         "after work"},
        {"scheduled receive accepted",
         {{"state", "queued"},
          {"direction", "receive"},
          {"scheduledFor", kNow + 3600000},
          {"scheduleAccepted", true}},
         "arrives Today 8:00\u202fPM"},
        {"in line", {{"state", "queued"}, {"queuePosition", 3}}, "#3 in line"},
        {"negotiating names the other side",
         {{"state", "negotiating"}, {"peer", "dan@example.com"}},
         "by dan@example.com"},
        {"rate without an estimate", {{"state", "running"}, {"bytesPerSecond", 2000000}}, "2 MB/s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(face(c.record).detail, c.detail) << c.name;
    }
    // 600000000 bytes left at 1000000 bytes per second take 600 seconds, so an estimate is
    // possible here, unlike in the last case of the table, which has no totalBytes.
    const auto rated = face({{"state", "running"},
                             {"bytesPerSecond", 1000000},
                             {"totalBytes", 600000000},
                             {"bytesDone", 0}});
    // Checks the rate and the separator that introduces the estimate. The wording of the estimate
    // is left open, so changing it does not break this test.
    EXPECT_NE(rated.detail.find("1 MB/s \u00B7 "), std::string::npos) << rated.detail;
}

// Chip and bar are coloured by separate rules, so each case states both. A completed receive with
// 2 files not received has a warning chip above a bar that is still good, and a resumable failure
// is muted where a plain failure is critical.
TEST_F(TransferRowModelTest, ColoursAndProgressFollowTheState) {
    struct Case {
        const char* name;
        Json record;
        DynamicColor chip;
        DynamicColor bar;
        double progress;
        bool showBar;
    };
    // Progress is done divided by total, held between 0 and 1: 1 of 4 gives 0.25, 9 of 4 gives 1
    // and -2 of 4 gives 0. A total of 0 gives 0 without dividing. While preparing, the prepare
    // counts are used, so 9 of 3 gives 1 even though totalBytes is 100.
    const std::vector<Case> cases{
        {"complete, all received",
         {{"state", "complete"}, {"totalBytes", 10}, {"bytesDone", 10}},
         Tokens::good,
         Tokens::good,
         1,
         true},
        {"complete, files not received",
         {{"state", "complete"},
          {"direction", "receive"},
          {"notReceivedTotal", 2},
          {"totalBytes", 10},
          {"bytesDone", 8}},
         Tokens::warn,
         Tokens::good,
         0.8,
         true},
        {"failed resumable",
         {{"state", "failed"}, {"resumable", true}},
         Tokens::muted,
         Tokens::accent,
         0,
         false},
        {"failed", {{"state", "failed"}}, Tokens::crit, Tokens::accent, 0, false},
        {"rejected", {{"state", "rejected"}}, Tokens::crit, Tokens::accent, 0, false},
        {"running",
         {{"state", "running"}, {"totalBytes", 4}, {"bytesDone", 1}},
         Tokens::accent,
         Tokens::accent,
         0.25,
         true},
        {"running but paused",
         {{"state", "running"}, {"paused", {{"local", true}}}},
         Tokens::muted,
         Tokens::muted,
         0,
         true},
        {"totals of 0",
         {{"state", "running"}, {"totalBytes", 0}, {"bytesDone", 5}},
         Tokens::accent,
         Tokens::accent,
         0,
         true},
        {"more done than total",
         {{"state", "running"}, {"totalBytes", 4}, {"bytesDone", 9}},
         Tokens::accent,
         Tokens::accent,
         1,
         true},
        {"negative done",
         {{"state", "running"}, {"totalBytes", 4}, {"bytesDone", -2}},
         Tokens::accent,
         Tokens::accent,
         0,
         true},
        {"preparing, capped",
         {{"state", "preparing"}, {"prepare", {{"done", 9}, {"total", 3}}}, {"totalBytes", 100}},
         Tokens::muted,
         Tokens::accent,
         1,
         true},
    };
    for (const auto& c : cases) {
        const auto f = face(c.record);
        EXPECT_EQ(f.chipColor, c.chip) << c.name;
        EXPECT_EQ(f.barTint, c.bar) << c.name;
        // Compares with a tolerance of a few rounding steps, since a quotient such as 8 / 10 has
        // no exact binary form.
        EXPECT_DOUBLE_EQ(f.progress, c.progress) << c.name;
        EXPECT_EQ(f.showBar, c.showBar) << c.name;
    }
}

// Starts from a negotiating send and changes one field at a time on a copy, so each expectation
// depends on a single difference from the record before it.
TEST_F(TransferRowModelTest, WaitingDotsOnlyForAnOfflineReceiverThatIsNotPaused) {
    const Json base{{"state", "negotiating"}, {"peer", "dan@example.com"}};
    // A missing recipientOnline is not treated as offline; the field has to be present and false.
    EXPECT_FALSE(face(base).receiverOffline);
    Json offline = base;
    offline["recipientOnline"] = false;
    EXPECT_TRUE(face(offline).receiverOffline);
    Json paused = offline;
    // A pause outranks the offline receiver in two places: the waiting flag goes off and the
    // detail line says who paused.
    paused["paused"] = {{"local", true}};
    EXPECT_FALSE(face(paused).receiverOffline);
    EXPECT_EQ(face(paused).detail, "paused by you");
    Json receive = offline;
    // Built from the offline record, not the paused one, so direction is the one reason the flag
    // is off.
    receive["direction"] = "receive";
    EXPECT_FALSE(face(receive).receiverOffline);
}

TEST_F(TransferRowModelTest, TheOtherPersonIsNamedByLabelAddressOrThem) {
    EXPECT_EQ(face({{"state", "running"}}).otherName, "them");
    EXPECT_EQ(face({{"state", "running"}, {"peer", ""}}).otherName, "them");
    EXPECT_EQ(face({{"state", "running"}, {"peer", "bo@example.com"}}).otherName, "bo@example.com");
    EXPECT_EQ(face({{"state", "running"}, {"peer", "ana@example.com"}}).otherName, "Ana Lima");
    EXPECT_EQ(face({{"state", "running"}, {"peer", "ANA@example.com"}}).otherName,
              "ANA@example.com");
}

// A drive name selects the text about a drive that is not plugged in; without one, the text is
// about a full disk. The amount is added when needed is above 0, so 5000000 gives "it needs 5 MB
// more" and 0 leaves the phrase out.
TEST_F(TransferRowModelTest, TheOtherSidesSpaceIsExplained) {
    const auto drive = face({{"state", "paused"},
                             {"peer", "ana@example.com"},
                             {"peerSpace", {{"needed", 0}, {"drive", "Backup"}}}});
    EXPECT_EQ(
        drive.peerSpaceText,
        "The drive \"Backup\" that Ana Lima is saving to is not plugged in. The send is paused "
        "until they plug it in or choose another folder.");
    const auto none = face({{"state", "paused"}, {"peerSpace", {{"needed", 0}}}});
    EXPECT_EQ(
        none.peerSpaceText,
        "them's computer is out of space. The send is paused until they make room or choose a "
        "new folder to save into on their computer.");
    const auto needs = face({{"state", "paused"}, {"peerSpace", {{"needed", 5000000}}}});
    EXPECT_NE(needs.peerSpaceText->find(" (it needs 5 MB more)."), std::string::npos);
    // The explanation is about the receiver's computer, so on a receive, where that is this side,
    // there is no text even though peerSpace is set.
    EXPECT_FALSE(
        face({{"state", "paused"}, {"direction", "receive"}, {"peerSpace", {{"needed", 1}}}})
            .peerSpaceText);
}

TEST_F(TransferRowModelTest, ControlsOfTheChipLine) {
    // The wording of the error matters here: one saying that the other side has not answered
    // within 7 days turns the button into "Renew", while "Disk full" keeps "Retry". Changing that
    // message where it is produced can therefore change this label.
    const auto failed = face({{"state", "failed"}, {"error", "x has not answered within 7 days"}});
    EXPECT_TRUE(failed.failedSendButtons);
    EXPECT_EQ(failed.retryLabel, "Renew");
    EXPECT_EQ(face({{"state", "failed"}, {"error", "Disk full"}}).retryLabel, "Retry");
    EXPECT_FALSE(failed.pauseButton);
    EXPECT_FALSE(failed.rowMenu);
    EXPECT_FALSE(failed.showPill);
    EXPECT_EQ(failed.chipTip, "Show details");
    // The first flag of RowLocal is what turns "Show details" into "Hide details" for the same
    // failed record.
    EXPECT_EQ(face({{"state", "failed"}}, {true, false}).chipTip, "Hide details");
    EXPECT_FALSE(face({{"state", "running"}}).chipTip);
    // With a destination folder, a completed receive uses the chip to open that folder, so its tip
    // is "Show in Folder" rather than the details tip.
    const auto received =
        face({{"state", "complete"}, {"direction", "receive"}, {"destRoot", "/d"}});
    EXPECT_EQ(received.chipTip, "Show in Folder");
    EXPECT_TRUE(received.completedReceiveWithFolder);
    // The stop menu on a failed, resumable transfer belongs to the receiving side; the same record
    // as a send, below, does not get it.
    EXPECT_TRUE(
        face({{"state", "failed"}, {"resumable", true}, {"direction", "receive"}}).stopMenu);
    EXPECT_FALSE(face({{"state", "failed"}, {"resumable", true}}).stopMenu);
}

// The button offers Continue for a pause made on this side and for one caused by the drive. A
// pause by the other side alone leaves it as it is for a running transfer.
TEST_F(TransferRowModelTest, ThePauseButtonSaysContinueForItsOwnPauseAndAfterAnUnexpectedStop) {
    EXPECT_FALSE(face({{"state", "running"}}).pauseShowsContinue);
    EXPECT_TRUE(face({{"state", "paused"}, {"paused", {{"local", true}}}}).pauseShowsContinue);
    // Its text says "Press Continue".
    const auto drive = face({{"state", "paused"}, {"paused", {{"drive", true}}}});
    EXPECT_EQ(drive.detail, "paused after an unexpected stop. Press Continue");
    EXPECT_TRUE(drive.pauseShowsContinue);
    EXPECT_FALSE(face({{"state", "paused"}, {"paused", {{"remote", true}}}}).pauseShowsContinue);
}

TEST_F(TransferRowModelTest, TheExpiryButtonOnlyForASendThatIsNotFinished) {
    // 86400000 ms is one day, so the deadline is still ahead and cannot be what hides the button.
    // The value is a double, which holds millisecond times of this size exactly.
    const double by = kNow + 86400000.0;
    EXPECT_TRUE(face({{"state", "negotiating"}, {"answerBy", by}}).showExpiry);
    EXPECT_FALSE(
        face({{"state", "negotiating"}, {"answerBy", by}, {"direction", "receive"}}).showExpiry);
    // All four states carry the same deadline that showed the button while negotiating, so the
    // state alone hides it. A failed send counts as finished here.
    for (const char* state : {"complete", "cancelled", "rejected", "failed"}) {
        EXPECT_FALSE(face({{"state", state}, {"answerBy", by}}).showExpiry) << state;
    }
}

// The vectors are compared whole, so the order, the number of items and the flags matter as well
// as the labels. Scheduled transfers get the schedule commands, and running ones get extend, skip
// and the two stops.
TEST_F(TransferRowModelTest, TheRowMenuHoldsTheFirstGroupThatApplies) {
    using A = RowAction;
    struct Case {
        const char* name;
        Json record;
        bool repeating;
        // In the item lists the third value is false for an entry that is shown but disabled. The
        // fourth is true for the entry that starts a new block below earlier ones: "Stop, keep
        // partial data" has it after Extend, but not when it heads the menu or follows Skip.
        std::vector<RowMenuItem> items;
    };
    const Json scheduled{
        {"state", "queued"}, {"scheduleAccepted", true}, {"scheduledFor", kNow + 1}};
    // A change this side already asked for disables "Send now" and "Reschedule" but leaves
    // cancelling available. The theirs record differs just in who asked, and for a send that keeps
    // both entries enabled.
    Json asked = scheduled;
    asked["change"] = {{"by", "me"}, {"kind", "now"}};
    Json theirs = scheduled;
    theirs["change"] = {{"by", "them"}, {"kind", "now"}};
    // Has no scheduledFor: for a queued receive, scheduleAccepted is enough to get the scheduled
    // menu. Unlike on the sending side, a change asked by them does disable the request entry.
    const Json receive{{"state", "queued"}, {"direction", "receive"}, {"scheduleAccepted", true}};
    Json receiveChanged = receive;
    receiveChanged["change"] = {{"by", "them"}, {"kind", "now"}};
    // Skip needs more than one file and a known index: 3 files at index 1 offer it, while 1 file
    // at index 0 and 4 files without an index do not. Extend needs a deadline on a send, and a
    // repeating send loses "Reschedule".
    const std::vector<Case> cases{
        {"scheduled send",
         scheduled,
         false,
         {{"Send now", A::sendNow},
          {"Reschedule\u2026", A::openReschedule},
          {"Cancel scheduled send", A::stopKeep, true, true}}},
        {"repeating",
         scheduled,
         true,
         {{"Send now", A::sendNow}, {"Cancel scheduled send", A::stopKeep, true, true}}},
        {"already asked",
         asked,
         false,
         {{"Send now", A::sendNow, false},
          {"Reschedule\u2026", A::openReschedule, false},
          {"Cancel scheduled send", A::stopKeep, true, true}}},
        {"asked by them",
         theirs,
         false,
         {{"Send now", A::sendNow},
          {"Reschedule\u2026", A::openReschedule},
          {"Cancel scheduled send", A::stopKeep, true, true}}},
        {"scheduled receive",
         receive,
         false,
         {{"Ask them to send now", A::askToSendNow},
          {"Cancel scheduled receive", A::stopKeep, true, true}}},
        {"scheduled receive with a change",
         receiveChanged,
         false,
         {{"Ask them to send now", A::askToSendNow, false},
          {"Cancel scheduled receive", A::stopKeep, true, true}}},
        {"running send with a deadline and files",
         {{"state", "running"}, {"answerBy", kNow}, {"fileCount", 3}, {"fileIndex", 1}},
         false,
         {{"Extend (add 7 days)", A::extend},
          {"Skip current file", A::skip, true, true},
          {"Stop, keep partial data", A::stopKeep},
          {"Stop and discard", A::stopDiscard}}},
        {"extend then stop",
         {{"state", "running"}, {"answerBy", kNow}},
         false,
         {{"Extend (add 7 days)", A::extend},
          {"Stop, keep partial data", A::stopKeep, true, true},
          {"Stop and discard", A::stopDiscard}}},
        {"receive never extends",
         {{"state", "running"},
          {"direction", "receive"},
          {"answerBy", kNow},
          {"fileCount", 1},
          {"fileIndex", 0}},
         false,
         {{"Stop, keep partial data", A::stopKeep}, {"Stop and discard", A::stopDiscard}}},
        {"many files without an index",
         {{"state", "running"}, {"fileCount", 4}},
         false,
         {{"Stop, keep partial data", A::stopKeep}, {"Stop and discard", A::stopDiscard}}},
    };
    for (const auto& c : cases) {
        const Transfer t = make(c.record);
        EXPECT_EQ(rowMenu(t, otherName(t, kContacts), c.repeating), c.items) << c.name;
    }
}

// Each negative case takes away one of the three conditions in turn: the folder, the receive
// direction, then the complete state.
TEST_F(TransferRowModelTest, OnlyACompletedReceiveWithAFolderHasAContextMenu) {
    EXPECT_EQ(
        contextMenu(make({{"state", "complete"}, {"direction", "receive"}, {"destRoot", "/d"}})),
        (std::vector<RowMenuItem>{{"Show in Folder", RowAction::showInFinder}}));
    EXPECT_TRUE(contextMenu(make({{"state", "complete"}, {"direction", "receive"}})).empty());
    EXPECT_TRUE(contextMenu(make({{"state", "complete"}, {"destRoot", "/d"}})).empty());
    EXPECT_TRUE(
        contextMenu(make({{"state", "running"}, {"direction", "receive"}, {"destRoot", "/d"}}))
            .empty());
}

// The other side's level is added when it is known and differs, so low against low reads just
// "Low". Words are recased one by one, "URGENT now" becoming "Urgent Now", and such an unlisted
// level does not count as high.
TEST_F(TransferRowModelTest, ThePillShowsBothLevelsWhenTheSidesDisagree) {
    struct Case {
        Json record;
        std::string text;
        bool high;
    };
    const std::vector<Case> cases{
        {{{"priorityLevel", "high"}, {"remotePriorityLevel", "low"}},
         "High (other side: Low)",
         true},
        {{{"priorityLevel", "low"}, {"remotePriorityLevel", "low"}}, "Low", false},
        {{{"priorityLevel", "default"}}, "Default", false},
        {{{"priorityLevel", "URGENT now"}}, "Urgent Now", false},
    };
    for (const auto& c : cases) {
        const Transfer t = make(c.record);
        EXPECT_EQ(priorityText(t), c.text);
        // These cases have no name, so the expected text identifies the one that failed.
        EXPECT_EQ(priorityHigh(t), c.high) << c.text;
    }
    EXPECT_EQ(priorityAccessibleName(make({{"priorityLevel", "high"}})), "Priority high. Change");
}

// A field with nothing to say is left out rather than shown empty, so the tests look at which keys
// exist as well as at their values.
TEST_F(TransferRowModelTest, TheDetailsListWhatTheyHaveToSay) {
    const auto keys = [](const std::vector<DetailFieldText>& fields) {
        std::vector<std::string> out;
        for (const auto& f : fields)
            out.push_back(f.key);
        return out;
    };
    const auto value = [](const std::vector<DetailFieldText>& fields, const std::string& key) {
        for (const auto& f : fields)
            if (f.key == key) return f.value;
        return std::string("<none>");
    };
    const auto both = detailFields(make({{"state", "failed"},
                                         {"resumable", true},
                                         {"error", "x"},
                                         {"peer", "ana@example.com"}}),
                                   kContacts, kNow);
    // Compares the full list of keys, so adding, dropping or moving a field for such a transfer
    // must be matched here.
    EXPECT_EQ(keys(both), (std::vector<std::string>{"STATE", "WHAT'S HAPPENING", "TO", "FILES",
                                                    "PRIORITY", "LAST CHANGE", "ID"}));
    EXPECT_EQ(value(both, "TO"), "Ana Lima (ana@example.com)");

    // bytesDone is not given and counts as 0, hence "0 bytes of 1 kB". Who cancelled appears both
    // in the state and in a field of its own; without cancelledBy, that field is missing.
    const auto cancelled =
        detailFields(make({{"state", "cancelled"}, {"cancelledBy", "me"}, {"totalBytes", 1000}}),
                     kContacts, kNow);
    EXPECT_EQ(value(cancelled, "STATE"), "Cancelled by you \u00B7 0 bytes of 1 kB");
    EXPECT_EQ(value(cancelled, "CANCELLED BY"), "You");
    const auto noWho = detailFields(make({{"state", "cancelled"}}), kContacts, kNow);
    EXPECT_EQ(value(noWho, "CANCELLED BY"), "<none>");
    // A find result of 0 means that the state text begins with these words; what follows them is
    // not checked.
    EXPECT_EQ(value(detailFields(make({{"state", "rejected"}, {"peer", "ana@example.com"}}),
                                 kContacts, kNow),
                    "STATE")
                  .find("Declined by Ana Lima"),
              0u);
    EXPECT_EQ(value(detailFields(make({{"state", "rejected"}, {"direction", "receive"}}), kContacts,
                                 kNow),
                    "STATE")
                  .find(" by you \u00B7"),
              value(detailFields(make({{"state", "rejected"}, {"direction", "receive"}}), kContacts,
                                 kNow),
                    "STATE")
                  .find(" by you"));
    // This contact's label equals the address, so it is shown once instead of as "label
    // (address)". The next check has an address that differs in case from Ana's, finds no contact
    // and stays as written.
    EXPECT_EQ(value(detailFields(make({{"peer", "cy@example.com"}}), kContacts, kNow), "TO"),
              "cy@example.com");
    EXPECT_EQ(value(detailFields(make({{"peer", "Ana@example.com"}}), kContacts, kNow), "TO"),
              "Ana@example.com");

    // 31 names, n0 to n30, are one more than the list shows. The last line, taken from after the
    // final line break, must then be "and 1 more".
    std::vector<std::string> names;
    for (int i = 0; i < 31; ++i)
        names.push_back("n" + std::to_string(i));
    const auto many =
        value(detailFields(make({{"topLevelNames", names}}), kContacts, kNow), "CONTENTS");
    EXPECT_EQ(many.substr(many.rfind('\n') + 1), "and 1 more");
    // With n30 removed, exactly 30 names remain; all fit, so the last line is the name n29 and
    // there is no remainder line.
    names.pop_back();
    const auto thirty =
        value(detailFields(make({{"topLevelNames", names}}), kContacts, kNow), "CONTENTS");
    EXPECT_EQ(thirty.substr(thirty.rfind('\n') + 1), "n29");

    // The record does hold a current file, a speed and a schedule, so it is the complete state
    // that suppresses the three fields.
    const auto finished = detailFields(make({{"state", "complete"},
                                             {"currentFile", "a"},
                                             {"bytesPerSecond", 5},
                                             {"scheduledFor", kNow}}),
                                       kContacts, kNow);
    EXPECT_EQ(value(finished, "NOW"), "<none>");
    EXPECT_EQ(value(finished, "SPEED"), "<none>");
    EXPECT_EQ(value(finished, "SCHEDULE"), "<none>");
    EXPECT_EQ(value(detailFields(make({{"fileCount", 0}}), kContacts, kNow), "FILES"), "0 files");
    EXPECT_EQ(
        value(detailFields(make({{"fileCount", 1}, {"fileIndex", 0}}), kContacts, kNow), "FILES"),
        "1 file");
    // fileIndex counts from 0 while the text counts from 1, so index 2 reads "on file 3". The
    // single file above has an index too, but gets no such suffix.
    EXPECT_EQ(value(detailFields(make({{"state", "running"}, {"fileCount", 5}, {"fileIndex", 2}}),
                                 kContacts, kNow),
                    "FILES"),
              "5 files \u00B7 on file 3");
    EXPECT_EQ(value(detailFields(make({{"state", "paused"}}), kContacts, kNow), "PRIORITY"),
              "Default \u00B7 paused");
    EXPECT_TRUE(detailsFinderButton(
        make({{"state", "complete"}, {"direction", "receive"}, {"destRoot", "/d"}})));
    EXPECT_FALSE(detailsFinderButton(make({{"state", "complete"}, {"destRoot", "/d"}})));
}

// Start times keep their fraction, as in .5. With the flag false, the window is left out although
// both of its times are passed. hhmm pads to two digits, turning (7, 0) into "07:00".
TEST_F(TransferRowModelTest, TheScheduleAndSkipCommandsAreExact) {
    EXPECT_EQ(rescheduleSchedule(1768503600000.5, false, "23:00", "07:00"),
              Json::parse(R"({"startAt":1768503600000.5})"));
    EXPECT_EQ(
        rescheduleSchedule(1768503600000, true, hhmm(23, 0), hhmm(7, 0)),
        Json::parse(R"({"startAt":1768503600000.0,"window":{"start":"23:00","end":"07:00"}})"));
    // Without a fileIndex there is no file to skip, so no command is made.
    EXPECT_FALSE(skipCommand(make({{"fileCount", 3}})));
    // Compares the serialised text. nlohmann::json keeps object keys sorted by default, which is
    // why the order is cmd, fileIndex, id whatever order they were set in.
    EXPECT_EQ(skipCommand(make({{"id", "t9"}, {"fileCount", 3}, {"fileIndex", 2}}))->dump(),
              R"({"cmd":"skip","fileIndex":2,"id":"t9"})");
}

TEST_F(TransferRowModelTest, TabsShowTheirCountsAndTheDot) {
    // A count of 0 is left out, so "Send" stands alone while "Receive (2)" shows its number. The
    // scheduled count is 0 too, and the first flag puts the dot there instead.
    const auto items = tabItems({TransferTab::scheduled, 0, 2, 0, true, false});
    // An ASSERT, because the lines below index into the list and must not run if it is shorter.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "Send");
    EXPECT_EQ(items[1].text, "Receive (2)");
    EXPECT_EQ(items[2].text, "Scheduled \u25CF");
    EXPECT_TRUE(items[2].active);
    // The last flag adds a fourth tab, "Shared", which can then be the active one.
    const auto shared = tabItems({TransferTab::shared, 1, 0, 3, false, true});
    ASSERT_EQ(shared.size(), 4u);
    EXPECT_EQ(shared[2].text, "Scheduled (3)");
    EXPECT_EQ(shared[3].text, "Shared");
    EXPECT_TRUE(shared[3].active);
    // The shared tab is selected but not offered, so no item is marked active; the selection does
    // not fall back to another tab.
    for (const auto& item : tabItems({TransferTab::shared, 1, 0, 3, false, false})) {
        EXPECT_FALSE(item.active) << item.text;
    }
}

std::vector<std::string> ids(const TransferList& list) {
    std::vector<std::string> out;
    for (const auto& t : list)
        out.push_back(t->id);
    return out;
}

// The lists hold shared pointers to const transfers, so sorting and grouping rearrange pointers
// and cannot alter the records.
TransferRef ref(Json record) {
    return std::make_shared<const Transfer>(make(std::move(record)));
}

TEST_F(TransferRowModelTest, SortingIsStableAndOldestFirstReversesAllKeys) {
    // b and c tie on every key but the id; d1 twice ties on everything.
    const TransferList items{
        ref({{"id", "a"}, {"createdAt", 100}, {"updatedAt", 100}}),
        ref({{"id", "c"}, {"createdAt", 200}, {"updatedAt", 200}}),
        ref({{"id", "b"}, {"createdAt", 200}, {"updatedAt", 200}}),
        ref({{"id", "d1"}, {"createdAt", 50}, {"updatedAt", 50}, {"label", "first"}}),
        ref({{"id", "d1"}, {"createdAt", 50}, {"updatedAt", 50}, {"label", "second"}}),
        // Final: sorts by its update time, after the newer transfers were created.
        ref({{"id", "z"}, {"state", "complete"}, {"createdAt", 10}, {"updatedAt", 300}}),
    };
    // z comes first through its update time of 300, although it was created at 10. c and b tie at
    // 200 and are ordered by id, descending here. The two d1 entries tie completely and must keep
    // their input order, "first" before "second".
    const auto newest = sortedTransfers(items, true);
    EXPECT_EQ(ids(newest), (std::vector<std::string>{"z", "c", "b", "a", "d1", "d1"}));
    EXPECT_EQ(newest[4]->label, "first");
    // Not the same as reversing the finished list: that would put "second" ahead of "first". The
    // comparison is reversed instead, id included, so b now precedes c while full ties keep their
    // input order.
    const auto oldest = sortedTransfers(items, false);
    EXPECT_EQ(ids(oldest), (std::vector<std::string>{"d1", "d1", "a", "b", "c", "z"}));
    EXPECT_EQ(oldest[0]->label, "first");
}

TEST_F(TransferRowModelTest, SectionsSplitAndGroupUnderPeerHeadings) {
    // Turns the entries into one short string so that a whole layout can be compared at once: E, A
    // and F for the empty text and the two captions, + for a gap above, brackets for a heading,
    // the text of a row and - for a divider.
    const auto kinds = [](const std::vector<SectionEntry>& entries) {
        std::string out;
        for (const auto& e : entries) {
            switch (e.kind) {
                case SectionEntry::Kind::empty:
                    out += "E";
                    break;
                case SectionEntry::Kind::activeCaption:
                    out += "A";
                    break;
                case SectionEntry::Kind::finishedCaption:
                    out += e.gapAbove ? "F+" : "F";
                    break;
                case SectionEntry::Kind::heading:
                    out += "[" + e.text + "]";
                    break;
                case SectionEntry::Kind::row:
                    out += e.text;
                    break;
                case SectionEntry::Kind::divider:
                    out += "-";
                    break;
            }
        }
        return out;
    };
    const SectionTexts texts{"RECEIVING", "RECEIVED", "Nothing received yet."};
    // An empty list gives the empty text alone, with no captions.
    EXPECT_EQ(kinds(directionSection({}, texts, true)), "E");
    const TransferList items{
        ref({{"id", "1"}, {"peer", "ana"}, {"createdAt", 40}}),
        ref({{"id", "2"}, {"peer", "bo"}, {"createdAt", 30}}),
        ref({{"id", "3"}, {"peer", "ana"}, {"createdAt", 20}}),
        ref({{"id", "4"}, {"createdAt", 10}}),
        ref({{"id", "5"}, {"group", ""}, {"peer", "ana"}, {"createdAt", 5}}),
        ref({{"id", "6"}, {"group", "Ana"}, {"peer", "ana"}, {"createdAt", 4}}),
        ref({{"id", "7"}, {"state", "complete"}, {"peer", "bo"}, {"updatedAt", 50}}),
    };
    // Transfer 3 joins 1 under ana, ahead of bo, although 2 lies between them in the input. No
    // peer gives "Unknown". A group replaces the peer as heading, even when it is empty, and "Ana"
    // stays apart from "ana". Finished transfers are grouped anew, so bo has a heading in both
    // sections.
    EXPECT_EQ(kinds(directionSection(items, texts, true)),
              "A[ana]1-3-[bo]2-[Unknown]4-[]5-[Ana]6-F+[bo]7-");
    // With no active transfers, the finished caption comes first and has no gap above it; in the
    // mixed list the gap separates it from the active rows.
    EXPECT_EQ(kinds(directionSection({items[6]}, texts, true)), "F[bo]7-");
    EXPECT_EQ(kinds(directionSection({items[0]}, texts, false)), "A[ana]1-");
}

}  // namespace
}  // namespace omx::test
