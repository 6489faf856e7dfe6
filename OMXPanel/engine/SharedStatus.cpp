/*
 * Works out the name and remaining time to show for a locked-out computer.
 */
#include "engine/SharedStatus.h"

#include <algorithm>

namespace omx {

std::string LockedDevice::displayName() const {
    if (name && !name->empty()) return *name;
    return "Another computer";
}

// A missing retryAfterMs counts as 0; 5000 with 1200 elapsed leaves 3800, with 6000 it leaves 0.
double LockedDevice::remainingMs(std::int64_t elapsedMs) const {
    return std::max(0.0, retryAfterMs.value_or(0) - static_cast<double>(elapsedMs));
}

}  // namespace omx
