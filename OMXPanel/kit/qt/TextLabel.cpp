/*
 * Measures and draws plain text with QTextLayout, so that a wrapped label can break inside a word,
 * and keeps the label's minimum height in step with its width. One routine does both the measuring
 * and the drawing, so the height asked for matches the lines painted. A new text or a resize leads
 * to refit, which turns the height found for the current width into the minimum height. With word
 * wrap off, hints and painting are left to QLabel.
 */
#include "kit/qt/TextLabel.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace omx {

namespace {

// A wrapped label's widest sensible line when nothing limits it, in average characters.
constexpr int kHintCharacters = 60;
// The narrowest a wrapped label lets itself be squeezed, in average characters.
constexpr int kLeastCharacters = 4;

// Returns the height of all lines, and draws them only when given a painter. y runs on from one
// paragraph to the next, so every paragraph is drawn from the same origin.
qreal layOutText(const QFont& font, const QString& text, int width, Qt::Alignment alignment,
                 QPainter* painter, QPointF origin) {
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = 0;
    // QTextLayout does not break at a newline character, so each paragraph gets a layout of its
    // own. An empty paragraph still takes one line.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            // Setting the width is what fills the line with text, so height() is right only after
            // it. A width of zero or less, as margins can leave, counts as one pixel.
            line.setLineWidth(std::max(1, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        if (painter) layout.draw(painter, origin);
    }
    return y;
}

}  // namespace

int wrappedTextHeight(const QFont& font, const QString& text, int width) {
    // Rounded up, so that the last line is not cut by a fraction of a pixel: 31.2 becomes 32.
    return static_cast<int>(std::ceil(layOutText(font, text, width, {}, nullptr, {})));
}

// Only the top left corner and the width of room count; text taller than room goes on below it.
void drawWrappedText(QPainter& painter, const QFont& font, const QString& text, const QRect& room,
                     Qt::Alignment alignment) {
    layOutText(font, text, room.width(), alignment, &painter, room.topLeft());
}

int oneLineWidth(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

WrappedLabel::WrappedLabel(const ViewStyle& style, const FontSpec& font,
                           std::optional<DynamicColor> color, QWidget* parent)
    : TextLabel(style, font, color, parent) {
    setWordWrap(true);
}

WrappedLabel* wrappedLabel(const ViewStyle& style, const FontSpec& font,
                           std::optional<DynamicColor> color, std::string_view text) {
    // Made without a parent: the caller must put it into a layout or a parent, or delete it.
    auto* label = new WrappedLabel(style, font, color);
    label->setPlainText(text);
    return label;
}

QString toQString(std::string_view text) {
    // The length is passed along, so the view needs no terminating zero.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TextLabel::TextLabel(const ViewStyle& style, const FontSpec& font,
                     std::optional<DynamicColor> color, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setOpenExternalLinks(false);
    style.setFont(this, font);
    // Without a colour nothing is recorded on the widget, so a later restyle leaves its foreground
    // alone too.
    if (color) style.setTextColor(this, *color);
}

void TextLabel::setPlainText(std::string_view text) {
    // A buddy would turn "&" into a mnemonic; a plain label has none.
    setBuddy(nullptr);
    setText(toQString(text));
    // Before the first layout the width is only Qt's default.
    if (testAttribute(Qt::WA_Resized)) refit();
}

int TextLabel::sideMargins() const {
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin();
}

int TextLabel::endMargins() const {
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + 2 * margin();
}

int TextLabel::naturalWidth() const {
    return oneLineWidth(font(), text());
}

int TextLabel::heightForWidth(int width) const {
    if (!wordWrap()) return QLabel::heightForWidth(width);
    // With a margin() of 5 and no contents margins, a width of 200 wraps the text at 190 and adds
    // 10 to its height.
    return wrappedTextHeight(font(), text(), width - sideMargins()) + endMargins();
}

QSize TextLabel::sizeHint() const {
    if (!wordWrap()) return QLabel::sizeHint();
    // A short text asks for its own width only; with characters 7 pixels wide, a long one asks for
    // at most 60 * 7 = 420 before margins.
    const int width = std::min(naturalWidth(), fontMetrics().averageCharWidth() * kHintCharacters);
    return {width + sideMargins(), wrappedTextHeight(font(), text(), width) + endMargins()};
}

// Only a few characters wide: the label takes the width its container has, and the height
// follows from it.
QSize TextLabel::minimumSizeHint() const {
    if (!wordWrap()) return QLabel::minimumSizeHint();
    const int width = std::min(naturalWidth(), fontMetrics().averageCharWidth() * kLeastCharacters);
    return {width + sideMargins(), fontMetrics().height() + endMargins()};
}

void TextLabel::paintEvent(QPaintEvent* event) {
    if (!wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // An enabled label keeps the Active colours even in a window that is not active.
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int top = room.top();
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    if (vertical != Qt::AlignTop) {
        const int spare = room.height() - wrappedTextHeight(font(), text(), room.width());
        // With 20 pixels to spare, bottom alignment moves the text down by 20 and centring by 10.
        // Text that does not fit starts at the top, so its first lines stay in view.
        if (spare > 0) top += vertical == Qt::AlignBottom ? spare : spare / 2;
    }
    drawWrappedText(painter, font(), text(), QRect(room.left(), top, room.width(), room.height()),
                    QStyle::visualAlignment(layoutDirection(), alignment()));
}

void TextLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refit();
}

// Measured here: a layout can keep the height it found for another width or an earlier text.
void TextLabel::refit() {
    if (!wordWrap() || width() <= 0) return;
    const int needed = heightForWidth(width());
    // A new minimum can resize the label and lead back here; the comparison ends that round once
    // the height is right.
    if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
}

std::string TextLabel::plainText() const {
    return text().toStdString();
}

QString buttonText(std::string_view text) {
    // "A & B" becomes "A && B", which Qt shows as "A & B".
    return toQString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString toolTipText(std::string_view text) {
    if (text.empty()) return QString();
    // The conversion escapes markup and gives rich text, and normal white space lets a long tip
    // wrap.
    return Qt::convertFromPlainText(toQString(text), Qt::WhiteSpaceNormal);
}

}  // namespace omx
