/*
 * Holds the fixed wording of two cards, one offering a restart of Nautilus and one offering to
 * turn on the right-click menu, with a dismiss label that belongs to neither by name. The strings
 * are inline constants, so each including source file shares one definition and nothing is built
 * at run time.
 */
#pragma once

// The texts of the file-manager menu's two cards, as the product words them.
namespace omx::FinderCardsText {

inline constexpr const char* restartTitle = "Restart Nautilus?";
inline constexpr const char* restartExplanation =
    "Ombrix was updated. Nautilus needs to restart once so the \u201cSend with Ombrix\u201d "
    "right-click menu keeps working. Your Nautilus windows will close; open Nautilus again when "
    "you need it. Nothing else is affected. You can also do this later from the gear menu.";
inline constexpr const char* restartButton = "Restart Nautilus";

inline constexpr const char* extensionTitle = "Turn on the right-click menu";
inline constexpr const char* extensionExplanation =
    "\u201cSend with Ombrix\u201d is switched off in your file manager\u2019s right-click menu. "
    "Turn it on to send a file by right-clicking it in Nautilus, Nemo or Dolphin.";
inline constexpr const char* extensionButton = "Turn On";

inline constexpr const char* notNow = "Not now";

}  // namespace omx::FinderCardsText
