#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ScheduledJob.h"
#include "engine/Transfer.h"

// The short English texts every view shows for numbers, instants and transfers. Instants
// are milliseconds since 1970 as doubles; now is the caller's clock (Scheduler::now()), so
// nothing here reads the system clock. Dates and times follow ICU's default locale and
// time zone.
namespace omx::Fmt {

// How long ago: "just now", "N min ago", "N h ago", "N d ago".
std::string ago(double ms, std::int64_t now);

// A byte count in decimal units (1 kB = 1000 bytes).
std::string bytes(double x);

// The time left in a transfer; none without an estimate.
std::optional<std::string> eta(const Transfer& t);

// "Today " or "Tomorrow " and the short time, else the medium date and the short time.
std::string when(double ms, std::int64_t now);
// The medium date and the short time.
std::string dateTime(double ms);

// A schedule in one line.
std::string scheduleSummary(const ScheduleInfo& schedule, std::int64_t now);

std::optional<std::string> hiddenText(const Transfer& t);

// The warning about programs among files from `from`; before is true while the files
// have not been accepted yet.
std::optional<std::string> programsWarning(const std::vector<std::string>& names,
                                           std::int64_t total, const std::string& from,
                                           bool before);

// The files that were not received, one per line after a head line.
std::optional<std::string> notReceivedText(const Transfer& t);

// Why a transfer is paused.
std::string pausedText(const Transfer& t, const std::string& otherName);

// The one status word of a transfer.
std::string stateLabel(const Transfer& t);

}  // namespace omx::Fmt
