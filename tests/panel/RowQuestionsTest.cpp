// What the questions under a transfer row show: the name-clash prompt, the space and
// missing-drive prompts, the change card, the countdown and the invitation help.
#include <gtest/gtest.h>

#include <limits>

#include "fmt/PinnedLocale.h"
#include "kit/Fmt.h"
#include "panel/RowQuestions.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// In milliseconds, like the deadlines below, which are sums of this and a span. At about 1.8e12 it
// lies far under 2^53, so a sum that turns into a double still holds whole milliseconds exactly.
constexpr std::int64_t kNow = 1768500000000;
constexpr double kMinute = 60 * 1000.0;
constexpr double kDay = 1440 * kMinute;

// Turns a partial record into a Transfer through decode, so a test names only the fields it is
// about. A missing id becomes "t1"; an id already in the record is kept.
Transfer make(Json record) {
    if (!record.contains("id")) record["id"] = "t1";
    auto t = decode<Transfer>(record);
    EXPECT_TRUE(t) << record.dump();
    // A function that returns a value cannot use ASSERT, so a record that does not decode marks
    // the test as failed and the test goes on with an empty Transfer.
    return t.value_or(Transfer{});
}

// The name becomes the last part of the test's name, so it has to be unique in its table and made
// of letters, digits and underscores. The same holds for the other case structs.
struct CountdownCase {
    const char* name;
    double answerBy;
    std::string text;
};

class Countdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, ReadsDaysHoursAndMinutesLeft) {
    EXPECT_EQ(expiryText(GetParam().answerBy, kNow), GetParam().text);
}

// Finite, so a check for NaN or infinity would let it through; it takes an upper bound to hold it.
const double kFar = std::numeric_limits<double>::max();

