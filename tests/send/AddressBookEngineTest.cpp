// The address book in the panel, with the real control client against the scripted engine:
// what it lists, and the exact commands each of its flows sends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <mutex>
#include <thread>

#include "engine/ControlClient.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "send/qt/AddressBookSheet.h"
#include "store/EngineLink.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"
#include "support/qt/PanelHarness.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// A contact as the engine sends it. An empty label leaves the key out instead of sending an empty
// text, and the panel then shows the address in place of the name.
Json contact(const std::string& id, const std::string& email, const std::string& label = "",
             bool verified = true, bool self = false) {
    Json c{{"id", id}, {"email", email}, {"verified", verified}, {"self", self}};
    if (!label.empty()) c["label"] = label;
    return c;
}

// The real link, counting the requests whose replies have not been handled yet, so that a test
// knows when the panel has nothing more on its way to the engine.
class CountingLink final : public EngineLink {
public:
    // The client is shared with the fixture, which stops it when the test ends.
    explicit CountingLink(std::shared_ptr<ControlClient> client) : link_(std::move(client)) {}

    void install(Callbacks callbacks) override { link_.install(std::move(callbacks)); }
    void start() override { link_.start(); }
    void send(Message request, double timeoutSeconds, Completion completion) override {
        // Requests without a completion go through uncounted, as nothing would ever lower the
        // count again. Wrapping them would also turn an empty completion into one that looks real.
        if (!completion) {
            link_.send(std::move(request), timeoutSeconds, nullptr);
            return;
        }
        // Raised before sending, so that a reply handled during the call cannot take the count
        // below zero.
        ++outstanding;
        link_.send(std::move(request), timeoutSeconds,
                   [this, completion = std::move(completion)](const CommandResult& result) {
                       // Lowered before the completion runs. If that sends a follow-up request,
                       // the count rises again within the same callback, so quiet() does not see a
                       // zero between the two.
                       --outstanding;
                       completion(result);
                   });
    }

    int outstanding = 0;  // main thread only

private:
    ClientLink link_;
};

