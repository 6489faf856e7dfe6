/*
 * Tests the widget side of hover captions: synthetic mouse events go to real widgets, HoverTips
 * turns them into moves and dismissals on the shared pointer state, and HoverTipOverlay draws the
 * result. The fixture builds a panel at scale 2 with two attached buttons and one plain widget, so
 * pixel and logical coordinates differ visibly. Delay and fade both run on the fake scheduler, and
 * a test must advance it before it can expect a caption or a finished fade.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/qt/HoverTips.h"
#include "kit/qt/TextLabel.h"
#include "support/FakeScheduler.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

class HoverTipsWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        // Sizes go through the style, so these logical numbers become 760 by 1280 pixels at scale
        // 2.
        style.setFixedSize(&panel, 380, 640);
        auto* layout = new QVBoxLayout(&panel);
        pause = new QPushButton("Pause");
        pause->setObjectName("pause");
        other = new QPushButton("Other");
        plain = new QWidget;
        style.setFixedHeight(plain, 40);
        // The buttons and the plain widget are created without a parent. Adding them to the
        // panel's layout hands them to the panel, which deletes them.
        layout->addWidget(pause);
        layout->addWidget(other);
        layout->addWidget(plain);
        layout->addStretch();
        // The second text is the hover caption, the third the short help used as a tool tip while
        // captions are off.
        tips.attach(pause, "Pause or continue this transfer.", "Pause");
        tips.attach(other, "Other tip", "");
        overlay = new HoverTipOverlay(state.pointer(), style, scheduler, &panel);
        // Comes after the whole tree is built, so that the overlay and the laid out children are
        // all part of it.
        test::render(&panel);
    }

    // Sends the move straight to the widget, so the real cursor plays no part. Delivery is
    // synchronous: the pointer state is up to date on return. The local point is in the widget's
    // own pixels.
    void moveOver(QWidget* widget, QPoint at = QPoint(5, 5)) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    // No press comes first, so the button emits no click. The caption must therefore hide on the
    // release event itself.
    void release(QWidget* widget) {
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5),
                       QPointF(widget->mapToGlobal(QPoint(5, 5))), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(widget, &up);
    }

    test::FakeScheduler scheduler;
    ViewStyle style{2.0, ColorScheme::light, test::pinnedFonts()};
    HoverTipState state{scheduler, true};
    QWidget panel;
    // Declared after the panel, so it is destroyed while the widgets it is attached to still
    // exist.
    HoverTips tips{state, style, &panel};
    QPushButton* pause = nullptr;
    QPushButton* other = nullptr;
    QWidget* plain = nullptr;
    HoverTipOverlay* overlay = nullptr;
};

TEST_F(HoverTipsWidgets, RestingOnATargetShowsItsCaptionInLogicalPoints) {
    moveOver(pause, QPoint(40, 10));
    scheduler.advance(Millis{399});
    EXPECT_EQ(state.pointer().text(), std::nullopt);
    EXPECT_TRUE(overlay->captionRect().isEmpty());
    scheduler.advance(Millis{1});
    EXPECT_EQ(state.pointer().text(), "Pause or continue this transfer.");
    // The event's point is local to the button. The state holds it relative to the panel and
    // divided by the scale of 2.
    const QPoint inPanel = pause->mapTo(&panel, QPoint(40, 10));
    EXPECT_DOUBLE_EQ(state.pointer().location().x, inPanel.x() / 2.0);
    EXPECT_DOUBLE_EQ(state.pointer().location().y, inPanel.y() / 2.0);
    const QRectF caption = overlay->captionRect();
    EXPECT_FALSE(caption.isEmpty());
    // The 16 points below the pointer are 32 pixels here, with one pixel allowed for rounding.
    EXPECT_GE(caption.top(), inPanel.y() + 16 * 2 - 1);  // near the top: below the pointer
    EXPECT_TRUE(QRectF(panel.rect()).contains(caption));
    // The tool tip stays empty while captions are on, or both would show for the same widget.
    EXPECT_TRUE(pause->toolTip().isEmpty());
}

TEST_F(HoverTipsWidgets, TheCaptionFadesInAndOut) {
    moveOver(pause);
    scheduler.advance(Millis{400});
    // The text is set at 400 ms, but the fade only starts then, so the overlay is still almost
    // transparent.
    EXPECT_LT(overlay->opacity(), 0.2);
    scheduler.advance(HoverTipOverlay::fadeTime);
    EXPECT_EQ(overlay->opacity(), 1.0);
    // The plain widget was never attached, yet a move over it ends the hover.
    moveOver(plain);
    // Still drawn while it fades out, then gone.
    EXPECT_FALSE(overlay->captionRect().isEmpty());
    scheduler.advance(HoverTipOverlay::fadeTime);
    EXPECT_EQ(overlay->opacity(), 0.0);
    EXPECT_TRUE(overlay->captionRect().isEmpty());
    // The fade must stop its timer at the end, or an idle panel would keep waking up.
    EXPECT_EQ(scheduler.activeTimers(), 0u);
}

TEST_F(HoverTipsWidgets, LeavingForAPlainAreaOrClickingHidesTheCaption) {
    moveOver(pause);
    scheduler.advance(Millis{400});
    moveOver(plain);
    EXPECT_EQ(state.pointer().text(), std::nullopt);
    EXPECT_EQ(state.pointer().owner(), std::nullopt);

    moveOver(other);
    scheduler.advance(Millis{400});
    ASSERT_EQ(state.pointer().text(), "Other tip");
    release(other);
    EXPECT_EQ(state.pointer().text(), std::nullopt);
    // Still the same button, so the dismissal holds, as it does for a bare pointer.
    moveOver(other, QPoint(8, 8));
    scheduler.advance(Millis{1000});
    EXPECT_EQ(state.pointer().text(), std::nullopt);
}

TEST_F(HoverTipsWidgets, WithTipsOffTheHelpIsTheToolTipAndNoCaptionShows) {
    // Switching off takes effect at once on widgets that are already attached, and switching on
    // again empties their tool tips the same way.
    state.setEnabled(false);
    EXPECT_EQ(pause->toolTip(), toolTipText("Pause"));
    EXPECT_TRUE(other->toolTip().isEmpty());
    moveOver(pause);
    scheduler.advance(Millis{1000});
    EXPECT_EQ(state.pointer().text(), std::nullopt);
    state.setEnabled(true);
    EXPECT_TRUE(pause->toolTip().isEmpty());
}

}  // namespace
}  // namespace omx
