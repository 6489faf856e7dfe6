#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace omx {

inline constexpr std::int64_t kDotsIntervalMs = 500;
inline constexpr double kProgressBarHeight = 5;

// Dots after an "in progress" word, 0 to 3, one more every half second.
int dotCount(std::int64_t nowMs);

// word, the dots, then no-break spaces up to three characters so that the width stays.
std::string dotsText(std::string_view word, std::int64_t nowMs);
inline std::string waitingText(std::int64_t nowMs) {
    return dotsText("waiting", nowMs);
}
inline std::string checkingText(std::int64_t nowMs) {
    return dotsText("Checking for updates", nowMs);
}

// Width of a progress bar's fill; nothing below 0 or for NaN, never wider than the bar.
double progressFillWidth(double value, double width);

}  // namespace omx
