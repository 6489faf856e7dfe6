#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Contact.h"
#include "engine/HubStatus.h"
#include "engine/IncomingRequest.h"
#include "engine/ManagerStats.h"
#include "engine/Probe.h"
#include "engine/SendIntent.h"
#include "engine/SharedPeers.h"
#include "engine/Transfer.h"
#include "engine/UpdateInfo.h"

// The engine's events as typed values. Each "type" the panel reads has a value of its own; a
// part of an event that does not decode is left out as the store has always left it out.
namespace omx::event {

// Replaces the engine's state as a whole; lists that are missing or unusable are empty.
struct Snapshot {
    std::vector<Transfer> transfers;
    std::optional<ManagerStats> stats;
    std::vector<IncomingRequest> incoming;
    std::vector<RemoteCollision> remoteCollisions;
    std::optional<HubStatus> hub;
    std::vector<SendIntent> intents;
};

// "added" and "updated".
struct TransferChanged {
    Transfer transfer;
};

struct TransferRemoved {
    std::string id;
};

struct Stats {
    ManagerStats stats;
};

struct IncomingRequestArrived {
    IncomingRequest request;
};

struct IncomingResolved {
    std::string requestId;
    // "accept", "decline", "withdrawn" or another the panel passes over.
    std::optional<std::string> decision;
    std::optional<std::string> replacedBy;
};

struct RemoteCollisionArrived {
    RemoteCollision collision;
};

struct RemoteCollisionResolved {
    std::string key;
};

struct ContactsChanged {};

// Every device of the account, this one included.
struct Devices {
    std::vector<DeviceEntry> devices;
};

struct Hub {
    HubStatus status;
};

struct SharedFolderLocked {};

struct SharedUnlockRequest {};

struct SharedRemoteChanged {};

// A copy job from a paired computer changed.
struct SharedJob {
    DownloadJobInfo job;
};

struct ProbeIncoming {
    ProbeAsk ask;
};

struct ProbeResolved {
    std::string requestId;
};

struct ProbeProgress {
    std::string requestId;
    std::string step;  // empty when missing or not text
};

struct ProbeDone {
    ProbeResult report;
};

// "send_intent" and "intent_updated".
struct IntentChanged {
    SendIntent intent;
};

struct Update {
    UpdateInfo info;
};

// A type the panel does not read, or one whose record did not decode: nothing changes, but
// the steps that follow every event still run.
struct Ignored {};

using Event =
    std::variant<Snapshot, TransferChanged, TransferRemoved, Stats, IncomingRequestArrived,
                 IncomingResolved, RemoteCollisionArrived, RemoteCollisionResolved, ContactsChanged,
                 Devices, Hub, SharedFolderLocked, SharedUnlockRequest, SharedRemoteChanged,
                 SharedJob, ProbeIncoming, ProbeResolved, ProbeProgress, ProbeDone, IntentChanged,
                 Update, Ignored>;

// The event in a whole message (the object that holds "event"). None when the message holds
// no event: not an object, an "event" that is not a non-empty object, or no text "type".
std::optional<Event> decode(const nlohmann::json& message);

}  // namespace omx::event
