#pragma once

#include <optional>
#include <string>

#include "platform/Scheduler.h"

namespace omx {

// The offline screen's faces: waiting for the service to start, offering to start it, or a
// service that took the connection but has not answered.
struct OfflineFace {
    bool starting = false;
    std::string title;
    std::string body;
    // The button of the not-running face.
    std::optional<std::string> button;
    bool operator==(const OfflineFace&) const = default;
};

OfflineFace offlineFace(bool startingService, bool notAnswering = false,
                        const std::optional<std::string>& folderProblem = std::nullopt);

// After "Start service", the starting face falls back to the button this much later,
// whatever happened meanwhile.
inline constexpr Millis kStartServiceFallback{20000};

}  // namespace omx
