// The simple send window's behaviour without widgets: the selection as intents and contacts
// come and go, the add form's answers, and what Send hands to the store.
#include <gtest/gtest.h>

#include <functional>

#include "simple/SimpleSendFlow.h"
#include "support/People.h"

namespace omx::test {
namespace {

// The id is a parameter because a change of id is what tells the flow that another intent has come
// to the front.
SendIntent intent(const std::string& id, std::optional<std::string> preselected,
                  std::vector<std::string> names = {"a.txt"}) {
    SendIntent i;
    i.id = id;
    i.preselectedRecipient = std::move(preselected);
    for (const auto& name : names) {
        SourceItemSummary item;
        item.name = name;
        i.summary.items.push_back(item);
    }
    return i;
}

// Records what the window asks of the store; add replies wait until the step gives them.
struct Recorder {
    std::vector<std::pair<std::string, std::string>> adds;
    // Kept in the order of the requests and never removed, so index 0 belongs to the first add
    // even after it was answered.
    std::vector<SimpleSendActions::AddDone> addReplies;
    std::vector<std::vector<std::string>> confirms;
    std::vector<std::optional<std::string>> targets;
    std::vector<std::string> answers;
    std::vector<InviteMode> modes;
    int dismissals = 0;

    // The callbacks hold a pointer to this recorder, so it must neither move nor be destroyed
    // while a flow can still call them.
    SimpleSendActions actions() {
        SimpleSendActions a;
        a.addContact = [this](const std::string& email, const std::string& name,
                              SimpleSendActions::AddDone done) {
            // The reply is stored and not called, which leaves the flow busy until a step answers
            // it.
            adds.emplace_back(email, name);
            addReplies.push_back(std::move(done));
        };
        a.setInviteMode = [this](InviteMode mode) { modes.push_back(mode); };
        a.setInviteTarget = [this](const std::optional<std::string>& e) { targets.push_back(e); };
        a.requestConfirm = [this](const std::vector<Contact>& recipients,
                                  const std::string& priority, bool separately,
                                  const std::optional<nlohmann::json>& schedule,
                                  const std::string& note) {
            // Always at once, with the default priority, as one send and without a note.
            EXPECT_EQ(priority, "default");
            EXPECT_FALSE(separately);
            EXPECT_EQ(schedule, std::nullopt);
            EXPECT_EQ(note, "");
            // Only the addresses are kept, in the order given, so a case can check that recipients
            // follow the book and not the order of ticking.
            std::vector<std::string> emails;
            for (const auto& r : recipients)
                emails.push_back(r.email);
            confirms.push_back(emails);
        };
        a.answerDuplicate = [this](const std::string& answer) { answers.push_back(answer); };
        a.dismissDuplicate = [this] { ++dismissals; };
        return a;
    }
};

// The flow is declared last and is therefore destroyed first, while the recorder its callbacks
// point to still exists. The input is kept so that a step can change one part and pass the whole
// again.
struct World {
    SimpleSendInput input;
    Recorder recorder;
    std::unique_ptr<SimpleSendFlow> flow;
};

using Step = std::function<void(World&)>;

// One scenario: the starting intent and book, the steps in order, then the state expected after
// the last step. The three fields with defaults describe a closed, empty form without an error,
// which is how most cases end.
struct FlowCase {
    const char* name;
    std::optional<std::string> preselected;
    std::vector<Contact> contacts;
    std::vector<Step> steps;
    // The raw ticked ids. They can include a contact no longer in the book, so this may hold more
    // people than the title or the send does.
    std::set<std::string> selected;
    std::string title;
    bool sendShown;
    std::vector<std::pair<std::string, std::string>> adds;
    std::vector<std::optional<std::string>> targets;
    std::vector<std::vector<std::string>> confirms;
    bool formOpen = false;
    std::optional<std::string> error = std::nullopt;
    // Text left in the address field, exactly as typed and with its blanks.
    std::string typed = "";
};

// Bo has no name, so titles show the address for him. Ann comes first, which fixes the order of
// every send to both.
const std::vector<Contact> kBook{person("a", "ann@x.com", "Ann"), person("b", "bo@x.com")};

Step type(std::string email, std::string name = "") {
    // The plus is a toggle: this opens the form only if it was closed, so using the step twice in
    // one case would close it again.
    return [email, name](World& w) {
        w.flow->togglePlus();
        w.flow->setNewEmail(email);
        w.flow->setNewName(name);
    };
}
Step add() {
    return [](World& w) { w.flow->addPressed(); };
}
Step toggle(std::string id) {
    return [id](World& w) { w.flow->toggle(id); };
}
Step send() {
    return [](World& w) { w.flow->send(); };
}
// The engine answers the oldest add with a new contact, which the book then lists.
Step added(Contact c) {
    // The book is updated before the reply is given, so the flow already knows the contact when
    // its add is answered. The front reply is not removed, so this step and the next one serve
    // cases with a single add.
    return [c](World& w) {
        w.input.contacts.push_back(c);
        w.flow->update(w.input);
        w.recorder.addReplies.front()(c, std::nullopt);
    };
}
Step refused(std::string message) {
    return
        [message](World& w) { w.recorder.addReplies.front()(std::nullopt, CommandError{message}); };
}
Step contacts(std::vector<Contact> book) {
    // Replaces the whole book but keeps the intent, so ticks are expected to survive it.
    return [book](World& w) {
        w.input.contacts = book;
        w.flow->update(w.input);
    };
}
Step front(SendIntent next) {
    // Replaces the intent and keeps the book. With a new id the ticks start over.
    return [next](World& w) {
        w.input.intent = next;
        w.flow->update(w.input);
    };
}

class SimpleSendFlowCases : public ::testing::TestWithParam<FlowCase> {};

TEST_P(SimpleSendFlowCases, EndsAsTheRulesSay) {
    const auto& c = GetParam();
    World w;
    w.input.intent = intent("i1", c.preselected);
    w.input.contacts = c.contacts;
    w.flow = std::make_unique<SimpleSendFlow>(w.recorder.actions());
    // Brings in the first selection: with Ann preselected and in the book, "a" is ticked before
    // any step runs.
    w.flow->cameOnScreen(w.input);
    for (const auto& step : c.steps)
        step(w);
    EXPECT_EQ(w.flow->selected(), c.selected);
    EXPECT_EQ(w.flow->sendShown(), c.sendShown);
    // The title means something only while Send is shown, so cases without it leave the text empty
    // and it is not compared.
    if (c.sendShown) {
        EXPECT_EQ(w.flow->sendTitle(), c.title);
    }
    EXPECT_EQ(w.recorder.adds, c.adds);
    EXPECT_EQ(w.recorder.targets, c.targets);
    EXPECT_EQ(w.recorder.confirms, c.confirms);
    EXPECT_EQ(w.flow->person().open, c.formOpen);
    EXPECT_EQ(w.flow->person().error, c.error);
    EXPECT_EQ(w.flow->person().email, c.typed);
    // The form may be busy only if a request was really made; an add settled from the book must
    // not leave it waiting for a reply that can't come.
    EXPECT_FALSE(w.flow->person().busy && w.recorder.addReplies.empty());
}

using Adds = std::vector<std::pair<std::string, std::string>>;
using Targets = std::vector<std::optional<std::string>>;
using Confirms = std::vector<std::vector<std::string>>;

INSTANTIATE_TEST_SUITE_P(
    Cases, SimpleSendFlowCases,
    ::testing::Values(
        FlowCase{"preselectedByLabel", "Ann", kBook, {}, {"a"}, "Send to Ann", true, {}, {}, {}},
        FlowCase{"preselectionDiffersInCase", "ann", kBook, {}, {}, "", false, {}, {}, {}},
        FlowCase{"twoTicked",
                 std::nullopt,
                 kBook,
                 {toggle("b"), toggle("a")},
                 {"a", "b"},
                 "Send to 2 people",
                 true,
                 {},
                 {},
                 {}},
        FlowCase{"tickedTwiceIsUnticked", "Ann", kBook, {toggle("a")}, {}, "", false, {}, {}, {}},
        FlowCase{"sendGoesToTheChosenInBookOrder",
                 std::nullopt,
                 kBook,
                 {toggle("b"), toggle("a"), send()},
                 {"a", "b"},
                 "Send to 2 people",
                 true,
                 {},
                 {},
                 {{"ann@x.com", "bo@x.com"}}},
        FlowCase{"aKnownAddressInAnotherCaseTicksThatPerson",
                 std::nullopt,
                 kBook,
                 {type(" BO@x.com "), add(), send()},
                 {"b"},
                 "Send to bo@x.com",
                 true,
                 {},
                 {},
                 {{"bo@x.com"}}},
        FlowCase{"anAddedPersonIsInvitedWithTheSendThatGoesToThem",
                 "Ann",
                 kBook,
                 {type("cy@x.com ", " Cy "), add(), added(person("c", "cy@x.com", "Cy")), send()},
                 {"a", "c"},
                 "Send to 2 people",
                 true,
                 {{"cy@x.com", "Cy"}},
                 {"cy@x.com"},
                 {{"ann@x.com", "cy@x.com"}}},
        FlowCase{"anAddedPersonUntickedIsNotInvited",
                 "Ann",
                 kBook,
                 {type("cy@x.com"), add(), added(person("c", "cy@x.com")), toggle("c"), send()},
                 {"a"},
                 "Send to Ann",
                 true,
                 {{"cy@x.com", ""}},
                 {},
                 {{"ann@x.com"}}},
        FlowCase{"theInvitationGoesWithOneSendOnly",
                 "Ann",
                 kBook,
                 {type("cy@x.com"), add(), added(person("c", "cy@x.com")), send(), send()},
                 {"a", "c"},
                 "Send to 2 people",
                 true,
                 {{"cy@x.com", ""}},
                 {"cy@x.com"},
                 {{"ann@x.com", "cy@x.com"}, {"ann@x.com", "cy@x.com"}}},
        FlowCase{"aFailedAddKeepsTheFormWithTheError",
                 "Ann",
                 kBook,
                 {type("nope"), add(), refused("not an e-mail address: nope")},
                 {"a"},
                 "Send to Ann",
                 true,
                 {{"nope", ""}},
                 {},
                 {},
                 true,
                 "not an e-mail address: nope",
                 "nope"},
        FlowCase{"blanksOnlyGoToTheEngine",
                 std::nullopt,
                 kBook,
                 {type("   "), add()},
                 {},
                 "",
                 false,
                 {{"", ""}},
                 {},
                 {},
                 true,
                 std::nullopt,
                 "   "},
        FlowCase{"thePlusClosesTheFormAndClearsTheErrorButKeepsTheText",
                 std::nullopt,
                 kBook,
                 {type("nope"), add(), refused("no"), [](World& w) { w.flow->togglePlus(); }},
                 {},
                 "",
                 false,
                 {{"nope", ""}},
                 {},
                 {},
                 false,
                 std::nullopt,
                 "nope"},
        FlowCase{"aTickedContactThatLeftCountsForNothing",
                 std::nullopt,
                 kBook,
                 {toggle("a"), toggle("b"), contacts({person("b", "bo@x.com")}), send()},
                 {"a", "b"},
                 "Send to bo@x.com",
                 true,
                 {},
                 {},
                 {{"bo@x.com"}}},
        FlowCase{"contactsArrivingLaterArePreselected",
                 "bo@x.com",
                 {},
                 {contacts(kBook)},
                 {"b"},
                 "Send to bo@x.com",
                 true,
                 {},
                 {},
                 {}},
        FlowCase{"anotherIntentInFrontStartsTheSelectionAgain",
                 "Ann",
                 kBook,
                 {toggle("b"), front(intent("i2", "bo@x.com"))},
                 {"b"},
                 "Send to bo@x.com",
                 true,
                 {},
                 {},
                 {}}),
    [](const auto& info) { return info.param.name; });

TEST(SimpleSendFlow, ComingOnScreenStartsTheSelectionAgainAndTheFormKeepsItsText) {
    Recorder recorder;
    SimpleSendFlow flow(recorder.actions());
    // The same intent is used both times, so what resets the ticks is the window coming on screen
    // and not a change of id.
    SimpleSendInput in{intent("i1", "Ann"), kBook, InviteMode::email, false};
    flow.cameOnScreen(in);
    flow.toggle("b");
    flow.togglePlus();
    flow.setNewEmail("half@typed");
    // Drops the tick on "b" and preselects Ann again. The form is left alone, so a half typed
    // address is not lost when the window comes back.
    flow.cameOnScreen(in);
    EXPECT_EQ(flow.selected(), std::set<std::string>{"a"});
    EXPECT_TRUE(flow.person().open);
    EXPECT_EQ(flow.person().email, "half@typed");
}

TEST(SimpleSendFlow, TheSummaryAndTheEmptyBookFollowTheIntentAndTheForm) {
    Recorder recorder;
    SimpleSendFlow flow(recorder.actions());
    // Nobody is in the book and the form is closed, the one state here in which the hint for an
    // empty book appears. Opening the form takes its place.
    flow.cameOnScreen({intent("i1", std::nullopt, {"a", "b", "c", "d"}), {}, {}, false});
    EXPECT_EQ(flow.summary(), "Sending a, b and 2 more");
    EXPECT_TRUE(flow.emptyBookShown());
    flow.togglePlus();
    EXPECT_FALSE(flow.emptyBookShown());
    // Without an intent there is no summary at all, which differs from the "Sending " that an
    // intent without items gives.
    flow.update({std::nullopt, {}, {}, false});
    EXPECT_EQ(flow.summary(), std::nullopt);
}

TEST(SimpleSendFlow, SendWaitsForAnAddAndARepliesAfterTheWindowIsGoneDoNothing) {
    Recorder recorder;
    // On the heap so that the test can destroy the flow while the recorder still holds one of its
    // replies.
    auto flow = std::make_unique<SimpleSendFlow>(recorder.actions());
    int changes = 0;
    flow->changed = [&] { ++changes; };
    flow->cameOnScreen({intent("i1", "Ann"), kBook, {}, false});
    flow->togglePlus();
    flow->setNewEmail("cy@x.com");
    flow->addPressed();
    flow->addPressed();  // busy: one request
    EXPECT_EQ(recorder.adds.size(), 1u);
    // A send during the add could leave out the person being added, so both buttons stay off until
    // the reply.
    EXPECT_FALSE(flow->sendEnabled());
    EXPECT_FALSE(flow->person().addEnabled());
    // Neither a contact nor an error. The flow has to end its busy state here too, with a fixed
    // message, or Send would stay off for good.
    recorder.addReplies[0](std::nullopt, std::nullopt);
    EXPECT_EQ(flow->person().error, "Unexpected reply from the service");
    EXPECT_TRUE(flow->sendEnabled());
    // One notification in all up to here, although the window came on screen, the form opened and
    // Add was pressed twice before the reply.
    EXPECT_EQ(changes, 1);
    // The form is free again, so this press makes a second request, whose reply is at index 1.
    flow->addPressed();
    flow.reset();
    // The flow is gone, but its callback lives on in the recorder. It must notice that and return
    // without touching the flow; the count staying at 1 shows that nothing was reported.
    recorder.addReplies[1](person("c", "cy@x.com"), std::nullopt);
    EXPECT_EQ(changes, 1);
}

TEST(SimpleSendFlow, TheDuplicateQuestionAndTheInviteChoiceGoToTheStore) {
    Recorder recorder;
    SimpleSendFlow flow(recorder.actions());
    flow.cameOnScreen({intent("i1", "Ann"), kBook, {}, true});
    // The answers are handed on word for word and in order.
    flow.answerDuplicate("keep");
    flow.answerDuplicate("replace");
    // Going back is not an answer: it adds nothing to the two recorded ones and is counted as the
    // single dismissal.
    flow.back();
    flow.setInviteMode(InviteMode::hub);
    EXPECT_EQ(recorder.answers, (std::vector<std::string>{"keep", "replace"}));
    EXPECT_EQ(recorder.dismissals, 1);
    EXPECT_EQ(recorder.modes, std::vector<InviteMode>{InviteMode::hub});
}

}  // namespace
}  // namespace omx::test
