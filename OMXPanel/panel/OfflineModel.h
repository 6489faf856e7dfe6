#pragma once

#include <optional>
#include <string>

#include "platform/Scheduler.h"

namespace omx {

// The offline screen's two faces: waiting for the service to start, or offering to start it.
struct OfflineFace {
    bool starting = false;
    std::string title;
    std::string body;
    // The button of the not-running face.
    std::optional<std::string> button;
    bool operator==(const OfflineFace&) const = default;
};

OfflineFace offlineFace(bool startingService);

// After "Start service", the starting face falls back to the button this much later,
// whatever happened meanwhile.
inline constexpr Millis kStartServiceFallback{20000};

}  // namespace omx
