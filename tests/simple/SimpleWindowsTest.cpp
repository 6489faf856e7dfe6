// Simple mode's windows offscreen, on the store and the scripted link.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>

#include "SimpleHarness.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"

namespace omx::test {
namespace {

// Drives the simple mode windows for sending, receiving and notices with synthetic clicks and key
// presses, and checks both what the widgets show and which commands reach the scripted link. Each
// fixture owns one SimpleHarness, which holds the store, clock, screens and link that its test
// works on. A typical test puts in a state (a claimed intent, an incoming request or a pushed
// notice), acts on a widget, settles, and then reads the link or the store. Engine answers are
// scripted with h.reply, so the state between a command and its answer can be checked too.
const Json kBook = Json::array({{{"id", "c1"}, {"email", "ann@x.com"}, {"label", "Ann"}},
                                {{"id", "c2"}, {"email", "bo@x.com"}}});

// Signs in and loads the two-person book first, so that a test can start with an intent. Of the
// two, c1 has a label and c2 has none.
class SimpleSendTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.signIn();
        h.book(kBook);
    }
    // Queues an intent and presents the window, as the shell does for "omxWantsSimpleSend".
    void present(const std::string& id, std::optional<std::string> preselected = "Ann",
                 const Json& book = kBook) {
        // The claim carries the preselected name, and the default "Ann" is the label of c1, which
        // is how c1 comes to be ticked. The contacts answer is scripted last, from a book the
        // caller may replace.
        h.claim(id, preselected);
        h.send->presentWhenReady(h.clock.now(), std::nullopt);
        h.reply("contacts", CommandResult::success(book));
    }
    // Dereferences without a check, so call it only once present() has brought the window up; when
    // nobody is signed in, the window stays null.
    SimpleSendView& view() { return *h.send->view(); }
    // The ASSERT lines leave only this helper. For a null or hidden button a failure is recorded,
    // no click is sent, and the calling test goes on.
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        h.settle();
    }

    SimpleHarness h;
};

// Walks the default path: the preselected person is ticked, one click asks for earlier sends, and
// an empty answer lets the send go out with no further question.
TEST_F(SimpleSendTest, SendGoesAtOnceWithTheDefaultsAndEndsWithANotice) {
    present("i1");
    ASSERT_NE(h.send->window(), nullptr);
    EXPECT_TRUE(h.send->window()->isVisible());
    EXPECT_EQ(h.send->window()->windowTitle(), QString::fromUtf8("Ombrix \u2013 Address book"));
    EXPECT_EQ(h.panelCloses, 1);
    EXPECT_EQ(view().selected(), std::set<std::string>{"c1"});
    EXPECT_TRUE(view().row("c1")->isChecked());
    EXPECT_EQ(view().sendButton()->accessibleName(), "Send to Ann");
    EXPECT_EQ(h.send->window()->pos(), QPoint(612, 312));

    click(view().sendButton());
    EXPECT_EQ(h.sent("check_duplicates"), (Json{{"cmd", "check_duplicates"},
                                                {"intentId", "i1"},
                                                {"emails", {"ann@x.com"}},
                                                {"separately", false}}));
    // An empty array means there are no earlier sends to ask about, so resolve_intent follows from
    // this reply alone.
    h.reply("check_duplicates", CommandResult::success(Json::array()));
    const Json resolve = h.sent("resolve_intent");
    EXPECT_EQ(resolve.value("priority", ""), "default");
    // The fallback is true, the opposite of what is expected, so a missing key fails the check
    // just as a wrong value does.
    EXPECT_EQ(resolve.value("separately", true), false);
    EXPECT_FALSE(resolve.contains("schedule"));
    EXPECT_FALSE(resolve.contains("note"));
    ASSERT_EQ(h.store->simple().notices.get().size(), 1u);
    EXPECT_EQ(h.store->simple().notices.get()[0].title, "Sent!");
    EXPECT_FALSE(h.send->window()->isVisible());
    // h.sent gives a null value when no such command went out. The window hides after a send as it
    // does after closing, but here the intent must not be cancelled.
    EXPECT_TRUE(h.sent("cancel_intent").is_null());
}

