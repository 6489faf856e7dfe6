#pragma once

#include <cstdint>
#include <optional>

#include "platform/Scheduler.h"

namespace omx {

// One check of the simple send window's wait for the engine and the sign-in. Both limits are
// strict: exactly 4 or exactly 30 seconds is not yet too long.
struct SendReadiness {
    static constexpr Millis kCheckEvery{250};
    static constexpr std::int64_t kSignInWaitMs = 4000;
    static constexpr std::int64_t kConnectWaitMs = 30000;

    enum class Step {
        stop,      // nothing is left to send
        show,      // the window
        fallback,  // the standard panel instead
        wait,      // check again in a quarter of a second
    };
    struct State {
        bool queueEmpty = true;
        bool signedIn = false;
        bool connected = false;
    };
    struct Outcome {
        Step step;
        // When a connection was first seen in this chain of checks; kept for the next one.
        std::optional<std::int64_t> connectedAt;
        bool operator==(const Outcome&) const = default;
    };

    // Times in ms on one monotonic clock.
    static Outcome check(const State& state, std::int64_t started,
                         std::optional<std::int64_t> connectedAt, std::int64_t now);
};

}  // namespace omx
