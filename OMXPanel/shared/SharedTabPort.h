#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/CommandResult.h"
#include "engine/SharedCommands.h"
#include "engine/SharedPeers.h"
#include "engine/SharedStatus.h"

namespace omx {

// A folder listing: its first entries, how many it holds in all, or the error.
using SharedListingDone = std::function<void(std::vector<SharedEntry> entries, std::int64_t total,
                                             std::optional<CommandError>)>;

// What the Shared tab reads of the application state, in plain values.
struct SharedTabInput {
    std::vector<SharedFolder> folders;
    std::optional<SharedPeers> peers;
};

// What the Shared tab does to it.
struct SharedTabActions {
    std::function<void()> showSheet;
    std::function<void()> refreshPeers;
    std::function<void()> refreshJobs;
    std::function<void(const SharedFolder&)> lock;
    std::function<void(const SharedFolder&)> unlock;
    // path: inside the folder, "/"-joined, empty for the folder itself.
    std::function<void(const std::string& id, const std::string& path, SharedListingDone done)>
        browse;
};

// What the browser of one paired computer reads.
struct RemoteInput {
    std::vector<DownloadJobInfo> jobs;
    // Moves when a paired computer says its folders changed.
    std::int64_t remoteSharedTick = 0;
};

// What the browser of one paired computer does; hostId is a paired host's id. Every done runs
// on the main thread.
struct RemoteActions {
    using Done = std::function<void(std::optional<CommandError>)>;
    template <class R>
    using RecordDone = std::function<void(std::optional<R>, std::optional<CommandError>)>;

    std::function<void(const std::string& hostId, RecordDone<RemoteShares> done)> shares;
    std::function<void(RecordDone<NetCheckResult> done)> netCheck;
    std::function<void(const std::string& hostId, const std::string& shareId,
                       const std::string& secret, Done done)>
        unlock;
    std::function<void(const std::string& hostId, const std::string& shareId,
                       RecordDone<UnlockAsk> done)>
        requestUnlock;
    std::function<void(const std::string& hostId, const std::string& shareId,
                       const std::string& path, SharedListingDone done)>
        browse;
    // done tells whether the host took the lock.
    std::function<void(const std::string& hostId, const std::string& shareId, Done done)> lock;
    std::function<void(const std::string& hostId, const std::string& shareId,
                       const std::vector<commands::Pick>& picks, Done done)>
        download;
    std::function<void()> refreshJobs;
    std::function<void(const std::string& id)> cancelJob;
    // Shows where a copy job put its copies, when that is inside the receive folder.
    std::function<void(const std::string& folder)> openCopiedFolder;
};

}  // namespace omx