// Takes two answers in turn for the same earlier send. Back withdraws the question and leaves both
// the intent and the window in place; KeepEarlier resolves the intent with "keep" and hides the
// window.
TEST_F(SimpleSendTest, EarlierSendsAskFirstAndEachAnswerDoesItsPart) {
    const Json earlier = Json::array({{{"jobId", "j1"},
                                       {"email", "ann@x.com"},
                                       {"files", "a.txt"},
                                       {"status", "sending"},
                                       {"createdAt", 1.0},
                                       {"reached", false}}});
    present("i1");
    click(view().sendButton());
    h.reply("check_duplicates", CommandResult::success(earlier));
    EXPECT_TRUE(view().duplicateCard()->isVisible());
    EXPECT_TRUE(h.sent("resolve_intent").is_null());

    click(view().duplicateCard()->findChild<QAbstractButton*>("Back"));
    EXPECT_FALSE(view().duplicateCard()->isVisible());
    EXPECT_TRUE(h.sent("resolve_intent").is_null());
    EXPECT_TRUE(h.send->window()->isVisible());

    // Back does not keep the earlier result, so the second click asks again and needs its own
    // scripted reply.
    click(view().sendButton());
    h.reply("check_duplicates", CommandResult::success(earlier));
    click(view().duplicateCard()->findChild<QAbstractButton*>("KeepEarlier"));
    EXPECT_EQ(h.sent("resolve_intent").value("duplicates", ""), "keep");
    EXPECT_FALSE(h.send->window()->isVisible());
}

TEST_F(SimpleSendTest, ClosingAbandonsEveryQueuedIntentMostRecentFirst) {
    present("i1");
    present("i2");
    // Drops what presenting the two intents sent, so the loop below sees only what closing causes.
    h.link->sent.clear();
    QTest::keyClick(h.send->window(), Qt::Key_Escape);
    h.settle();
    std::vector<std::string> cancelled;
    // Collects the ids in the order they were sent, so the comparison checks the order of the
    // cancels as well as which intents were cancelled.
    for (const auto& s : h.link->sent)
        if (s.request.value("cmd", "") == "cancel_intent")
            cancelled.push_back(s.request.value("intentId", ""));
    EXPECT_EQ(cancelled, (std::vector<std::string>{"i2", "i1"}));
    EXPECT_TRUE(h.store->intents().queue.get().empty());
    EXPECT_FALSE(h.send->window()->isVisible());
}

// The window comes up unasked: a Return typed for another window sends nothing.
TEST_F(SimpleSendTest, ReturnSendsOnlyAfterTheWindowWasUsed) {
    present("i1");
    // Ann is already ticked, so there is something to send; the key is ignored only because the
    // window has not been used yet.
    QTest::keyClick(h.send->window(), Qt::Key_Return);
    h.settle();
    EXPECT_TRUE(h.sent("check_duplicates").is_null());
    // This click does two things: it counts as use of the window and it ticks Bo. That is why the
    // check below carries both addresses.
    QTest::mouseClick(view().row("c2"), Qt::LeftButton);
    h.settle();
    QTest::keyClick(h.send->window(), Qt::Key_Return);
    h.settle();
    EXPECT_EQ(h.sent("check_duplicates").value("emails", Json()), (Json{"ann@x.com", "bo@x.com"}));
}

