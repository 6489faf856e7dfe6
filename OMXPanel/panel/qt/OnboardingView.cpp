/*
 * Runs a sign-in in two stages, an email address and then a code, in one column whose parts are
 * shown or hidden by stage. Edits go into a model, and refresh combines the model with the store
 * and writes the result back to the widgets. Both requests follow one path: the model permits the
 * attempt, the view refreshes, the store sends it, and the answer goes to the model, which calls
 * back into refresh. The model is shared so that late answers can hold it weakly and be dropped
 * once the view has gone.
 */
#include "panel/qt/OnboardingView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "kit/qt/CodeBoxes.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "panel/FromStore.h"
#include "panel/qt/ErrorLine.h"

namespace omx {
namespace {

TextLabel* centredNote(const ViewStyle& style, const FontSpec& font, DynamicColor color) {
    auto* label = new WrappedLabel(style, font, color);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

}  // namespace

OnboardingView::OnboardingView(PanelContext& context, const ViewStyle& style,
                               std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , style_(style)
    , onClose_(std::move(onClose))
    , model_(std::make_shared<OnboardingModel>()) {
    setObjectName(QStringLiteral("OnboardingView"));
    auto* column = new QVBoxLayout(this);
    style.setMargins(column, 24);
    style.setSpacing(column, 16);
    column->addStretch();

    auto* message = new QVBoxLayout;
    style.setSpacing(message, 4);
    auto* title = centredNote(style, FontSpec{16, FontWeight::semibold}, Tokens::ink);
    title->setPlainText("Sign in to Ombrix");
    prompt_ = centredNote(style, FontSpec{12}, Tokens::muted);
    renewal_ = centredNote(style, FontSpec{12}, Tokens::warn);
    renewal_->setObjectName(QStringLiteral("RenewalText"));
    held_ = centredNote(style, FontSpec{12, FontWeight::semibold}, Tokens::warn);
    held_->setObjectName(QStringLiteral("HeldSend"));
    storeError_ = new ErrorLine(style);
    storeError_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Clearing the error in the store is enough, since refresh shows or hides the line by what the
    // store holds. The store is captured by reference and must outlive this view.
    storeError_->onDismiss = [&store = context.store] { FromStore::clearLastError(store); };
    message->addWidget(title);
    message->addWidget(prompt_);
    // 4 points more above the notes.
    for (QWidget* note : {static_cast<QWidget*>(renewal_), static_cast<QWidget*>(held_)}) {
        auto* padded = new QVBoxLayout;
        style.setMargins(padded, 0, 4, 0, 0);
        padded->addWidget(note);
        message->addLayout(padded);
    }
    message->addWidget(storeError_);
    column->addLayout(message);

    // Email field, code boxes and messages share one container, so that refresh can set a single
    // width for them all.
    input_ = new QWidget;
    auto* inputColumn = new QVBoxLayout(input_);
    style.setMargins(inputColumn, 0);
    style.setSpacing(inputColumn, 8);
    email_ = new QLineEdit;
    email_->setObjectName(QStringLiteral("EmailField"));
    email_->setPlaceholderText(QStringLiteral("Email address"));
    email_->setAccessibleName(QStringLiteral("Email address"));
    // A dropped file's path would land in the field; drops are the panel's.
    email_->setAcceptDrops(false);
    style.setFont(email_, FontSpec{13});
    code_ = new CodeBoxes(style, context.scheduler, OnboardingModel::kCodeLength, false);
    code_->setObjectName(QStringLiteral("CodeBoxes"));
    code_->field()->setAcceptDrops(false);
    inputError_ = new WrappedLabel(style, FontSpec{12}, Tokens::crit);
    inputError_->setObjectName(QStringLiteral("InputError"));
    inputInfo_ = new WrappedLabel(style, FontSpec{12}, Tokens::muted);
    inputInfo_->setObjectName(QStringLiteral("InputInfo"));
    inputColumn->addWidget(email_);
    inputColumn->addWidget(code_);
    inputColumn->addWidget(inputError_);
    inputColumn->addWidget(inputInfo_);
    column->addWidget(input_, 0, Qt::AlignHCenter);

    main_ = new AccentButton(style, "Send code", true);
    main_->setObjectName(QStringLiteral("MainButton"));
    column->addWidget(main_, 0, Qt::AlignHCenter);
    codeActions_ = new QWidget;
    auto* actions = new QHBoxLayout(codeActions_);
    style.setMargins(actions, 0);
    style.setSpacing(actions, 14);
    different_ = PressButton::withText(style, "Use a different email", FontSpec{12}, Tokens::muted);
    different_->setObjectName(QStringLiteral("DifferentEmail"));
    resend_ = PressButton::withText(style, "Resend code", FontSpec{12}, Tokens::muted);
    resend_->setObjectName(QStringLiteral("ResendCode"));
    actions->addStretch();
    actions->addWidget(different_);
    actions->addWidget(resend_);
    actions->addStretch();
    column->addWidget(codeActions_);
    column->addStretch();

    // textChanged: text set through the accessibility interface is no edit, but is the email.
    connect(email_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // This test ends the loop with refresh. When the model holds "a@b" and the field is empty,
        // refresh sets the text, textChanged fires with "a@b", and the handler returns because the
        // model has it already.
        if (text.toStdString() == model_->email()) return;
        model_->setEmail(text.toStdString());
        refresh();
    });
    connect(email_, &QLineEdit::returnPressed, this, [this] { requestCode(); });
    code_->onCodeChanged = [this](const std::string& code) {
        model_->setCode(code);
        refresh();
    };
    // A full code is sent without a click. The main button leads to the same method, and
    // beginVerify decides whether an attempt may start.
    code_->onComplete = [this] { verifyCode(); };
    connect(main_, &QAbstractButton::clicked, this, [this] {
        if (model_->stage() == OnboardingModel::Stage::email) {
            requestCode();
        } else {
            verifyCode();
        }
    });
    connect(different_, &QAbstractButton::clicked, this, [this] {
        model_->useDifferentEmail();
        refresh();
    });
    // A resend is the same request as the first one, so it passes the same check in the model.
    connect(resend_, &QAbstractButton::clicked, this, [this] { requestCode(); });
    model_->onChanged = [this] { refresh(); };

    const OnboardingInput input = FromStore::onboarding(context.store);
    // Remembered before the first refresh, which would otherwise see a difference and report the
    // same address to the model a second time as a change.
    lastExpiredEmail_ = input.signInExpiredEmail;
    model_->appeared(input.signInExpiredEmail);
    refresh();
}

OnboardingView::~OnboardingView() {
    // An answer being handled can keep the model alive a little longer than the view. Without
    // this, its onChanged would call refresh on a destroyed widget.
    model_->onChanged = nullptr;
}

// The order matters: the model hears of a changed expired address first, since that may alter the
// stage and the texts, and only then are the stage and the shown values read.
void OnboardingView::refresh() {
    const OnboardingInput input = FromStore::onboarding(context_.store);
    if (input.signInExpiredEmail != lastExpiredEmail_) {
        lastExpiredEmail_ = input.signInExpiredEmail;
        model_->expiredEmailChanged(input.signInExpiredEmail);
    }
    const OnboardingModel::Shown shown = model_->shown(input);
    const bool emailStage = model_->stage() == OnboardingModel::Stage::email;

    prompt_->setPlainText(shown.prompt);
    renewal_->setVisible(shown.renewal.has_value());
    // Missing texts are written as empty and their labels hidden, so that no old message stays
    // behind in them.
    renewal_->setPlainText(shown.renewal.value_or(""));
    held_->setVisible(shown.held.has_value());
    held_->setPlainText(shown.held.value_or(""));
    storeError_->setVisible(shown.storeError.has_value());
    storeError_->setPlainText(shown.storeError.value_or(""));

    style_.setFixedWidth(input_, shown.inputWidth);
    email_->setVisible(emailStage);
    // The text is written only if it differs, because setText moves the cursor to the end and
    // would disturb someone typing in the middle of the address.
    if (email_->text().toStdString() != model_->email()) {
        email_->setText(QString::fromStdString(model_->email()));
    }
    code_->setVisible(!emailStage);
    if (code_->code() != model_->code()) code_->setCode(model_->code());
    code_->setInvalid(shown.codeInvalid);
    inputError_->setVisible(shown.inputError.has_value());
    inputError_->setPlainText(shown.inputError.value_or(""));
    inputInfo_->setVisible(shown.inputInfo.has_value());
    inputInfo_->setPlainText(shown.inputInfo.value_or(""));

    main_->setLabel(shown.mainButton);
    main_->setEnabled(shown.mainEnabled);
    codeActions_->setVisible(!emailStage);
    resend_->setEnabled(shown.resendEnabled);
    // This comes last, after the stage's widgets have been shown, since a hidden field cannot take
    // the focus.
    if (model_->takeFocusRequest()) focusSoon();
}

void OnboardingView::focusSoon() {
    // The field may only just have been shown.
    QTimer::singleShot(0, this, [this] {
        // The stage is read when the timer fires, not when it is set, so a change in between still
        // leads to the right field. With this view as its context, the timer is dropped if the
        // view is deleted first.
        if (model_->stage() == OnboardingModel::Stage::email) {
            email_->setFocus(Qt::OtherFocusReason);
        } else {
            code_->field()->setFocus(Qt::OtherFocusReason);
        }
    });
}

// An empty result means that the model declines the request, and nothing is sent. Otherwise the
// refresh comes before the send, so the widgets show the request under way before an answer can
// arrive.
void OnboardingView::requestCode() {
    const auto email = model_->beginCodeRequest();
    if (!email) return;
    refresh();
    std::weak_ptr<OnboardingModel> weak = model_;
    FromStore::requestCode(context_.store, *email,
                           [weak, email = *email](std::optional<CommandError> error) {
                               auto model = weak.lock();
                               if (!model) return;
                               model->codeRequestEnded(email, error);
                               // The destructor clears onChanged, so it is tested before the call.
                               // The locked pointer keeps the model alive until this handler ends.
                               if (model->onChanged) model->onChanged();
                           });
}

// Works like requestCode, with the model handing out a pair of values for the store. The handler
// passes on just the error, and an empty error is how success reaches the model.
void OnboardingView::verifyCode() {
    const auto attempt = model_->beginVerify();
    if (!attempt) return;
    refresh();
    std::weak_ptr<OnboardingModel> weak = model_;
    FromStore::verifyCode(context_.store, attempt->first, attempt->second,
                          [weak](std::optional<CommandError> error) {
                              auto model = weak.lock();
                              if (!model) return;
                              model->verifyEnded(error);
                              if (model->onChanged) model->onChanged();
                          });
}

}  // namespace omx
