/*
 * Declares the sign-in screen that PanelView builds for Screen::signIn and refreshes on each of
 * its own passes. The view reads its context and style by reference and keeps its state in an
 * OnboardingModel, which callers can look at but not change.
 */
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/qt/ViewStyle.h"
#include "panel/OnboardingModel.h"
#include "panel/qt/PanelContext.h"

class QLineEdit;
class QVBoxLayout;

namespace omx {

class AccentButton;
class CodeBoxes;
class ErrorLine;
class PressButton;
class TextLabel;

// The sign-in screen: an e-mail address, then the six-digit code the service e-mailed.
class OnboardingView : public QWidget {
public:
    OnboardingView(PanelContext& context, const ViewStyle& style, std::function<void()> onClose,
                   QWidget* parent = nullptr);
    ~OnboardingView() override;

    void refresh();
    // Dereferences model_, so the pointer has to be set before anyone calls this.
    const OnboardingModel& model() const { return *model_; }

    QLineEdit* emailField() const { return email_; }
    CodeBoxes* codeBoxes() const { return code_; }
    AccentButton* mainButton() const { return main_; }
    PressButton* differentEmailButton() const { return different_; }
    PressButton* resendButton() const { return resend_; }

private:
    void requestCode();
    void verifyCode();
    void focusSoon();

    // Both are references, not copies, so the context and the style must outlive the view.
    PanelContext& context_;
    const ViewStyle& style_;
    std::function<void()> onClose_;
    std::shared_ptr<OnboardingModel> model_;
    // Empty is a state of its own here, distinct from an empty string.
    std::optional<std::string> lastExpiredEmail_;

    TextLabel* prompt_;
    TextLabel* renewal_;
    TextLabel* held_;
    ErrorLine* storeError_;
    QWidget* input_;
    QLineEdit* email_;
    CodeBoxes* code_;
    TextLabel* inputError_;
    TextLabel* inputInfo_;
    AccentButton* main_;
    QWidget* codeActions_;
    PressButton* different_;
    PressButton* resend_;
};

}  // namespace omx
