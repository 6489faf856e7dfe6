/*
 * Sets up a rounded box with a column for callers to fill, its padding and corner radius picked by
 * kind, and paints one-point dividers.
 */
#include "kit/qt/CardFrame.h"

#include <QPainter>
#include <QVBoxLayout>

namespace omx {

CardFrame::CardFrame(const ViewStyle& style, DynamicColor outline, Kind kind, QWidget* parent)
    : RoundedBox(
          style,
          {.fill = Tokens::panel2, .outline = outline, .radius = kind == Kind::card ? 8. : 6.},
          parent)
    , column_(new QVBoxLayout(this)) {
    // Contents stay at the top when the frame is given more height than they need.
    column_->setAlignment(Qt::AlignTop);
    style.setMargins(column_, kind == Kind::card ? 10 : 8);
    style.setSpacing(column_, 6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void CardFrame::setOutline(DynamicColor outline) {
    // Changes a copy of the whole look, so the constructor's fill and radius survive.
    BoxLook look = this->look();
    look.outline = outline;
    setLook(look);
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
