#pragma once

#include <optional>
#include <vector>

#include "engine/SharedPeers.h"
#include "engine/SharedStatus.h"
#include "platform/Published.h"

namespace omx {

// The shared-folder state of the signed-in account, forgotten when the account changes.
struct SharedFolders {
    explicit SharedFolders(CoalescedSignal& changes)
        : folders(changes)
        , enabled(changes, false)
        , show(changes, false)
        , peers(changes)
        , remoteJobs(changes) {}

    Published<std::vector<SharedFolder>> folders;
    Published<bool> enabled;
    // The shared-folders screen is shown.
    Published<bool> show;
    Published<std::optional<SharedPeers>> peers;
    Published<std::vector<DownloadJobInfo>> remoteJobs;
};

}  // namespace omx