// Runs the panel against an engine played by the test over a socket in a temporary home. The
// handlers run on the engine's thread and the test on the main one, so the data they share is
// guarded by the mutex. A typical test signs in, opens the sheet, takes a mark, acts, and compares
// the commands sent since that mark.
class AddressBookEngineTest : public ::testing::Test {
protected:
    // The order matters: the greeting and the handlers are in place before the engine listens, and
    // the panel is built after that, so its first requests already find their answers.
    void SetUp() override {
        engine = std::make_unique<ScriptedEngine>(home.socketPath());
        engine->setGreeting(ScriptedEngine::greetingWithOwnPid());
        // The refreshes of other features are answered too, so that nothing stays waiting.
        for (const char* ok :
             {"subscribe", "ping", "remove_contact", "set_standing_approval", "update_contact",
              "set_settings", "shared_status", "shared_unlock_requests", "update_status"}) {
            // These replies merely acknowledge. Removing a contact or setting an approval does not
            // change book or approvals, so a test that wants the panel to show a change has to
            // edit them itself.
            engine->on(ok, [](const Json&) { return ScriptedEngine::ok(); });
        }
        engine->on("settings", [this](const Json&) {
            return ScriptedEngine::ok({{"destRoot", "/home/u/Incoming"},
                                       {"defaultDestRoot", "/home/u/Downloads"},
                                       {"destRootConfigured", folderChosen}});
        });
        engine->on("contacts", [this](const Json&) {
            std::lock_guard lock(mutex);
            // The book is read at the time of the request, so a change made under the lock shows
            // at the next refresh.
            return ScriptedEngine::ok(book);
        });
        engine->on("standing_approvals", [this](const Json& request) -> std::optional<Json> {
            std::lock_guard lock(mutex);
            if (holdApprovals) {
                // Returning nothing leaves the request open. Its reqId is kept so that the test
                // can send the answer later, at a moment of its choice.
                heldApprovals = request.value("reqId", Json());
                return std::nullopt;
            }
            return ScriptedEngine::ok(approvals);
        });
        engine->on("add_contact", [](const Json& request) {
            if (request.value("email", "") == "")
                return ScriptedEngine::fail("not an e-mail address: ");
            // The reply names a new contact, but the book stays as it was: the list read
            // afterwards does not contain it.
            return ScriptedEngine::ok(contact("c9", request.value("email", "")));
        });
        ASSERT_TRUE(engine->listen());
        harness = std::make_unique<PanelHarness>([this](Scheduler& scheduler) {
            ControlClient::Options options;
            // Each pause the client asks for becomes 10 ms, whatever its length, so its waiting
            // does not slow the tests down.
            options.sleep = [](Millis) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            };
            client = ControlClient::create(home.socketPath().string(), scheduler, options);
            link = std::make_shared<CountingLink>(client);
            return link;
        });
        harness->build();
        // Once the subscription has arrived, the panel is connected and a test can send it events.
        ASSERT_TRUE(until([&] { return !sent("subscribe").empty(); }));
    }
    void TearDown() override {
        // The client uses the scheduler handed over by the harness, so it is stopped before the
        // harness goes. It is null if SetUp gave up before building the panel.
        if (client) client->stop();
        harness.reset();
    }

    void signIn(bool configured = true) {
        // An event is sent without being asked for and so has no reqId. The wait below makes sure
        // that the store has taken it in before the test goes on.
        engine->sendLine({{"event",
                           {{"type", "hub"},
                            {"status",
                             {{"configured", configured},
                              {"online", configured},
                              {"email", "me@example.com"}}}}}});
        ASSERT_TRUE(
            until([&] { return harness->store->account().hub.get().configured == configured; }));
    }
    // Opens the sheet as the settings menu does, with the book and approvals read afresh.
    AddressBookSheet& open() {
        // Both lists are asked for explicitly, so changes a test made to book or approvals before
        // this call are picked up.
        harness->store->refreshContacts();
        harness->store->refreshTrusted();
        harness->store->setShowAddressBook(true);
        // Expected rather than asserted, because the ASSERT macros need a function that returns
        // nothing.
        EXPECT_TRUE(until([&] { return sheet() != nullptr; }));
        EXPECT_TRUE(
            until([&] { return harness->store->account().contacts.get().size() == book.size(); }));
        // The sheet may appear before its data. The contacts are awaited by their number; this
        // covers the approvals and whatever else is still on its way.
        EXPECT_TRUE(quiet());
        return *sheet();
    }
    // Null when no sheet is shown and also when another kind is, so the tests use it to wait for
    // closing as well as for opening.
    AddressBookSheet* sheet() const {
        return dynamic_cast<AddressBookSheet*>(harness->view().sheet());
    }
    // The shared wait of these tests. The panel settles before each look, so the predicate judges
    // the state after pending work and not before it.
    bool until(const std::function<bool()>& predicate) {
        return harness->clock.runUntil([&] {
            harness->settle();
            return predicate();
        });
    }
    std::vector<Json> sent(const std::string& command) const {
        std::vector<Json> found;
        for (auto request : engine->requests()) {
            if (request.value("cmd", "") != command) continue;
            // The ids differ from request to request; without them, commands can be compared as
            // plain values.
            request.erase("reqId");
            found.push_back(request);
        }
        return found;
    }
    // The commands sent after the mark, without the engine's regular pings.
    std::vector<Json> sentSince(std::size_t mark) const {
        std::vector<Json> found;
        // One copy serves the whole loop, as the engine's thread may add requests meanwhile. The
        // mark counts pings too, so they may be skipped only after indexing.
        const auto all = engine->requests();
        for (std::size_t i = mark; i < all.size(); ++i) {
            Json request = all[i];
            if (request.value("cmd", "") == "ping") continue;
            request.erase("reqId");
            found.push_back(request);
        }
        return found;
    }
    // Every reply the panel waits for has been handled: the engine has read all it was sent.
    bool quiet() {
        return until([&] { return link->outstanding == 0; });
    }
    std::size_t mark() {
        // Waiting first keeps late requests of an earlier step from being counted as part of the
        // next one.
        EXPECT_TRUE(quiet());
        return engine->requests().size();
    }
    // Waits until the engine has read the commands the panel sent for an action.
    bool received(std::size_t from, std::size_t count) {
        // Asks for at least the count, not exactly that many; a surplus command then fails the
        // comparison that follows in the test.
        return until([&] { return sentSince(from).size() >= count; });
    }
    // Qt sends textEdited for a user's typing but not for setText, so the signal is sent by hand
    // to make the form notice the new text.
    void type(TextField* field, const std::string& text) {
        field->setText(QString::fromStdString(text));
        emit field->textEdited(field->text());
    }

    // Declared first and therefore destroyed last: the engine's socket lies in this directory.
    TempHome home;
    std::unique_ptr<ScriptedEngine> engine;
    std::shared_ptr<ControlClient> client;
    std::shared_ptr<CountingLink> link;
    std::unique_ptr<PanelHarness> harness;
    std::mutex mutex;
    // Three kinds of entry: a named contact with capitals in the address, one without a name who
    // has not accepted yet, and the user's own.
    Json book =
        Json::array({contact("c1", "Ann@X.com", "Ann"), contact("c2", "bo@x.com", "", false),
                     contact("me", "me@example.com", "Me", true, true)});
    // One approval belongs to Ann but is in lower case, the other belongs to nobody in the book.
    Json approvals = Json::array({"ann@x.com", "Other@Y.org"});
    // While set, requests for the approvals stay unanswered, which lets a test look at the panel
    // before the reply.
    bool holdApprovals = false;
    Json heldApprovals;
    // Read on the engine's thread: set before it listens.
    bool folderChosen = false;
};

