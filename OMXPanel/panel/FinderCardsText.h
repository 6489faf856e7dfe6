#pragma once

// The texts of the file-manager menu's two cards, as the product words them.
namespace omx::FinderCardsText {

inline constexpr const char* restartTitle = "Restart Finder?";
inline constexpr const char* restartExplanation =
    "Ombrix was updated. Finder needs to restart once so the \u201cSend with Ombrix\u201d "
    "right-click menu keeps working. Your Finder windows will close and reopen; nothing else is "
    "affected. You can also do this later from the gear menu.";
inline constexpr const char* restartButton = "Restart Finder";

inline constexpr const char* extensionTitle = "Turn on the right-click menu";
inline constexpr const char* extensionExplanation =
    "To get \u201cSend with Ombrix\u201d when you right-click a file in Finder, switch it on "
    "once: System Settings \u2192 General \u2192 Login Items & Extensions \u2192 scroll down to "
    "Extensions and choose By Category \u2192 press the (i) next to File Providers \u2192 turn on "
    "Ombrix. (Or choose By App and turn it on under Ombrix.)";
inline constexpr const char* extensionButton = "Open Settings";

inline constexpr const char* notNow = "Not now";

}  // namespace omx::FinderCardsText
