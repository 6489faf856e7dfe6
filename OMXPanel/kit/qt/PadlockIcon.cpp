/*
 * Paints a padlock as a filled body and a stroked shackle, with the geometry taken from
 * padlockShape. The widget and the button icon both go through paintPadlock, so they look alike.
 * It saves and restores the painter, which leaves the caller's pen and render hints as they were.
 */
#include "kit/qt/PadlockIcon.h"

#include <QPainter>
#include <QPainterPath>

#include "kit/PadlockShape.h"
#include "kit/qt/TextLabel.h"

namespace omx {

void paintPadlock(QPainter& painter, bool open, QPointF origin, qreal size, const QColor& color) {
    const PadlockShape shape = padlockShape(open, Point{origin.x(), origin.y()}, size);
    const auto at = [](Point p) { return QPointF(p.x, p.y); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(QRectF(shape.body.x, shape.body.y, shape.body.width, shape.body.height),
                        shape.bodyRadius, shape.bodyRadius);
    painter.fillPath(body, color);

    // The shackle is one open path, so the order counts: first leg, arc, then the line to the end.
    QPainterPath shackle(at(shape.start));
    shackle.lineTo(at(shape.legTop));
    const qreal r = shape.arcRadius;
    // arcTo takes the circle's bounding square: centre (10, 8) and radius 3 give a square at (7,
    // 5) with side 6.
    shackle.arcTo(QRectF(shape.arcCenter.x - r, shape.arcCenter.y - r, 2 * r, 2 * r),
                  shape.arcStartDegrees, shape.arcSweepDegrees);
    shackle.lineTo(at(shape.end));
    QPen pen(color, shape.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.strokePath(shackle, pen);
    painter.restore();
}

PadlockIcon::PadlockIcon(const ViewStyle& style, bool open, double size, QWidget* parent)
    : QWidget(parent), open_(open) {
    style.setFixedSize(this, size, size);
    setAccessibleName(toQString(padlockLabel(open)));
}

void PadlockIcon::setOpen(bool open) {
    if (open_ == open) return;
    open_ = open;
    setAccessibleName(toQString(padlockLabel(open)));
    update();
}

void PadlockIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal side = std::min(width(), height());
    // Centres the square in the widget: 20 by 14 pixels gives side 14 and origin (3, 0).
    const QPointF origin((width() - side) / 2, (height() - side) / 2);
    paintPadlock(painter, open_, origin, side, palette().color(QPalette::WindowText));
}

ButtonIcon padlockButtonIcon(bool open) {
    // The state is captured by value, so a changed padlock needs a new icon.
    return {[open](QPainter& painter, const QRectF& square, const QColor& ink) {
                paintPadlock(painter, open, square.topLeft(), square.width(), ink);
            },
            13, 6};
}

}  // namespace omx
