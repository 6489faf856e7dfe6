#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Published.h"
#include "platform/Scheduler.h"

namespace omx {

// The connection to the engine and the health check that keeps the engine running and
// current.
struct EngineHealth {
    // Where the engine stands as the store sees it; every change goes through the store's
    // one transition step, which logs it.
    enum class State {
        // The start-up grace period: no connection yet.
        starting,
        connected,
        // Connected, but the last ping failed.
        unanswered,
        offline,
        // A replacement was made and its engine has not connected yet.
        replacing,
    };

    static constexpr double kPingTimeout = 4;
    static constexpr double kReplacementShutdownTimeout = 1;
    static constexpr Millis kHealthPeriod{5000};
    static constexpr Millis kStartingServiceEnd{45000};
    static constexpr Millis kReplacementDelay{1500};
    static constexpr Millis kMinReplacementGap{20000};
    static constexpr int kSilentPingsBeforeReplacement = 3;
    static constexpr int kOfflineChecksPerProbe = 2;
    static constexpr std::int64_t kMinServiceLevel = 22;
    static constexpr int kMaxStaleServiceRestarts = 2;

    explicit EngineHealth(CoalescedSignal& changes)
        : connected(changes, false)
        , answered(changes, false)
        , startingService(changes, true)
        , folderProblem(changes, std::nullopt) {}

    Published<bool> connected;
    // Whether the engine has answered on this connection (a reply or an event that reads).
    // Until it has, nothing it would say (such as whether anyone is signed in) is known: an
    // engine that accepts and stays silent, or sends only garbage, is not answering yet.
    Published<bool> answered;
    Published<bool> startingService;
    State state = State::starting;
    // The engine's pid from its last greeting.
    std::optional<std::int64_t> daemonPid;
    int silentChecks = 0;
    int offlineChecks = 0;
    int staleServiceRestarts = 0;
    // None while no replacement was made.
    std::optional<std::int64_t> lastReplace;
    TimerHandle timer;
    TimerHandle startingServiceEnd;
    // An engine this application started that has not connected yet.
    bool awaitingOwnEngine = false;
    // Why no engine was started: its folder cannot be used.
    Published<std::optional<std::string>> folderProblem;
};

std::string_view name(EngineHealth::State state);

}  // namespace omx
