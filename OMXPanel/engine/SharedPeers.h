#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Decode.h"

// The engine's answers about pairing, other computers' shared folders, copy jobs and
// folder listings. All decode strictly.
namespace omx {

// One paired computer.
struct SharedPeer {
    std::string id;  // sent as "hostId" by remote commands, as "id" when unpairing
    std::string name;
    std::string platform;
    double addedMs = 0;
    std::optional<double> lastSeenMs;
    std::optional<std::string> deviceId;
    bool online = false;

    bool operator==(const SharedPeer&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("id", &SharedPeer::id),
            required("name", &SharedPeer::name),
            required("platform", &SharedPeer::platform),
            required("addedMs", &SharedPeer::addedMs),
            optional("lastSeenMs", &SharedPeer::lastSeenMs),
            optional("deviceId", &SharedPeer::deviceId),
            required("online", &SharedPeer::online),
        };
    }
};

// The pairing code this computer offers.
struct SharedInvite {
    bool active = false;
    std::optional<double> expiresMs;

    bool operator==(const SharedInvite&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("active", &SharedInvite::active),
            optional("expiresMs", &SharedInvite::expiresMs),
        };
    }
};

// The reply of "shared_peers".
struct SharedPeers {
    std::vector<SharedPeer> visitors;
    std::vector<SharedPeer> hosts;
    SharedInvite invite;

    bool operator==(const SharedPeers&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("visitors", &SharedPeers::visitors),
            required("hosts", &SharedPeers::hosts),
            required("invite", &SharedPeers::invite),
        };
    }
};

// The reply of "shared_invite".
struct InviteCode {
    std::string code;
    double expiresMs = 0;

    bool operator==(const InviteCode&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("code", &InviteCode::code),
            required("expiresMs", &InviteCode::expiresMs),
        };
    }
};

// A folder a paired computer shares with this one.
struct RemoteShare {
    std::string id;  // sent as "shareId"
    std::string name;
    std::string mode;  // "read" or "readwrite"
    std::string kind;  // "pin" or "password"
    bool locked = false;
    bool open = false;
    std::optional<double> retryAfterMs;
    std::optional<bool> lockedManually;
    std::optional<bool> lockedByOwner;
    std::optional<bool> lockedAll;
    std::optional<bool> unavailable;

    bool operator==(const RemoteShare&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        using S = RemoteShare;
        return std::tuple{
            required("id", &S::id),
            required("name", &S::name),
            required("mode", &S::mode),
            required("kind", &S::kind),
            required("locked", &S::locked),
            required("open", &S::open),
            optional("retryAfterMs", &S::retryAfterMs),
            optional("lockedManually", &S::lockedManually),
            optional("lockedByOwner", &S::lockedByOwner),
            optional("lockedAll", &S::lockedAll),
            optional("unavailable", &S::unavailable),
        };
    }
};

// The reply of "shared_remote_shares".
struct RemoteShares {
    bool enabled = false;
    std::vector<RemoteShare> shares;

    bool operator==(const RemoteShares&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("enabled", &RemoteShares::enabled),
            required("shares", &RemoteShares::shares),
        };
    }
};

// The reply of "shared_remote_request_unlock".
struct UnlockAsk {
    bool sent = false;
    bool locked = false;

    bool operator==(const UnlockAsk&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("sent", &UnlockAsk::sent),
            required("locked", &UnlockAsk::locked),
        };
    }
};

// Another computer asks this one to unlock one of its shared folders.
struct UnlockRequest {
    std::string id;
    std::string shareId;
    std::string shareName;
    std::string fromName;
    double atMs = 0;

    bool operator==(const UnlockRequest&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        using U = UnlockRequest;
        return std::tuple{
            required("id", &U::id),
            required("shareId", &U::shareId),
            required("shareName", &U::shareName),
            required("fromName", &U::fromName),
            required("atMs", &U::atMs),
        };
    }
};

// Progress of a copy job.
struct DownloadProgress {
    std::string file;
    double doneBytes = 0;
    double totalBytes = 0;
    std::int64_t filesDone = 0;
    std::int64_t filesTotal = 0;

    bool operator==(const DownloadProgress&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        using P = DownloadProgress;
        return std::tuple{
            required("file", &P::file),
            required("doneBytes", &P::doneBytes),
            required("totalBytes", &P::totalBytes),
            required("filesDone", &P::filesDone),
            required("filesTotal", &P::filesTotal),
        };
    }
};

// A job that copies items from a paired computer's folder to this computer.
struct DownloadJobInfo {
    std::string id;
    std::string hostName;
    std::string state;  // "running", "done", "cancelled", or another value when it failed
    std::optional<DownloadProgress> progress;
    std::optional<std::string> error;
    std::optional<std::string> folder;
    std::int64_t savedCount = 0;
    std::int64_t skippedCount = 0;

    bool operator==(const DownloadJobInfo&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        using D = DownloadJobInfo;
        return std::tuple{
            required("id", &D::id),
            required("hostName", &D::hostName),
            required("state", &D::state),
            optional("progress", &D::progress),
            optional("error", &D::error),
            optional("folder", &D::folder),
            required("savedCount", &D::savedCount),
            required("skippedCount", &D::skippedCount),
        };
    }
};

// The reply of "shared_net_check".
struct NetCheckResult {
    std::string kind;  // "open" when the user's computers can connect directly
    std::string message;

    bool operator==(const NetCheckResult&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("kind", &NetCheckResult::kind),
            required("message", &NetCheckResult::message),
        };
    }
};

// One item of a folder listing.
struct SharedEntry {
    std::string name;
    std::string kind;  // "folder", "file" or another kind
    double size = 0;
    double modifiedMs = 0;

    const std::string& id() const { return name; }

    bool operator==(const SharedEntry&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("name", &SharedEntry::name),
            required("kind", &SharedEntry::kind),
            required("size", &SharedEntry::size),
            required("modifiedMs", &SharedEntry::modifiedMs),
        };
    }
};

// The reply of "shared_browse"; the engine may send only the first part of a large folder.
struct SharedListing {
    std::vector<SharedEntry> entries;
    std::int64_t total = 0;

    bool operator==(const SharedListing&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("entries", &SharedListing::entries),
            required("total", &SharedListing::total),
        };
    }
};

// The reply of "shared_remote_browse", of the same shape.
using Listing = SharedListing;

// A remaining lock-out time as "DD:HH:MM:SS", any part of a second counting as a second.
std::string lockClockText(double ms);

}  // namespace omx
