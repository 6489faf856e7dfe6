// The send sheet's behaviour without widgets: pre-selection, the add form, and what Send hands
// to the store.
#include <gtest/gtest.h>

#include <chrono>

#include "fmt/PinnedLocale.h"
#include "send/SheetFlow.h"
#include "send/SheetModel.h"
#include "support/People.h"

namespace omx::test {
namespace {

// Records what the sheet asks of the store; add replies wait until the test gives them.
struct Recorder {
    // One request to confirm. Recipients are reduced to their addresses in the order given, which
    // is what the order tests compare; the unnamed bool of the action is not recorded.
    struct Confirm {
        std::vector<std::string> emails;
        std::string priority;
        std::optional<nlohmann::json> schedule;
        std::string note;
    };
    std::vector<std::pair<std::string, std::string>> adds;
    // The reply at an index belongs to the add at the same index in adds. Calling it plays the
    // engine's answer.
    std::vector<SheetActions::AddDone> addReplies;
    std::vector<Confirm> confirms;
    std::vector<std::string> removed;
    std::vector<std::optional<std::string>> targets;
    // Pairs of address and note, one for each preview asked for.
    std::vector<std::pair<std::string, std::string>> previews;
    std::vector<InviteMode> modes;
    int cancels = 0;

    // The actions capture this Recorder by pointer, so it has to stay in place and outlive the
    // flow that holds them.
    SheetActions actions() {
        SheetActions a;
        a.cancelIntent = [this] { ++cancels; };
        a.addContact = [this](const std::string& email, const std::string& name,
                              SheetActions::AddDone done) {
            adds.emplace_back(email, name);
            // The reply is kept and not called, which leaves the flow in its busy state until the
            // test decides how the add ends.
            addReplies.push_back(std::move(done));
        };
        a.removeContact = [this](const Contact& c) { removed.push_back(c.id); };
        a.requestConfirm =
            [this](const std::vector<Contact>& recipients, const std::string& priority, bool,
                   const std::optional<nlohmann::json>& schedule, const std::string& note) {
                Confirm c{{}, priority, schedule, note};
                for (const auto& r : recipients)
                    c.emails.push_back(r.email);
                confirms.push_back(c);
            };
        a.setInviteTarget = [this](const std::optional<std::string>& e) { targets.push_back(e); };
        // These three do nothing, but they have to be set: calling an empty std::function throws.
        a.setIncludeHidden = [](const std::string&, bool) {};
        a.answerDuplicate = [](const std::string&) {};
        a.dismissDuplicate = [] {};
        a.setInviteMode = [this](InviteMode mode) { modes.push_back(mode); };
        a.loadInvitePreview = [this](const std::string& email, const std::string& note) {
            previews.emplace_back(email, note);
        };
        return a;
    }
};

// Drives a SheetFlow directly, with the Recorder in the place of the store. A test may call build
// again to start a new sheet; the recorder and both counters then carry on from where they were.
class SheetFlowTest : public ::testing::Test {
protected:
    void build(std::optional<std::string> preselected = std::nullopt) {
        SendIntent intent;
        intent.id = "i1";
        intent.preselectedRecipient = std::move(preselected);
        // The flow gets a function that reads now on each call, so a test moves the time by
        // assigning to the member.
        flow = std::make_unique<SheetFlow>(intent, recorder.actions(), [this] { return now; });
        // Both callbacks are set before shown(), so a report made while the sheet appears would be
        // counted too.
        flow->changed = [this] { ++changes; };
        flow->duplicateAddress = [this] { ++duplicateAddresses; };
        flow->shown(input);
    }
    SheetInput signedIn(std::vector<Contact> contacts) {
        SheetInput in;
        in.configured = true;
        in.contacts = std::move(contacts);
        // The same id as the intent in build, so the sheet under test belongs to the active
        // intent.
        in.activeIntentId = "i1";
        return in;
    }

