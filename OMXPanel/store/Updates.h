#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/UpdateInfo.h"
#include "platform/Published.h"
#include "platform/Scheduler.h"

namespace omx {

// Self-update: the engine's update state, the user's check, and the swap prepared for quit.
struct Updates {
    static inline const std::string kUpdateFailedBuildKey = "omx.updateFailedBuild";
    static constexpr double kUpdateCheckTimeout = 120;
    static constexpr Millis kUpdatePeriod{30000};
    static inline const std::string kCheckFailedPrefix = "Could not check: ";
    static inline const std::string kUpdatesDisabledNote =
        "Updates are not available in this copy.";
    static inline const std::string kCheckErrorPrefix = "Could not check for updates: ";
    static inline const std::string kUnknownError = "unknown error";
    static inline const std::string kUpToDateNote = "Ombrix is up to date.";
    static inline const std::string kCannotUpdateNote =
        "This copy is running from a mounted disk or a build folder, so it can't update itself. "
        "Install Ombrix into the Applications folder in your home folder and update from there.";
    static inline const std::string kInstallFailedPrefix = "Could not install the update: ";

    explicit Updates(CoalescedSignal& changes)
        : info(changes)
        , installing(changes, false)
        , deferred(changes, false)
        , whenQuiet(changes, false)
        , note(changes)
        , checking(changes, false)
        , checkTick(changes, 0) {}

    Published<UpdateInfo> info;
    Published<bool> installing;
    // Set by the update card's "Later" and "When transfers finish".
    Published<bool> deferred;
    Published<bool> whenQuiet;
    Published<std::optional<std::string>> note;
    Published<bool> checking;
    std::int64_t checkToken = 0;
    // The panel scrolls the update card into view when this changes.
    Published<std::int64_t> checkTick;
    // Starts the swap script; set once a build is staged.
    std::function<void()> pendingSwap;
    std::optional<std::string> pendingStage;
    TimerHandle timer;
};

}  // namespace omx
