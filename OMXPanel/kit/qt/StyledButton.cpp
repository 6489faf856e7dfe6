/*
 * Paints push buttons from the ButtonLook a subclass supplies and sizes them around a symbol, an
 * icon with text, or plain text. Plain text may wrap: heightForWidth() works out the height,
 * refit() holds it as the minimum height, and paintEvent() draws the lines into the same room.
 * These three must agree on when to wrap, which is when the width is below that of sizeHint(), and
 * on the padding. look() is asked for at paint time, so a change of look needs a repaint but no
 * new layout.
 */
#include "kit/qt/StyledButton.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "kit/qt/TextLabel.h"

namespace omx {

// Adds amount to red, green and blue, each held within 0 to 1, and keeps the alpha: 0.95 shifted
// by 0.1 becomes 1.0, not 1.05.
QColor withBrightness(const QColor& color, double amount) {
    if (amount == 0) return color;
    const auto shift = [amount](float c) {
        return static_cast<float>(std::clamp(static_cast<double>(c) + amount, 0.0, 1.0));
    };
    return QColor::fromRgbF(shift(color.redF()), shift(color.greenF()), shift(color.blueF()),
                            color.alphaF());
}

StyledButton::StyledButton(const ViewStyle& style, std::string_view label, QWidget* parent)
    : QAbstractButton(parent), style_(style) {
    style.setFont(this, kButtonFont);
    // Never wider than its label needs; narrower only where the container has no more room.
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Lets layouts ask heightForWidth(), without which a narrowed label would be given one line's
    // height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::TabFocus);
    setLabel(label);
}

void StyledButton::setLabel(std::string_view label) {
    label_ = std::string(label);
    setAccessibleName(toQString(label));
    // Before the first layout the width is only Qt's default.
    if (testAttribute(Qt::WA_Resized)) refit();
    updateGeometry();
    update();
}

void StyledButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    refit();
}

// Run after a resize or a new label. A width below the hint sets the wrapped height as minimum; a
// sufficient width sets 0, so a button that grows wide again can fall back to one line. Buttons
// with a symbol or an icon do not wrap and leave at once.
void StyledButton::refit() {
    if (!hasHeightForWidth() || width() <= 0) return;
    const int needed = width() < sizeHint().width() ? heightForWidth(width()) : 0;
    // setMinimumHeight() can itself resize the button and bring control back here; the same width
    // then gives the same height, and the comparison ends the round.
    if (needed != minimumHeight()) setMinimumHeight(needed);
}

void StyledButton::setSymbol(Symbol symbol, const FontSpec& font) {
    symbol_ = symbol;
    symbolFont_ = font;
    updateGeometry();
    update();
}

void StyledButton::setLeadingIcon(std::optional<ButtonIcon> icon) {
    icon_ = std::move(icon);
    updateGeometry();
    update();
}

void StyledButton::setLeastWidth(double points) {
    leastWidth_ = points;
    updateGeometry();
}

QSize StyledButton::sizeHint() const {
    QSize content;
    // A symbol takes the place of text and icon in the measure, as it does in paintEvent().
    if (symbol_) {
        content = QSize(style_.px(symbolFont_.size), style_.px(symbolFont_.size));
    } else {
        const QFontMetrics metrics(font());
        int width = metrics.horizontalAdvance(toQString(label_));
        // With the default icon the text is preceded by 13 points of picture and 6 of gap.
        if (icon_) width += style_.px(icon_->size) + style_.px(icon_->gap);
        content = QSize(width, metrics.height());
    }
    const QSize hint =
        content + QSize(2 * style_.px(kButtonPaddingX), 2 * style_.px(kButtonPaddingY));
    // leastWidth_ raises the hint, not the minimum: a plain text button in a tight container can
    // still go below it.
    return {std::max(hint.width(), style_.px(leastWidth_)), hint.height()};
}

