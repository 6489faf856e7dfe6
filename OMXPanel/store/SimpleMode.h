#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Transfer.h"
#include "platform/Published.h"

namespace omx {

// One of simple mode's short notices at the top right of the screen.
struct SimpleNotice {
    // A new notice with the same id replaces the old one.
    std::string id;
    std::string title;
    std::string text;
    double seconds = 0;
    // A received transfer the notice offers to show in the file manager.
    std::optional<Transfer> openTransfer{};

    bool operator==(const SimpleNotice&) const = default;
};

// Simple mode's state beside the mode itself (ViewSettings::simpleMode): the first-run choice,
// the notices, and what the incoming-file window has done. Nothing here is saved.
struct SimpleMode {
    static inline const std::string kSimpleModeKey = "omx.simpleMode";
    static inline const std::string kModeChoiceNeededKey = "omx.modeChoiceNeeded";
    // Written by the shell; its presence shows that the application ran here before.
    static inline const std::string kBuildSeenKey = "finderExtensionBuildSeen";
    static constexpr std::size_t kNoticeLimit = 3;

    explicit SimpleMode(CoalescedSignal& changes)
        : modeChoicePending(changes, false), notices(changes), dismissedIds(changes) {}

    // The first-run choice card is to be shown in the panel.
    Published<bool> modeChoicePending;
    // Oldest first, at most three.
    Published<std::vector<SimpleNotice>> notices;
    // Per sender (case-folded e-mail): accepts through the incoming-file window still waiting
    // for their outcome notice.
    std::map<std::string, std::int64_t> acceptedFrom;
    // Requests the user sent away by closing the incoming-file window.
    Published<std::set<std::string>> dismissedIds;
    // Transfers whose "said yes" notice has been shown.
    std::set<std::string> announced;
};

// The texts of simple mode's notices, for the store and the views alike.
namespace SimpleText {
inline constexpr const char* sentTitle = "Sent!";
inline constexpr const char* failedTitle = "That one didn't go through";
inline constexpr const char* failedText =
    "Nothing was lost. You can try sending it again from the Ombrix icon.";
}  // namespace SimpleText

}  // namespace omx