    std::int64_t now = 1'700'000'000'000;
    Recorder recorder;
    // The default book: Ann has a name, while the second contact has only an address.
    SheetInput input = signedIn({person("a", "ann@x.com", "Ann"), person("b", "bo@x.com")});
    // Declared after the recorder and the clock value, so it is destroyed before the things that
    // its callbacks point to.
    std::unique_ptr<SheetFlow> flow;
    int changes = 0;
    int duplicateAddresses = 0;
};

TEST_F(SheetFlowTest, PreselectionRunsWhenShownAndWhenContactsArriveWhileNothingIsChosen) {
    build("Ann");
    EXPECT_EQ(flow->state().selected, (std::set<std::string>{"a"}));

    // With an empty book the preselection finds nobody when shown. It is not given up: the update
    // below brings the contact and chooses it.
    input = signedIn({});
    build("bo@x.com");
    EXPECT_TRUE(flow->state().selected.empty());
    flow->update(signedIn({person("b", "bo@x.com")}));
    EXPECT_EQ(flow->state().selected, (std::set<std::string>{"b"}));

    // Someone chosen already: arriving contacts change nothing.
    input = signedIn({person("a", "ann@x.com", "Ann")});
    build("bo@x.com");
    // The preselected person is not in the book yet, and this choice by hand ends the search for
    // them.
    flow->toggle("a");
    flow->update(signedIn({person("a", "ann@x.com", "Ann"), person("b", "bo@x.com")}));
    EXPECT_EQ(flow->state().selected, (std::set<std::string>{"a"}));

    build("ann");  // a label differing in case
    EXPECT_TRUE(flow->state().selected.empty());
}

TEST_F(SheetFlowTest, SendGoesToTheChosenInBookOrderWithTheChoices) {
    build();
    EXPECT_FALSE(flow->sendEnabled());
    flow->toggle("b");
    // Chosen second but first in the book; the confirmed addresses below follow the book.
    flow->toggle("a");
    flow->setPriority("high");
    flow->setPriority("urgent");  // not a priority word: ignored
    flow->setNote(std::string(200, 'n'));
    EXPECT_EQ(flow->sendTitle(), "Send to 2 people");
    flow->sendTapped();
    ASSERT_EQ(recorder.confirms.size(), 1u);
    EXPECT_EQ(recorder.confirms[0].emails, (std::vector<std::string>{"ann@x.com", "bo@x.com"}));
    EXPECT_EQ(recorder.confirms[0].priority, "high");
    EXPECT_EQ(recorder.confirms[0].schedule, std::nullopt);
    // The 200 characters of the note are cut to 140.
    EXPECT_EQ(recorder.confirms[0].note, std::string(140, 'n'));
    EXPECT_TRUE(recorder.adds.empty());
    // No address was typed, so nobody is set as the target of an invitation.
    EXPECT_TRUE(recorder.targets.empty());
}

TEST_F(SheetFlowTest, ATypedAddressOfAContactChoosesThatContact) {
    build();
    flow->openAddForm();
    flow->setNewEmail("  BO@x.com\t");
    EXPECT_TRUE(flow->pendingPersonValid());
    EXPECT_EQ(flow->sendTitle(), "Email them from my account");
    flow->sendTapped();
    EXPECT_TRUE(recorder.adds.empty());
    ASSERT_EQ(recorder.confirms.size(), 1u);
    EXPECT_EQ(recorder.confirms[0].emails, (std::vector<std::string>{"bo@x.com"}));
    // The invitation target keeps the typed spelling, only trimmed, whereas the send above uses
    // the address from the book.
    EXPECT_EQ(recorder.targets, (std::vector<std::optional<std::string>>{"BO@x.com"}));
    EXPECT_FALSE(flow->person().open);
    EXPECT_TRUE(flow->person().email.empty());
}

TEST_F(SheetFlowTest, ANewAddressIsAddedFirstAndSentToLast) {
    build();
    flow->toggle("b");
    flow->toggle("a");
    flow->openAddForm();
    flow->setNewEmail(" new@y.org ");
    // A name made of blanks counts as no name and reaches the add as an empty string.
    flow->setNewName("   ");
    EXPECT_EQ(flow->sendTitle(), "Email them from my account");
    flow->sendTapped();
    ASSERT_EQ(recorder.adds.size(), 1u);
    EXPECT_EQ(recorder.adds[0], (std::pair<std::string, std::string>{"new@y.org", ""}));
    EXPECT_TRUE(flow->person().busy);
    // Send is blocked while the add is under way, so a second press cannot start another one.
    EXPECT_FALSE(flow->sendEnabled());
    EXPECT_TRUE(recorder.confirms.empty());
    EXPECT_TRUE(recorder.targets.empty());

    // The book in the flow does not hold this contact yet, since no update has come. The send must
    // take it from the reply and put it after the contacts from the book.
    recorder.addReplies[0](person("n", "new@y.org"), std::nullopt);
    // Counted since build: opening the form, typing and pressing Send reported no change, only the
    // reply did.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(recorder.confirms.size(), 1u);
    EXPECT_EQ(recorder.confirms[0].emails,
              (std::vector<std::string>{"ann@x.com", "bo@x.com", "new@y.org"}));
    // The target is set only now, together with the confirmation; while the add was pending the
    // list was still empty.
    EXPECT_EQ(recorder.targets, (std::vector<std::optional<std::string>>{"new@y.org"}));
    EXPECT_FALSE(flow->person().open);
    EXPECT_TRUE(flow->state().selected.count("n"));
}

// The invitation is recorded with the send that goes to the address, never before it: a failed
// add that the user follows with a send to others must not invite the typed address.
TEST_F(SheetFlowTest, AFailedAddShowsTheErrorAndLeavesNoInvitation) {
    build();
    flow->toggle("a");
    flow->openAddForm();
    flow->setNewEmail("new@y.org");
    flow->sendTapped();
    recorder.addReplies[0](std::nullopt, CommandError{"That address is blocked"});
    EXPECT_EQ(flow->person().error, "That address is blocked");
    EXPECT_FALSE(flow->person().busy);
    EXPECT_TRUE(flow->person().open);
    // The form stays open with its text, so the address can be corrected and tried again.
    EXPECT_EQ(flow->person().email, "new@y.org");
    EXPECT_TRUE(recorder.confirms.empty());
    EXPECT_TRUE(recorder.targets.empty());

    // Closing the form takes the typed address out of the next send, which then goes to Ann alone
    // and starts no second add.
    flow->cancelAddForm();
    flow->sendTapped();
    ASSERT_EQ(recorder.confirms.size(), 1u);
    EXPECT_EQ(recorder.confirms[0].emails, (std::vector<std::string>{"ann@x.com"}));
    EXPECT_TRUE(recorder.targets.empty());
}

// Which addresses count as in the book is AddPersonFlowTest's; here, what the sheet does then.
TEST_F(SheetFlowTest, AddFormRefusesAnAddressInTheBookAndOffersTheRestToTheEngine) {
    build();
    flow->openAddForm();
    flow->setNewEmail("ann@x.com");
    // Add treats a known address differently from Send: it reports the duplicate and chooses
    // nobody, where Send would choose the contact.
    flow->addPressed();
    EXPECT_EQ(duplicateAddresses, 1);
    EXPECT_TRUE(recorder.adds.empty());
    EXPECT_TRUE(flow->state().selected.empty());

    // Only blanks: offered as empty, the engine decides.
    flow->setNewEmail("   ");
    flow->addPressed();
    ASSERT_EQ(recorder.adds.size(), 1u);
    EXPECT_EQ(recorder.adds[0].first, "");
    // The flow raises no error of its own for the empty address; the message below comes from the
    // reply.
    EXPECT_EQ(flow->person().error, std::nullopt);
    recorder.addReplies[0](std::nullopt, CommandError{"not an e-mail address: "});
    EXPECT_EQ(flow->person().error, "not an e-mail address: ");

    // After a failed add the form can be edited and pressed again, which makes this the second
    // entry in adds.
    flow->setNewEmail("cy@x.com");
    flow->setNewName("  Cy ");
    flow->addPressed();
    EXPECT_EQ(recorder.adds[1], (std::pair<std::string, std::string>{"cy@x.com", "Cy"}));
    recorder.addReplies[1](person("c", "cy@x.com", "Cy"), std::nullopt);
    // Add ends with the new contact chosen and the form closed. It does not send; only an add
    // started by Send goes on to confirm.
    EXPECT_TRUE(flow->state().selected.count("c"));
    EXPECT_FALSE(flow->person().open);
    EXPECT_TRUE(recorder.confirms.empty());
}

TEST_F(SheetFlowTest, ACancelledFormKeepsItsTextButNoPendingAddress) {
    build();
    flow->openAddForm();
    flow->setNewEmail("new@y.org");
    flow->cancelAddForm();
    // The text is still there, but a closed form offers no address, and with nobody chosen Send
    // stays off.
    EXPECT_FALSE(flow->pendingPersonValid());
    EXPECT_FALSE(flow->sendEnabled());
    flow->openAddForm();
    EXPECT_EQ(flow->person().email, "new@y.org");
    EXPECT_TRUE(flow->pendingPersonValid());
    // The form stays open with a usable address; signing out alone is enough to make it not count.
    input.configured = false;
    flow->update(input);
    EXPECT_FALSE(flow->pendingPersonValid());
}

TEST_F(SheetFlowTest, RemovingLeavesTheOwnEntryAlone) {
    input = signedIn({person("me", "me@x.com", "", true), person("a", "ann@x.com")});
    build();
    flow->toggle("a");
    flow->toggle("me");
    // Removing the own entry asks the store for nothing and leaves it chosen. Removing the other
    // contact also takes it out of the selection, so Send cannot go to someone just removed.
    flow->remove(input.contacts[0]);
    flow->remove(input.contacts[1]);
    EXPECT_EQ(recorder.removed, (std::vector<std::string>{"a"}));
    EXPECT_EQ(flow->state().selected, (std::set<std::string>{"me"}));
}

TEST_F(SheetFlowTest, ARepliesAfterTheSheetIsGoneDoNothing) {
    build();
    flow->openAddForm();
    flow->setNewEmail("new@y.org");
    flow->sendTapped();
    // The sheet goes while its add is still unanswered. The reply held by the recorder is called
    // afterwards and must notice that the flow no longer exists.
    flow.reset();
    recorder.addReplies[0](person("n", "new@y.org"), std::nullopt);
    EXPECT_TRUE(recorder.confirms.empty());
}

TEST(SheetFlowDefaults, ALaterSendDefaultsToTenMinutesFromNowOnItsOwnDay) {
    // Berlin is one hour ahead of UTC in January; the expected values below rest on that.
    PinnedLocale pinned("en_US", "Europe/Berlin");
    using namespace std::chrono;
    const auto at = [](int y, unsigned m, unsigned d, int h, int min) {
        return duration_cast<milliseconds>(
                   (sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min))
                       .time_since_epoch())
            .count();
    };
    // 23:55 in Berlin.
    SheetFlow late({}, {}, at(2025, 1, 15, 22, 55));
    // 22:55 UTC is 23:55 in Berlin, and ten minutes later it is 00:05 on the 16th.
    EXPECT_EQ(late.state().laterTimeText, "00:05");
    // The day is held as its local midnight: the 16th begins in Berlin at 23:00 UTC on the 15th.
    EXPECT_EQ(late.state().laterDay, static_cast<double>(at(2025, 1, 15, 23, 0)));
    SheetFlow noon({}, {}, at(2025, 1, 15, 11, 0));
    EXPECT_EQ(noon.state().laterTimeText, "12:10");
    // 12:10 is still on the 15th, which began at 23:00 UTC on the 14th.
    EXPECT_EQ(noon.state().laterDay, static_cast<double>(at(2025, 1, 14, 23, 0)));
    // A new sheet is set to send now, so the prepared later time yields no schedule.
    EXPECT_EQ(noon.scheduleDict(), std::nullopt);
}

// Milliseconds since 1970 of a UTC wall time.
std::int64_t utcMs(int y, unsigned m, unsigned d, int h, int min) {
    using namespace std::chrono;
    // sys_days counts in UTC, so the pinned zone has no influence on the result.
    return duration_cast<milliseconds>(
               (sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min)).time_since_epoch())
        .count();
}