// A few characters wide at least: narrower, a label would be a column of letters.
QSize StyledButton::minimumSizeHint() const {
    const QSize hint = sizeHint();
    if (symbol_ || icon_) return hint;
    const int least = QFontMetrics(font()).averageCharWidth() * 8 + 2 * style_.px(kButtonPaddingX);
    // The smaller of the two, so a short label such as "OK" is not forced to eight characters'
    // width.
    return {std::min(hint.width(), least), hint.height()};
}

int StyledButton::heightForWidth(int width) const {
    const QSize hint = sizeHint();
    if (symbol_ || icon_ || width >= hint.width()) return hint.height();
    // The padding comes off both sides before wrapping: at 100 pixels with 12 of padding a side,
    // the text wraps within 76.
    const int text =
        wrappedTextHeight(font(), toQString(label_), width - 2 * style_.px(kButtonPaddingX));
    // Never lower than the one-line button.
    return std::max(hint.height(), text + 2 * style_.px(kButtonPaddingY));
}

void StyledButton::paintEvent(QPaintEvent*) {
    const ButtonLook look = this->look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A button that cannot be pressed now says so by fading.
    if (!isEnabled()) painter.setOpacity(kDisabledOpacity);
    const QRectF area(rect());
    if (look.scale != 1) {
        // Moves the origin to the centre, scales, and moves it back, so the button shrinks or
        // grows about its middle rather than its top left corner.
        painter.translate(area.center());
        painter.scale(look.scale, look.scale);
        painter.translate(-area.center());
    }
    const qreal pen = style_.len(look.outlineWidth);
    const QRectF box = area.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    const qreal radius = style_.len(kButtonRadius);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    // Every colour of the look goes through here, so the brightness shift touches fill, tint,
    // outline and label alike.
    const auto shade = [&](DynamicColor color, double opacity = 1.0) {
        return withBrightness(style_.color(color, opacity), look.brightness);
    };
    // The order matters: the tint is laid over the fill, and the outline goes last so that neither
    // covers its inner half.
    painter.fillPath(shape, shade(look.fill));
    if (look.tintOpacity > 0) painter.fillPath(shape, shade(Tokens::accent, look.tintOpacity));
    painter.strokePath(shape, QPen(shade(look.outline), pen));

    const QColor ink = shade(look.text);
    if (symbol_) {
        const qreal side = style_.len(symbolFont_.size);
        const QRectF square(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        paintSymbol(painter, *symbol_, square, ink, symbolFont_.weight);
    } else if (icon_) {
        // The icon and the text, centred together.
        const QFontMetrics metrics(font());
        const QString text = toQString(label_);
        const qreal side = style_.len(icon_->size);
        const qreal gap = style_.len(icon_->gap);
        const qreal width = side + gap + metrics.horizontalAdvance(text);
        // With a side of 13, a gap of 6 and text 40 wide, the whole is 59; in a button 100 wide it
        // starts at 20.5 and the text at 39.5.
        const qreal left = area.center().x() - width / 2;
        // Without a paint function the icon's space stays empty and the text keeps its place.
        if (icon_->paint) {
            icon_->paint(painter, QRectF(left, area.center().y() - side / 2, side, side), ink);
        }
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(QRectF(left + side + gap, area.top(), width, area.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    } else {
        painter.setPen(ink);
        painter.setFont(font());
        const QString text = toQString(label_);
        const int padX = style_.px(kButtonPaddingX);
        if (width() >= sizeHint().width()) {
            painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
        } else {
            // The same room heightForWidth() wraps in, so the lines break as they were measured;
            // the block is then centred in the height.
            const int room = width() - 2 * padX;
            const int tall = wrappedTextHeight(font(), text, room);
            drawWrappedText(painter, font(), text, QRect(padX, (height() - tall) / 2, room, tall),
                            Qt::AlignHCenter);
        }
    }
}

AccentButton::AccentButton(const ViewStyle& style, std::string_view label, bool prominent,
                           QWidget* parent)
    : StyledButton(style, label, parent), prominent_(prominent) {}

void AccentButton::setProminent(bool prominent) {
    // Size does not depend on prominence, so a repaint is enough, and none is asked for when
    // nothing changes.
    if (prominent_ == prominent) return;
    prominent_ = prominent;
    update();
}

}  // namespace omx
