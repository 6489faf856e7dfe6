/*
 * Paints a one-line text field itself and leaves the editing to Qt: paintEvent settles the margins
 * and palette, draws the rounded box, then hands over to QLineEdit for the text, cursor and
 * placeholder. The style is held by reference and read again at every paint, so it must outlive
 * the field. A flag shared by setPlainText and the textChanged handler tells the owner's own
 * values from other edits.
 */
#include "kit/qt/TextField.h"

#include <QApplication>
#include <QMetaObject>
#include <QPainter>

#include "kit/ButtonLook.h"
#include "kit/qt/TextLabel.h"

namespace omx {

namespace {
constexpr double kPaddingX = 7;
constexpr double kPaddingY = 4;
}  // namespace

TextField::TextField(const ViewStyle& style, std::string_view placeholder, QWidget* parent)
    : QLineEdit(parent), style_(style) {
    setFrame(false);
    setPlaceholderText(toQString(placeholder));
    setAccessibleName(toQString(placeholder));
    style.setFont(this, kFont);
    style.setTextColor(this, Tokens::ink);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (!settingPlain_ && onTextChange) onTextChange(now);
    });
}

void TextField::setPlainText(std::string_view text) {
    const QString next = toQString(text);
    // An equal text is left alone: QLineEdit::setText would move the cursor to the end and clear
    // the undo history.
    if (next == this->text()) return;
    // textChanged is emitted inside setText, so the flag is up while the handler runs.
    settingPlain_ = true;
    setText(next);
    settingPlain_ = false;
}

QSize TextField::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    // A font 16 pixels high at scale 1 gives 16 + 2 * 4 + 2 = 26.
    return QSize(base.width(), fontMetrics().height() + 2 * style_.px(kPaddingY) + 2);
}

void TextField::paintEvent(QPaintEvent* event) {
    // The colours follow the style, which a change of appearance replaces.
    const int padX = style_.px(kPaddingX);
    if (textMargins().left() != padX) setTextMargins(padX, 0, padX, 0);
    QPalette colours = palette();
    const QColor placeholder = style_.color(Tokens::muted);
    const QColor base = style_.color(Tokens::panel);
    // setPalette asks for another paint, so it runs only when a colour differs. Window serves as
    // the record of the panel colour last applied.
    if (colours.color(QPalette::PlaceholderText) != placeholder ||
        colours.color(QPalette::Window) != base) {
        colours.setColor(QPalette::PlaceholderText, placeholder);
        // The field's own background is drawn below; the style's would cover the border.
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Window, base);
        colours.setColor(QPalette::Highlight, style_.color(Tokens::accent));
        colours.setColor(QPalette::HighlightedText, style_.color(Tokens::accentInk));
        setPalette(colours);
    }
    {
        // This painter must be gone before QLineEdit paints, as a widget takes one active painter
        // at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal pen = style_.len(1);
        // The pen straddles its path, so the box moves in by half a pen to keep the whole border
        // inside.
        const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
        painter.setPen(QPen(style_.color(hasFocus() ? Tokens::accent : Tokens::line), pen));
        painter.setBrush(base);
        painter.drawRoundedRect(box, style_.len(kButtonRadius), style_.len(kButtonRadius));
    }
    QLineEdit::paintEvent(event);
}

void selectAllInKeyWindow() {
    QWidget* window = QApplication::activeWindow();
    QWidget* focus = window ? window->focusWidget() : QApplication::focusWidget();
    // Called by name, so that a focused widget of any type works if it has a selectAll slot.
    if (focus) QMetaObject::invokeMethod(focus, "selectAll");
}

}  // namespace omx