// The same fixture at a fixed moment, in a pinned zone and with Ann chosen. Having someone chosen
// means that only the time can block Send.
class WhenFlowTest : public SheetFlowTest {
protected:
    void SetUp() override {
        // Set before build, so the sheet starts from this moment and not from the base fixture's
        // time.
        now = utcMs(2025, 1, 15, 9, 0);  // 10:00 in Berlin
        build();
        flow->toggle("a");
    }
    // Members are constructed before SetUp runs, so the zone is already pinned when the flow is
    // built.
    PinnedLocale pinned{"en_US", "Europe/Berlin"};
};

TEST_F(WhenFlowTest, LaterAtSixWithTheWindowSendsStartAtAndTheWindow) {
    flow->setWhenMode(WhenMode::later);
    flow->setLaterTimeText("18:00");
    flow->setUseWindow(true);
    EXPECT_EQ(flow->laterProblem(), std::nullopt);
    EXPECT_EQ(flow->sendTitle(), "Schedule");
    flow->sendTapped();
    ASSERT_EQ(recorder.confirms.size(), 1u);
    // 18:00 in Berlin is 17:00 UTC, sent as an instant. The window travels as wall-clock texts,
    // here with the values it has when nobody changes them.
    const nlohmann::json expected = {{"startAt", static_cast<double>(utcMs(2025, 1, 15, 17, 0))},
                                     {"window", {{"start", "23:00"}, {"end", "07:00"}}}};
    EXPECT_EQ(recorder.confirms[0].schedule, expected);
    // The comparison above would also accept an integer, because nlohmann::json compares numbers
    // by value. This line pins the type.
    EXPECT_TRUE(recorder.confirms[0].schedule->at("startAt").is_number_float());
}

