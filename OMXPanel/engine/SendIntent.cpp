/*
 * Turns an invite mode into its text and back; reading tries each listed mode against
 * inviteModeText, so a new mode must join both the list and the switch.
 */
#include "engine/SendIntent.h"

namespace omx {

std::optional<InviteMode> inviteModeFromText(std::string_view text) {
    for (const auto mode : {InviteMode::email, InviteMode::copy, InviteMode::hub}) {
        if (text == inviteModeText(mode)) return mode;
    }
    return std::nullopt;
}

std::string_view inviteModeText(InviteMode mode) {
    switch (mode) {
        case InviteMode::email:
            return "email";
        case InviteMode::copy:
            return "copy";
        case InviteMode::hub:
            return "hub";
    }
    return {};
}

}  // namespace omx
