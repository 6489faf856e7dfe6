#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/CommandResult.h"

namespace omx {

// What the sign-in screen reads of the application state.
struct OnboardingInput {
    bool signInExpired = false;
    std::optional<std::string> signInExpiredEmail;
    // The names of the items of the send held until the sign-in, in order.
    std::vector<std::string> heldItemNames;
    std::optional<std::string> lastError;
};

// The names a held send is told by: one name, or the first and how many more.
std::optional<std::string> waitingName(const std::vector<std::string>& itemNames);

// The sign-in screen's own state: the address and code typed, the stage and the request in
// flight. Its operations say what to send; the answers come back through the completions.
class OnboardingModel {
public:
    enum class Stage { email, code };
    static constexpr std::size_t kCodeLength = 6;

    // The texts and controls for the current state.
    struct Shown {
        std::string title = "Sign in to Ombrix";
        std::string prompt;
        std::optional<std::string> renewal;
        std::optional<std::string> held;
        std::optional<std::string> storeError;
        // Under the input: the error, else the confirmation, else nothing.
        std::optional<std::string> inputError;
        std::optional<std::string> inputInfo;
        bool codeInvalid = false;
        std::string mainButton;
        bool mainEnabled = false;
        bool resendEnabled = false;
        double inputWidth = 240;
        bool operator==(const Shown&) const = default;
    };

    Stage stage() const { return stage_; }
    const std::string& email() const { return email_; }
    const std::string& code() const { return code_; }
    bool busy() const { return busy_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<std::string>& info() const { return info_; }
    // Set when the address field should take the focus; cleared by the view that gives it.
    bool takeFocusRequest();

    void setEmail(std::string email) { email_ = std::move(email); }
    void setCode(std::string code) { code_ = std::move(code); }

    // The trimmed address to ask a code for; none when there is nothing to send or a request
    // is in flight.
    std::optional<std::string> beginCodeRequest();
    void codeRequestEnded(const std::string& email, const std::optional<CommandError>& error);
    // The address and the trimmed code to verify; none as above.
    std::optional<std::pair<std::string, std::string>> beginVerify();
    void verifyEnded(const std::optional<CommandError>& error);
    void useDifferentEmail();

    // The view came on screen, or the expired sign-in's address changed while it is shown: an
    // empty field takes the address.
    void appeared(const std::optional<std::string>& expiredEmail);
    void expiredEmailChanged(const std::optional<std::string>& expiredEmail);

    Shown shown(const OnboardingInput& input) const;

    // Told after an answer from the engine changed the state.
    std::function<void()> onChanged;

private:
    Stage stage_ = Stage::email;
    std::string email_;
    std::string code_;
    bool busy_ = false;
    std::optional<std::string> error_;
    std::optional<std::string> info_;
    bool focusRequested_ = false;
};

}  // namespace omx