TEST_F(WhenFlowTest, TheScheduleFollowsTheChoices) {
    // Now, with the window switched on earlier: no schedule at all.
    flow->setUseWindow(true);
    EXPECT_EQ(flow->scheduleDict(), std::nullopt);
    flow->setWhenMode(WhenMode::later);
    flow->setUseWindow(false);
    // Noon UTC is not the start of the day. Only the Berlin day it falls on counts, so with 9:05
    // the result is 8:05 UTC on the 20th.
    flow->setLaterDay(static_cast<double>(utcMs(2025, 1, 20, 12, 0)));
    flow->setLaterTimeText("9:05");
    EXPECT_EQ(flow->scheduleDict(),
              (nlohmann::json{{"startAt", static_cast<double>(utcMs(2025, 1, 20, 8, 5))}}));
    // An unreadable time keeps only the window, and blocks Send.
    flow->setUseWindow(true);
    flow->setWindowStart({22, 30});
    flow->setWindowEnd({6, 0});
    // A full stop in place of the colon makes the time unreadable.
    flow->setLaterTimeText("14.30");
    EXPECT_EQ(flow->scheduleDict(),
              (nlohmann::json{{"window", {{"start", "22:30"}, {"end", "06:00"}}}}));
    EXPECT_EQ(flow->laterProblem(), "Enter a time like 14:30.");
    EXPECT_FALSE(flow->sendEnabled());
    // sendTapped checks for itself and does not rely on the button being disabled.
    flow->sendTapped();
    EXPECT_TRUE(recorder.confirms.empty());
    // Back to Now: the later values stay for the next time, nothing blocks.
    flow->setWhenMode(WhenMode::now);
    EXPECT_EQ(flow->laterProblem(), std::nullopt);
    // The unreadable text is left as typed; it just has no effect while sending now.
    EXPECT_EQ(flow->state().laterTimeText, "14.30");
    EXPECT_TRUE(flow->state().useWindow);
}

