/*
 * Paints a status word in a capsule and a progress bar as plain widgets that take no input.
 * Setters store the new value and schedule a repaint, and Chip also asks for a new layout when its
 * text changes, since its size follows the text. Colours are resolved through the style while
 * painting, not when they are set.
 */
#include "kit/qt/Chip.h"

#include <QPainter>

#include "kit/SmallControls.h"
#include "kit/qt/TextLabel.h"

namespace omx {
namespace {

constexpr FontSpec kChipFont{11, FontWeight::regular, false, 0};

}  // namespace

Chip::Chip(const ViewStyle& style, std::string_view text, DynamicColor color, QWidget* parent)
    : QWidget(parent), style_(style), text_(toQString(text)), color_(color) {
    style.setFont(this, kChipFont);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text_);
}

void Chip::setText(std::string_view text) {
    text_ = toQString(text);
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void Chip::setColor(DynamicColor color) {
    color_ = color;
    update();
}

QSize Chip::sizeHint() const {
    const QFontMetrics metrics(font());
    // Seven points of padding on the left and right and one above and below, each rounded to
    // pixels before doubling.
    return QSize(metrics.horizontalAdvance(text_) + 2 * style_.px(7),
                 metrics.height() + 2 * style_.px(1));
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = style_.len(1);
    // A stroke is centred on its path, so the box moves in by half the pen; otherwise the outer
    // half would be clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.setPen(QPen(style_.color(color_, 0.7), pen));
    painter.setBrush(Qt::NoBrush);
    // A radius of half the height turns the short sides into half circles.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(style_.color(color_));
    painter.setFont(font());
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

ProgressBar::ProgressBar(const ViewStyle& style, double value, DynamicColor tint, QWidget* parent)
    : QWidget(parent), style_(style), value_(value), tint_(tint) {
    style.setFixedHeight(this, kProgressBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressBar::setValue(double value) {
    // An unchanged value costs no repaint. NaN never equals itself, so it always passes, and the
    // fill width then comes out as 0.
    if (value_ == value) return;
    value_ = value;
    update();
}

void ProgressBar::setTint(DynamicColor tint) {
    tint_ = tint;
    update();
}

QSize ProgressBar::sizeHint() const {
    return QSize(style_.px(100), style_.px(kProgressBarHeight));
}

void ProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(rect());
    const qreal radius = track.height() / 2;
    painter.setBrush(style_.color(Tokens::track));
    painter.drawRoundedRect(track, radius, radius);
    const qreal fill = progressFillWidth(value_, track.width());
    // Zero, negative and NaN values leave the bare track.
    if (fill <= 0) return;
    painter.setBrush(style_.color(tint_));
    // The horizontal radius shrinks with a short fill: on a track 5 high and 100 wide, 0.02 gives
    // a fill of 2 with radii 1 and 2.5, an ellipse inside the track's rounded end.
    painter.drawRoundedRect(QRectF(track.left(), track.top(), fill, track.height()),
                            std::min(radius, fill / 2), radius);
}

}  // namespace omx
