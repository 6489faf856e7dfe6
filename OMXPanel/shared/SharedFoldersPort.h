#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/CommandResult.h"
#include "engine/Contact.h"
#include "engine/SharedPeers.h"
#include "engine/SharedStatus.h"

namespace omx {

// What the shared folders sheet, its pairing section and the unlock cards read of the
// application state, in plain values.
struct SharedFoldersInput {
    std::vector<SharedFolder> folders;
    std::vector<LockedDevice> blockedDevices;
    std::vector<UnlockRequest> unlockRequests;
    bool lockAllOnLockout = true;
    // When the shown status was applied (ms since 1970); the lock-outs count from here.
    std::int64_t asOf = 0;
    std::optional<SharedPeers> peers;
    std::vector<DeviceEntry> otherDevices;
};

// What they do to the application state. Every done runs on the main thread.
struct SharedFoldersActions {
    using Done = std::function<void(std::optional<CommandError>)>;
    template <class R>
    using RecordDone = std::function<void(std::optional<R>, std::optional<CommandError>)>;

    // This computer's folders.
    std::function<void()> refresh;
    // The chosen folder's path; none when the user cancelled.
    std::function<void(std::function<void(std::optional<std::string>)> done)> pickFolder;
    std::function<void(const std::string& path, const std::string& kind, const std::string& secret,
                       const std::string& mode, const std::string& name, Done done)>
        addFolder;
    std::function<void(const std::string& id, const std::string& oldSecret, const std::string& kind,
                       const std::string& secret, Done done)>
        changeSecret;
    // done gets none when the engine would take the secret, else the reason to show.
    using CheckSecret = std::function<void(const std::string& kind, const std::string& secret,
                                           std::function<void(std::optional<std::string>)> done)>;
    CheckSecret checkSecret;
    std::function<void(const SharedFolder&)> lock;
    std::function<void(const SharedFolder&)> unlock;
    // Does nothing once the application state is gone: it is asked after a dialog.
    std::function<void(const SharedFolder&)> removeFolder;
    std::function<void(const LockedDevice&)> resetLockedDevice;
    std::function<void(bool)> setLockAllOnLockout;
    std::function<void(const UnlockRequest&)> answerRequest;
    std::function<void(const UnlockRequest&)> dismissRequest;
    std::function<void()> close;

    // Pairing.
    std::function<void()> refreshPeers;
    std::function<void()> refreshDevices;
    std::function<void(const std::string& deviceId, const std::string& code, bool both, Done done)>
        enrol;
    std::function<void(RecordDone<InviteCode> done)> makeInviteCode;
    std::function<void()> cancelInviteCode;
    // role: "host" or "visitor". Does nothing once the application state is gone.
    std::function<void(const SharedPeer& peer, const std::string& role)> removePeer;
    std::function<void(RecordDone<NetCheckResult> done)> netCheck;
};

}  // namespace omx
