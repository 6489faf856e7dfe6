#include "kit/qt/CheckToggle.h"

#include <QPainter>

#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"

namespace omx {

namespace {
constexpr double kGap = 6;
}  // namespace

CheckToggle::CheckToggle(const ViewStyle& style, std::string_view label, const FontSpec& font,
                         QWidget* parent)
    : QAbstractButton(parent), style_(style) {
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    style.setFont(this, font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setLabel(label);
}

void CheckToggle::setLabel(std::string_view label) {
    label_ = toQString(label);
    setAccessibleName(label_);
    updateGeometry();
    update();
}

void CheckToggle::nextCheckState() {
    if (onToggle) onToggle(!isChecked());
}

QSize CheckToggle::sizeHint() const {
    const QFontMetrics metrics(font());
    const int box = metrics.height();
    return QSize(box + style_.px(kGap) + metrics.horizontalAdvance(label_) + 1, box);
}

void CheckToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const qreal side = metrics.height();
    const QRectF box(0, (height() - side) / 2, side, side);
    const QColor colour = style_.color(isChecked() ? Tokens::accent : Tokens::muted);
    paintSymbol(painter, isChecked() ? Symbol::checkmarkSquare : Symbol::square, box, colour,
                FontWeight::medium);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(style_.color(Tokens::accent, 0.5), style_.len(1)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(-1, -1, 1, 1), style_.len(4), style_.len(4));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(
        QRectF(side + style_.len(kGap), 0, width() - side - style_.len(kGap), height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label_);
}

}  // namespace omx
