#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

#include "engine/Contact.h"
#include "engine/HubStatus.h"
#include "engine/IncomingRequest.h"
#include "engine/ManagerStats.h"
#include "engine/PendingCollision.h"
#include "engine/ScheduledJob.h"
#include "engine/SendIntent.h"
#include "engine/SharedPeers.h"
#include "engine/SharedStatus.h"
#include "engine/Transfer.h"
#include "engine/UpdateInfo.h"

namespace omx::fuzz {

// Every record the engine sends, each with a fixture file of its name in tests/fixtures. The
// first byte of a record input picks one by its index here; nested records are reached through
// the records that hold them.
using Records =
    std::tuple<Transfer, PendingCollision, PendingSpace, PeerSpace, ManagerStats, ScheduleInfo,
               ScheduledJob, IncomingRequest, RemoteCollision, HubStatus, DeviceEntry, Contact,
               SendIntent, HiddenItems, DuplicateSend, InviteDraft, SharedStatus, UpdateInfo,
               SharedPeers, InviteCode, RemoteShares, UnlockAsk, UnlockRequest, DownloadJobInfo,
               NetCheckResult, SharedListing>;

inline constexpr std::array<std::string_view, std::tuple_size_v<Records>> kRecordNames{
    "Transfer",     "PendingCollision", "PendingSpace",    "PeerSpace",       "ManagerStats",
    "ScheduleInfo", "ScheduledJob",     "IncomingRequest", "RemoteCollision", "HubStatus",
    "DeviceEntry",  "Contact",          "SendIntent",      "HiddenItems",     "DuplicateSend",
    "InviteDraft",  "SharedStatus",     "UpdateInfo",      "SharedPeers",     "InviteCode",
    "RemoteShares", "UnlockAsk",        "UnlockRequest",   "DownloadJobInfo", "NetCheckResult",
    "SharedListing"};

}  // namespace omx::fuzz
