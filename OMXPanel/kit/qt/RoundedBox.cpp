/*
 * Paints a fill and outline as one rounded rectangle, for RoundedBox and for widgets that call
 * paintRoundedBox themselves.
 */
#include "kit/qt/RoundedBox.h"

#include <QPainter>

namespace omx {

void paintRoundedBox(QPainter& painter, const ViewStyle& style, const QRectF& area,
                     const BoxLook& look) {
    if (!look.fill && !look.outline) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = style.len(look.radius);
    QRectF box = area;
    if (look.outline) {
        const qreal pen = style.len(look.outlineWidth);
        // A stroke is centred on its path, so half its width is taken off each side: a box 100
        // wide with a pen of 2 runs from 1 to 99 and its stroke covers 0 to 100.
        box = area.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        painter.setPen(QPen(style.color(*look.outline, look.outlineOpacity), pen));
    } else {
        painter.setPen(Qt::NoPen);
    }
    if (look.fill) {
        painter.setBrush(style.color(*look.fill, look.fillOpacity));
    } else {
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, radius, radius);
    painter.restore();
}

RoundedBox::RoundedBox(const ViewStyle& style, const BoxLook& look, QWidget* parent)
    : QWidget(parent), style_(style), look_(look) {}

void RoundedBox::setLook(const BoxLook& look) {
    if (look_ == look) return;
    look_ = look;
    update();
}

void RoundedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedBox(painter, style_, QRectF(rect()), look_);
}

}  // namespace omx
