/*
 * Builds the forms for typing a shared folder's secret, one for choosing a new PIN or password and
 * one for entering the current one. In the first form, entry_ holds the state: widgets pass what
 * is typed to it, it may hand back a check to run, and render() then draws the widgets from it
 * again. The check's answer takes the same way, through entry_ and then render(), which also tells
 * the owner through onChanged when the accepted secret or the kind differs. The second form only
 * holds text for its owner to read and clear.
 */
#include "shared/qt/SecretFields.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/qt/CodeBoxes.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/SegmentedPicker.h"
#include "kit/qt/SymbolIcon.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "kit/qt/ViewStyle.h"

namespace omx {
namespace {

constexpr FontSpec kTitle{12, FontWeight::medium};
constexpr FontSpec kSmall{11};

// The object name is given apart from the visible text, so finding the button by name does not
// depend on its wording.
PressButton* linkButton(const ViewStyle& style, const char* text, const char* name) {
    auto* button = PressButton::withText(style, text, kSmall, Tokens::accent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

// Applied to the new password, its repeat and the current password alike. The echo mode masks the
// characters, while the hints ask input methods not to predict the text or capitalise it.
void makeSecretField(TextField* field) {
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                               Qt::ImhNoAutoUppercase);
    field->setContextMenuPolicy(Qt::NoContextMenu);
}

// Builds everything except the repeat boxes for the PIN. Those are made in render() when needed,
// which is why the scheduler and style are kept as members.
NewSecretFields::NewSecretFields(SharedFoldersActions::CheckSecret check, Scheduler& scheduler,
                                 const ViewStyle& style, const std::string& kind, QWidget* parent)
    : QWidget(parent)
    , check_(std::move(check))
    , scheduler_(scheduler)
    , style_(style)
    , entry_(kind) {
    setObjectName(QStringLiteral("NewSecretFields"));
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 0);
    style.setSpacing(column, 10);

    // The order matters: index 0 is the PIN and index 1 the password, both in onChoose below and
    // where render() sets the current segment.
    picker_ = new SegmentedPicker(style, {SecretText::pinChoice, SecretText::passwordChoice});
    picker_->setAccessibleName(QStringLiteral("PIN or password"));
    picker_->onChoose = [this](int index) { setKind(index == 0 ? "pin" : "password"); };
    column->addWidget(picker_);

    pinEntry_ = new QWidget;
    pinColumn_ = new QVBoxLayout(pinEntry_);
    style.setMargins(pinColumn_, 0);
    style.setSpacing(pinColumn_, 6);
    pinTitle_ = new TextLabel(style, kTitle, Tokens::ink);
    pinColumn_->addWidget(pinTitle_);
    first_ = new CodeBoxes(style, scheduler, kPinLength, true);
    first_->setObjectName(QStringLiteral("first"));
    first_->setSpokenName(toQString(SecretText::choosePin));
    // Single digits are only stored. Drawing and checking wait for onComplete.
    first_->onCodeChanged = [this](const std::string& code) { entry_.setPinFirst(code); };
    first_->onComplete = [this] { pinEntered(); };
    pinColumn_->addWidget(first_);
    startAgain_ = linkButton(style, SecretText::startAgain, "StartAgain");
    connect(startAgain_, &QAbstractButton::clicked, this, [this] { reset(); });
    pinColumn_->addWidget(startAgain_, 0, Qt::AlignLeft);
    differentPin_ = linkButton(style, SecretText::chooseDifferentPin, "ChooseDifferentPin");
    connect(differentPin_, &QAbstractButton::clicked, this, [this] { reset(); });
    pinColumn_->addWidget(differentPin_, 0, Qt::AlignLeft);
    hint_ = wrappedLabel(style, kSmall, Tokens::warn, SecretText::pinHint);
    pinColumn_->addWidget(hint_);
    column->addWidget(pinEntry_);

    passwordEntry_ = new QWidget;
    auto* passwords = new QVBoxLayout(passwordEntry_);
    style.setMargins(passwords, 0);
    style.setSpacing(passwords, 6);
    password_ = new TextField(style, SecretText::passwordPlaceholder);
    password_->setObjectName(QStringLiteral("Password"));
    repeat_ = new TextField(style, SecretText::againPlaceholder);
    repeat_->setObjectName(QStringLiteral("PasswordAgain"));
    // Both fields report to the same handler, because it reads the two texts together whichever
    // one changed.
    for (TextField* field : {password_, repeat_}) {
        makeSecretField(field);
        passwords->addWidget(field);
        field->onTextChange = [this](const QString&) { passwordEdited(); };
    }
    column->addWidget(passwordEntry_);

    statusLine_ = new QWidget;
    auto* statusRow = new QHBoxLayout(statusLine_);
    style.setMargins(statusRow, 0);
    style.setSpacing(statusRow, 4);
    tick_ = new SymbolIcon(style, Symbol::checkmarkCircleFill, FontSpec{12, FontWeight::medium},
                           Tokens::good);
    statusRow->addWidget(tick_, 0, Qt::AlignTop);
    status_ = wrappedLabel(style, kSmall);
    status_->setObjectName(QStringLiteral("SecretStatus"));
    statusRow->addWidget(status_, 1);
    column->addWidget(statusLine_);

    // The starting kind counts as already shown, so the first render does not take it for a
    // change.
    shownKind_ = entry_.kind();
    render();
}

// Choosing the kind already in use keeps what was typed and only draws again. A real change
// empties both password fields, so no earlier text waits there when the user switches back.
void NewSecretFields::setKind(const std::string& kind) {
    if (kind == entry_.kind()) {
        render();
        return;
    }
    entry_.setKind(kind);
    password_->setPlainText("");
    repeat_->setPlainText("");
    render();
}

void NewSecretFields::reset() {
    entry_.reset();
    password_->setPlainText("");
    repeat_->setPlainText("");
    render();
}

void NewSecretFields::pinEntered() {
    // Without a check to run, nothing is drawn or asked. With one, render() comes first, so that
    // an answer arriving during the call to ask() is drawn last.
    if (auto check = entry_.pinEntered()) {
        render();
        ask(*check);
    }
}

// The outcome is not returned here; render() reads it from entry_ as a secret, a problem or a
// status.
void NewSecretFields::pinConfirmed() {
    entry_.pinConfirmed();
    render();
}

void NewSecretFields::passwordEdited() {
    const auto check = entry_.passwordEdited(password_->plainText(), repeat_->plainText());
    render();
    if (check) ask(*check);
}

void NewSecretFields::ask(const SecretCheck& check) {
    // The answer may come after the form closed.
    QPointer<NewSecretFields> self(this);
    // The callback keeps its own copy of the check, since the reference may be gone when the
    // answer comes. The copy goes back to entry_ with the answer, and the form is drawn again only
    // if entry_ reports true.
    check_(check.kind, check.value, [self, check](std::optional<std::string> reason) {
        if (!self) return;
        if (self->entry_.answer(check, reason)) self->render();
    });
}

// Safe to repeat: it derives all visibility from entry_ and creates or drops the repeat boxes only
// when the confirming state calls for it.
void NewSecretFields::render() {
    const bool pin = entry_.isPin();
    picker_->setCurrent(pin ? 0 : 1);
    pinEntry_->setVisible(pin);
    passwordEntry_->setVisible(!pin);
    const bool accepted = !entry_.secret().empty();
    const bool invalid = entry_.problem().has_value();
    // For a password this block is skipped, so repeat boxes made earlier stay inside the hidden
    // PIN part until the next render for a PIN.
    if (pin) {
        // An accepted secret ends the confirming step. The repeat boxes then go, and the link for
        // a different PIN takes the place of the one for starting again.
        const bool confirming = entry_.confirming() && !accepted;
        pinTitle_->setVisible(!accepted);
        pinTitle_->setPlainText(confirming ? SecretText::pinAgain : SecretText::choosePin);
        if (confirming && !again_) {
            // A control of its own, empty, for the second entry.
            again_.replace(new CodeBoxes(style_, scheduler_, kPinLength, true));
            again_->setObjectName(QStringLiteral("again"));
            again_->setSpokenName(toQString(SecretText::pinAgain));
            again_->onCodeChanged = [this](const std::string& code) { entry_.setPinAgain(code); };
            again_->onComplete = [this] { pinConfirmed(); };
            // Placed directly after the first boxes, above the links and the hint. The first boxes
            // are hidden below, so the repeat appears in their place.
            pinColumn_->insertWidget(pinColumn_->indexOf(first_) + 1, again_.get());
            again_->setFocus(Qt::OtherFocusReason);
        } else if (!confirming && again_) {
            again_.reset();
        }
        first_->setVisible(!accepted && !confirming);
        first_->setInvalid(invalid);
        first_->setCode(entry_.first());
        if (again_) {
            again_->setInvalid(invalid);
            again_->setCode(entry_.again());
        }
        startAgain_->setVisible(confirming);
        differentPin_->setVisible(accepted);
        hint_->setVisible(!accepted);
    }
    const auto status = entry_.status();
    statusLine_->setVisible(status.kind != NewSecretEntry::Status::Kind::none);
    tick_->setVisible(status.kind == NewSecretEntry::Status::Kind::accepted);
    // An accepted secret shows the tick with medium 12 text in the good colour; other statuses get
    // the small 11 text in the critical colour, without a tick.
    const bool good = status.kind == NewSecretEntry::Status::Kind::accepted;
    style_.setFont(status_, good ? FontSpec{12, FontWeight::medium} : kSmall);
    style_.setTextColor(status_, good ? Tokens::good : Tokens::crit);
    status_->setPlainText(status.text);

    // Switching from PIN to password before anything is accepted still reports, because the kind
    // differs; a render that changes neither value stays silent. The shown values are stored
    // before the call, so a handler that causes another render does not get the same change twice.
    if (entry_.secret() != shownSecret_ || entry_.kind() != shownKind_) {
        shownSecret_ = entry_.secret();
        shownKind_ = entry_.kind();
        if (onChanged) onChanged();
    }
}

// The kind is fixed here and decides which one of boxes_ and field_ is built. text() and clear()
// rely on boxes_ being null for a password.
CurrentSecretField::CurrentSecretField(Scheduler& scheduler, const ViewStyle& style,
                                       const std::string& kind, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CurrentSecretField"));
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 0);
    style.setSpacing(column, 6);
    auto* title = new TextLabel(style, kTitle, Tokens::ink);
    title->setPlainText(currentSecretTitle(kind));
    column->addWidget(title);
    if (isPinKind(kind)) {
        boxes_ = new CodeBoxes(style, scheduler, kPinLength, true);
        boxes_->setObjectName(QStringLiteral("current"));
        boxes_->setSpokenName(toQString(SecretText::currentPin));
        boxes_->onCodeChanged = [this](const std::string&) {
            if (onChanged) onChanged();
        };
        column->addWidget(boxes_);
    } else {
        field_ = new TextField(style, SecretText::currentPasswordPlaceholder);
        field_->setObjectName(QStringLiteral("current"));
        makeSecretField(field_);
        field_->onTextChange = [this](const QString&) {
            if (onChanged) onChanged();
        };
        column->addWidget(field_);
    }
}

// Returns what is entered at the moment, without checking it.
std::string CurrentSecretField::text() const {
    return boxes_ ? boxes_->code() : field_->plainText();
}

void CurrentSecretField::clear() {
    if (boxes_) {
        boxes_->setCode("");
    } else {
        field_->setPlainText("");
    }
}

}  // namespace omx
