// The panel's widgets on a store of the fake platform.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QTest>
#include <QUrl>

#include "kit/qt/CodeBoxes.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "panel/FromStore.h"
#include "panel/HeaderModel.h"
#include "panel/ReactionsBeforeView.h"
#include "panel/qt/DropViews.h"
#include "panel/qt/HeaderView.h"
#include "panel/qt/OfflineView.h"
#include "panel/qt/OnboardingView.h"
#include "panel/qt/PanelDialogs.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

Json signedInHub() {
    return {{"configured", true},
            {"online", true},
            {"email", "me@example.com"},
            {"deviceName", "Desk"}};
}

// A transfer with the four fields these tests need. The default time of 1 suits tests with a
// single transfer; where order matters, callers pass their own, as with 5 for t1 and 9 for t2 in
// the clash test.
Json transfer(const std::string& id, const std::string& direction, const std::string& state,
              double updatedAt = 1) {
    return {{"id", id}, {"updatedAt", updatedAt}, {"state", state}, {"direction", direction}};
}

// Tests usually go build, connect, snapshot, and that order walks the panel from the offline view
// through sign-in to the main list. After a change to the store or the clock, settle() comes
// before the widgets are checked.
class PanelViewTest : public ::testing::Test, protected PanelHarness {
protected:
    // Probes three fixed keys and keeps those that have a widget. The result follows the order of
    // this array, not the order on screen, and a widget under another key goes unnoticed.
    std::vector<std::string> listKeys() {
        std::vector<std::string> keys;
        for (const char* key : {"dropStrip", "error", "hint"}) {
            if (view().listWidget(key)) keys.push_back(key);
        }
        return keys;
    }
    // Builds the menu anew on each call, so an action shows the state of that moment, which is how
    // the check mark of "Start at login" can be read after a trigger. The text has to match in
    // full, including the ellipsis and a doubled ampersand; without a match the result is null.
    QAction* menuAction(const QString& text) {
        QMenu* menu = view().header()->buildMenu();
        for (QAction* action : menu->actions()) {
            if (action->text() == text) return action;
        }
        return nullptr;
    }
    // Separators become "---" so that the whole menu, grouping included, can be compared as one
    // list with what the model gives.
    std::vector<QString> menuTexts() {
        std::vector<QString> texts;
        for (QAction* action : view().header()->buildMenu()->actions()) {
            texts.push_back(action->isSeparator() ? QStringLiteral("---") : action->text());
        }
        return texts;
    }
    // Plays an enter followed by a drop. Both events go to the panel's view; the target supplies
    // just the point, the centre of its own rectangle. The mime data lives on the stack and the
    // events hold a pointer to it, so it has to outlive both sends.
    void drop(QWidget* target, const QList<QUrl>& urls, bool* accepted = nullptr) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &enter);
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view(), &dropEvent);
        if (accepted) *accepted = dropEvent.isAccepted();
        settle();
    }
    // Returns copies in sending order, so index 1 is the second request of that command and the
    // result stays valid after link->sent is cleared. A request without "cmd" reads as an empty
    // string and is passed over instead of throwing.
    std::vector<Json> sent(const std::string& command) {
        std::vector<Json> found;
        for (const auto& s : link->sent) {
            if (s.request.value("cmd", "") == command) found.push_back(s.request);
        }
        return found;
    }
};

// Walks through the screens in one run: offline and starting before a connection, sign-in once
// connected, the list once an account is there, and offline again after the loss, now with the
// starting face off.
TEST_F(PanelViewTest, TheScreenFollowsTheConnectionAndTheAccount) {
    build();
    ASSERT_NE(view().offlineView(), nullptr);
    EXPECT_TRUE(view().offlineView()->face().starting);

    connect();
    EXPECT_EQ(view().offlineView(), nullptr);
    ASSERT_NE(view().onboardingView(), nullptr);

    snapshot(signedInHub());
    EXPECT_EQ(view().onboardingView(), nullptr);
    ASSERT_NE(view().mainList(), nullptr);
    // The hint is there while the list has no transfers and goes as soon as t1 is added below. The
    // subtitle is compared by its first two characters, which pins the count of 0 and leaves the
    // wording free.
    EXPECT_EQ(listKeys(), (std::vector<std::string>{"dropStrip", "hint"}));
    EXPECT_EQ(view().header()->model().subtitle.substr(0, 2), "0 ");

    event({{"type", "added"}, {"transfer", transfer("t1", "send", "running")}});
    EXPECT_EQ(listKeys(), (std::vector<std::string>{"dropStrip"}));
    EXPECT_EQ(view().header()->model().title, "1 sending \u00b7 0 receiving");

    disconnect();
    ASSERT_NE(view().offlineView(), nullptr);
    EXPECT_FALSE(view().offlineView()->face().starting);
    EXPECT_EQ(view().header()->model().subtitle, "not connected");
}