// A label with an ampersand and tags is the hard case, since Qt reads "&" in button text as a
// shortcut mark and can take tags for rich text. Each character has to come through unchanged.
TEST_F(SimpleSendTest, NamesShowAsTypedOnButtonsAndRows) {
    present("i1", "Tom & <b>Jerry</b>",
            Json::array({{{"id", "c9"}, {"email", "t@x.com"}, {"label", "Tom & <b>Jerry</b>"}}}));
    auto* send = static_cast<StyledButton*>(view().sendButton());
    EXPECT_EQ(send->label(), "Send to Tom & <b>Jerry</b>");
    EXPECT_EQ(view().row("c9")->accessibleName(), QString("Tom & <b>Jerry</b>"));
    // QLabel guesses the format by default and would render the tags, so each label in the window
    // must be set to plain text.
    for (auto* label : h.send->window()->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

// Starts with nobody ticked and uses the add form twice: once for an address the book has, once
// for a new one. Only the new one reaches the engine and becomes the invite target.
TEST_F(SimpleSendTest, AddingAPersonTicksThemAndInvitesThemWithTheSend) {
    present("i1", std::nullopt);
    EXPECT_TRUE(view().selected().empty());
    EXPECT_FALSE(view().sendButton()->isVisible());
    click(view().plusButton());
    // An address the book has in another case: ticked, no engine call.
    view().emailField()->setText(" BO@x.com ");
    click(view().addButton());
    EXPECT_EQ(view().selected(), std::set<std::string>{"c2"});
    EXPECT_TRUE(h.sent("add_contact").is_null());

    click(view().plusButton());
    view().emailField()->setText("cy@x.com ");
    view().nameField()->setText(" Cy ");
    click(view().addButton());
    EXPECT_EQ(h.sent("add_contact"),
              (Json{{"cmd", "add_contact"}, {"email", "cy@x.com"}, {"label", "Cy"}}));
    const Json withCy =
        Json::array({kBook[0], kBook[1], {{"id", "c3"}, {"email", "cy@x.com"}, {"label", "Cy"}}});
    // The add is answered with the one new contact and the book request with all three people.
    // Only then is c3 expected beside c2 in the ticked set.
    h.reply("add_contact", CommandResult::success(withCy[2]));
    h.reply("contacts", CommandResult::success(withCy));
    EXPECT_EQ(view().selected(), (std::set<std::string>{"c2", "c3"}));
    EXPECT_EQ(view().sendButton()->accessibleName(), "Send to 2 people");
    click(view().sendButton());
    EXPECT_EQ(h.store->inviteTarget(), "cy@x.com");
}

// The engine judges the address, not the form: "nope" is sent as typed. A refusal must leave the
// typed text in place so the user can correct it.
TEST_F(SimpleSendTest, AFailedAddKeepsTheFormWithTheError) {
    present("i1");
    click(view().plusButton());
    view().emailField()->setText("nope");
    click(view().addButton());
    // Disabled while the answer is outstanding, so a second click cannot send the same add again.
    // The failure below has to enable it, or the user could not retry.
    EXPECT_FALSE(view().addButton()->isEnabled());
    h.reply("add_contact", CommandResult::failure("That address is not valid"));
    EXPECT_TRUE(view().addButton()->isEnabled());
    EXPECT_EQ(view().emailField()->text(), "nope");
    auto* error = view().findChild<TextLabel*>("AddError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->plainText(), "That address is not valid");
}

// The choice lives in the store: a click writes the mode there, and a mode set from elsewhere
// changes the button.
TEST_F(SimpleSendTest, TheInviteChoiceIsTheStoresBothWays) {
    present("i1");
    click(view().plusButton());
    QAbstractButton* hub = nullptr;
    // The button is found by its spoken wording, so changing that text means changing this search
    // as well.
    for (auto* button : view().findChildren<QAbstractButton*>())
        if (button->accessibleName() == "Ombrix emails them") hub = button;
    click(hub);
    EXPECT_EQ(h.store->inviteMode().get(), InviteMode::hub);
    h.store->setInviteMode(InviteMode::email);
    h.settle();
    EXPECT_FALSE(hub->isChecked());
}

// The add form is opened first so that its controls are visible and take part; hidden buttons are
// skipped. The object name goes into the failure message to tell which button has no name.
TEST_F(SimpleSendTest, EveryControlHasASpokenName) {
    present("i1");
    click(view().plusButton());
    for (auto* button : h.send->window()->findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
        }
    }
    EXPECT_EQ(view().plusButton()->accessibleName(), "Add new person");
}

TEST_F(SimpleSendTest, NotSignedInHandsTheJobToThePanel) {
    // Undoes the sign-in from SetUp before the intent is claimed.
    h.event({{"type", "hub"}, {"status", {{"configured", false}, {"online", true}}}});
    h.claim("i1");
    h.send->presentWhenReady(h.clock.now(), std::nullopt);
    // Pins the wait from both sides: no fallback after 4000 ms, exactly one after 4500 ms. No
    // window is made, and the intent stays queued for the panel to take over.
    h.clock.advance(Millis(4000));
    EXPECT_EQ(h.fallbacks, 0);
    h.clock.advance(Millis(500));
    EXPECT_EQ(h.fallbacks, 1);
    EXPECT_EQ(h.send->window(), nullptr);
    EXPECT_EQ(h.store->intents().queue.get().size(), 1u);
}

// Prepares a signed-in store with a destination folder, then builds the receive window. The log is
// cleared last, so a test sees only the commands it causes itself.
class SimpleReceiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.signIn();
        h.store->chooseDestFolder();
        // The picker is answered with no choice; the destination comes from the settings reply,
        // which marks "/" as configured.
        h.dialogs.answerPicker(std::nullopt);
        h.reply("settings",
                CommandResult::success(Json{{"destRoot", "/"}, {"destRootConfigured", true}}));
        h.receive = std::make_unique<SimpleReceiveWindow>(*h.store, h.style, h.screens, "/home/u");
        h.link->sent.clear();
    }
    // Feeds in one request event from Ann. The default file name holds tags, so plain-text display
    // is tested along the way; entryCount stays 1 whatever names are given.
    void arrive(const std::string& id, const Json& names = {"<b>report</b>.pdf"}) {
        h.event({{"type", "incoming_request"},
                 {"request",
                  {{"requestId", id},
                   {"fromEmail", "ann@x.com"},
                   {"entryCount", 1},
                   {"totalBytes", 1200},
                   {"topLevelNames", names}}}});
    }
    SimpleHarness h;
};