TEST_F(WhenFlowTest, ChoosingLaterStartsTenMinutesFromThatMoment) {
    now = utcMs(2025, 1, 15, 22, 55);  // 23:55 in Berlin
    // The sheet was built at 10:00, but the default is worked out again at this switch: 23:55 plus
    // ten minutes gives 00:05 on the next day.
    flow->setWhenMode(WhenMode::later);
    EXPECT_EQ(flow->state().laterTimeText, "00:05");
    EXPECT_EQ(flow->state().laterDay, static_cast<double>(utcMs(2025, 1, 15, 23, 0)));
    flow->setWhenMode(WhenMode::now);
    now = utcMs(2025, 1, 16, 11, 0);
    flow->setWhenMode(WhenMode::later);
    // The untouched 00:05 from the first switch is replaced: 11:00 UTC is 12:00 in Berlin, plus
    // ten minutes.
    EXPECT_EQ(flow->state().laterTimeText, "12:10");
}

TEST_F(WhenFlowTest, ATimeIsPastFromItsVeryMinuteOnAndSendIsRefusedThen) {
    flow->setWhenMode(WhenMode::later);
    flow->setLaterTimeText("09:59");  // earlier today
    EXPECT_EQ(flow->laterProblem(), "Can't send to past");
    // The chosen time has to lie after the current instant; being equal is already too late.
    flow->setLaterTimeText("10:00");  // the current instant
    EXPECT_EQ(flow->laterProblem(), "Can't send to past");
    flow->setLaterTimeText("10:01");
    EXPECT_EQ(flow->laterProblem(), std::nullopt);
    EXPECT_TRUE(flow->sendEnabled());
    // The clock passes the chosen time while the sheet is open.
    now += 60 * 1000;
    // No setter was called in between. The problem is worked out from the clock on each call, so
    // 10:01 turns into the past by itself.
    EXPECT_EQ(flow->laterProblem(), "Can't send to past");
    flow->sendTapped();
    EXPECT_TRUE(recorder.confirms.empty());
}