TEST_F(PanelViewTest, AClickOnTheErrorLineClearsIt) {
    build();
    connect();
    snapshot(signedInHub());
    // The message carries markup and an ampersand on purpose. Under Qt's automatic text detection
    // the tags would turn into bold type, so the line has to be plain text and give the message
    // back character for character.
    store->setLastError("Could not retry: <b>gone</b> & lost");
    settle();
    auto* line = dynamic_cast<TextLabel*>(view().listWidget("error"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->plainText(), "Could not retry: <b>gone</b> & lost");
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
    QTest::mouseClick(line, Qt::LeftButton);
    settle();
    // The click has to clear the error in the store, not just hide the line; otherwise the next
    // rebuild from the store would bring it back.
    EXPECT_FALSE(store->lastError().get());
    EXPECT_EQ(view().listWidget("error"), nullptr);
}

TEST_F(PanelViewTest, StartServiceStartsTheEngineAndFallsBackAfterTwentySeconds) {
    build();
    // Moves the clock to the end of the initial starting period. Until then the offline view shows
    // its starting face, and the checks on the visible button need the other one.
    clock.advance(EngineHealth::kStartingServiceEnd);
    settle();
    OfflineView* offline = view().offlineView();
    ASSERT_NE(offline, nullptr);
    EXPECT_FALSE(offline->face().starting);
    auto* start = offline->findChild<AccentButton*>("StartService");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->isVisible());
    EXPECT_EQ(start->accessibleName(), "Start service");

    start->click();
    settle();
    EXPECT_EQ(serviceStarts, 1);
    EXPECT_TRUE(offline->face().starting);
    // Pins the limit from both sides: at 19,999 ms after the press the face is still starting, and
    // one more millisecond, 20,000 in all, ends it.
    clock.advance(Millis(19999));
    settle();
    EXPECT_TRUE(offline->face().starting);
    clock.advance(Millis(1));
    settle();
    EXPECT_FALSE(offline->face().starting);

    // Connected 3 s after a press: the reset that comes due later is harmless.
    view().offlineView()->findChild<AccentButton*>("StartService")->click();
    clock.advance(Millis(3000));
    connect();
    ASSERT_NE(view().onboardingView(), nullptr);
    // 3,000 + 17,000 = 20,000 ms since the second press, so its reset falls due now, while sign-in
    // is on screen and the offline view is gone. The flag has to drop without changing the screen.
    clock.advance(Millis(17000));
    settle();
    EXPECT_FALSE(store->startingService().get());
    EXPECT_NE(view().onboardingView(), nullptr);
    // Two presses in the whole test, hence two starts; neither the timeouts nor the connection
    // start the service again.
    EXPECT_EQ(serviceStarts, 2);
}

TEST_F(PanelViewTest, ARequestFiveSecondsAfterSignInOpensReceiveAndElevenDoesNot) {
    // Each case gets its own harness, because the clock, the sign-in time and the active tab would
    // otherwise carry over from the first case to the second.
    for (const auto& [after, tab] : std::vector<std::pair<int, TransferTab>>{
             {5000, TransferTab::receive}, {11000, TransferTab::send}}) {
        PanelHarness harness;
        harness.build();
        harness.connect();
        // Starting on Scheduled makes the next check meaningful: signing in itself moves the tab
        // to Send. From there, a request after 5,000 ms opens Receive, and one after 11,000 ms
        // leaves Send in place.
        harness.store->setActiveTab(TransferTab::scheduled);
        harness.snapshot(signedInHub());
        EXPECT_EQ(harness.store->activeTab().get(), TransferTab::send);
        harness.clock.advance(Millis(after));
        harness.event(incomingRequest("r1"));
        EXPECT_EQ(harness.store->activeTab().get(), tab) << after;
    }
}

