// The text size, update and account notice cards in the panel, on a store of the fake platform.
#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "panel/AccountNotices.h"
#include "panel/qt/AccountCards.h"
#include "panel/qt/HeaderView.h"
#include "panel/qt/OnboardingView.h"
#include "panel/qt/TextSizeCard.h"
#include "panel/qt/UpdateCard.h"
#include "support/qt/PanelHarness.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// A signed-in state without any notice. Tests add their notices to a copy, so a card they find
// comes from what they added.
Json signedInHub() {
    return {{"configured", true},
            {"online", true},
            {"email", "me@example.com"},
            {"deviceName", "Desk"}};
}

// The install test counts on no archive being at this path. The notes hold a tag and an ampersand,
// which a rich text label or a button-like label would alter.
Json readyUpdate() {
    return {{"state", "ready"},
            {"current", 41},
            {"build", 42},
            {"version", "2.1"},
            {"notes", "Faster resumes.\n<b>not bold</b> & no mnemonic"},
            {"file", "/tmp/omx-update.zip"}};
}

// The end time is the same for each device, so cards differ in key by id alone: id "a" gives
// "otherSignIn:a:1799060400000". Three days left is what the headline check expects.
Json otherSignIn(const std::string& id, const std::string& name, bool ended = false) {
    return {{"deviceId", id},      {"name", name},
            {"platform", "linux"}, {"endsAt", 1'799'060'400'000.0},
            {"daysLeft", 3},       {"ended", ended}};
}

// A widget without an opacity effect is painted in full, so it reads as 1.0. A missing effect and
// one of another kind both end up there, since the cast gives null for either.
double opacity(QWidget* widget) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// The harness is a base class, so tests reach its store, link, clock and background queue
// directly. GoogleTest makes a new fixture object for each test, and nothing carries over between
// them.
class CardsViewTest : public ::testing::Test, protected PanelHarness {
protected:
    // The view is built and connected before the state arrives. Tests that need a transfer,
    // another height or the signed-out view make these calls themselves.
    void signedIn(Json hub = signedInHub()) {
        build();
        connect();
        snapshot(hub);
    }
    // The menu is built again on each call, so its entries fit the state at that moment. An
    // unknown text triggers nothing, and the check that follows in the test has to notice.
    void runMenuItem(const QString& text) {
        QMenu* menu = view().header()->buildMenu();
        for (QAction* action : menu->actions()) {
            if (action->text() == text) action->trigger();
        }
        settle();
    }
    void openTextSize() { runMenuItem(QStringLiteral("Text size\u2026")); }
    void checkForUpdates() { runMenuItem(QStringLiteral("Check for updates\u2026")); }
    // Keys reach shortcuts only in the active window.
    bool makeActive() {
        // Qt looks at this attribute when the window is shown, so the view is hidden before it is
        // cleared. Callers assert the result, because without an active window the key presses
        // would not reach the shortcuts.
        view().hide();
        view().setAttribute(Qt::WA_DontShowOnScreen, false);
        return activate(&view());
    }
    TextSizeCard& card() { return *view().textSizeCard(); }
    // Looked up anew on every call, since the card leaves the list when there is nothing to show.
    // Null then means "no card", and the tests use it that way.
    UpdateCard* updateCard() { return static_cast<UpdateCard*>(view().listWidget("updateCard")); }
    void update(const Json& record) { event({{"type", "update"}, {"update", record}}); }
    // Returns the whole request as text, so a comparison covers the arguments as well as the name.
    // The JSON library keeps object keys sorted, so the order in which they were written does not
    // matter.
    std::vector<std::string> sentCommands(const std::string& command) {
        std::vector<std::string> found;
        for (const auto& s : link->sent) {
            if (s.request.value("cmd", "") == command) found.push_back(s.request.dump());
        }
        return found;
    }
};

TEST_F(CardsViewTest, TheMenuOpensTheTextSizeCardOverADimmedPanel) {
    signedIn();
    EXPECT_FALSE(card().isVisible());
    openTextSize();
    EXPECT_TRUE(store->showTextSize().get());
    EXPECT_TRUE(card().isVisible());
    // The panel behind the card is switched off, not just dimmed, so the header and the list
    // cannot be used until Done closes the card.
    EXPECT_FALSE(view().header()->isEnabled());
    EXPECT_FALSE(view().mainList()->isEnabled());
    for (auto* button : {card().smaller(), card().bigger(), card().done()}) {
        EXPECT_FALSE(button->accessibleName().isEmpty());
    }
    EXPECT_EQ(card().smaller()->accessibleName(), "Smaller");
    EXPECT_EQ(card().bigger()->accessibleName(), "Bigger");
    card().done()->click();
    settle();
    EXPECT_FALSE(store->showTextSize().get());
    EXPECT_FALSE(card().isVisible());
    EXPECT_TRUE(view().header()->isEnabled());
}

