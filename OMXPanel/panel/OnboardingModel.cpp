/*
 * Runs the sign-in form through two stages, address then code, without sending anything itself. A
 * begin call checks the field, marks the model busy and returns what to send; the matching ended
 * call clears busy and records the outcome. Busy blocks both begin calls, so a begin that returned
 * a value must be followed by its ended call or the form stays locked. The texts and enabled flags
 * are derived from this state on demand and are not stored.
 */
#include "panel/OnboardingModel.h"

#include "engine/Text.h"

namespace omx {

// Three names a, b and c give "a and 2 more". An empty list gives none, which leaves the held
// notice out of shown().
std::optional<std::string> waitingName(const std::vector<std::string>& itemNames) {
    if (itemNames.empty()) return std::nullopt;
    if (itemNames.size() == 1) return itemNames[0];
    return itemNames[0] + " and " + std::to_string(itemNames.size() - 1) + " more";
}

// Reads and clears together, so one request moves the focus once, however often the view asks.
bool OnboardingModel::takeFocusRequest() {
    const bool requested = focusRequested_;
    focusRequested_ = false;
    return requested;
}

std::optional<std::string> OnboardingModel::beginCodeRequest() {
    const std::string typed = trimmed(email_, Blanks::SpacesAndTabs);
    // Tested before anything changes: a refused call leaves the typed text and the last error as
    // they were.
    if (typed.empty() || busy_) return std::nullopt;
    email_ = typed;
    busy_ = true;
    error_.reset();
    return typed;
}

// The stage moves on success alone, so a failed first request stays at the address and a failed
// resend stays at the code.
void OnboardingModel::codeRequestEnded(const std::string& email,
                                       const std::optional<CommandError>& error) {
    busy_ = false;
    if (error) {
        error_ = error->message;
        return;
    }
    info_ = "We emailed a 6-digit code to " + email + ".";
    stage_ = Stage::code;
    focusRequested_ = true;
}

std::optional<std::pair<std::string, std::string>> OnboardingModel::beginVerify() {
    const std::string typed = trimmed(code_, Blanks::SpacesAndTabs);
    if (typed.empty() || busy_) return std::nullopt;
    busy_ = true;
    error_.reset();
    info_.reset();
    return std::pair{email_, typed};
}

void OnboardingModel::verifyEnded(const std::optional<CommandError>& error) {
    busy_ = false;
    // Success leaves the stage at code; just the busy mark is dropped here.
    if (error) error_ = error->message;
}

void OnboardingModel::useDifferentEmail() {
    stage_ = Stage::email;
    // The code goes because it belonged to the earlier request. The address stays in its field to
    // be corrected.
    code_.clear();
    error_.reset();
    info_.reset();
    focusRequested_ = true;
}

void OnboardingModel::appeared(const std::optional<std::string>& expiredEmail) {
    focusRequested_ = true;
    expiredEmailChanged(expiredEmail);
}

void OnboardingModel::expiredEmailChanged(const std::optional<std::string>& expiredEmail) {
    // Fills an empty field only, so an address the user has begun to type is not replaced.
    if (email_.empty() && expiredEmail) email_ = *expiredEmail;
}

OnboardingModel::Shown OnboardingModel::shown(const OnboardingInput& input) const {
    Shown shown;
    if (stage_ == Stage::email) {
        shown.prompt = "We'll email you a 6-digit code \u2014 no password to set up.";
    } else {
        shown.prompt = "Enter the code we emailed to " + email_ + ".";
    }
    if (input.signInExpired) {
        shown.renewal =
            std::string(
                "Time to renew your sign-in. For your security, Ombrix asks you to renew "
                "your sign-in on each device from time to time. ") +
            (input.signInExpiredEmail
                 ? "We have filled in your email address: just ask for a new code."
                 : "Enter your email address and we will send you a new code.") +
            " Nothing was deleted: your address book and settings are still safe, and are back "
            "as soon as you sign in.";
    }
    if (auto name = waitingName(input.heldItemNames)) {
        shown.held = "Verify your email before you can send " + *name +
                     ". Your file is held for 10 minutes. Close this window to cancel.";
    }
    shown.storeError = input.lastError;
    if (error_) {
        shown.inputError = error_;
    } else if (info_) {
        shown.inputInfo = info_;
    }
    if (stage_ == Stage::email) {
        shown.mainButton = busy_ ? "Sending\u2026" : "Send code";
        shown.mainEnabled = !busy_ && !trimmed(email_, Blanks::SpacesAndTabs).empty();
        shown.inputWidth = 240;
    } else {
        shown.mainButton = busy_ ? "Checking\u2026" : "Sign in";
        shown.mainEnabled = !busy_ && code_.size() >= kCodeLength;
        shown.codeInvalid = error_.has_value();
        shown.resendEnabled = !busy_;
        shown.inputWidth = 300;
    }
    return shown;
}

}  // namespace omx