TEST_F(PanelViewTest, AClashSwitchesTheTabToItsDirectionOnce) {
    build();
    connect();
    snapshot(signedInHub());
    store->setActiveTab(TransferTab::scheduled);
    settle();
    // The direction here is "incoming", and the clash has to lead to the Receive tab all the same.
    // The tab starts on Scheduled, so the switch can be seen.
    Json clashing = transfer("t1", "incoming", "running", 5);
    clashing["pendingCollision"] = {
        {"relativePath", "a.txt"}, {"existingSize", 1}, {"incomingSize", 2}};
    event({{"type", "updated"}, {"transfer", clashing}});
    EXPECT_EQ(store->activeTab().get(), TransferTab::receive);

    // The list is re-sorted while the same transfer keeps waiting: no second switch.
    store->setActiveTab(TransferTab::send);
    settle();
    // With time 9 against t1's 5, the new transfer is the more recent one and changes the order,
    // while t1 still waits with the same clash. The tab chosen by hand has to survive that.
    event({{"type", "updated"}, {"transfer", transfer("t2", "send", "running", 9)}});
    EXPECT_EQ(store->activeTab().get(), TransferTab::send);
}

// The panel's view is built when the panel first opens; what happened before still moves it.
TEST_F(PanelViewTest, BeforeTheFirstViewTheReactionsRunAndTheViewTakesOverWhenBuilt) {
    // No build() yet: the store and the clock alone drive these reactions. The first half repeats
    // what the view does after sign-in, with the tab going to Send and a request 5,000 ms later
    // opening Receive.
    ReactionsBeforeView reactions(*store, clock);
    connect();
    store->setActiveTab(TransferTab::scheduled);
    snapshot(signedInHub());
    EXPECT_EQ(store->activeTab().get(), TransferTab::send);
    clock.advance(Millis(5000));
    event(incomingRequest("r1"));
    EXPECT_EQ(store->activeTab().get(), TransferTab::receive);

    // Handing over comes before the view is built, so that from then on one party reacts to the
    // store's events. The view then has to take the tab as it finds it, Receive, and not treat the
    // existing account as a new sign-in that resets it to Send.
    reactions.handOver();
    build();
    EXPECT_EQ(store->activeTab().get(), TransferTab::receive);
    EXPECT_EQ(view().onboardingView(), nullptr);
    // From here on the view reacts: a clash switches to its direction.
    store->setActiveTab(TransferTab::send);
    settle();
    Json clashing = transfer("t1", "incoming", "running", 5);
    clashing["pendingCollision"] = {
        {"relativePath", "a.txt"}, {"existingSize", 1}, {"incomingSize", 2}};
    event({{"type", "updated"}, {"transfer", clashing}});
    EXPECT_EQ(store->activeTab().get(), TransferTab::receive);
}

// Handed over, it no longer writes: a view built later starts from what is then.
TEST_F(PanelViewTest, HandedOverTheReactionsBeforeTheViewChangeNothing) {
    ReactionsBeforeView reactions(*store, clock);
    connect();
    snapshot(signedInHub());
    reactions.handOver();
    store->setActiveTab(TransferTab::scheduled);
    settle();
    // The clock has not moved since sign-in, so this request would open Receive if the reactions
    // were still at work. That the tab stays on Scheduled shows they have stopped.
    event(incomingRequest("r1"));
    EXPECT_EQ(store->activeTab().get(), TransferTab::scheduled);
}

TEST_F(PanelViewTest, ADropComposesTheLocalFilesOnly) {
    build();
    connect();
    snapshot(signedInHub());
    link->sent.clear();
    bool accepted = false;
    // Three URLs, of which two are local. The web address is left out, the other two keep their
    // order in one compose_send, and the space in "a b.txt" reaches the path as a plain space.
    drop(view().listWidget("dropStrip"),
         {QUrl("file:///home/ann/a b.txt"), QUrl("https://example.com/x"),
          QUrl::fromLocalFile("/tmp/second")},
         &accepted);
    EXPECT_TRUE(accepted);
    const auto composes = sent("compose_send");
    ASSERT_EQ(composes.size(), 1u);
    EXPECT_EQ(composes[0]["paths"], Json({"/home/ann/a b.txt", "/tmp/second"}));
    EXPECT_EQ(composes[0]["source"], "drop");
    EXPECT_FALSE(view().dragging());

    // Nothing local: the drag is not taken and nothing is sent.
    link->sent.clear();
    // No accepted flag is passed, so this half checks just that no request goes out.
    drop(&view(), {QUrl("https://example.com/x")});
    EXPECT_TRUE(sent("compose_send").empty());
}

