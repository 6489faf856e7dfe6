#include "kit/qt/LimitedLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "kit/qt/TextLabel.h"

namespace omx {

LimitedLabel::LimitedLabel(const ViewStyle& style, const FontSpec& font, int maxLines,
                           std::optional<DynamicColor> color, QWidget* parent)
    : QWidget(parent), maxLines_(std::max(1, maxLines)) {
    style.setFont(this, font);
    if (color) style.setTextColor(this, *color);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LimitedLabel::setPlainText(std::string_view text) {
    QString next = toQString(text);
    if (next == text_) return;
    text_ = next;
    setAccessibleName(text_);
    updateGeometry();
    update();
}

QStringList LimitedLabel::shownLines(int width) const {
    QStringList lines;
    if (text_.isEmpty() || width <= 0) return lines;
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lastStart = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (lines.size() + 1 == maxLines_) {
            lastStart = line.textStart();
            lines.append(QString());
            break;
        }
        lines.append(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (lines.size() == maxLines_) {
        // The last line takes the rest, shortened where it does not fit.
        QString rest = text_.mid(lastStart);
        rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.last() = fontMetrics().elidedText(rest.trimmed(), Qt::ElideRight, width);
    }
    return lines;
}

int LimitedLabel::heightForWidth(int width) const {
    const auto count = static_cast<int>(shownLines(width).size());
    return std::max(1, count) * fontMetrics().lineSpacing();
}

QSize LimitedLabel::sizeHint() const {
    const int width = std::min(fontMetrics().horizontalAdvance(text_) + 1, 300);
    return QSize(width, heightForWidth(width));
}

QSize LimitedLabel::minimumSizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")), fontMetrics().height());
}

void LimitedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int spacing = fontMetrics().lineSpacing();
    int y = 0;
    for (const auto& line : shownLines(width())) {
        painter.drawText(QRect(0, y, width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += spacing;
    }
}

}  // namespace omx
