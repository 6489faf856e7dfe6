/*
 * Draws a check box and its label by hand and measures both from the font, the box being a square
 * as high as one text line. User input ends in askToggle(), which only passes the wanted state to
 * the owner, while painting reads isChecked(). Word wrap switches the size policy, the size hints
 * and the drawing together, so they have to agree on the same text width.
 */
#include "kit/qt/CheckToggle.h"

#include <QPainter>
#include <algorithm>

#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextLabel.h"

namespace omx {

namespace {
constexpr double kGap = 6;
}  // namespace

CheckToggle::CheckToggle(const ViewStyle& style, std::string_view label, const FontSpec& font,
                         QWidget* parent)
    : HeldCheckButton(parent), style_(style) {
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

void CheckToggle::askToggle(bool wanted) {
    // The check state is not touched here; without a handler the request is dropped.
    if (onToggle) onToggle(wanted);
}

void CheckToggle::setWordWrap(bool wrap) {
    wrap_ = wrap;
    QSizePolicy policy = sizePolicy();
    // Height for width takes effect only through the size policy, and a Fixed vertical policy
    // would hold the row at the one-line hint.
    policy.setVerticalPolicy(wrap ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(wrap);
    setSizePolicy(policy);
    updateGeometry();
}

QSize CheckToggle::sizeHint() const {
    const QFontMetrics metrics(font());
    const int box = metrics.height();
    const int width = box + style_.px(kGap) + metrics.horizontalAdvance(label_) + 1;
    return QSize(width, box);
}

QSize CheckToggle::minimumSizeHint() const {
    if (!wrap_) return sizeHint();
    const int box = QFontMetrics(font()).height();
    // When wrapping, the label may shrink to a column one box wide; without it the full line is
    // the minimum.
    return QSize(box + style_.px(kGap) + box, box);
}

int CheckToggle::heightForWidth(int width) const {
    const QFontMetrics metrics(font());
    const int box = metrics.height();
    if (!wrap_) return box;
    // With a 15 pixel box and a 6 pixel gap, a width of 100 leaves 79 for the text. The floor of 1
    // keeps the width positive in a very narrow layout.
    const int textWidth = std::max(1, width - box - style_.px(kGap));
    return std::max(box, wrappedTextHeight(font(), label_, textWidth));
}

void CheckToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const qreal side = metrics.height();
    // A wrapped label starts beside the box; a single line is centred on it.
    const QRectF box(0, wrap_ ? 0 : (height() - side) / 2, side, side);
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
    // Starts at the same offset that sizeHint() and heightForWidth() reserve for box and gap;
    // change them together.
    const QRectF text(side + style_.len(kGap), 0, width() - side - style_.len(kGap), height());
    if (wrap_) {
        drawWrappedText(painter, font(), label_, text.toAlignedRect(), Qt::AlignLeft);
    } else {
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label_);
    }
}

}  // namespace omx