TEST_F(PanelViewTest, TheOverlayShowsWhileAFileDragHoversAndTakesNoClicks) {
    build();
    connect();
    snapshot(signedInHub());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a")});
    // An enter without a drop keeps the view in the middle of a drag, so the overlay can be
    // examined; the leave event further down ends it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view(), &enter);
    settle();
    EXPECT_TRUE(view().dragging());
    EXPECT_TRUE(view().dropOverlay()->isVisible());
    // With this attribute Qt passes mouse events on to the widgets beneath, so the overlay covers
    // the panel without blocking it.
    EXPECT_TRUE(view().dropOverlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The strip stays as it was beneath.
    EXPECT_TRUE(view().listWidget("dropStrip")->isVisible());
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view(), &leave);
    settle();
    EXPECT_FALSE(view().dropOverlay()->isVisible());
}

TEST_F(PanelViewTest, TheSettingsMenuOfToday) {
    build();
    connect();
    snapshot(signedInHub());
    // The store as the menu reads it; the model's tests say which items that gives.
    const MenuInput input = FromStore::menu(*store, false);
    EXPECT_TRUE(input.configured);
    EXPECT_FALSE(input.sharedEnabled);
    EXPECT_EQ(input.deviceName, "Desk");
    EXPECT_EQ(input.email, "me@example.com");
    std::vector<QString> expected;
    // The expected list comes from the same model and the same features as the header's menu. The
    // test therefore checks that the view shows each item in order and draws separators, and does
    // not fix which items there are.
    for (const MenuItem& item : settingsMenu(input, HeaderView::features())) {
        expected.push_back(item.command == MenuCommand::separator
                               ? QStringLiteral("---")
                               : QString::fromStdString(item.label));
    }
    EXPECT_EQ(menuTexts(), expected);
    // "&" from the account is shown, not taken as a mnemonic.
    Json hub = signedInHub();
    // In a Qt menu a single "&" marks the next character as a mnemonic and "&&" shows one
    // ampersand. "Tom & Jerry" therefore has to arrive as "Tom && Jerry" in the action's text.
    hub["deviceName"] = "Tom & Jerry";
    event({{"type", "hub"}, {"status", hub}});
    EXPECT_NE(menuAction("Name this computer (Tom && Jerry)\u2026"), nullptr);
}

TEST_F(PanelViewTest, MenuItemsReachTheirOperations) {
    build();
    connect();
    snapshot(signedInHub());

    // The first trigger asks for true and the second for false, so the item works as a toggle. Its
    // new value comes from the current state, which the rebuilt menu also shows as the check mark.
    menuAction("Start at login")->trigger();
    EXPECT_EQ(loginSets, (std::vector<bool>{true}));
    EXPECT_TRUE(menuAction("Start at login")->isChecked());
    menuAction("Start at login")->trigger();
    EXPECT_EQ(loginSets, (std::vector<bool>{true, false}));

    menuAction("Oldest first")->trigger();
    EXPECT_FALSE(store->newestFirst().get());
    EXPECT_EQ(defaults.boolean(Transfers::kNewestFirstKey), false);
    // The sort items are choices, not toggles: picking "Oldest first" a second time leaves the
    // order as it is. The stored default is checked along with the store's value.
    menuAction("Oldest first")->trigger();
    EXPECT_FALSE(store->newestFirst().get());
    menuAction("Newest first")->trigger();
    EXPECT_TRUE(store->newestFirst().get());
    EXPECT_EQ(defaults.boolean(Transfers::kNewestFirstKey), true);

    // The starting value is read and not assumed, so the check on the toggle holds whatever the
    // default is.
    const bool tips = store->view().hoverTips.get();
    menuAction("Help tips")->trigger();
    EXPECT_EQ(store->view().hoverTips.get(), !tips);

    menuAction("Address Book\u2026")->trigger();
    EXPECT_TRUE(store->showAddressBook().get());

    link->sent.clear();
    menuAction("Check for updates\u2026")->trigger();
    EXPECT_EQ(sent("update_check").size(), 1u);

    menuAction("Quit Ombrix")->trigger();
    EXPECT_EQ(quits, 1);
}