// Two requests share one window: the first is shown, the second only turns on the MoreWaiting
// hint, and each answer moves on to the next until the window hides.
TEST_F(SimpleReceiveTest, ShowsOneRequestAndAnswersIt) {
    arrive("r1");
    FloatingWindow* window = h.receive->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Ombrix \u2013 Incoming file"));
    auto* title = window->findChild<TextLabel*>("IncomingTitle");
    EXPECT_EQ(title->plainText(), "ann@x.com wants to send you a file");
    auto* names = window->findChild<TextLabel*>("IncomingNames");
    EXPECT_EQ(names->textFormat(), Qt::PlainText);
    // Compares just the file name, 3 + 6 + 4 + 4 = 17 characters, so the text after it is free to
    // change.
    EXPECT_EQ(names->plainText().substr(0, 17), "<b>report</b>.pdf");
    EXPECT_FALSE(window->findChild<QWidget*>("MoreWaiting")->isVisible());
    const QPoint placed = window->pos();

    arrive("r2");
    EXPECT_TRUE(window->findChild<QWidget*>("MoreWaiting")->isVisible());
    // A later arrival must not move a window the user may be about to click in.
    EXPECT_EQ(window->pos(), placed);

    QTest::mouseClick(h.receive->cancelButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sent("decline_request"), (Json{{"cmd", "decline_request"}, {"requestId", "r1"}}));
    // r2 still waits, so the window stays up and its buttons now act on r2.
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(h.receive->acceptButton(), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.sent("accept_request"), (Json{{"cmd", "accept_request"}, {"requestId", "r2"}}));
    // Counts accepted requests by sender. The declined r1 came from the same address and adds
    // nothing, so the count is 1.
    EXPECT_EQ(h.store->simple().acceptedFrom.at("ann@x.com"), 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SimpleReceiveTest, ReturnAcceptsOnlyAfterTheWindowWasUsed) {
    arrive("r1");
    QTest::keyClick(h.receive->window(), Qt::Key_Return);
    h.settle();
    EXPECT_TRUE(h.sent("accept_request").is_null());
    // Tab alone counts as use of the window, so a keyboard user can accept without a click.
    QTest::keyClick(h.receive->window(), Qt::Key_Tab);
    QTest::keyClick(h.receive->window(), Qt::Key_Return);
    h.settle();
    EXPECT_FALSE(h.sent("accept_request").is_null());
}

// Closing is not declining: both ids are noted as dismissed while both requests stay in the
// incoming list. r3 is not among the dismissed ids, so it brings the window back.
TEST_F(SimpleReceiveTest, ClosingSendsAwayWhatWaitsAndTheNextRequestComesBack) {
    arrive("r1");
    arrive("r2");
    h.receive->window()->close();
    h.settle();
    EXPECT_EQ(h.store->simple().dismissedIds.get(), (std::set<std::string>{"r1", "r2"}));
    EXPECT_FALSE(h.receive->window()->isVisible());
    EXPECT_EQ(h.store->requests().incoming.get().size(), 2u);
    arrive("r3");
    EXPECT_TRUE(h.receive->window()->isVisible());
    // Leaving simple mode hides it without sending anything away.
    h.store->showSimpleMode(false);
    h.settle();
    EXPECT_FALSE(h.receive->window()->isVisible());
    EXPECT_EQ(h.store->simple().dismissedIds.get().count("r3"), 0u);
}

// Needs no sign-in, because the cards come from the store's own notice list and the tests push
// them directly.
class SimpleNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.notices = std::make_unique<SimpleNoticeWindow>(*h.store, h.style, h.screens);
    }
    SimpleHarness h;
};

