#pragma once

#include <cstddef>
#include <string>

namespace omx {

// What the text-size card shows for a stored text size.
struct TextSizeModel {
    // The level shown; "Normal" for a value that is no level's.
    std::size_t index = 1;
    std::string levelName;
    bool smallerEnabled = true;
    bool biggerEnabled = true;
    bool operator==(const TextSizeModel&) const = default;
};

TextSizeModel textSizeModel(double textScale);

namespace TextSizeText {
inline constexpr const char* title = "Text size";
inline constexpr const char* smaller = "Smaller";
inline constexpr const char* bigger = "Bigger";
inline constexpr const char* done = "Done";
}  // namespace TextSizeText

// The card's sizes, in logical points.
namespace TextSizeSizes {
inline constexpr double arrowWidth = 40;
inline constexpr double arrowHeight = 34;
inline constexpr double disabledOpacity = 0.35;
inline constexpr double dot = 8;
inline constexpr double dotSpacing = 6;
// Around the card, inside the panel.
inline constexpr double inset = 12;
}  // namespace TextSizeSizes

}  // namespace omx
