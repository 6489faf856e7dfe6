/*
 * Keeps the full text and shortens it afresh for each paint or query from the current width, so a
 * resize leaves nothing stale.
 */
#include "kit/qt/ElidedLabel.h"

#include <QPainter>

#include "kit/qt/TextLabel.h"

namespace omx {

ElidedLabel::ElidedLabel(const ViewStyle& style, const FontSpec& font, Qt::TextElideMode mode,
                         std::optional<DynamicColor> color, QWidget* parent)
    : QWidget(parent), mode_(mode) {
    style.setFont(this, font);
    if (color) style.setTextColor(this, *color);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setPlainText(std::string_view text) {
    // Line breaks would give a second line; one line is the promise.
    QString next = toQString(text);
    // Each character is replaced by itself, so a "\r\n" pair becomes two spaces.
    next.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (next == text_) return;
    text_ = next;
    // Screen readers get the whole text, even while the label shows a shortened one.
    setAccessibleName(text_);
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text_, mode_, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
    const auto metrics = fontMetrics();
    // The hint asks for the full text, so eliding starts only when the layout gives less.
    return QSize(metrics.horizontalAdvance(text_) + 1, metrics.height());
}

QSize ElidedLabel::minimumSizeHint() const {
    const auto metrics = fontMetrics();
    // The label may shrink until just the ellipsis fits.
    return QSize(metrics.horizontalAdvance(QStringLiteral("…")), metrics.height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     shownText());
}

}  // namespace omx