TEST_F(CardsViewTest, EachPressStepsOneLevelAndStopsAtTheEnds) {
    signedIn();
    openTextSize();
    // Starting from 1.0, the fourth press repeats 1.75: at the top level a click has no effect,
    // because a disabled button ignores it.
    const std::vector<double> upward = {1.25, 1.5, 1.75, 1.75};
    for (double expected : upward) {
        card().bigger()->click();
        settle();
        EXPECT_EQ(store->view().textScale.get(), expected);
    }
    // The level is also written to the defaults, not just held in the store.
    EXPECT_EQ(defaults.real(ViewSettings::kTextScaleKey), 1.75);
    EXPECT_EQ(card().model().levelName, "Largest");
    EXPECT_FALSE(card().bigger()->isEnabled());
    EXPECT_EQ(opacity(card().bigger()), 0.35);
    EXPECT_EQ(opacity(card().smaller()), 1.0);
    // Five presses down from 1.75 reach 0.85 on the fourth, and the fifth stays there.
    for (double expected : {1.5, 1.25, 1.0, 0.85, 0.85}) {
        card().smaller()->click();
        settle();
        EXPECT_EQ(store->view().textScale.get(), expected);
    }
    EXPECT_FALSE(card().smaller()->isEnabled());
    EXPECT_EQ(opacity(card().smaller()), 0.35);
}

