/*
 * Sizes, places and closes a popup that deletes itself. The content goes into the column before
 * popUp, which measures it and asks placement for the position. Escape and a hiding anchor lead to
 * close, while closeThen hides directly; both ways pass through hideEvent, which tells the owner.
 */
#include "kit/qt/PopoverFrame.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace omx {

PopoverFrame::PopoverFrame(const ViewStyle& style, QWidget* anchor, double padding, double width)
    : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint)
    , style_(style)
    , anchor_(anchor)
    , column_(new QVBoxLayout(this))
    , fill_(Tokens::panel) {
    setAttribute(Qt::WA_DeleteOnClose);
    style_.setMargins(column_, padding);
    style_.setSpacing(column_, 8);
    // The window follows its content's size. A given width needs the default constraint instead,
    // or the layout would set its own width again.
    column_->setSizeConstraint(QLayout::SetFixedSize);
    if (width > 0) {
        column_->setSizeConstraint(QLayout::SetDefaultConstraint);
        style_.setFixedWidth(this, width);
    }
    style_.setTextColor(this, Tokens::ink);
    setFill(fill_);
    // A hidden anchor gets a hide event too when its window or a parent hides.
    anchor_->installEventFilter(this);
}

bool PopoverFrame::event(QEvent* event) {
    // Claimed before the panel's Escape shortcut sees it, which would hide the panel and leave
    // the popover on the desktop.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // An accepted override makes Qt deliver Escape as an ordinary key press, which
        // keyPressEvent turns into a close.
        event->accept();
        return true;
    }
    return QFrame::event(event);
}

bool PopoverFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == anchor_ && event->type() == QEvent::Hide && isVisible()) close();
    return QFrame::eventFilter(watched, event);
}

void PopoverFrame::setFill(DynamicColor fill) {
    fill_ = fill;
    style_.setBackground(this, fill);
}

void PopoverFrame::popUp() {
    // Must come first, because placement works from the final size.
    adjustSize();
    const QRect anchor(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    const QScreen* screen =
        anchor_->screen() ? anchor_->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(anchor.topLeft(), size());
    move(placement(anchor, size(), free, style_.px(4)));
    show();
    activateWindow();
}

void PopoverFrame::closeThen(const std::function<void()>& action) {
    // Hiding runs onClosed_ before the action. hide does not trigger WA_DeleteOnClose, hence the
    // explicit deleteLater.
    hide();
    deleteLater();
    if (action) action();
}

QPoint PopoverFrame::placement(const QRect& anchor, const QSize& size, const QRect& screen,
                               int gap) {
    int x = anchor.x() + (anchor.width() - size.width()) / 2;
    // QRect::right is the last pixel inside, hence the + 1. On a screen 1000 wide, a popup of 200
    // centred at 830 moves to 800. One wider than the screen keeps its left edge in view.
    x = std::max(screen.left(), std::min(x, screen.right() + 1 - size.width()));
    int y = anchor.bottom() + 1 + gap;
    // On a screen 800 high with gap 4, an anchor at 760 of height 20 puts y at 784; a popup of 100
    // would end at 884, so it goes above, at 656. If neither side has room it stays below.
    if (y + size.height() > screen.bottom() + 1 &&
        anchor.top() - gap - size.height() >= screen.top())
        y = anchor.top() - gap - size.height();
    return {x, std::max(screen.top(), y)};
}

void PopoverFrame::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (onClosed_) {
        // Once: a hide followed by the close of WA_DeleteOnClose must not tell twice.
        auto onClosed = std::move(onClosed_);
        onClosed_ = nullptr;
        onClosed();
    }
}

void PopoverFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void PopoverFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const qreal pen = style_.len(1);
    painter.setPen(QPen(style_.color(Tokens::line), pen));
    painter.drawRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
}

}  // namespace omx
