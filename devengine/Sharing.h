#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace omx::devengine {

// Shared folders, paired computers, copy jobs, the connection test and the diagnosis, as a
// development engine plays them. PINs and passwords are kept in memory only and are never
// written to a reply, an event or an error.
struct Sharing {
    // The one-time pairing code this engine offers and accepts: a development code, not a
    // secret.
    static inline const std::string kPairingCode = "DEV42-PAIR7";
    // The PIN of the paired computer's locked folder.
    static inline const std::string kRemotePin = "246810";
    static constexpr int kWrongTries = 3;
    static constexpr std::int64_t kLockoutMs = 120'000;
    static constexpr std::int64_t kInviteMs = 10 * 60 * 1000;

    struct Folder {
        std::string id;
        std::string name;
        std::filesystem::path root;
        std::string mode;
        std::string kind;
        std::string secret;
        bool locked = false;
        bool lockedByOwner = false;
        bool lockedManually = false;
        std::optional<std::int64_t> lockedUntil;
    };
    struct RemoteFolder {
        nlohmann::json record;  // as the host reports it, without its secret
        std::string secret;
        int wrongTries = 0;
        std::optional<std::int64_t> lockedUntil;
    };
    struct Job {
        nlohmann::json record;
        int step = 0;
        nlohmann::json picks = nlohmann::json::array();
    };
    struct Host {
        nlohmann::json peer;
        std::vector<RemoteFolder> shares;
        // Off: the host answers that it has sharing switched off.
        bool sharingOn = true;
    };

    bool enabled = false;
    bool lockAll = true;
    std::vector<Folder> folders;
    // Computers locked out of this computer's folders; each {"deviceId", "name", "until"?,
    // "manual"?}.
    nlohmann::json blocked = nlohmann::json::array();
    nlohmann::json unlockRequests = nlohmann::json::array();
    nlohmann::json visitors = nlohmann::json::array();
    std::vector<Host> hosts;
    std::optional<std::int64_t> inviteUntil;
    std::vector<Job> jobs;
    // Connection tests that others asked for and that wait for an answer.
    nlohmann::json asks = nlohmann::json::array();

    // The reply of "shared_status" at now.
    nlohmann::json status(std::int64_t now) const;
    Folder* folder(const std::string& id);
    Host* host(const std::string& id);
    // A paired computer with folders in every state a host can report.
    Host pairedHost(std::int64_t now) const;
    // The demo's paired computers: pairedHost, one with sharing switched off and one that
    // shares nothing (RemoteHosts.cpp). Sharing here stays off until the user switches it on.
    void seedRemoteDemo(std::int64_t now);
};

// What an open folder of a paired computer holds at path ("" for its root, "/"-joined below):
// the reply of "shared_remote_browse", or none when no such folder is there.
std::optional<nlohmann::json> remoteListing(const std::string& path, std::int64_t now);

// A copy job that has just ended: its folder ("From " and the host's name, under the receive
// folder) is made, with one small note per item picked, so that it can be opened.
void placeCopies(const nlohmann::json& job, const nlohmann::json& picks);

}  // namespace omx::devengine