TEST_F(SimpleNoticeTest, StackSitsTopRightGrowsAndGoesWithTheLastCard) {
    h.store->pushSimpleNotice({"a", "Ann said yes!", "Sending \"a.txt\" now.", 8});
    h.settle();
    QWidget* window = h.notices->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // QRect's right edge is x + width - 1, hence the last 1: the corner is at x = 1427 and y = 37,
    // a margin of 12 on both sides.
    EXPECT_EQ(window->geometry().topRight(), QPoint(1440 - 12 - 1, 25 + 12));
    const int one = window->height();
    // Cards appear while the user works elsewhere, so the window may neither activate when shown
    // nor accept focus.
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));

    // Adds a screen from x = 1440 to the right, 1000 wide, and puts the mouse on it. The next card
    // moves the whole stack there, to a right edge of 1440 + 1000 - 12 - 1 = 2427 and a top of 12.
    h.screens.list.push_back({{1440, 0, 1000, 800}, {1440, 0, 1000, 800}});
    h.screens.mouse = {1500, 100};
    h.store->pushSimpleNotice({"b", "Bo got it!", "Your files arrived safely.", 12});
    h.settle();
    EXPECT_GT(window->height(), one + 8);
    EXPECT_EQ(window->geometry().topRight(), QPoint(2440 - 12 - 1, 12));

    for (int i = 0; i < 2; ++i) {
        // Looked up afresh in each round, because the click removes a card and its button with it.
        auto* close = window->findChild<QAbstractButton*>("CloseNotice");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->accessibleName(), "Close");
        // A 10-point symbol in a target of at least 24 by 24.
        EXPECT_GE(close->width(), 24);
        EXPECT_GE(close->height(), 24);
        auto* symbol = close->findChild<QWidget*>();
        ASSERT_NE(symbol, nullptr);
        EXPECT_LT(symbol->height(), 24);
        QTest::mouseClick(close, Qt::LeftButton);
        h.settle();
    }
    EXPECT_TRUE(h.store->simple().notices.get().empty());
    EXPECT_FALSE(window->isVisible());
    // The window is hidden with its last card, not destroyed: the pointer taken at the start is
    // still the one that shows the new card.
    h.store->pushSimpleNotice({"c", "Again", "", 8});
    h.settle();
    EXPECT_TRUE(window->isVisible());
}

// Only the first card carries a transfer, so only that one gets a link. Its root "/" and name
// "tmp" join to "/tmp", the path that must be revealed.
TEST_F(SimpleNoticeTest, TheLinkShowsTheReceivedItemAndRemovesTheCard) {
    Transfer t;
    t.id = "t1";
    t.direction = TransferDirection::receive;
    t.destRoot = "/";
    t.topLevelNames = {"tmp"};
    h.store->pushSimpleNotice(
        {"r:t1", "Your file from Ann has arrived!", "It is saved and ready.", 30, t});
    h.store->pushSimpleNotice({"s:x", "<b>Bo</b> & co said yes!", "", 8});
    h.settle();
    auto links = h.notices->window()->findChildren<QAbstractButton*>("OpenLocation");
    ASSERT_EQ(links.size(), 1u);
    for (auto* title : h.notices->window()->findChildren<TextLabel*>("NoticeTitle"))
        EXPECT_EQ(title->textFormat(), Qt::PlainText);
    QTest::mouseClick(links[0], Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.workspace.revealed, std::vector<std::filesystem::path>{"/tmp"});
    // Following the link removes its own card and leaves the other one.
    ASSERT_EQ(h.store->simple().notices.get().size(), 1u);
    EXPECT_EQ(h.store->simple().notices.get()[0].id, "s:x");
}

}  // namespace
}  // namespace omx::test
