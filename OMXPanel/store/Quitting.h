#pragma once

#include <functional>
#include <string>

#include "platform/Scheduler.h"

namespace omx {

// Quitting while a transfer is active: the question, and the quit parked by "Wait".
struct Quitting {
    static inline const std::string kQuitMessage = "A transfer is still in progress";
    static inline const std::string kQuitInformative =
        "Quitting now will interrupt it. You can wait for it to finish instead, or quit anyway.";
    static inline const std::string kQuitWait = "Wait";
    static inline const std::string kQuitAnyway = "Quit Anyway";
    static inline const std::string kQuitCancel = "Cancel";
    static constexpr Millis kQuitFallback{1000};

    std::function<void()> pending;
    // One alert at a time.
    bool alertOpen = false;
    // The quit's "shutdown", held until an engine this application started connects.
    std::function<void()> shutdownWhenConnected;
};

}  // namespace omx