// Parts of a minute are cut off, never rounded: 1 day, 2 hours, 3 minutes and 7 seconds read
// 01:02:03, and 59.9 minutes read 59. Days are padded to two digits but may grow past them, as 150
// does. A deadline already past gives zero, not a negative time.
INSTANTIATE_TEST_SUITE_P(
    Table, Countdown,
    ::testing::Values(
        CountdownCase{"OneDayTwoHoursThreeMinutes",
                      kNow + kDay + 2 * 60 * kMinute + 3 * kMinute + 7000, "01:02:03"},
        CountdownCase{"AlmostAnHourIsMinutesCutDown", kNow + 59.9 * kMinute, "00:00:59"},
        CountdownCase{"ThePastIsZero", kNow - 5 * kDay, "00:00:00"},
        CountdownCase{"HundredFiftyDaysTakeThreeDigits", kNow + 150 * kDay, "150:00:00"},
        // Converting these unclamped would be undefined behaviour.
        CountdownCase{"AnAbsurdDeadlineIsHeldToABound", kFar, "999999:00:00"},
        CountdownCase{"NotANumberIsZero", std::numeric_limits<double>::quiet_NaN(), "00:00:00"},
        CountdownCase{"MinusInfinityIsZero", -std::numeric_limits<double>::infinity(), "00:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

// The label and the body both carry the days:hours:minutes form: one day reads 01:00:00, two days
// and five minutes read 02:00:05.
TEST(ExpiryTextTest, ThePopoverSaysWhoHasNotAnsweredAndHowLongIsLeft) {
    EXPECT_EQ(ExpiryText::label(kNow + kDay, kNow), "Expires in 01:00:00");
    EXPECT_EQ(ExpiryText::title("Ana Lima"), "Ana Lima has not answered yet.");
    EXPECT_EQ(ExpiryText::body(kNow + 2 * kDay + 5 * kMinute, kNow),
              "This request ends in 02:00:05 (days:hours:minutes). Extend adds 7 days to that.");
}

TEST(CollisionPromptTest, NamesTheFileAndListsWhatAnAnswerForAllCovers) {
    // Sizes are shown in steps of 1000, so 2000000 bytes read 2 MB and 3500000 read 3.5 MB. The
    // headline takes just the last part of the path, a.jpg.
    const PendingCollision pc{"photos/2024/a.jpg", 2000000, 3500000};
    const Json clash = {{"relativePath", "photos/2024/a.jpg"},
                        {"existingSize", 2000000},
                        {"incomingSize", 3500000}};
    {
        const auto face = collisionPrompt(make({{"pendingCollision", clash}}), pc);
        EXPECT_EQ(face.headline,
                  "\u201Ca.jpg\u201D already exists here (2 MB vs. 3.5 MB incoming)");
        // Without a list or a count: just this clash, of one.
        EXPECT_EQ(face.clashes, std::vector<PendingCollision>{pc});
        EXPECT_EQ(face.total, 1);
    }
    // The list may be shorter than the number of clashes. With 20 entries and a count of 57 the
    // total has to be 57, taken from the count and not from the length of the list.
    Json many = Json::array();
    for (int i = 0; i < 20; ++i)
        many.push_back(clash);
    const auto face = collisionPrompt(
        make({{"pendingCollision", clash}, {"pendingClashes", many}, {"pendingClashCount", 57}}),
        pc);
    EXPECT_EQ(face.clashes.size(), 20u);
    EXPECT_EQ(face.total, 57);
    // A list that is present but empty is not the same as no list: it stays empty and is not
    // filled with the one clash, while the total still follows the count of 3.
    const auto none = collisionPrompt(make({{"pendingCollision", clash},
                                            {"pendingClashes", Json::array()},
                                            {"pendingClashCount", 3}}),
                                      pc);
    EXPECT_TRUE(none.clashes.empty());
    EXPECT_EQ(none.total, 3);
}

// The strings stand in the order in which SpaceFace is filled for the comparison: text, folder
// button, retry button, abort button, then the picker's message.
struct SpaceCase {
    const char* name;
    Json pendingSpace;
    std::string text;
    std::string folder;
    std::string retry;
    std::string abort;
    std::string picker;
};

class SpacePromptTable : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(SpacePromptTable, ExplainsWhichOfTheThreeItIsAndOffersItsButtons) {
    const SpaceCase& c = GetParam();
    const Transfer t = make({{"direction", "receive"}, {"pendingSpace", c.pendingSpace}});
    // Has to stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(t.pendingSpace);
    const SpaceFace face = spacePrompt(t, *t.pendingSpace);
    EXPECT_EQ(face, (SpaceFace{c.text, c.folder, c.retry, c.abort, c.picker}));
}

const char* kOutOfSpacePicker =
    "This computer is out of space. Where should the rest of this send be saved?";

// The three kinds are told apart in this order: a drive name wins even when a path and a size are
// there too, then a path that is not empty means the disk ran full at that file, and an empty path
// means the whole send does not fit. The sizes read 1.5 GB for 1500000000 and 2 kB for 2000.
INSTANTIATE_TEST_SUITE_P(
    Table, SpacePromptTable,
    ::testing::Values(
        SpaceCase{"TheDriveWinsOverAPath",
                  {{"drive", "Backup"},
                   {"relativePath", "Movies/big.mov"},
                   {"needed", 5000},
                   {"destRoot", "/media/Backup"}},
                  "The drive \u201CBackup\u201D is not plugged in. Plug it in and this carries "
                  "on, or choose a different folder. Nothing is lost.",
                  "Choose another folder\u2026",
                  "I plugged it in",
                  "Abort transfer",
                  "Where should this send be saved instead?"},
        SpaceCase{"OutOfSpaceNamesTheFileOnly",
                  {{"relativePath", "Movies/big.mov"}, {"needed", 1500000000}, {"destRoot", "/d"}},
                  "This computer is out of space. \u201Cbig.mov\u201D needs 1.5 GB more. The send "
                  "is paused, nothing is lost.",
                  "Save the rest elsewhere\u2026",
                  "I made space, continue",
                  "Cancel",
                  kOutOfSpacePicker},
        SpaceCase{"AnEmptyPathIsTheFolderTooSmall",
                  {{"relativePath", ""}, {"needed", 2000}, {"destRoot", "/d"}},
                  "There isn't enough space in this folder for this send: it needs 2 kB more "
                  "than is free. Nothing has been saved yet.",
                  "Save the rest elsewhere\u2026",
                  "I made space, continue",
                  "Cancel",
                  kOutOfSpacePicker}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MissingDriveTest, AsksForTheDriveByName) {
    EXPECT_EQ(missingDriveText("Photos SSD"),
              "Plug in the drive \u201CPhotos SSD\u201D. The files you are sending are on it. The "
              "send carries on by itself, nothing is lost.");
}

// The face is compared as a whole, so a part that the case leaves at its default must stay at its
// default in the result too.
struct ChangeCase {
    const char* name;
    Json record;
    ChangeFace face;
};

class ChangeCardTable : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeCardTable, ShowsTheRequestTheNoteAndTheInvitationEachWhenItHolds) {
    EXPECT_EQ(changeCard(make(GetParam().record), "Ana"), GetParam().face);
}

const Json kDraft = {{"to", "Erin@Example.com"}, {"subject", "Files"}, {"body", "Hi"}};

// Like the helpers after it, starts from an empty face and sets only what should show. takeBack is
// a parameter because the button goes with a send and not with a receive.
ChangeFace mine(std::string text, bool takeBack) {
    ChangeFace face;
    face.mine = std::move(text);
    face.takeBack = takeBack;
    return face;
}

// The same line serves both kinds of request: a reschedule by the other side also reads as asking
// for it now.
ChangeFace theirs() {
    ChangeFace face;
    face.theirs = "Ana asked for it now";
    return face;
}

// Takes the face by value, so a note can be laid over any other expected face without changing it.
ChangeFace withNote(ChangeFace face, std::string note) {
    face.note = std::move(note);
    return face;
}

ChangeFace inviting() {
    ChangeFace face;
    face.invite = true;
    return face;
}

// A request by "me" is mine and its kind picks the wording; one by "ana" is theirs. The invitation
// needs both the flag set to true and a draft, so either one alone gives an empty face. An empty
// note counts as no note.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeCardTable,
    ::testing::Values(
        ChangeCase{"MyRescheduleOnASend",
                   {{"direction", "send"}, {"change", {{"by", "me"}, {"kind", "reschedule"}}}},
                   mine("Asked Ana to move it\u2026", true)},
        ChangeCase{"MyRequestNowOnASend",
                   {{"direction", "send"}, {"change", {{"by", "me"}, {"kind", "now"}}}},
                   mine("Asked Ana to send it now\u2026", true)},
        ChangeCase{"MyRequestOnAReceiveHasNoButton",
                   {{"direction", "receive"}, {"change", {{"by", "me"}, {"kind", "now"}}}},
                   mine("Asked Ana to send it now\u2026", false)},
        ChangeCase{"TheirRequestWhateverItsKind",
                   {{"direction", "send"}, {"change", {{"by", "ana"}, {"kind", "reschedule"}}}},
                   theirs()},
        ChangeCase{"TheirRequestWithANote",
                   {{"direction", "send"},
                    {"change", {{"by", "ana"}, {"kind", "now"}}},
                    {"changeNote", "Before Friday, please"}},
                   withNote(theirs(), "Before Friday, please")},
        ChangeCase{"AnEmptyNoteIsNoLine", {{"changeNote", ""}}, ChangeFace{}},
        ChangeCase{"ANoteAlone",
                   {{"changeNote", "You kept the time"}},
                   withNote(ChangeFace{}, "You kept the time")},
        ChangeCase{"NoAccountWithADraftInvites",
                   {{"recipientNoAccount", true}, {"inviteDraft", kDraft}},
                   inviting()},
        ChangeCase{"NoAccountWithoutADraft", {{"recipientNoAccount", true}}, ChangeFace{}},
        ChangeCase{"ADraftWithAnAccount",
                   {{"recipientNoAccount", false}, {"inviteDraft", kDraft}},
                   ChangeFace{}},
        ChangeCase{"ADraftWithoutTheFlag", {{"inviteDraft", kDraft}}, ChangeFace{}}),
    [](const auto& info) { return std::string(info.param.name); });

// started and autoCopied hold addresses, and confirmed maps an address to the time of the
// confirmation in milliseconds. copiedLine says only whether that line is expected; its text is
// checked in the test.
struct InviteCase {
    const char* name;
    bool sentByHub;
    std::set<std::string> started;
    std::set<std::string> autoCopied;
    std::map<std::string, std::int64_t> confirmed;
    InviteHelpFace::Stage stage;
    bool copiedLine;
};

class InviteStages : public ::testing::TestWithParam<InviteCase> {
    // A member, so it lives from before each case's body until after it and covers both the tested
    // call and the date in the expected text.
    PinnedLocale locale_;
};

// The capital letters are deliberate: the texts show the address as written here, while the
// lookups go by its lower-cased form.
const InviteDraft kInvite{"Erin@Example.com", "Files for you", "Hi Erin"};
constexpr const char* kSender = "invite@ombrix.app";
// Starts with the full stop because it is glued to the end of both the emailed and the confirmed
// line.
constexpr const char* kQueued =
    ". Your file is queued and is offered to them the moment they sign up (held for 3 days).";

TEST_P(InviteStages, FollowTheStoreWhateverTheCaseOfTheAddress) {
    const InviteCase& c = GetParam();
    const InviteHelpFace face =
        inviteHelp({kInvite, c.sentByHub, c.started, c.autoCopied, c.confirmed, kSender});
    EXPECT_EQ(face.stage, c.stage);
    EXPECT_EQ(face.copiedLine.has_value(), c.copiedLine);
    EXPECT_EQ(face.hubLabel, "Or have Ombrix email them (invite@ombrix.app)");
    // Each stage checks just the texts that belong to it; the stage itself, the copied line's
    // presence and the hub label are compared for all cases above.
    switch (c.stage) {
        case InviteHelpFace::Stage::sentByHub:
            EXPECT_EQ(face.line,
                      std::string("Invitation emailed to Erin@Example.com from invite@ombrix.app") +
                          kQueued);
            break;
        case InviteHelpFace::Stage::confirmed:
            EXPECT_EQ(face.line,
                      "You emailed Erin@Example.com an invitation from your own "
                      "account on " +
                          Fmt::dateTime(static_cast<double>(kNow)) + kQueued);
            break;
        case InviteHelpFace::Stage::started:
            EXPECT_FALSE(face.emailProminent);
            EXPECT_TRUE(face.showSent);
            EXPECT_EQ(face.hint,
                      "Send the email in your mail app, then press I have sent the email.");
            break;
        case InviteHelpFace::Stage::notStarted:
            EXPECT_TRUE(face.emailProminent);
            EXPECT_FALSE(face.showSent);
            EXPECT_EQ(face.hint,
                      "Email them from my account opens your email app with "
                      "Erin@Example.com already filled in. Copy text is for Gmail: "
                      "paste it into a new email.");
            break;
    }
    if (c.copiedLine) {
        EXPECT_EQ(*face.copiedLine,
                  "Copied to your clipboard. Paste it into a new email to Erin@Example.com.");
    }
}

// Without a sender the deployment names, the texts leave the address out rather than show none.
TEST(InviteHelp, WithoutASenderAddressTheTextsLeaveItOut) {
    PinnedLocale locale;
    // An absent sender takes its surroundings along: the brackets in the label go, and so does the
    // "from" in the emailed line, while the ending about the queued file stays.
    const InviteHelpFace notSent = inviteHelp({kInvite, false, {}, {}, {}, std::nullopt});
    EXPECT_EQ(notSent.hubLabel, "Or have Ombrix email them");
    const InviteHelpFace sent = inviteHelp({kInvite, true, {}, {}, {}, std::nullopt});
    EXPECT_EQ(sent.line, std::string("Invitation emailed to Erin@Example.com") + kQueued);
}

// The lower-cased form of the address in kInvite, under which the started, copied and confirmed
// entries are looked up.
const std::string kKey = "erin@example.com";

// The order is sent by the hub, then confirmed, then started, then not started. The last case has
// all of them set and still gives sentByHub, without the copied line although the address is in
// autoCopied. Only the draft's address is lower-cased, not the stored entries, so an entry with
// capitals is not found.
INSTANTIATE_TEST_SUITE_P(
    Table, InviteStages,
    ::testing::Values(
        InviteCase{"NotStarted", false, {}, {}, {}, InviteHelpFace::Stage::notStarted, false},
        InviteCase{"StartedUnderTheLowerCasedKey",
                   false,
                   {kKey},
                   {},
                   {},
                   InviteHelpFace::Stage::started,
                   false},
        InviteCase{"AKeyInOtherCaseIsNotThisOne",
                   false,
                   {"Erin@Example.com"},
                   {},
                   {},
                   InviteHelpFace::Stage::notStarted,
                   false},
        InviteCase{"CopiedByTheStoreIsStartedWithItsLine",
                   false,
                   {kKey},
                   {kKey},
                   {},
                   InviteHelpFace::Stage::started,
                   true},
        InviteCase{"Confirmed",
                   false,
                   {kKey},
                   {},
                   {{kKey, kNow}},
                   InviteHelpFace::Stage::confirmed,
                   false},
        InviteCase{"SentByTheServiceWinsOverAConfirmation",
                   true,
                   {kKey},
                   {kKey},
                   {{kKey, kNow}},
                   InviteHelpFace::Stage::sentByHub,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace omx::test
