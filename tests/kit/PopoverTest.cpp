/*
 * Covers the popover that hangs from an anchor widget and the button that opens a menu. Placement
 * is checked as plain geometry with no window, while the closing tests show a real popover and
 * follow it through a QPointer, since closing may destroy it. The menu test triggers the rebuild
 * by signal instead of opening the menu.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "kit/qt/MenuButton.h"
#include "kit/qt/PopoverFrame.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

class Popover : public ::testing::Test {
protected:
    ViewStyle style{1.0, ColorScheme::light, test::pinnedFonts()};
};

TEST_F(Popover, HangsBelowTheAnchorCentredAndStaysOnTheScreen) {
    const QRect screen(0, 0, 1000, 800);
    const QSize size(240, 100);
    // In the first row the anchor's centre is 400 + 20, less half the width of 240, giving x =
    // 300; y is 100 + 20 + the gap of 4 = 124. At the right edge x is held at 1000 - 240 = 760. In
    // the last row the bottom would be 784 + 100 = 884, past 800, so the popover goes above at 760
    // - 4 - 100 = 656.
    for (const auto& [anchor, expected, why] : std::vector<std::tuple<QRect, QPoint, const char*>>{
             {QRect(400, 100, 40, 20), QPoint(300, 124), "room everywhere"},
             {QRect(0, 100, 40, 20), QPoint(0, 124), "held at the left edge"},
             {QRect(980, 100, 20, 20), QPoint(760, 124), "held at the right edge"},
             {QRect(400, 760, 40, 20), QPoint(300, 656), "above when no room below"},
         }) {
        EXPECT_EQ(PopoverFrame::placement(anchor, size, screen, 4), expected) << why;
    }
}

TEST_F(Popover, ClosingTellsTheOwnerOnceAndAnActionMayRemoveTheAnchor) {
    auto* anchor = new QPushButton("anchor");
    anchor->show();
    int closed = 0;
    bool ran = false;
    QPointer<PopoverFrame> popover = new PopoverFrame(style, anchor, 12, 240);
    popover->column()->addWidget(new QLabel("text"));
    popover->setOnClosed([&] { ++closed; });
    popover->popUp();
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->width(), 240);
    popover->closeThen([&] {
        ran = true;
        delete anchor;  // the popover's parent goes while it is still being closed
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(closed, 1);
    // Deletions put off with deleteLater() run only when their event is delivered, so it is sent
    // explicitly before checking that the popover is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popover.isNull());
}

TEST_F(Popover, EscapeClosesIt) {
    QPushButton anchor("anchor");
    anchor.show();
    bool closed = false;
    QPointer<PopoverFrame> popover = new PopoverFrame(style, &anchor);
    popover->setOnClosed([&] { closed = true; });
    popover->popUp();
    QTest::keyClick(popover.data(), Qt::Key_Escape);
    EXPECT_TRUE(closed);
    // The popover may be deleted or merely hidden at this point; the QPointer test keeps the
    // second half from dereferencing null.
    EXPECT_FALSE(popover && popover->isVisible());
}

TEST_F(Popover, AMenuButtonBuildsItsMenuAfreshEachTimeAndShowsAmpersandsAsTheyAre) {
    MenuButton button(style, "Save & close", FontSpec{12}, Tokens::accent);
    EXPECT_EQ(button.accessibleName(), "Save & close");
    // Qt reads a single ampersand in a button's text as a shortcut marker and draws "&&" as one,
    // so the text is escaped while the accessible name keeps the plain form.
    EXPECT_EQ(button.text(), "Save && close");
    int builds = 0;
    button.setMenuBuilder([&](QMenu& menu) {
        ++builds;
        menu.addAction(QString("item %1").arg(builds));
    });
    for (int opening = 1; opening <= 2; ++opening) {
        emit button.popupMenu()->aboutToShow();
        // One action after the second opening means the first was cleared before the builder ran
        // again.
        ASSERT_EQ(button.popupMenu()->actions().size(), 1);
        EXPECT_EQ(button.popupMenu()->actions().front()->text(), QString("item %1").arg(opening));
    }
}

}  // namespace
}  // namespace omx
