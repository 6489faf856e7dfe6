/*
 * Takes a new PIN or password through entry, engine check and agreement of both entries. A PIN
 * goes from pinEntered to answer, which opens the second entry, and then to pinConfirmed; a
 * password is compared first in passwordEdited and accepted in answer. The caller carries each
 * returned check to the engine and brings its reply back.
 */
#include "shared/SecretEntry.h"

namespace omx {

void NewSecretEntry::setKind(const std::string& kind) {
    if (kind == kind_) return;
    kind_ = kind;
    reset();
}

void NewSecretEntry::reset() {
    first_.clear();
    again_.clear();
    confirming_ = false;
    problem_.reset();
    secret_.clear();
}

std::optional<SecretCheck> NewSecretEntry::pinEntered() {
    if (!isPin() || confirming_ || first_.size() != kPinLength) return std::nullopt;
    problem_.reset();
    return SecretCheck{kind_, first_};
}

void NewSecretEntry::pinConfirmed() {
    if (!isPin() || !confirming_ || again_.size() != kPinLength) return;
    if (again_ == first_) {
        problem_.reset();
        secret_ = first_;
    } else {
        // The engine's approval of the first PIN stands, so only the second entry is emptied and
        // typed again.
        problem_ = SecretText::pinMismatch;
        again_.clear();
    }
}

std::optional<SecretCheck> NewSecretEntry::passwordEdited(const std::string& first,
                                                          const std::string& again) {
    if (isPin()) return std::nullopt;
    first_ = first;
    again_ = again;
    // Dropped before any comparison, so a password accepted earlier cannot outlast an edit.
    secret_.clear();
    if (first_.empty() || again_.empty()) {
        problem_.reset();
        return std::nullopt;
    }
    if (first_ != again_) {
        problem_ = SecretText::passwordMismatch;
        return std::nullopt;
    }
    return SecretCheck{kind_, first_};
}

bool NewSecretEntry::answer(const SecretCheck& check, const std::optional<std::string>& reason) {
    if (check.kind != kind_) return false;
    if (isPin()) {
        if (confirming_ || first_ != check.value) return false;
        if (reason) {
            problem_ = *reason;
            // Emptying the entry also makes a repeated answer for this value fail the test above.
            first_.clear();
        } else {
            confirming_ = true;
        }
        return true;
    }
    // Both fields must still hold the value, since either may have been edited during the check.
    if (first_ != check.value || again_ != check.value) return false;
    if (reason) {
        problem_ = *reason;
    } else {
        problem_.reset();
        secret_ = check.value;
    }
    return true;
}

NewSecretEntry::Status NewSecretEntry::status() const {
    if (!secret_.empty()) {
        return {Status::Kind::accepted,
                isPin() ? SecretText::pinAccepted : SecretText::passwordAccepted};
    }
    if (problem_) return {Status::Kind::problem, *problem_};
    return {};
}

}  // namespace omx