TEST_F(AddressBookEngineTest, SignedOutOnlyTheSignInHintShows) {
    {
        // The engine's thread may be answering a refresh right now, so both lists are changed
        // under the lock, and before open() reads them again.
        std::lock_guard lock(mutex);
        book = Json::array();
        approvals = Json::array();
    }
    signIn(false);
    AddressBookSheet& sheet = open();
    EXPECT_EQ(sheet.hint()->plainText(),
              "Sign in to add people by email (open the panel's sign-in screen).");
    EXPECT_FALSE(sheet.addPersonButton()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.addForm()->isVisibleTo(&sheet));
    // The section is hidden because the approvals were emptied above; by default it would have one
    // to show.
    EXPECT_FALSE(sheet.alsoSection()->isVisibleTo(&sheet));
    // Close goes back to the panel.
    sheet.closeButton()->click();
    // The local reference hides the method of the same name, hence this->. The sheet is asked for
    // again instead of using the reference, which may not outlive the closing.
    ASSERT_TRUE(until([&] { return this->sheet() == nullptr; }));
    EXPECT_FALSE(harness->store->account().showAddressBook.get());
}

TEST_F(AddressBookEngineTest, EscapeInAFieldClosesTheSheetAndSendsNothing) {
    signIn();
    AddressBookSheet& sheet = open();
    sheet.addPersonButton()->click();
    type(sheet.emailField(), "half@typed");
    // Taken after the typing, so anything sent from here on is due to the key press.
    const auto from = mark();
    // The key goes to the field and not to the sheet, as it does for a user in the middle of
    // typing.
    QTest::keyClick(sheet.emailField(), Qt::Key_Escape);
    ASSERT_TRUE(until([&] { return this->sheet() == nullptr; }));
    EXPECT_FALSE(harness->store->account().showAddressBook.get());
    EXPECT_TRUE(sentSince(from).empty());
}

