#include "kit/SmallControls.h"

#include <algorithm>
#include <cmath>

namespace omx {
namespace {

// 2001-01-01 00:00 UTC, the epoch the dots count half seconds from.
constexpr std::int64_t kReferenceDateMs = 978307200000;

}  // namespace

int dotCount(std::int64_t nowMs) {
    const std::int64_t halfSeconds = (nowMs - kReferenceDateMs) * 2 / 1000;
    // A clock set before the reference date still gives 0 to 3.
    return static_cast<int>(((halfSeconds % 4) + 4) % 4);
}

std::string dotsText(std::string_view word, std::int64_t nowMs) {
    const int n = dotCount(nowMs);
    std::string text(word);
    text.append(static_cast<std::size_t>(n), '.');
    for (int i = n; i < 3; ++i)
        text += "\u00A0";
    return text;
}

double progressFillWidth(double value, double width) {
    const double fill = value * width;
    if (std::isnan(fill) || fill < 0) return 0;
    return std::min(fill, width);
}

}  // namespace omx
