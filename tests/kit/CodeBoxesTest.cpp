/*
 * Drives the code entry widget with real key presses, clicks and pastes, and checks the code it
 * holds, its focus and how often it reports completion. A hidden line edit, reached through
 * field(), takes the input, while the boxes are only a picture of its content. The fixture places
 * six boxes in an active window and records the code at each completion. Focus is moved through
 * the fake scheduler, so a test drains it before expecting focus that the widget takes by itself.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "kit/qt/CodeBoxes.h"
#include "support/FakeScheduler.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

class CodeBoxesWidget : public ::testing::Test {
protected:
    // masked() is called here rather than in a constructor, so the override in the derived fixture
    // takes effect. The window must be active for a child to hold focus, and the drain then runs
    // the queued request for it.
    void SetUp() override {
        window.resize(400, 100);
        auto* layout = new QVBoxLayout(&window);
        boxes = new CodeBoxes(style, scheduler, 6, masked(), &window);
        boxes->setObjectName("code");
        layout->addWidget(boxes);
        boxes->onComplete = [this] { completions.push_back(boxes->code()); };
        ASSERT_TRUE(test::activate(&window));
        scheduler.drain();
    }
    virtual bool masked() const { return false; }

    test::FakeScheduler scheduler;
    ViewStyle style{1.0, ColorScheme::light, test::pinnedFonts()};
    // The boxes are a child of the window and are deleted with it. The window is declared after
    // the scheduler and style, so it goes first, while both still exist.
    QWidget window;
    CodeBoxes* boxes = nullptr;
    std::vector<std::string> completions;
};

class MaskedCodeBoxes : public CodeBoxesWidget {
    bool masked() const override { return true; }
};

TEST_F(CodeBoxesWidget, TakesFocusWhenShownAndKeepsOnlyDigits) {
    EXPECT_TRUE(boxes->isFocused());
    QTest::keyClicks(boxes->field(), "1a2 3");
    EXPECT_EQ(boxes->code(), "123");
    EXPECT_TRUE(completions.empty());
    // Return on three of six digits must not complete. The sixth digit then completes by itself,
    // without Return.
    QTest::keyClick(boxes->field(), Qt::Key_Return);
    EXPECT_TRUE(completions.empty());
    QTest::keyClicks(boxes->field(), "456");
    EXPECT_EQ(completions, (std::vector<std::string>{"123456"}));
    // A seventh digit is dropped and completes nothing more: one check per code.
    QTest::keyClicks(boxes->field(), "7");
    EXPECT_EQ(boxes->code(), "123456");
    EXPECT_EQ(completions.size(), 1u);
    // On a full code Return completes again, so the same code can be sent a second time.
    QTest::keyClick(boxes->field(), Qt::Key_Return);
    EXPECT_EQ(completions.size(), 2u);
}

// After a wrong code the person clicks the boxes and corrects it: wherever the click lands, the
// code is edited at its end.
TEST_F(CodeBoxesWidget, AClickLeavesTheCaretAtTheEndOfTheCode) {
    QTest::keyClicks(boxes->field(), "123456");
    ASSERT_EQ(completions.size(), 1u);
    boxes->field()->clearFocus();
    // The click lands in the top left corner, as far as possible from the end of the code.
    QTest::mouseClick(boxes, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(boxes->isFocused());
    // Had Home moved the caret, the 9 would go in front and give 912345. The code stays 123456,
    // which shows that the caret remained at the end and the extra digit was dropped.
    QTest::keyClick(boxes->field(), Qt::Key_Home);
    QTest::keyClicks(boxes->field(), "9");
    EXPECT_EQ(boxes->code(), "123456");
    EXPECT_EQ(completions.size(), 1u);
    QTest::keyClick(boxes->field(), Qt::Key_Backspace);
    EXPECT_EQ(boxes->code(), "12345");
    QTest::keyClicks(boxes->field(), "9");
    EXPECT_EQ(boxes->code(), "123459");
    EXPECT_EQ(completions, (std::vector<std::string>{"123456", "123459"}));
}

// Boxes shown together leave the focus where the first took it.
TEST_F(CodeBoxesWidget, ASecondBoxesShownLaterLeavesTheFocusWithTheFirst) {
    ASSERT_TRUE(boxes->isFocused());
    auto* second = new CodeBoxes(style, scheduler, 6, true, &window);
    window.layout()->addWidget(second);
    // A widget added to a window already on screen stays hidden until it is shown, and only
    // showing it could make it ask for the focus.
    second->show();
    scheduler.drain();
    EXPECT_TRUE(boxes->isFocused());
    second->setSpokenName("New PIN");
    EXPECT_EQ(second->field()->accessibleName(), "New PIN");
}

TEST_F(CodeBoxesWidget, PasteKeepsTheFirstDigitsInOrder) {
    // The text holds ten digits between separators. The separators must go before the cut to six:
    // cutting first would leave 12-34 and a space, which is only four digits.
    QGuiApplication::clipboard()->setText("12-34 5678 90");
    QTest::keyClick(boxes->field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(boxes->code(), "123456");
    EXPECT_EQ(completions, (std::vector<std::string>{"123456"}));
}

TEST_F(CodeBoxesWidget, OwnerClearingTheCodePutsTheCaretBack) {
    std::vector<std::string> changes;
    boxes->onCodeChanged = [&](const std::string& code) { changes.push_back(code); };
    // Codes set by the owner pass through the same cleaning, and the change is reported once, with
    // the cleaned value.
    boxes->setCode("98x7");
    EXPECT_EQ(changes, (std::vector<std::string>{"987"}));
    boxes->field()->clearFocus();
    ASSERT_FALSE(boxes->isFocused());
    boxes->setCode("");
    // Clearing only queues the return of the focus; it arrives when the scheduler runs.
    EXPECT_FALSE(boxes->isFocused());
    scheduler.drain();
    EXPECT_TRUE(boxes->isFocused());
    EXPECT_EQ(changes.back(), "");
}

TEST_F(CodeBoxesWidget, AClickAnywhereFocusesTheField) {
    boxes->field()->clearFocus();
    QTest::mouseClick(boxes, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(boxes->isFocused());
}

TEST_F(MaskedCodeBoxes, TheHiddenFieldShowsNothingOfTheCode) {
    QTest::keyClicks(boxes->field(), "1234");
    EXPECT_EQ(boxes->code(), "1234");
    EXPECT_EQ(boxes->field()->echoMode(), QLineEdit::NoEcho);
    const auto hints = boxes->field()->inputMethodHints();
    EXPECT_TRUE(hints.testFlag(Qt::ImhSensitiveData));
    EXPECT_TRUE(hints.testFlag(Qt::ImhNoPredictiveText));
    EXPECT_TRUE(hints.testFlag(Qt::ImhHiddenText));
    EXPECT_EQ(boxes->accessibleName(), QStringLiteral("PIN, 6 digits"));
    // The picture is the boxes alone: with the field hidden it is the same.
    const QImage withField = test::render(boxes);
    boxes->field()->hide();
    EXPECT_EQ(test::render(boxes), withField);
}

}  // namespace
}  // namespace omx
