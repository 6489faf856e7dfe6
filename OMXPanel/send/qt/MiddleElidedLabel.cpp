/*
 * Wraps plain text with QTextLayout and takes characters out of its middle when it needs too many
 * lines. linesAt() does the measuring for both heightForWidth() and shownText(), and paintEvent()
 * wraps by the same option, so the height asked for fits the lines drawn.
 */
#include "send/qt/MiddleElidedLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "kit/qt/TextLabel.h"

namespace omx {

namespace {

// A word too long for the line is broken inside, so a long path without spaces still wraps.
QTextOption wrapping() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

}  // namespace

// A limit below 1 is raised to 1, so there is at least one line to draw on.
MiddleElidedLabel::MiddleElidedLabel(const ViewStyle& style, const FontSpec& font,
                                     DynamicColor color, int maxLines, QWidget* parent)
    : QWidget(parent), maxLines_(std::max(1, maxLines)) {
    style.setFont(this, font);
    style.setTextColor(this, color);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MiddleElidedLabel::setPlainText(std::string_view text) {
    const QString next = toQString(text);
    if (next == text_) return;
    text_ = next;
    setAccessibleName(text_);
    // Other text may need another number of lines, so the layout must ask for the size again;
    // update() alone would only repaint.
    updateGeometry();
    update();
}

int MiddleElidedLabel::linesAt(const QString& text, int width) const {
    QTextLayout layout(text, font());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(1, width));
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

QString MiddleElidedLabel::shownText(int width) const {
    if (linesAt(text_, width) <= maxLines_) return text_;
    // The most characters kept that still fit, found by halving.
    const QString mark = QStringLiteral("…");
    // An odd character goes to the front: "abcdefgh" with 5 kept gives "abc…gh".
    const auto cut = [&](int kept) {
        const int head = (kept + 1) / 2;
        return text_.left(head) + mark + text_.right(kept - head);
    };
    int low = 0;
    int high = static_cast<int>(text_.size()) - 1;
    // low is the best count known to fit, or 0 untested. With 8 characters high starts at 7 and 4
    // is tried, then 6; if 6 is too long, 5 follows. Rounding mid up matters: with low 4 and high
    // 5, rounding down would try 4 forever.
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (linesAt(cut(mid), width) <= maxLines_) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return cut(low);
}

int MiddleElidedLabel::heightForWidth(int width) const {
    const int lines = std::min(linesAt(text_, width), maxLines_);
    return lines * fontMetrics().lineSpacing();
}

QSize MiddleElidedLabel::sizeHint() const {
    const int width = fontMetrics().horizontalAdvance(text_) + 1;
    return QSize(width, fontMetrics().lineSpacing());
}

// Just the mark's width, so a long text does not keep the panel from getting narrower.
QSize MiddleElidedLabel::minimumSizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")), fontMetrics().lineSpacing());
}

void MiddleElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextLayout layout(shownText(width()), font());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    qreal y = 0;
    // The limit holds here too, for a width so small that even the mark alone needs more lines.
    for (int i = 0; i < maxLines_; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width());
        line.setPosition(QPointF(0, y));
        y += fontMetrics().lineSpacing();
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
}

}  // namespace omx
