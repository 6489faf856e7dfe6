#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace omx::devengine {

// The schedule object of a send: "startAt" (an instant), or "repeat" ("every" "day" or "week",
// "at" "HH:MM", "days" 0 to 6 for "week"), and optionally "window" ("start", "end"). The
// window is checked and reported back but not kept to: runs start at their time.
namespace schedule {

// Empty when the object is a valid schedule, else what is wrong with it.
std::string problem(const nlohmann::json& schedule);

// The first run: "startAt" itself, even when past, or the first repeat after now.
std::int64_t firstRun(const nlohmann::json& schedule, std::int64_t now);

// The run of a repeat that follows the given moment in local time; none for a one-time
// schedule.
std::optional<std::int64_t> runAfter(const nlohmann::json& schedule, std::int64_t after);

}  // namespace schedule

}  // namespace omx::devengine