TEST_F(AddressBookEngineTest, ThePeopleTheirApprovalsAndTheOthersAlwaysAccepted) {
    signIn();
    AddressBookSheet& sheet = open();
    EXPECT_FALSE(sheet.hint()->isVisibleTo(&sheet));
    BookRow* ann = sheet.row("c1");
    BookRow* bo = sheet.row("c2");
    BookRow* me = sheet.row("me");
    // The rows are found by contact id; a missing one has to stop the test before it is
    // dereferenced.
    ASSERT_TRUE(ann && bo && me);
    EXPECT_EQ(ann->nameLine()->plainText(), "Ann");
    EXPECT_EQ(ann->addressLine()->plainText(), "Ann@X.com");
    EXPECT_EQ(bo->nameLine()->plainText(), "bo@x.com");
    EXPECT_EQ(bo->addressLine()->plainText(), "bo@x.com · not accepted yet");
    EXPECT_EQ(me->addressLine()->plainText(), "me@example.com · your other computers");
    EXPECT_TRUE(me->ownNote()->isVisibleTo(me));
    // The row for the user's own computers has no box at all, not a disabled one, and offers no
    // menu.
    EXPECT_EQ(me->trustToggle(), nullptr);
    EXPECT_TRUE(me->menuEntries().empty());
    // Reported in lower case, the approval still checks the entry with capitals.
    ASSERT_NE(ann->trustToggle(), nullptr);
    EXPECT_TRUE(ann->trustToggle()->isChecked());
    EXPECT_FALSE(bo->trustToggle()->isChecked());
    EXPECT_EQ(ann->trustToggle()->toolTip(),
              toolTipText("Off unless you turn it on. Their sends, including scheduled ones, "
                          "then arrive without asking you."));
    ASSERT_TRUE(sheet.alsoSection()->isVisibleTo(&sheet));
    // Ann's approval already shows as her checked box, so it must not be listed a second time. The
    // match ignores case here too.
    EXPECT_EQ(sheet.alsoRow("ann@x.com"), nullptr);
    // This address is not in the book and gets a row of its own, found by the spelling the engine
    // sent.
    ASSERT_NE(sheet.alsoRow("Other@Y.org"), nullptr);

    // A click on the own computers' row opens nothing.
    me->click();
    EXPECT_FALSE(sheet.addForm()->isVisibleTo(&sheet));
    // Every control has a name.
    for (auto* button : sheet.findChildren<QAbstractButton*>()) {
        // Hidden buttons, such as those of the closed form, are left out of this check.
        if (!button->isVisibleTo(&sheet)) continue;
        EXPECT_FALSE(button->accessibleName().isEmpty());
    }
}

TEST_F(AddressBookEngineTest, AddingSendsTheTrimmedAddressWithoutALabelForABlankName) {
    signIn();
    AddressBookSheet& sheet = open();
    sheet.addPersonButton()->click();
    ASSERT_TRUE(sheet.addForm()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.deleteButton()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.submitButton()->label(), "Add");
    // The button stays off while the address field is empty.
    EXPECT_FALSE(sheet.submitButton()->isEnabled());
    type(sheet.emailField(), " cy@x.com\t");
    // A name of blanks alone is trimmed to nothing, and the expected command below has no label
    // key for it.
    type(sheet.nameField(), "  ");
    const auto from = mark();
    sheet.submitButton()->click();
    // Checked straight after the click, before the panel settles, so the reply cannot have ended
    // the busy state yet.
    EXPECT_FALSE(sheet.submitButton()->isEnabled()) << "busy";
    // Two commands are expected: the addition and then a fresh read of the contacts.
    ASSERT_TRUE(received(from, 2));
    EXPECT_EQ(sentSince(from), (std::vector<Json>{{{"cmd", "add_contact"}, {"email", "cy@x.com"}},
                                                  {{"cmd", "contacts"}}}));
    ASSERT_TRUE(until([&] { return !sheet.addForm()->isVisibleTo(&sheet); }));

    // A refusal stays in the form with the engine's message.
    sheet.addPersonButton()->click();
    // The form was emptied by the success, not just hidden with its old text.
    EXPECT_TRUE(sheet.emailField()->text().isEmpty());
    type(sheet.emailField(), " ");
    // A single blank is text and enables the button. It is trimmed to an empty address, which the
    // scripted engine refuses.
    EXPECT_TRUE(sheet.submitButton()->isEnabled());
    sheet.submitButton()->click();
    ASSERT_TRUE(until([&] { return sheet.addError()->isVisibleTo(&sheet); }));
    // The engine's words are shown unchanged, down to the trailing blank.
    EXPECT_EQ(sheet.addError()->plainText(), "not an e-mail address: ");
    EXPECT_TRUE(sheet.addForm()->isVisibleTo(&sheet));
}