TEST_F(CardsViewTest, ArrowKeysStepAndReturnClosesKeepingTheLevel) {
    signedIn();
    openTextSize();
    ASSERT_TRUE(makeActive());
    // The card needs the focus within the active window, as the keys are sent to it and not to its
    // buttons.
    card().setFocus();
    QTest::keyClick(&card(), Qt::Key_Left);
    settle();
    EXPECT_EQ(store->view().textScale.get(), 0.85);
    // The smaller arrow is off now, and so is its key.
    QTest::keyClick(&card(), Qt::Key_Left);
    settle();
    EXPECT_EQ(store->view().textScale.get(), 0.85);
    // Two presses without settling in between still count as two steps: 0.85 to 1.0 to 1.25.
    QTest::keyClick(&card(), Qt::Key_Right);
    QTest::keyClick(&card(), Qt::Key_Right);
    settle();
    EXPECT_EQ(store->view().textScale.get(), 1.25);
    QTest::keyClick(&card(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(store->showTextSize().get());
    EXPECT_EQ(store->view().textScale.get(), 1.25);
}

// No state is sent here, so the panel shows the onboarding view with its email field.
TEST_F(CardsViewTest, ATextSizeChangeKeepsTypedTextAndFocus) {
    build();
    connect();
    ASSERT_TRUE(makeActive());
    QLineEdit* email = view().onboardingView()->emailField();
    QTest::keyClicks(email, "ann@exam");
    // Position 3 lies inside the eight typed characters. A field that was rebuilt or had its text
    // set again would put the cursor elsewhere.
    email->setCursorPosition(3);
    const int fontBefore = email->font().pixelSize();
    openTextSize();
    card().bigger()->click();
    settle();
    // Pressing the arrow changes the level in the store; this call brings the view to that size.
    // The panel's width follows: 380 * 1.25 = 475.
    rescale(store->view().textScale.get());
    // The same field, grown, with what was typed and where the cursor was.
    EXPECT_EQ(view().onboardingView()->emailField(), email);
    EXPECT_EQ(email->text(), "ann@exam");
    EXPECT_EQ(email->cursorPosition(), 3);
    EXPECT_GT(email->font().pixelSize(), fontBefore);
    EXPECT_EQ(view().width(), qRound(380 * 1.25));
    EXPECT_TRUE(card().isVisible());
}

TEST_F(CardsViewTest, ATextSizeChangeKeepsTheScrollPosition) {
    Json hub = signedInHub();
    hub["otherSignIns"] = Json::array();
    // Eight cards are far more than a panel 440 high can show, which gives the list something to
    // scroll.
    for (int i = 0; i < 8; ++i) {
        hub["otherSignIns"].push_back(
            otherSignIn("d" + std::to_string(i), "Laptop " + std::to_string(i)));
    }
    build(1.0, ColorScheme::light, 440);
    connect();
    snapshot(hub);
    QScrollBar* bar = view().mainList()->verticalScrollBar();
    // The range must reach well past 300, or the bar would cut the value short and the later
    // positions would say nothing about scaling.
    ASSERT_GT(bar->maximum(), 400);
    bar->setValue(300);
    openTextSize();
    card().bigger()->click();
    settle();
    rescale(1.25);
    // The offset grows with the content: 300 * 1.25 = 375. Two steps down lead to 0.85, and 300 *
    // 0.85 = 255. One pixel of rounding is allowed.
    EXPECT_NEAR(bar->value(), 375, 1);
    card().smaller()->click();
    card().smaller()->click();
    settle();
    rescale(0.85);
    EXPECT_NEAR(bar->value(), 255, 1);
}

TEST_F(CardsViewTest, UpdateCardButtonsSetTheStoresFlags) {
    signedIn();
    EXPECT_EQ(updateCard(), nullptr);
    update(readyUpdate());
    ASSERT_NE(updateCard(), nullptr);
    EXPECT_EQ(updateCard()->model().variant, UpdateVariant::ready);
    // The notes as plain text: no markup, "&" kept.
    auto* notes = updateCard()->findChild<TextLabel*>("UpdateNotes");
    ASSERT_NE(notes, nullptr);
    // The format is checked as well as the text, because a label that detects rich text by itself
    // would draw the tag as bold.
    EXPECT_EQ(notes->textFormat(), Qt::PlainText);
    EXPECT_EQ(notes->plainText(), "Faster resumes.\n<b>not bold</b> & no mnemonic");
    for (auto* button : updateCard()->findChildren<AccentButton*>()) {
        EXPECT_FALSE(button->accessibleName().isEmpty());
    }
    // No transfer is running, so there is nothing to wait for and the offer has two buttons.
    EXPECT_EQ(updateCard()->button("When transfers finish"), nullptr);

    updateCard()->button("Later")->click();
    settle();
    EXPECT_TRUE(store->updateDeferred().get());
    EXPECT_EQ(updateCard(), nullptr);

    // A check that finds the update ready again brings the offer back.
    checkForUpdates();
    ASSERT_NE(updateCard(), nullptr);
    EXPECT_EQ(updateCard()->model().variant, UpdateVariant::checking);
    // The answer carries the same update that was put off before. The offer is back afterwards, so
    // a check the user asked for overrides the earlier "Later".
    link->reply("update_check", CommandResult::success(readyUpdate()));
    settle();
    EXPECT_EQ(updateCard()->model().variant, UpdateVariant::ready);
}

TEST_F(CardsViewTest, WhenTransfersFinishWaitsAndCancelDefers) {
    build();
    connect();
    // The running transfer makes the offer use its busy wording and adds the button to wait.
    snapshot(signedInHub(), Json::object(),
             Json::array(
                 {{{"id", "t1"}, {"updatedAt", 1}, {"state", "running"}, {"direction", "send"}}}));
    update(readyUpdate());
    ASSERT_NE(updateCard(), nullptr);
    EXPECT_EQ(updateCard()->model().explanation, UpdateText::busy);
    updateCard()->button("When transfers finish")->click();
    settle();
    EXPECT_TRUE(store->updateWhenQuiet().get());
    EXPECT_EQ(updateCard()->model().variant, UpdateVariant::waiting);
    EXPECT_EQ(updateCard()->model().headline,
              "Version 2.1 will install when your transfers finish.");
    // Cancel ends the waiting and also puts the offer off. Clearing just the first flag would
    // bring the offer straight back.
    updateCard()->button("Cancel")->click();
    settle();
    EXPECT_FALSE(store->updateWhenQuiet().get());
    EXPECT_TRUE(store->updateDeferred().get());
    EXPECT_EQ(updateCard(), nullptr);
}

TEST_F(CardsViewTest, CancellingACheckDropsItsLateAnswer) {
    signedIn();
    checkForUpdates();
    ASSERT_NE(updateCard(), nullptr);
    updateCard()->button("Cancel")->click();
    settle();
    EXPECT_FALSE(store->updates().checking.get());
    EXPECT_EQ(updateCard(), nullptr);
    // The answer comes after the cancel and must change nothing. The state still reads "disabled",
    // the value it had before any update was reported, and no offer appears.
    link->reply("update_check", CommandResult::success(readyUpdate()));
    settle();
    EXPECT_EQ(store->updates().info.get().state, "disabled");
    EXPECT_EQ(updateCard(), nullptr);
}

// Follows one failed install through the card: installing, the offer with its problem, then the
// note once the offer is put off, and nothing after OK.
TEST_F(CardsViewTest, UpdateNowStagesAndAFailureShowsOnTheOffer) {
    signedIn();
    update(readyUpdate());
    updateCard()->button("Update now")->click();
    settle();
    EXPECT_TRUE(store->updates().installing.get());
    EXPECT_EQ(updateCard()->model().variant, UpdateVariant::installing);
    EXPECT_EQ(updateCard()->button("Later"), nullptr);
    // The archive is not there: the checked staging refuses it.
    ASSERT_EQ(background.runAll(), 1u);
    settle();
    EXPECT_FALSE(store->updates().installing.get());
    ASSERT_TRUE(store->updates().note.get());
    // Searching backwards from position 0 can match at the start alone, so this checks the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(store->updates().note.get()->rfind(Updates::kInstallFailedPrefix, 0), 0u);
    EXPECT_EQ(updateCard()->model().variant, UpdateVariant::ready);
    auto* problem = updateCard()->findChild<TextLabel*>("UpdateProblem");
    ASSERT_NE(problem, nullptr);
    EXPECT_EQ(problem->plainText(), *store->updates().note.get());

    updateCard()->button("Later")->click();
    settle();
    // The note outlives the offer, so putting the update off does not swallow the failure. OK is
    // what clears it.
    EXPECT_EQ(updateCard()->model().variant, UpdateVariant::note);
    updateCard()->button("OK")->click();
    settle();
    EXPECT_EQ(store->updates().note.get(), std::nullopt);
    EXPECT_EQ(updateCard(), nullptr);
}

TEST_F(CardsViewTest, AccountCardsShowInOrderAndOnlyWithTheirNotice) {
    signedIn();
    EXPECT_EQ(view().listWidget("signInRenewal"), nullptr);
    Json hub = signedInHub();
    // With no transfer at risk the renewal card shows, but its warning line stays hidden.
    hub["signInRenewal"] = {{"renewBy", 1'799'060'400'000.0}, {"daysLeft", 2}, {"atRisk", 0}};
    hub["otherSignIns"] = Json::array(
        {otherSignIn("a", "Tom & Jerry's <i>Mac</i>"), otherSignIn("b", "Phone", true)});
    // Two reviews are sent and just the first gets a card, as the checks below expect.
    hub["standingReviews"] = Json::array({{{"email", "ana@example.com"}, {"days", 200}},
                                          {{"email", "bo@example.com"}, {"days", 90}}});
    event({{"type", "hub"}, {"status", hub}});
    auto* renewal = view().listWidget("signInRenewal");
    ASSERT_NE(renewal, nullptr);
    EXPECT_FALSE(renewal->findChild<TextLabel*>("Warning")->isVisible());
    auto* first = static_cast<OtherSignInCard*>(view().listWidget("otherSignIn:a:1799060400000"));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(view().listWidget("otherSignIn:b:1799060400000"), nullptr);
    // The device's name as it came.
    EXPECT_EQ(first->findChild<TextLabel*>("Headline")
                  ->plainText()
                  .rfind("Your sign-in on Tom & Jerry's <i>Mac</i> ends in 3 days (", 0),
              0u);
    EXPECT_NE(view().listWidget("standingReview:ana@example.com"), nullptr);
    EXPECT_EQ(view().listWidget("standingReview:bo@example.com"), nullptr);
    // Positions are taken relative to the scrolled content, so they do not depend on where the
    // list is scrolled to.
    const QWidget* body = view().mainList()->widget();
    const auto top = [&](const std::string& key) {
        return view().listWidget(key)->mapTo(body, QPoint(0, 0)).y();
    };
    EXPECT_LT(top("signInRenewal"), top("otherSignIn:a:1799060400000"));
    EXPECT_LT(top("otherSignIn:a:1799060400000"), top("otherSignIn:b:1799060400000"));
    EXPECT_LT(top("otherSignIn:b:1799060400000"), top("standingReview:ana@example.com"));
    EXPECT_LT(top("standingReview:ana@example.com"), top("dropStrip"));

    link->sent.clear();
    first->ok()->click();
    settle();
    // The card goes as soon as OK is pressed, without waiting for an answer from the hub.
    EXPECT_EQ(view().listWidget("otherSignIn:a:1799060400000"), nullptr);
    // The end time goes along with the device id, the same pair that makes up the card's key. It
    // is written as a double, so the texts match if the command also sends a floating-point
    // number.
    EXPECT_EQ(sentCommands("dismiss_other_sign_in"), (std::vector<std::string>{Json{
                                                         {"cmd", "dismiss_other_sign_in"},
                                                         {"deviceId", "a"},
                                                         {"endsAt",
                                                          1'799'060'400'000.0}}.dump()}));
}

TEST_F(CardsViewTest, OnlyTheFirstAnswerToAReviewCountsAndItActsAMomentLater) {
    Json hub = signedInHub();
    hub["standingReviews"] = Json::array({{{"email", "Ana@Example.com"}, {"days", 200}}});
    signedIn(hub);
    auto* card =
        static_cast<StandingReviewCard*>(view().listWidget("standingReview:Ana@Example.com"));
    ASSERT_NE(card, nullptr);
    // Before an answer the ask button is the prominent one. The pick moves that to the chosen
    // button, as the checks after the click show.
    EXPECT_TRUE(card->ask()->prominent());
    EXPECT_FALSE(card->keep()->prominent());
    link->sent.clear();
    card->keep()->click();
    // Called directly, because a click on a disabled button would be ignored by Qt and would not
    // show whether the card itself refuses a second, different answer.
    card->choose(false);
    EXPECT_TRUE(card->keep()->prominent());
    EXPECT_FALSE(card->ask()->prominent());
    EXPECT_FALSE(card->keep()->isEnabled());
    // The command leaves at 600 ms exactly: nothing after 599, and one more millisecond sends it.
    clock.advance(Millis(599));
    EXPECT_TRUE(link->sent.empty());
    clock.advance(Millis(1));
    EXPECT_EQ(link->takeCommands(), std::vector<std::string>{"keep_standing_approval"});
    EXPECT_EQ(link->sent[0].request["email"], "Ana@Example.com");
    EXPECT_EQ(sentCommands("set_standing_approval").size(), 0u);
}

TEST_F(CardsViewTest, AReviewReplacedByAnotherStartsUnanswered) {
    Json hub = signedInHub();
    hub["standingReviews"] = Json::array({{{"email", "ana@example.com"}, {"days", 200}}});
    signedIn(hub);
    auto* card =
        static_cast<StandingReviewCard*>(view().listWidget("standingReview:ana@example.com"));
    // Answered but not yet sent, as the clock has not moved. The next state replaces this review
    // while the answer is still pending.
    card->choose(true);
    hub["standingReviews"] = Json::array({{{"email", "bo@example.com"}, {"days", 90}}});
    event({{"type", "hub"}, {"status", hub}});
    auto* next =
        static_cast<StandingReviewCard*>(view().listWidget("standingReview:bo@example.com"));
    ASSERT_NE(next, nullptr);
    // The new review must not take over the pick or the disabled buttons of the one it replaced.
    EXPECT_EQ(next->picked(), std::nullopt);
    EXPECT_TRUE(next->ask()->isEnabled());
}

TEST_F(CardsViewTest, AFailedTurnOffSaysSoAndTheReviewCanBeAnsweredAgain) {
    Json hub = signedInHub();
    hub["standingReviews"] = Json::array({{{"email", "ana@example.com"}, {"days", 200}}});
    signedIn(hub);
    auto* card =
        static_cast<StandingReviewCard*>(view().listWidget("standingReview:ana@example.com"));
    card->ask()->click();
    // Uses the constant and not a number, so this test keeps working when the delay changes.
    clock.advance(Millis(AccountNotices::answerDelayMs));
    ASSERT_EQ(sentCommands("set_standing_approval"), (std::vector<std::string>{Json{
                                                         {"cmd", "set_standing_approval"},
                                                         {"email", "ana@example.com"},
                                                         {"on", false}}.dump()}));
    link->reply("set_standing_approval", CommandResult::failure("hub offline"));
    settle();
    EXPECT_EQ(store->lastError().get(), "Could not change that: hub offline");
    // The same card is still in place, and the refused answer is taken back so that its buttons
    // work again.
    EXPECT_EQ(card->picked(), std::nullopt);
    EXPECT_TRUE(card->ask()->isEnabled());
    // After the refusal the list of approvals is requested as well, so what is shown can follow
    // the hub's own state.
    EXPECT_FALSE(sentCommands("standing_approvals").empty());
}

}  // namespace
}  // namespace omx::test
