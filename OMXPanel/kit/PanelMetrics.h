#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace omx {

struct TextSizeLevel {
    std::string_view name;
    double scale = 1;
};

// The panel's scale and logical height. Its content is laid out at 380 x logicalHeight logical
// points and drawn scaled by scale.
struct PanelMetrics {
    static constexpr double logicalWidth = 380;
    static constexpr std::array<TextSizeLevel, 5> levels{
        {{"Compact", 0.85}, {"Normal", 1.0}, {"Large", 1.25}, {"Larger", 1.5}, {"Largest", 1.75}}};
    static constexpr std::size_t normalIndex = 1;

    double scale = 1;
    double logicalHeight = 640;

    double outerWidth() const { return logicalWidth * scale; }
    double outerHeight() const { return logicalHeight * scale; }

    // The level a stored text size stands for; "Normal" for any value that is not a level's.
    static std::size_t levelIndex(double textScale);

    // visibleHeight: the height of the screen's visible frame, none without a screen.
    static PanelMetrics make(double requested, std::optional<double> visibleHeight);

    bool operator==(const PanelMetrics&) const = default;
};

}  // namespace omx
