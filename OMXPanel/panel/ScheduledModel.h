#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Contact.h"
#include "engine/ScheduledJob.h"
#include "kit/Tokens.h"
#include "panel/TransferRowModel.h"
#include "store/Transfers.h"

namespace omx {

// Everything a row of the Scheduled tab shows for a job, in plain values.
struct ScheduledRowFace {
    std::string who;
    std::string to;                   // "To " and who
    std::optional<std::string> runs;  // "sent 3×"
    std::optional<std::string> files;
    std::optional<std::string> summary;
    std::string status;
    DynamicColor statusColor = Tokens::muted;
    bool sendNow = true;
    bool selected = false;
    // The job's run that is still going, and whether its change card shows.
    TransferRef live;
    bool changeCard = false;
    std::vector<DetailFieldText> details;
};

ScheduledRowFace scheduledRowModel(const ScheduledJob& job, const std::vector<Contact>& contacts,
                                   const TransferList& transfers,
                                   const std::optional<std::string>& selectedId, std::int64_t now);

std::string scheduledWho(const ScheduledJob& job, const std::vector<Contact>& contacts);
std::string scheduledStatus(const ScheduledJob& job, const std::string& who, std::int64_t now);

namespace ScheduledText {
inline constexpr const char* empty = "Nothing scheduled. When you send, choose Later under WHEN.";
inline constexpr const char* sendNow = "Send now";
inline constexpr const char* sendNowTip = "Send this now instead of waiting for the set time.";
inline constexpr const char* remove = "Remove";
inline constexpr const char* removeTip = "Remove this scheduled send.";
inline constexpr const char* removeHelp =
    "Takes this off the schedule. Your files are not touched.";
}  // namespace ScheduledText

}  // namespace omx