TEST_F(PanelViewTest, SigningOutAsksFirstAndCountsTheTransfers) {
    build();
    connect();
    // The one running transfer is there for the count in the alert. The text searched for below
    // starts with a space, so it has to follow other words in the informative text.
    snapshot(signedInHub(), Json::object(), Json::array({transfer("t1", "send", "running")}));
    link->sent.clear();
    menuAction("Sign out (me@example.com)")->trigger();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "Sign out of me@example.com?");
    EXPECT_NE(dialogs.alerts[0].informativeText.find(" 1 transfer is in progress now."),
              std::string::npos);
    EXPECT_EQ(dialogs.alerts[0].buttons, (std::vector<std::string>{"Sign out", "Cancel"}));
    // Answers are positions in the alert's button list: 0 is "Sign out" and 1 is "Cancel".
    // Cancelling must send nothing; the second round, answered with 0, sends exactly one command.
    dialogs.answerAlert(1);
    settle();
    EXPECT_TRUE(sent("sign_out").empty());

    menuAction("Sign out (me@example.com)")->trigger();
    dialogs.answerAlert(0);
    settle();
    ASSERT_EQ(sent("sign_out").size(), 1u);
    // The reply itself carries the new hub status. With "configured" now false the panel returns
    // to sign-in, with no further event from the engine.
    link->reply("sign_out", CommandResult::success(Json{{"configured", false}, {"online", true}}));
    settle();
    EXPECT_NE(view().onboardingView(), nullptr);
}

TEST_F(PanelViewTest, RestartingTheFileManagerAsksFirst) {
    build();
    connect();
    snapshot(signedInHub());
    const auto item = "Restart Nautilus (fixes the right-click menu)\u2026";
    menuAction(item)->trigger();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].message, "Restart Nautilus?");
    EXPECT_EQ(dialogs.alerts[0].buttons, (std::vector<std::string>{"Restart Nautilus", "Cancel"}));
    // Again 1 is "Cancel" and 0 the action, so the count of restarts stays at 0 until the second
    // alert is answered.
    dialogs.answerAlert(1);
    EXPECT_EQ(finderRestarts, 0);
    menuAction(item)->trigger();
    dialogs.answerAlert(0);
    EXPECT_EQ(finderRestarts, 1);
}

TEST_F(PanelViewTest, RenamingSendsTheTextAsTypedAndShowsAFailure) {
    build();
    connect();
    snapshot(signedInHub());
    link->sent.clear();
    menuAction("Name this computer (Desk)\u2026")->trigger();
    auto* dialog = qApp->findChild<RenameDialog*>();
    // The application's object tree need not contain the dialog, since top-level widgets are not
    // children of the application object. The fallback goes through the top-level windows instead.
    if (!dialog) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = dynamic_cast<RenameDialog*>(w)) dialog = d;
        }
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->field()->text(), "Desk");
    EXPECT_EQ(dialog->field()->size(), QSize(260, 24));
    // An empty name goes out unchanged; the view does not judge it. The refusal comes from the
    // reply, and its text ends up as the store's last error.
    dialog->field()->setText("");
    dialog->save();
    settle();
    const auto renames = sent("set_device_name");
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames[0]["name"], "");
    link->reply("set_device_name", CommandResult::failure("Names must not be empty"));
    settle();
    EXPECT_EQ(store->lastError().get(), "Names must not be empty");
}

TEST_F(PanelViewTest, TheGearAndPinHaveNamesAndFollowTheState) {
    build();
    connect();
    snapshot(signedInHub());
    HeaderView* header = view().header();
    EXPECT_EQ(header->gearButton()->accessibleName(), "Settings");
    EXPECT_EQ(header->pinButton()->accessibleName(), "Pin");
    EXPECT_TRUE(header->model().pinned);
    // The panel starts pinned. One click has to change both the harness's flag and the header's
    // model, and the tip then offers "Keep open".
    header->pinButton()->click();
    EXPECT_FALSE(pinned);
    EXPECT_FALSE(header->model().pinned);
    EXPECT_EQ(header->pinButton()->toolTip().toStdString().find("Keep open") != std::string::npos,
              true);
    event(incomingRequest("r1"));
    EXPECT_TRUE(header->model().highlightGear);
}

