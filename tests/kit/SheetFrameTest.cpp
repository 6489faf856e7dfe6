/*
 * Checks a sheet laid over a window: how it closes, how its body and footer share the height, and
 * how it deals with keyboard focus. The fixture places one field outside the sheet, one in its
 * scrolling body and a button in its footer, and counts the close requests. Every test calls
 * build() first and then shows the sheet itself, because showing is the moment at which focus may
 * move. keepFocusIn() is tested separately, by taking away one focus target after another.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "kit/qt/PressButton.h"
#include "kit/qt/SheetFrame.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

// A window with a field of its own, under a sheet that has a field in its body and a button
// in a footer.
class SheetOverWindow : public ::testing::Test {
protected:
    void build(bool focusOnShow) {
        window = std::make_unique<QWidget>();
        window->resize(300, 400);
        outside = new QLineEdit(window.get());
        sheet = new SheetFrame(
            style,
            {.objectName = "TestSheet",
             .title = "Things",
             .closeName = "Close things",
             .spacing = 10,
             .focusOnShow = focusOnShow},
            [this] { ++closes; }, window.get());
        inside = new QLineEdit;
        sheet->column()->addWidget(inside);
        footer = new QPushButton(QStringLiteral("Go"));
        sheet->frame()->addWidget(footer);
        sheet->setGeometry(window->rect());
        // A child that was never hidden would appear together with its window. Hiding it
        // explicitly lets each test choose when the sheet is shown.
        sheet->hide();
        // QApplication::focusWidget() reports focus only in the active window, so the focus checks
        // mean nothing unless activation succeeded.
        ASSERT_TRUE(test::activate(window.get()));
        outside->setFocus();
    }

    ViewStyle style{1.0, ColorScheme::light, test::pinnedFonts()};
    std::unique_ptr<QWidget> window;
    QLineEdit* outside = nullptr;
    SheetFrame* sheet = nullptr;
    QLineEdit* inside = nullptr;
    QPushButton* footer = nullptr;
    int closes = 0;
};

TEST_F(SheetOverWindow, EscapeAndTheCloseButtonEachCloseOnceFromAnywhereInTheSheet) {
    build(false);
    sheet->show();
    inside->setFocus();
    QTest::keyClick(inside, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    footer->setFocus();
    QTest::keyClick(footer, Qt::Key_Escape);
    EXPECT_EQ(closes, 2);
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 3);
    // An ordinary key must leave the count alone, which shows that Escape closes the sheet and not
    // just any key press.
    QTest::keyClick(inside, Qt::Key_A);
    EXPECT_EQ(closes, 3);
}

TEST_F(SheetOverWindow, TheSheetAndItsBodyAreNamedAndTheBodyHoldsTheColumnAboveTheFooter) {
    build(false);
    sheet->show();
    test::settle();
    EXPECT_EQ(sheet->objectName(), QStringLiteral("TestSheet"));
    EXPECT_EQ(sheet->accessibleName(), QStringLiteral("Things"));
    EXPECT_EQ(sheet->scroll()->accessibleName(), QStringLiteral("Things"));
    EXPECT_EQ(sheet->closeButton()->accessibleName(), QStringLiteral("Close things"));
    EXPECT_TRUE(sheet->scroll()->widget()->isAncestorOf(inside));
    EXPECT_FALSE(sheet->scroll()->isAncestorOf(footer));
    // Maps the point just below the scroll area into the sheet's coordinates, so that it can be
    // compared with the footer's top edge although the two may have different parents.
    const int bodyBottom = sheet->scroll()->mapTo(sheet, QPoint(0, sheet->scroll()->height())).y();
    EXPECT_LE(bodyBottom, footer->mapTo(sheet, QPoint(0, 0)).y());
    // The footer's lower edge must meet the sheet's exactly, so neither a gap below it nor an
    // overflow passes.
    EXPECT_EQ(footer->mapTo(sheet, QPoint(0, footer->height())).y(), sheet->height())
        << "the body takes the room the footer leaves";
}

// The focus a shown sheet finds outside it: taken by the sheet only when it asks for that.
struct ShowCase {
    std::string name;
    bool focusOnShow;
    bool focusInside;
    bool sheetTakesIt;
};

// Adds parameters to the existing fixture through WithParamInterface, so build() and the widgets
// are shared with the plain tests.
class SheetShown : public SheetOverWindow, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(SheetShown, TakesTheFocusFromOutsideOnlyWhenAsked) {
    const ShowCase& c = GetParam();
    build(c.focusOnShow);
    // The sheet is still hidden here, so the field cannot hold the focus yet; the request must be
    // honoured once the sheet is shown.
    if (c.focusInside) inside->setFocus();
    sheet->show();
    QWidget* focused = QApplication::focusWidget();
    if (c.sheetTakesIt) {
        EXPECT_EQ(focused, sheet);
    } else {
        EXPECT_EQ(focused, c.focusInside ? static_cast<QWidget*>(inside) : outside);
    }
}

INSTANTIATE_TEST_SUITE_P(Focus, SheetShown,
                         ::testing::Values(ShowCase{"AskedTakesItFromOutside", true, false, true},
                                           ShowCase{"AskedLeavesItsOwnControl", true, true, false},
                                           ShowCase{"NotAskedLeavesIt", false, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SheetOverWindow, KeepFocusInMovesAFocusOutsideToTheFirstControlThatCanTakeIt) {
    build(false);
    sheet->show();
    test::settle();
    // In the sheet's order: the close button, the body (for the keyboard's scrolling), the
    // field, the footer; each is passed over while it is disabled, takes no focus, or is hidden.
    outside->setFocus();
    keepFocusIn(sheet);
    EXPECT_EQ(QApplication::focusWidget(), sheet->closeButton());

    // Focus goes back outside before each step, since keepFocusIn() leaves a focus already in the
    // sheet alone. The obstacles add up: the close button stays disabled for the rest of the test,
    // so each step reaches one control further.
    outside->setFocus();
    sheet->closeButton()->setEnabled(false);
    keepFocusIn(sheet);
    EXPECT_EQ(QApplication::focusWidget(), sheet->scroll());

    outside->setFocus();
    // The three ways of dropping out are each tried on a different control: disabled, no focus
    // policy, and hidden.
    sheet->scroll()->setFocusPolicy(Qt::NoFocus);
    keepFocusIn(sheet);
    EXPECT_EQ(QApplication::focusWidget(), inside);

    outside->setFocus();
    inside->hide();
    keepFocusIn(sheet);
    EXPECT_EQ(QApplication::focusWidget(), footer);

    // A focus the sheet chose itself stands.
    keepFocusIn(sheet);
    EXPECT_EQ(QApplication::focusWidget(), footer);

    outside->setFocus();
    // The footer was the last candidate, so from here on only the sheet itself is left to take the
    // focus.
    footer->setFocusPolicy(Qt::NoFocus);
    keepFocusIn(sheet);
    EXPECT_EQ(QApplication::focusWidget(), sheet) << "with no control, the sheet holds the keys";

    sheet->hide();
    outside->setFocus();
    keepFocusIn(sheet);
    EXPECT_EQ(QApplication::focusWidget(), outside) << "a hidden sheet keeps nothing";
}

}  // namespace
}  // namespace omx
