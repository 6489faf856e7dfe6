#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/UpdateInfo.h"

namespace omx {

// What the update card reads of the self-update state.
struct UpdateCardInput {
    bool installing = false;
    UpdateInfo update;
    bool whenQuiet = false;
    bool deferred = false;
    bool checking = false;
    std::optional<std::string> note;
    bool quietEnough = true;
};

enum class UpdateVariant { none, installing, waiting, ready, checking, note };

// What a button of the card does.
enum class UpdateAction {
    // Installs through the signed, checked staging.
    updateNow,
    installWhenQuiet,
    later,
    // Gives up waiting for a quiet moment, as "Later" does.
    stopWaiting,
    cancelCheck,
    dismissNote,
};

struct UpdateButton {
    std::string label;
    bool prominent = false;
    UpdateAction action = UpdateAction::later;
    bool operator==(const UpdateButton&) const = default;
};

struct UpdateCardModel {
    UpdateVariant variant = UpdateVariant::none;
    // Medium weight in the ready variant, the plain text otherwise; empty while checking, which
    // shows the animated line instead.
    std::string headline;
    // The release notes as the engine sent them, shown as plain text.
    std::optional<std::string> notes;
    // Muted, under the headline.
    std::optional<std::string> explanation;
    std::vector<UpdateButton> buttons;
    // In the ready variant: why the last try or check failed, which would otherwise wait unseen
    // behind the offer.
    std::optional<std::string> problem;
    bool operator==(const UpdateCardModel&) const = default;
};

UpdateCardModel updateCardModel(const UpdateCardInput& input);

namespace UpdateText {
inline constexpr const char* quiet = "Ombrix will quit and reopen in a moment.";
inline constexpr const char* busy =
    "Transfers are running. Updating now stops them for a moment; they keep their progress and "
    "carry on afterwards.";
}  // namespace UpdateText

}  // namespace omx
