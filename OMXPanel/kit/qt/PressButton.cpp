/*
 * Puts child widgets in a row on a button and paints the pressed fill beneath them. The two
 * factories build the usual contents, a symbol or a text, through addContent. The row supplies the
 * size hint, so the button is as large as its content asks.
 */
#include "kit/qt/PressButton.h"

#include <QHBoxLayout>
#include <QPainter>

#include "kit/ButtonLook.h"
#include "kit/qt/TextLabel.h"

namespace omx {

PressButton::PressButton(const ViewStyle& style, QWidget* parent)
    : QAbstractButton(parent), style_(style), row_(new QHBoxLayout(this)) {
    style.setMargins(row_, 0);
    style.setSpacing(row_, 6);
    // Tab reaches the button, but a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

PressButton* PressButton::withSymbol(const ViewStyle& style, Symbol symbol, const FontSpec& font,
                                     DynamicColor color, std::string_view spokenLabel,
                                     QWidget* parent) {
    auto* button = new PressButton(style, parent);
    button->addContent(new SymbolIcon(style, symbol, font, color));
    // The button's own text stays unset, so the spoken name must be given separately.
    button->setAccessibleName(toQString(spokenLabel));
    return button;
}

PressButton* PressButton::withText(const ViewStyle& style, std::string_view text,
                                   const FontSpec& font, DynamicColor color, QWidget* parent) {
    auto* button = new PressButton(style, parent);
    auto* label = new TextLabel(style, font, color);
    label->setPlainText(text);
    button->addContent(label);
    button->setAccessibleName(toQString(text));
    return button;
}

void PressButton::addContent(QWidget* content) {
    // Without this the content would be the target of the press, not the button around it.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The layout makes the button the content's parent, which then owns it.
    row_->addWidget(content);
}

QSize PressButton::sizeHint() const {
    return row_->sizeHint();
}

void PressButton::paintEvent(QPaintEvent*) {
    const double opacity = pressFillOpacity(isDown());
    if (opacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style_.color(Tokens::accent, opacity));
    const qreal radius = style_.len(kButtonRadius);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

}  // namespace omx
