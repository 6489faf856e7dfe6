#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/SharedPeers.h"
#include "engine/SharedStatus.h"
#include "platform/Published.h"
#include "platform/Scheduler.h"

namespace omx {

// The shared-folder state of the signed-in account, forgotten when the account changes.
struct SharedFolders {
    static constexpr double kRemoteTimeout = 45;
    static constexpr double kNetCheckTimeout = 20;
    // The status is asked for again this long after the shortest lock-out ends.
    static constexpr double kAfterLockoutSeconds = 1;
    static inline const std::string kCannotBeUsed = "That cannot be used.";
    static inline const std::string kPickPrompt = "Share";
    static inline const std::string kPickMessage =
        "Choose the folder to share. Only this folder and what is inside it can be reached from "
        "your other computers.";

    SharedFolders(CoalescedSignal& changes, std::int64_t now)
        : folders(changes)
        , enabled(changes, false)
        , show(changes, false)
        , peers(changes)
        , remoteJobs(changes)
        , unlockRequests(changes)
        , remoteSharedTick(changes, 0)
        , blockedDevices(changes)
        , lockAllOnLockout(changes, true)
        , asOf(now) {}
    ~SharedFolders() { lockoutRefresh.cancel(); }
    SharedFolders(const SharedFolders&) = delete;
    SharedFolders& operator=(const SharedFolders&) = delete;

    Published<std::vector<SharedFolder>> folders;
    Published<bool> enabled;
    // The shared-folders screen is shown.
    Published<bool> show;
    Published<std::optional<SharedPeers>> peers;
    // Newest first.
    Published<std::vector<DownloadJobInfo>> remoteJobs;
    // Other computers asking to unlock one of this computer's folders.
    Published<std::vector<UnlockRequest>> unlockRequests;
    // Counts "shared_remote_changed"; the remote browser reloads when it moves.
    Published<std::int64_t> remoteSharedTick;
    Published<std::vector<LockedDevice>> blockedDevices;
    Published<bool> lockAllOnLockout;
    // When the last status was applied (ms since 1970): the countdowns run from here.
    std::int64_t asOf;
    // The one planned refresh for the end of the shortest lock-out.
    TimerHandle lockoutRefresh;
};

}  // namespace omx
