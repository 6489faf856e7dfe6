#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace omx {

namespace SecretText {
inline constexpr const char* pinChoice = "PIN (6 digits)";
inline constexpr const char* passwordChoice = "Password";
inline constexpr const char* choosePin = "Choose a 6-digit PIN";
inline constexpr const char* pinAgain = "Type the PIN again";
inline constexpr const char* startAgain = "Start again";
inline constexpr const char* chooseDifferentPin = "Choose a different PIN";
inline constexpr const char* pinHint =
    "Easy PINs are not accepted: the same digit repeated (222222), counting up or down "
    "(456789, 987654), and common ones.";
inline constexpr const char* passwordPlaceholder = "Password (at least 8 characters)";
inline constexpr const char* againPlaceholder = "Type it again";
inline constexpr const char* pinAccepted = "PIN accepted";
inline constexpr const char* passwordAccepted = "Password accepted";
inline constexpr const char* pinMismatch = "Those two did not match. Try again.";
inline constexpr const char* passwordMismatch = "Those two do not match.";
inline constexpr const char* currentPin = "Current PIN";
inline constexpr const char* currentPassword = "Current password";
inline constexpr const char* currentPasswordPlaceholder = "Current password";
}  // namespace SecretText

inline constexpr int kPinLength = 6;

// "pin" is a PIN of 6 digits; every other kind is a password.
inline bool isPinKind(std::string_view kind) {
    return kind == "pin";
}

// A candidate the engine is asked about.
struct SecretCheck {
    std::string kind;
    std::string value;
    bool operator==(const SecretCheck&) const = default;
};

// Choosing a new PIN or password: typed twice, judged by the engine. The accepted secret is
// set only after the engine took the value and both entries agreed; every edit that could
// change the value empties it again. An engine answer counts only while the entry still holds
// the value it was asked about.
class NewSecretEntry {
public:
    explicit NewSecretEntry(std::string kind = "pin") : kind_(std::move(kind)) {}

    const std::string& kind() const { return kind_; }
    bool isPin() const { return isPinKind(kind_); }
    const std::string& first() const { return first_; }
    const std::string& again() const { return again_; }
    // PIN only: the engine took the first entry and the second is awaited.
    bool confirming() const { return confirming_; }
    const std::optional<std::string>& problem() const { return problem_; }
    // Empty while no value is accepted.
    const std::string& secret() const { return secret_; }

    // A different kind starts over.
    void setKind(const std::string& kind);
    void reset();

    // The PIN boxes changed.
    void setPinFirst(const std::string& code) { first_ = code; }
    void setPinAgain(const std::string& code) { again_ = code; }
    // The first boxes are full: the check to send.
    std::optional<SecretCheck> pinEntered();
    // The second boxes are full.
    void pinConfirmed();
    // Either password field changed: the check to send, when both agree.
    std::optional<SecretCheck> passwordEdited(const std::string& first, const std::string& again);

    // The engine's answer for a check: none when it takes the value, else the reason.
    // False when the answer came too late to count.
    bool answer(const SecretCheck& check, const std::optional<std::string>& reason);

    // The line under the entry.
    struct Status {
        enum class Kind { none, accepted, problem };
        Kind kind = Kind::none;
        std::string text;
        bool operator==(const Status&) const = default;
    };
    Status status() const;

private:
    std::string kind_;
    std::string first_;
    std::string again_;
    bool confirming_ = false;
    std::optional<std::string> problem_;
    std::string secret_;
};

// The title of the current-secret entry of a folder of this kind.
inline const char* currentSecretTitle(std::string_view kind) {
    return isPinKind(kind) ? SecretText::currentPin : SecretText::currentPassword;
}

}  // namespace omx
