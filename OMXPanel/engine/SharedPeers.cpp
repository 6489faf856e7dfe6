#include "engine/SharedPeers.h"

#include <cmath>

#include "engine/Text.h"

namespace omx {

namespace {

std::string twoDigits(std::int64_t n) {
    std::string text = decimal(n);
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string lockClockText(double ms) {
    // NaN and negative times read as none left; the clamp keeps huge ones defined.
    std::int64_t seconds = clampToInt64(std::ceil(ms / 1000));
    if (seconds < 0) seconds = 0;
    const std::int64_t days = seconds / 86400;
    const std::int64_t hours = seconds % 86400 / 3600;
    const std::int64_t minutes = seconds % 3600 / 60;
    return twoDigits(days) + ":" + twoDigits(hours) + ":" + twoDigits(minutes) + ":" +
           twoDigits(seconds % 60);
}

}  // namespace omx