TEST_F(PanelViewTest, SignInFromTheEmailToTheMainList) {
    build();
    connect();
    OnboardingView* signIn = view().onboardingView();
    ASSERT_NE(signIn, nullptr);
    EXPECT_FALSE(signIn->mainButton()->isEnabled());
    // A field that accepted drops would take a file drag for itself. Since it refuses, Qt offers
    // the drag to its parents, where the panel can handle it.
    EXPECT_FALSE(signIn->emailField()->acceptDrops());
    // The blanks around the address are deliberate. The request has to carry it trimmed, and after
    // the reply the field shows the trimmed form too.
    QTest::keyClicks(signIn->emailField(), "  ann@example.com ");
    EXPECT_TRUE(signIn->mainButton()->isEnabled());
    QTest::keyClick(signIn->emailField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(signIn->mainButton()->label(), "Sending\u2026");
    ASSERT_EQ(sent("auth_request").size(), 1u);
    EXPECT_EQ(sent("auth_request")[0]["email"], "ann@example.com");
    link->reply("auth_request", CommandResult::success(std::nullopt));
    settle();
    EXPECT_EQ(signIn->emailField()->text(), "ann@example.com");
    EXPECT_TRUE(signIn->codeBoxes()->isVisible());
    EXPECT_EQ(signIn->findChild<TextLabel*>("InputInfo")->plainText(),
              "We emailed a 6-digit code to ann@example.com.");

    // Setting all six digits is enough to send auth_verify; no button is pressed.
    signIn->codeBoxes()->setCode("111111");
    settle();
    ASSERT_EQ(sent("auth_verify").size(), 1u);
    link->reply("auth_verify", CommandResult::failure("That code is not right."));
    settle();
    EXPECT_TRUE(signIn->codeBoxes()->isInvalid());
    EXPECT_EQ(signIn->findChild<TextLabel*>("InputError")->plainText(), "That code is not right.");

    // Emptying the boxes must not send anything: the total of two auth_verify requests below is
    // made up of "111111" and "123456" alone. The new code also clears the invalid mark left by
    // the refusal.
    signIn->codeBoxes()->setCode("");
    signIn->codeBoxes()->setCode("123456");
    settle();
    ASSERT_EQ(sent("auth_verify").size(), 2u);
    EXPECT_EQ(sent("auth_verify")[1]["code"], "123456");
    EXPECT_FALSE(signIn->codeBoxes()->isInvalid());
    link->reply("auth_verify", CommandResult::success(signedInHub()));
    settle();
    EXPECT_EQ(view().onboardingView(), nullptr);
    EXPECT_NE(view().mainList(), nullptr);
}

TEST_F(PanelViewTest, TheSignInViewAnswersLateWithoutTouchingAGoneView) {
    build();
    connect();
    view().onboardingView()->emailField()->setText("ann@example.com");
    QTest::keyClick(view().onboardingView()->emailField(), Qt::Key_Return);
    settle();
    // The account arrives while the code request still waits; the sign-in view goes.
    snapshot(signedInHub());
    EXPECT_EQ(view().onboardingView(), nullptr);
    // The reply arrives when the view that asked for it no longer exists. Handling it must not
    // reach into that view, and the main list has to stay.
    link->reply("auth_request", CommandResult::failure("late"));
    settle();
    EXPECT_NE(view().mainList(), nullptr);
}

TEST_F(PanelViewTest, RenewalFillsTheAddressAndNamesTheHeldSend) {
    build();
    connect();
    // An expired sign-in: not configured, but with the old address known. Sign-in opens with that
    // address filled in and the renewal text visible, while the line about a held send stays
    // hidden, as no send is waiting here.
    Json hub = {{"configured", false},
                {"online", true},
                {"signInExpired", true},
                {"signInExpiredEmail", "old@example.com"}};
    event({{"type", "hub"}, {"status", hub}});
    OnboardingView* signIn = view().onboardingView();
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->emailField()->text(), "old@example.com");
    EXPECT_TRUE(signIn->findChild<TextLabel*>("RenewalText")->isVisible());
    EXPECT_FALSE(signIn->findChild<TextLabel*>("HeldSend")->isVisible());
}

}  // namespace
}  // namespace omx::test
