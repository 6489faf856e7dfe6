#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The requests about shared folders, pairing, the connection test and the self-diagnosis,
// one builder per command. "secret", "oldSecret" and "code" carry PINs, passwords and
// pairing codes: nothing writes these requests anywhere but to the engine.
namespace omx::commands {

using Json = nlohmann::json;

// This computer's shared folders.
Json sharedEnable(bool on);
Json sharedCheckSecret(const std::string& kind, const std::string& secret);
// An empty name is left out.
Json sharedAdd(const std::string& path, const std::string& kind, const std::string& secret,
               const std::string& mode, const std::string& name);
Json sharedChangeSecret(const std::string& id, const std::string& oldSecret,
                        const std::string& kind, const std::string& secret);
Json sharedLock(const std::string& id);
Json sharedUnlock(const std::string& id);
Json sharedRemove(const std::string& id);
Json sharedResetDevice(const std::string& deviceId);
Json sharedLockAll(bool on);
Json sharedBrowse(const std::string& id, const std::string& path);
Json sharedUnlockAnswer(const std::string& id);
Json sharedUnlockDismiss(const std::string& id);

// Pairing and the folders of paired computers.
Json sharedPeers();
Json sharedInvite();
Json sharedInviteCancel();
// role: "host" or "visitor".
Json sharedPeerRemove(const std::string& role, const std::string& id);
Json sharedEnrol(const std::string& deviceId, const std::string& code, bool both);
Json sharedNetCheck();
Json sharedRemoteShares(const std::string& hostId);
Json sharedRemoteBrowse(const std::string& hostId, const std::string& shareId,
                        const std::string& path);
Json sharedRemoteUnlock(const std::string& hostId, const std::string& shareId,
                        const std::string& secret);
Json sharedRemoteRequestUnlock(const std::string& hostId, const std::string& shareId);
Json sharedRemoteLock(const std::string& hostId, const std::string& shareId);
struct Pick {
    std::string rel;   // the item's path inside the shared folder
    std::string kind;  // "file", "folder" or another kind
};
Json sharedRemoteDownload(const std::string& hostId, const std::string& shareId,
                          const std::vector<Pick>& picks);
Json sharedRemoteJobs();
Json sharedRemoteCancel(const std::string& id);

// The connection test and the self-diagnosis.
Json probe(const std::string& email);
Json probeCancel(const std::string& requestId);
Json probeAnswer(const std::string& requestId, bool accept);
Json diagnoseSelf();

}  // namespace omx::commands
