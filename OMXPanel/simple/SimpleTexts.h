/*
 * Wording for the first-run choice between simple mode and the full panel, and for the buttons on
 * notice cards, kept apart from the widgets that show it.
 */
#pragma once

// The texts of the mode-choice card and the notice window.
namespace omx {

namespace ModeChoiceText {
inline constexpr const char* question = "How would you like to use Ombrix?";
inline constexpr const char* simple = "Simple";
inline constexpr const char* simpleNote =
    "Right-click a file, pick a person, press Send. That's it.";
inline constexpr const char* standard = "Standard";
inline constexpr const char* standardNote = "The full panel, with all the options.";
// Adjacent literals join into one string with nothing between them, so each piece must carry its
// own space at the break, as after "in the" and "or".
inline constexpr const char* footer =
    "You can switch any time. The full panel is always available: click the Ombrix icon in the "
    "tray on your desktop's panel. Then open the \u2699 settings menu and turn Simple mode on or "
    "off.";
}  // namespace ModeChoiceText

namespace NoticeText {
inline constexpr const char* openLocation = "Click here to open the location";
inline constexpr const char* close = "Close";
}  // namespace NoticeText

}  // namespace omx
