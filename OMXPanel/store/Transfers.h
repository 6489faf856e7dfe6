#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ManagerStats.h"
#include "engine/ScheduledJob.h"
#include "engine/Transfer.h"
#include "platform/Published.h"
#include "platform/Scheduler.h"

namespace omx {

enum class TransferTab { send, receive, scheduled, shared };

// Transfers are shared, immutable records: the list is rebuilt after every event, and copying
// pointers keeps that cheap however many transfers there are.
using TransferRef = std::shared_ptr<const Transfer>;
using TransferList = std::vector<TransferRef>;

// The transfers the engine reported, its counts, the scheduled sends, and the transfer
// panel's own choices.
struct Transfers {
    static inline const std::string kNewestFirstKey = "omx.newestFirst";
    static constexpr Millis kJobsPeriod{10000};

    // Newest update first, then by id.
    struct NewestFirst {
        bool operator()(const TransferRef& a, const TransferRef& b) const;
    };

    Transfers(CoalescedSignal& changes, bool newestFirstStored)
        : list(changes)
        , stats(changes)
        , jobs(changes)
        , activeTab(changes, TransferTab::send)
        , selectedTransferId(changes)
        , newestFirst(changes, newestFirstStored) {}

    // Newest update first; equal update times by id, so rows keep their places.
    Published<TransferList> list;
    // The transfers by id. list holds the same records in list order, kept sorted as they
    // change, so that the rebuild after an event costs no sort and no copy.
    std::unordered_map<std::string, TransferRef> byId;
    Published<ManagerStats> stats;
    Published<std::vector<ScheduledJob>> jobs;
    TimerHandle jobsTimer;

    // Set by the views.
    Published<TransferTab> activeTab;
    Published<std::optional<std::string>> selectedTransferId;
    // The panel writes "omx.newestFirst" when it changes this.
    Published<bool> newestFirst;
    // Until when the panel may pick a tab by itself after sign-in (ms since 1970).
    std::optional<std::int64_t> signInPickUntil;
};

}  // namespace omx
