#include "kit/qt/CardFrame.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace omx {

CardFrame::CardFrame(const ViewStyle& style, DynamicColor outline, Kind kind, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , outline_(outline)
    , radius_(kind == Kind::card ? 8 : 6)
    , column_(new QVBoxLayout(this)) {
    column_->setAlignment(Qt::AlignTop);
    style.setMargins(column_, kind == Kind::card ? 10 : 8);
    style.setSpacing(column_, 6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void CardFrame::setOutline(DynamicColor outline) {
    outline_ = outline;
    update();
}

void CardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = style_.len(1);
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.setPen(QPen(style_.color(outline_), pen));
    painter.setBrush(style_.color(Tokens::panel2));
    painter.drawRoundedRect(box, style_.len(radius_), style_.len(radius_));
}

Divider::Divider(const ViewStyle& style, QWidget* parent) : QWidget(parent), style_(style) {
    style.setFixedHeight(this, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), style_.color(Tokens::line));
}

}  // namespace omx
