/*
 * Wraps plain text with QTextLayout and holds it to maxLines_ lines. shownLines is the common
 * path: heightForWidth counts its lines and paintEvent draws them, so the reserved height and the
 * drawing agree at the same width. Nothing is cached, so a call lays the text out again from
 * text_, shorten_ and the current font. The setters therefore ask for both new geometry and a
 * repaint, since either can change with the text.
 */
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
    // The accessible name carries the whole text, also when the drawn lines are cut.
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void LimitedLabel::setShorten(Shorten shorten) {
    if (shorten == shorten_) return;
    shorten_ = shorten;
    updateGeometry();
    update();
}

QStringList LimitedLabel::wrapped(const QString& text, int width) const {
    QStringList lines;
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width decides where the line breaks, so it must be set before textStart and
        // textLength are read.
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QString LimitedLabel::cutInMiddle(int width) const {
    const auto fits = [&](const QString& text) { return wrapped(text, width).size() <= maxLines_; };
    if (fits(text_)) return text_;
    // The most characters kept that still fit, found by halving.
    const auto cut = [&](int kept) {
        // An odd count gives the extra character to the head: "abcdefghij" with 5 kept becomes
        // "abc…ij".
        const int head = (kept + 1) / 2;
        return text_.left(head) + QStringLiteral("…") + text_.right(kept - head);
    };
    // Zero kept leaves "…" alone and is the fallback that is not measured; the full length has
    // already failed, so the search starts one below it.
    int low = 0;
    int high = static_cast<int>(text_.size()) - 1;
    while (low < high) {
        // Rounding up keeps the loop moving: for low 4 and high 5 it tries 5, while rounding down
        // would try 4 again and never end.
        const int mid = (low + high + 1) / 2;
        if (fits(cut(mid))) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return cut(low);
}

QStringList LimitedLabel::shownLines(int width) const {
    QStringList lines;
    if (text_.isEmpty() || width <= 0) return lines;
    if (shorten_ == Shorten::inMiddle) return wrapped(cutInMiddle(width), width).mid(0, maxLines_);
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
        // With a limit of 3 this holds at the third line: its start is noted and an empty
        // placeholder is filled in below.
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
        // elidedText works on a single line, so later line breaks become spaces.
        rest.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.last() = fontMetrics().elidedText(rest.trimmed(), Qt::ElideRight, width);
    }
    return lines;
}

int LimitedLabel::heightForWidth(int width) const {
    const auto count = static_cast<int>(shownLines(width).size());
    // Empty text or a width of 0 still takes the height of one line.
    return std::max(1, count) * fontMetrics().lineSpacing();
}

QSize LimitedLabel::sizeHint() const {
    // Text 120 pixels wide asks for 121; text 500 pixels wide asks for 300 and the height of its
    // wrapped lines.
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