TEST_F(SheetFlowTest, TheInvitationIsAskedForOncePerChangeWhileAnAddressIsUsable) {
    build();
    flow->setNewEmail("new@y.org");  // the form is closed: no section
    flow->openAddForm();             // the section appears
    flow->setNewEmail("new@y.or");
    flow->setNewEmail("new@y.o");
    // Nothing follows the last full stop, so the address is unusable and no invitation is asked
    // for.
    flow->setNewEmail("new@y.");  // not usable
    flow->setNewEmail("new@y.");
    flow->setNewEmail(" new@y.de ");
    flow->setNote("  Hi there  ");
    flow->setNote("  Hi there  ");  // no change
    // A change of mode goes to the store but does not ask for the text again.
    flow->setInviteMode(InviteMode::copy);
    flow->cancelAddForm();
    flow->setNote("Bye");  // no section
    using Ask = std::pair<std::string, std::string>;
    // Five asks: one from opening the form, three from usable edits and one from the note.
    // Addresses are trimmed, while the note keeps its blanks.
    EXPECT_EQ(recorder.previews, (std::vector<Ask>{{"new@y.org", ""},
                                                   {"new@y.or", ""},
                                                   {"new@y.o", ""},
                                                   {"new@y.de", ""},
                                                   {"new@y.de", "  Hi there  "}}));
    EXPECT_EQ(recorder.modes, std::vector<InviteMode>{InviteMode::copy});
    // Signing in while the form holds a usable address shows the section and asks again.
    SheetInput out = input;
    out.configured = false;
    flow->openAddForm();
    // Drops what reopening the form has asked for, so that only the two updates below are
    // measured.
    recorder.previews.clear();
    flow->update(out);
    EXPECT_TRUE(recorder.previews.empty());
    flow->update(input);
    // The note "Bye" was set while the form was closed and caused no ask then; the new ask picks
    // it up.
    EXPECT_EQ(recorder.previews, (std::vector<Ask>{{"new@y.de", "Bye"}}));
}

}  // namespace
}  // namespace omx::test