TEST_F(AddressBookEngineTest, ADuplicateIsRefusedWithTheFieldFocusedAndItsTextSelected) {
    signIn();
    AddressBookSheet& sheet = open();
    // Focus goes to the active window only.
    harness->view().hide();
    // The view has to be shown for real to become the active window. The attribute that keeps it
    // off the screen is cleared while it is hidden, and activate then brings it up.
    harness->view().setAttribute(Qt::WA_DontShowOnScreen, false);
    ASSERT_TRUE(test::activate(&harness->view()));
    sheet.addPersonButton()->click();
    const auto from = mark();
    QTest::keyClicks(sheet.emailField(), " ann@x.COM ");
    // Focus is moved away on purpose; otherwise the check below would pass without the refusal
    // doing anything.
    sheet.nameField()->setFocus();
    sheet.submitButton()->click();
    // No wait is needed: the duplicate is found in the contacts the panel already holds, without
    // asking the engine.
    EXPECT_TRUE(sheet.addError()->isVisibleTo(&sheet));
    // Lets queued events run, so that a change of focus put off until after the click has happened
    // before it is checked.
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_TRUE(sheet.emailField()->hasFocus());
    // The selection includes the blanks: the comparison trims the address, but the field keeps
    // what was typed.
    EXPECT_EQ(sheet.emailField()->selectedText(), QStringLiteral(" ann@x.COM "));
    // Gives a request that was wrongly started the chance to go out before the next line claims
    // there is none.
    harness->settle();
    EXPECT_TRUE(sentSince(from).empty());
}

TEST_F(AddressBookEngineTest, EditingSavesTheOwnAddressInAnyCaseAndNoLabelForABlankName) {
    signIn();
    AddressBookSheet& sheet = open();
    // A click anywhere on the row but its box edits it.
    BookRow* ann = sheet.row("c1");
    // Ten pixels from the right edge is far from the box, which answers to clicks at the left.
    QTest::mouseClick(ann, Qt::LeftButton, {}, QPoint(ann->width() - 10, ann->height() / 2));
    ASSERT_TRUE(sheet.addForm()->isVisibleTo(&sheet));
    // The form shows the address as stored, capitals included, and not the form used for
    // comparing.
    EXPECT_EQ(sheet.emailField()->text(), QStringLiteral("Ann@X.com"));
    EXPECT_EQ(sheet.nameField()->text(), QStringLiteral("Ann"));
    EXPECT_EQ(sheet.submitButton()->label(), "Save");
    EXPECT_TRUE(sheet.deleteButton()->isVisibleTo(&sheet));
    // The new address differs from the old one in case alone. It would count as a duplicate if the
    // entry being edited were not exempt from the check.
    type(sheet.emailField(), "ann@x.com");
    type(sheet.nameField(), "");
    auto from = mark();
    sheet.submitButton()->click();
    ASSERT_TRUE(received(from, 2));
    // The cleared name is sent as no label key at all, not as an empty one.
    EXPECT_EQ(sentSince(from),
              (std::vector<Json>{{{"cmd", "update_contact"}, {"id", "c1"}, {"email", "ann@x.com"}},
                                 {{"cmd", "contacts"}}}));
    ASSERT_TRUE(until([&] { return !sheet.addForm()->isVisibleTo(&sheet); }));

    // Delete closes the form at once and removes the entry.
    sheet.row("c2")->click();
    // The click before this opened the form for Bo, and the mark then shuts out anything that
    // caused.
    from = mark();
    sheet.deleteButton()->click();
    // Checked without waiting: deleting does not hold the form open for a reply, as adding and
    // saving do.
    EXPECT_FALSE(sheet.addForm()->isVisibleTo(&sheet));
    ASSERT_TRUE(received(from, 2));
    EXPECT_EQ(sentSince(from), (std::vector<Json>{{{"cmd", "remove_contact"}, {"id", "c2"}},
                                                  {{"cmd", "contacts"}}}));
    // So does the row's context menu.
    EXPECT_EQ(sheet.row("c1")->menuEntries(), std::vector<std::string>{"Remove from list"});
    from = mark();
    // Calls what the menu entry stands for without opening a menu. Ann's row is still there to use
    // because the scripted book has not changed.
    sheet.row("c1")->removeFromList();
    ASSERT_TRUE(received(from, 2));
    EXPECT_EQ(sentSince(from), (std::vector<Json>{{{"cmd", "remove_contact"}, {"id", "c1"}},
                                                  {{"cmd", "contacts"}}}));
}

