/*
 * Shows a code as a row of painted boxes while an invisible line edit stretched over them receives
 * the typing. Each change of the field's text, typed or set by setCode(), runs through
 * fieldChanged(), which lets CodeInput clean it, stores it in code_ and then calls the owner's
 * callbacks. Painting reads code_, not the field. Focus belongs to the field, so clicks and the
 * focus proxy lead there, and an event filter repaints the boxes when it comes or goes. Focus
 * requests made by the code are posted through the scheduler and not carried out at once.
 */
#include "kit/qt/CodeBoxes.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "kit/CodeInput.h"
#include "kit/qt/TextLabel.h"

namespace omx {

CodeBoxes::CodeBoxes(const ViewStyle& style, Scheduler& scheduler, int length, bool masked,
                     QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , scheduler_(scheduler)
    , length_(std::max(length, 0))
    , masked_(masked)
    , field_(new QLineEdit(this)) {
    // The field only takes keys and pastes: it echoes nothing and draws nothing at all.
    field_->setEchoMode(QLineEdit::NoEcho);
    field_->setFrame(false);
    field_->setContextMenuPolicy(Qt::NoContextMenu);
    field_->setDragEnabled(false);
    // The effect belongs to the field. Opacity 0 hides its cursor too, yet it remains a visible
    // widget to Qt and can hold the focus, which a hidden one could not.
    auto* invisible = new QGraphicsOpacityEffect(field_);
    invisible->setOpacity(0);
    field_->setGraphicsEffect(invisible);
    Qt::InputMethodHints hints =
        Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    if (masked_) hints |= Qt::ImhHiddenText;
    field_->setInputMethodHints(hints);
    const QString label = toQString(CodeInput::accessibleLabel(masked_, length_));
    setAccessibleName(label);
    field_->setAccessibleName(label);
    field_->installEventFilter(this);
    // A click anywhere on the boxes lands here, never at a place in the invisible text: the
    // code is edited at its end only, so Backspace takes the last digit and a digit appends.
    field_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(field_, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        // Setting the position emits this signal again, but then the cursor is at the end and the
        // check stops the loop.
        if (now != field_->text().size()) field_->setCursorPosition(field_->text().size());
    });
    setFocusProxy(field_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    style.setFixedHeight(this, CodeInput::boxHeight);

    // textChanged also fires for setText(), so codes set by the program take the same path as
    // typed ones.
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& t) { fieldChanged(t); });
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        // Return completes only when CodeInput accepts the current code, and it can do so again
        // for a code already reported.
        if (CodeInput::completesOnSubmit(code_, length_) && onComplete) onComplete();
    });
}

void CodeBoxes::setCode(const std::string& code) {
    // An owner may hand back the code it was just told about without starting another round. A
    // different code does reach onCodeChanged, and onComplete if it is complete.
    if (field_->text().toStdString() == code) return;
    field_->setText(toQString(code));
}

void CodeBoxes::setInvalid(bool invalid) {
    if (invalid_ == invalid) return;
    invalid_ = invalid;
    update();
}

bool CodeBoxes::isFocused() const {
    return field_->hasFocus();
}

void CodeBoxes::setSpokenName(const QString& name) {
    setAccessibleName(name);
    field_->setAccessibleName(name);
}

void CodeBoxes::fieldChanged(const QString& text) {
    const auto outcome = CodeInput::handleChange(text.toStdString(), length_);
    // setText() runs this method again for the cleaned text before it returns. Going on afterwards
    // would store the uncleaned text over it and report it to the owner.
    if (outcome.replacement) {
        // Comes back through textChanged with the cleaned code.
        field_->setText(toQString(*outcome.replacement));
        return;
    }
    // Must be compared before code_ is overwritten; both callbacks depend on it. The owner hears
    // of the new code first and of its completion second.
    const bool changed = code_ != text.toStdString();
    code_ = text.toStdString();
    update();
    if (changed && onCodeChanged) onCodeChanged(code_);
    // Once per code: a key on a full code comes back as the same code and completes nothing.
    if (changed && outcome.complete && onComplete) onComplete();
    if (outcome.refocus) focusSoon(true);
}

void CodeBoxes::focusSoon(bool take) {
    // The posted task can outlive the boxes, so it holds a guarded pointer to the field and does
    // nothing once that is gone.
    QPointer<QLineEdit> field(field_);
    scheduler_.post([field, take] {
        if (!field) return;
        // Boxes shown together (a current PIN above a new one) leave the focus with the first.
        QWidget* focused = field->window()->focusWidget();
        // Without take, another visible line edit keeps the focus; a focused button or a hidden
        // field does not hold it back.
        if (!take && focused && focused != field && focused->isVisible() &&
            qobject_cast<QLineEdit*>(focused))
            return;
        field->setFocus(Qt::OtherFocusReason);
    });
}

QSize CodeBoxes::sizeHint() const {
    // Gaps lie only between boxes: four boxes need four widths and three gaps. The max keeps a
    // length of 0 from giving a negative gap.
    const double width =
        length_ * CodeInput::boxWidth + std::max(length_ - 1, 0) * CodeInput::boxSpacing;
    return QSize(style_.px(width), style_.px(CodeInput::boxHeight));
}

void CodeBoxes::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal boxW = style_.len(CodeInput::boxWidth);
    const qreal boxH = style_.len(CodeInput::boxHeight);
    const qreal gap = style_.len(CodeInput::boxSpacing);
    const qreal rowWidth = length_ * boxW + std::max(length_ - 1, 0) * gap;
    // The row is centred in whatever width the layout gives, using unrounded lengths where
    // sizeHint() uses whole pixels.
    const qreal left = (width() - rowWidth) / 2;
    const qreal top = (height() - boxH) / 2;
    const qreal radius = style_.len(CodeInput::boxRadius);
    const bool focused = isFocused();
    painter.setFont(style_.font(CodeInput::digitFont));
    for (int i = 0; i < length_; ++i) {
        const auto look = CodeInput::boxLook(i, code_, length_, focused, invalid_, masked_);
        const QRectF box(left + i * (boxW + gap), top, boxW, boxH);
        const qreal pen = style_.len(look.outlineWidth);
        painter.setPen(QPen(style_.color(look.outline), pen));
        painter.setBrush(style_.color(Tokens::panel2));
        // Moved in by half of this box's own pen, so a thicker outline grows inwards and the boxes
        // keep their outer size.
        painter.drawRoundedRect(box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), radius, radius);
        if (look.content == CodeInput::BoxContent::dot) {
            const qreal r = style_.len(CodeInput::dotSize) / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(style_.color(Tokens::ink));
            painter.drawEllipse(box.center(), r, r);
        } else if (look.content == CodeInput::BoxContent::digit) {
            painter.setPen(style_.color(Tokens::ink));
            painter.drawText(box, Qt::AlignCenter, QString(QChar::fromLatin1(look.digit)));
        }
    }
}

void CodeBoxes::mousePressEvent(QMouseEvent*) {
    // The field ignores the mouse, so the press arrives here and is turned into focus.
    field_->setFocus(Qt::MouseFocusReason);
}

void CodeBoxes::resizeEvent(QResizeEvent*) {
    field_->setGeometry(rect());
}

void CodeBoxes::showEvent(QShowEvent*) {
    // Being shown asks for the focus politely; only an outcome of fieldChanged() takes it from
    // another field.
    focusSoon(false);
}

bool CodeBoxes::eventFilter(QObject* watched, QEvent* event) {
    // The boxes look different with focus, but the focus events go to the field, so this widget
    // would not repaint by itself. The event is only observed and still reaches the field.
    if (watched == field_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace omx
