#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Decode.h"

namespace omx {

// A computer locked out of one shared folder, or of all of them.
struct LockedDevice {
    std::string deviceId;
    std::optional<std::string> name;
    std::optional<double> retryAfterMs;
    std::optional<bool> manual;  // lasts until the user resets it
    std::optional<double> atMs;

    const std::string& id() const { return deviceId; }

    // The name to show: "Another computer" when the engine gives none.
    std::string displayName() const;
    // What is left of the lock-out elapsedMs after the status was applied, never below 0.
    double remainingMs(std::int64_t elapsedMs) const;

    bool operator==(const LockedDevice&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("deviceId", &LockedDevice::deviceId),
            optional("name", &LockedDevice::name),
            optional("retryAfterMs", &LockedDevice::retryAfterMs),
            optional("manual", &LockedDevice::manual),
            optional("atMs", &LockedDevice::atMs),
        };
    }
};

// A folder this computer shares.
struct SharedFolder {
    std::string id;
    std::string name;
    std::string root;
    std::string mode;  // "read" or "readwrite"
    std::string kind;  // "pin", or any other value for a password
    bool locked = false;
    std::optional<double> retryAfterMs;
    std::optional<bool> lockedManually;
    std::optional<bool> lockedByOwner;
    std::optional<std::vector<LockedDevice>> lockedDevices;
    std::optional<std::string> unavailable;

    bool operator==(const SharedFolder&) const = default;

    static constexpr auto fields() {
        using namespace wire;
        using F = SharedFolder;
        return std::tuple{
            required("id", &F::id),
            required("name", &F::name),
            required("root", &F::root),
            required("mode", &F::mode),
            required("kind", &F::kind),
            required("locked", &F::locked),
            optional("retryAfterMs", &F::retryAfterMs),
            optional("lockedManually", &F::lockedManually),
            optional("lockedByOwner", &F::lockedByOwner),
            optional("lockedDevices", &F::lockedDevices),
            optional("unavailable", &F::unavailable),
        };
    }
};

// This computer's sharing state. It has no equality.
struct SharedStatus {
    bool enabled = false;
    std::vector<SharedFolder> shares;
    std::optional<bool> lockAllOnLockout;
    std::optional<std::vector<LockedDevice>> blocked;

    // A lock-out from one folder locks out of all of them; on unless the engine says not.
    bool lockAll() const { return lockAllOnLockout.value_or(true); }

    static constexpr auto fields() {
        using namespace wire;
        return std::tuple{
            required("enabled", &SharedStatus::enabled),
            required("shares", &SharedStatus::shares),
            optional("lockAllOnLockout", &SharedStatus::lockAllOnLockout),
            optional("blocked", &SharedStatus::blocked),
        };
    }
};

}  // namespace omx
