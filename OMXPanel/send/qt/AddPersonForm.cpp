/*
 * Lays out the form for a new person and passes typing and clicks on to its owner through
 * callbacks. The form decides nothing itself: the owner keeps the state and hands it back through
 * display(), which sets the fields, the error and the "Add" button from it. The remaining methods
 * let the owner add rows, a button or another label to the same form.
 */
#include "send/qt/AddPersonForm.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"

namespace omx {

AddPersonForm::AddPersonForm(const ViewStyle& style, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , column_(new QVBoxLayout(this))
    , email_(new TextField(style, AddPersonText::emailPlaceholder))
    , name_(new TextField(style, AddPersonText::namePlaceholder))
    , error_(wrappedLabel(style, FontSpec{12}, Tokens::crit))
    , buttons_(new QHBoxLayout)
    , add_(new AccentButton(style, AddPersonText::add, true))
    , cancel_(new AccentButton(style, AddPersonText::cancel)) {
    setObjectName(QStringLiteral("AddForm"));
    email_->setObjectName(QStringLiteral("Email"));
    name_->setObjectName(QStringLiteral("Name"));
    error_->setObjectName(QStringLiteral("AddError"));
    add_->setObjectName(QStringLiteral("Add"));
    cancel_->setObjectName(QStringLiteral("CancelAdd"));
    column_->setContentsMargins(0, 0, 0, 0);
    style.setSpacing(column_, 6);
    column_->addWidget(email_);
    column_->addWidget(name_);
    column_->addWidget(error_);
    style.setSpacing(buttons_, 8);
    buttons_->addWidget(add_);
    buttons_->addWidget(cancel_);
    buttons_->addStretch();
    column_->addLayout(buttons_);

    // The callback is looked up on each change, so the owner may set it after construction;
    // calling an empty std::function would throw.
    email_->onTextChange = [this](const QString& text) {
        if (onEmail) onEmail(text.toStdString());
    };
    name_->onTextChange = [this](const QString& text) {
        if (onName) onName(text.toStdString());
    };
    connect(add_, &QAbstractButton::clicked, this, [this] {
        if (onAdd) onAdd();
    });
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (onCancel) onCancel();
    });
}

void AddPersonForm::display(const AddPersonState& state) {
    // A field is written only when its text differs, so a state that echoes what was just typed
    // leaves the field being edited alone.
    if (email_->plainText() != state.email) email_->setPlainText(state.email);
    if (name_->plainText() != state.name) name_->setPlainText(state.name);
    error_->setVisible(state.error.has_value());
    error_->setPlainText(state.error.value_or(""));
    add_->setEnabled(state.addEnabled());
}

void AddPersonForm::setAddLabel(std::string_view label) {
    add_->setLabel(label);
}

void AddPersonForm::addBelowFields(QLayout* layout) {
    // Inserting at the error label's index puts the layout between the name field and the error. A
    // second layout lands below the first, because the label has moved down by then.
    column_->insertLayout(column_->indexOf(error_), layout);
}

// takeAt() hands the item to the caller, hence the delete. The last item is the stretch only on
// the first call, so call this once per form.
void AddPersonForm::addTrailingButton(QAbstractButton* button) {
    // The stretch after "Cancel" gives way to a spacer that keeps the 24 points.
    delete buttons_->takeAt(buttons_->count() - 1);
    buttons_->addSpacerItem(
        new QSpacerItem(style_.px(24), 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons_->addWidget(button);
}

void AddPersonForm::retypeAddress() {
    // The selection waits for the next pass of the event loop. With the form as the timer's
    // context, the call is dropped if the form is destroyed first.
    email_->setFocus(Qt::OtherFocusReason);
    // After the focus change has taken effect.
    QTimer::singleShot(0, this, [] { selectAllInKeyWindow(); });
}

}  // namespace omx
