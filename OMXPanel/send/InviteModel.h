#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SendIntent.h"

// What the send sheet's invitation section shows for a new recipient: the choices and the text
// or preview below them. The service's sender address is a deployment setting; without one,
// the choice and the text that would name it are left out.
namespace omx::InviteModel {

inline constexpr const char* kSenderAddressKey = "OMXInviteSenderAddress";

namespace Text {
inline constexpr const char* caption = "IF THEY ARE NEW TO OMBRIX";
inline constexpr const char* email = "Email them from my own account";
inline constexpr const char* copy = "Copy the text to paste into Gmail or other email";
inline constexpr const char* preview = " Preview:";
inline constexpr const char* emailExplanation =
    "When you press the button, your email app opens with this message ready: just press Send "
    "there.";
}  // namespace Text

// The address from the application's information keys; none when absent, not text or blank.
std::optional<std::string> senderAddress(const nlohmann::json& info);

struct Choice {
    InviteMode mode;
    std::string title;
    bool operator==(const Choice&) const = default;
};
std::vector<Choice> choices(const std::optional<std::string>& sender);

// Below the choices: a text alone (hub), a text with the preview box (email, copy), or nothing.
struct Below {
    std::string text;
    std::optional<InviteDraft> draft;
    bool operator==(const Below&) const = default;
};
std::optional<Below> below(InviteMode mode, const std::optional<InviteDraft>& preview,
                           std::string_view newEmail, const std::optional<std::string>& sender);

}  // namespace omx::InviteModel
