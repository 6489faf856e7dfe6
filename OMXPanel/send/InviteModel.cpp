/*
 * Works out what the invitation section shows purely from the values handed in. The result of
 * senderAddress is meant for both choices and below, so that the hub choice and the text naming
 * the sender appear or stay away together.
 */
#include "send/InviteModel.h"

#include "engine/Text.h"
#include "send/SheetModel.h"

namespace omx::InviteModel {

std::optional<std::string> senderAddress(const nlohmann::json& info) {
    if (!info.is_object()) return std::nullopt;
    const auto found = info.find(kSenderAddressKey);
    if (found == info.end() || !found->is_string()) return std::nullopt;
    // A value of blanks alone counts as absent; otherwise the hub choice would name an empty
    // sender.
    std::string address = trimmed(found->get<std::string>(), Blanks::SpacesAndTabs);
    if (address.empty()) return std::nullopt;
    return address;
}

std::vector<Choice> choices(const std::optional<std::string>& sender) {
    std::vector<Choice> out{{InviteMode::email, Text::email}, {InviteMode::copy, Text::copy}};
    if (sender) out.push_back({InviteMode::hub, "Ombrix emails them from " + *sender});
    return out;
}

std::optional<Below> below(InviteMode mode, const std::optional<InviteDraft>& preview,
                           std::string_view newEmail, const std::optional<std::string>& sender) {
    const std::string email = trimmed(newEmail, Blanks::SpacesAndTabs);
    // The hub text stands without a draft, while the other two modes show nothing until a preview
    // is there. If hub is still the mode when no sender is known, nothing is shown either.
    if (mode == InviteMode::hub) {
        if (!sender) return std::nullopt;
        return Below{"As soon as you send, Ombrix emails " + email + " an invitation from " +
                         *sender +
                         ". Nothing else to do: they install the app, sign in with that "
                         "address, and your file is waiting for them to accept.",
                     std::nullopt};
    }
    if (!preview) return std::nullopt;
    const std::string explanation =
        mode == InviteMode::copy
            ? "When you press the button, this message is copied. Paste it into a new email in "
              "Gmail or any other mail and put " +
                  email + " in the To box."
            : std::string(Text::emailExplanation);
    return Below{explanation + Text::preview, preview};
}

}  // namespace omx::InviteModel