TEST_F(AddressBookEngineTest, AlwaysAcceptAsksForTheFolderFirstAndShowsOnlyWhatTheEngineHolds) {
    {
        std::lock_guard lock(mutex);
        // Bo must start without an approval, and the remaining one gives the last part of the test
        // its row.
        approvals = Json::array({"Other@Y.org"});
    }
    signIn();
    AddressBookSheet& sheet = open();
    // The settings reply says that no folder was chosen, and the question below depends on it, so
    // the panel must have asked for them and settled first.
    ASSERT_TRUE(until([&] { return !sent("settings").empty(); }));
    harness->settle();
    CheckToggle* bo = sheet.row("c2")->trustToggle();
    ASSERT_FALSE(bo->isChecked());

    // Cancelling the folder question sends nothing.
    auto from = mark();
    // Four pixels from the left edge lands on the box itself, with a real mouse click, so a press
    // passed on to the row would show up as an opened form.
    QTest::mouseClick(bo, Qt::LeftButton, {}, QPoint(4, bo->height() / 2));
    EXPECT_FALSE(sheet.addForm()->isVisibleTo(&sheet)) << "the box does not edit the row";
    ASSERT_EQ(harness->dialogs.folders.size(), 1u);
    EXPECT_EQ(harness->dialogs.folders[0].message,
              "Where should Ombrix save the files you receive?");
    // No path means that the question was cancelled.
    ASSERT_TRUE(harness->dialogs.answerPicker(std::nullopt));
    harness->settle();
    // The box follows the engine's list and not the click, so after the cancelled question it is
    // still off.
    EXPECT_FALSE(bo->isChecked());
    EXPECT_TRUE(sentSince(from).empty());

    // A folder chosen: it is set, then the approval, then the list is read back; the box is
    // checked only when the list holds the address.
    {
        // Set before the click, so that the read following the approval is certain to be held
        // back.
        std::lock_guard lock(mutex);
        holdApprovals = true;
    }
    from = mark();
    // The folder is asked for again, since cancelling the first question left none chosen.
    bo->click();
    ASSERT_TRUE(harness->dialogs.answerPicker(std::filesystem::path("/home/u/Box")));
    // With the third command read, the approval has been acknowledged and only the held list is
    // outstanding.
    ASSERT_TRUE(received(from, 3));
    EXPECT_EQ(
        sentSince(from),
        (std::vector<Json>{{{"cmd", "set_settings"}, {"destRoot", "/home/u/Box"}},
                           {{"cmd", "set_standing_approval"}, {"email", "bo@x.com"}, {"on", true}},
                           {{"cmd", "standing_approvals"}}}));
    harness->settle();
    EXPECT_FALSE(bo->isChecked()) << "not before the engine answers";
    Json held;
    {
        std::lock_guard lock(mutex);
        // The id is copied and the hold lifted under the lock, together with the new list, so that
        // later requests are answered as usual and include Bo.
        held = heldApprovals;
        holdApprovals = false;
        approvals = Json::array({"Other@Y.org", "bo@x.com"});
    }
    // Sent by hand under the id of the held request, so that the client can match it to the call
    // still waiting.
    engine->sendLine({{"reqId", held}, {"ok", true}, {"result", approvals}});
    ASSERT_TRUE(until([&] { return bo->isChecked(); }));

    // Turning it off asks nothing; neither does "Ask me again", whose row goes with the reply.
    from = mark();
    bo->click();
    // Two commands and no folder question: switching off goes straight to the engine. Only the
    // first command is compared here.
    ASSERT_TRUE(received(from, 2));
    EXPECT_EQ(sentSince(from)[0],
              (Json{{"cmd", "set_standing_approval"}, {"email", "bo@x.com"}, {"on", false}}));
    {
        std::lock_guard lock(mutex);
        // Emptied before the press, because the scripted engine does not carry out the change
        // itself; the list read afterwards then has nothing left to show.
        approvals = Json::array();
    }
    ASSERT_NE(sheet.alsoRow("Other@Y.org"), nullptr);
    from = mark();
    sheet.alsoRow("Other@Y.org")->askAgainButton()->click();
    ASSERT_TRUE(received(from, 2));
    EXPECT_EQ(sentSince(from)[0],
              (Json{{"cmd", "set_standing_approval"}, {"email", "Other@Y.org"}, {"on", false}}));
    ASSERT_TRUE(until([&] { return !sheet.alsoSection()->isVisibleTo(&sheet); }));
    // One question was cancelled and one answered; switching off twice has added none.
    EXPECT_EQ(harness->dialogs.folders.size(), 2u);
}

}  // namespace
}  // namespace omx::test
