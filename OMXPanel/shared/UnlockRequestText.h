#pragma once

#include <string>

#include "engine/SharedPeers.h"

namespace omx {

namespace UnlockCardText {
inline constexpr const char* note =
    "Unlocking lets it try again. It still needs the PIN or password.";
inline constexpr const char* unlock = "Unlock";
inline constexpr const char* notNow = "Not now";
}  // namespace UnlockCardText

// "<from> asked for “<folder>” to be unlocked".
inline std::string unlockCardTitle(const UnlockRequest& request) {
    return request.fromName + " asked for \u201c" + request.shareName + "\u201d to be unlocked";
}

}  // namespace omx
