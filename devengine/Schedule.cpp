/*
 * Checks schedule objects and works out when their runs fall. problem is the gate: the other two
 * read fields without checking them again, so a schedule must pass it first. firstRun gives the
 * instant a new job starts at, and runAfter steps a repeat from one moment to its next run in
 * local time. Nothing is stored between calls.
 */
#include "Schedule.h"

#include <ctime>

namespace omx::devengine::schedule {

namespace {

// Hours and minutes of a zero-padded 24-hour "HH:MM"; none for anything else.
std::optional<std::pair<int, int>> timeOfDay(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    // The length is tested first because digit indexes without a bounds check. "9:30" fails on its
    // length; "24:00" gets through here and fails the range below.
    if (text.size() != 5 || text[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4)) {
        return std::nullopt;
    }
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (hours > 23 || minutes > 59) return std::nullopt;
    return std::pair{hours, minutes};
}

// Instants up to the end of year 9999, so that every one converts to whole milliseconds.
constexpr double kLastInstant = 253402300799999.0;

// Whole numbers only, so 1.0 is refused. 0 is Sunday, as in tm_wday, which runAfter compares these
// with.
bool isWeekday(const nlohmann::json& value) {
    return value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
           value.get<std::int64_t>() <= 6;
}

std::string repeatProblem(const nlohmann::json& repeat) {
    if (!repeat.is_object()) return "\"repeat\" must be an object";
    const auto every = repeat.find("every");
    if (every == repeat.end() || !every->is_string() || (*every != "day" && *every != "week")) {
        return "\"repeat\" needs \"every\": \"day\" or \"week\"";
    }
    const auto at = repeat.find("at");
    if (at == repeat.end() || !timeOfDay(*at)) return "\"repeat\" needs \"at\" as \"HH:MM\"";
    // Days matter only for a weekly repeat; a daily one may carry them and they are ignored.
    if (*every == "week") {
        const auto days = repeat.find("days");
        bool valid = days != repeat.end() && days->is_array() && !days->empty();
        if (valid) {
            // One bad entry spoils the list: [1, 4] passes and [1, 7] does not.
            for (const auto& day : *days)
                valid = valid && isWeekday(day);
        }
        if (!valid) return "a weekly \"repeat\" needs \"days\": a list of weekdays from 0 to 6";
    }
    return {};
}

}  // namespace

std::string problem(const nlohmann::json& schedule) {
    if (!schedule.is_object()) return "the schedule must be an object";
    const bool hasStart = schedule.contains("startAt");
    const bool hasRepeat = schedule.contains("repeat");
    // Equal flags mean both keys or neither, and both cases are refused.
    if (hasStart == hasRepeat) return "the schedule needs either \"startAt\" or \"repeat\"";
    if (hasStart) {
        const auto& start = schedule["startAt"];
        // Written as "not within range" so that a NaN, for which every comparison is false, is
        // refused as well.
        if (!start.is_number() ||
            !(start.get<double>() >= 0 && start.get<double>() <= kLastInstant)) {
            return "\"startAt\" must be an instant in milliseconds since 1970";
        }
    }
    if (hasRepeat) {
        if (std::string text = repeatProblem(schedule["repeat"]); !text.empty()) return text;
    }
    if (schedule.contains("window")) {
        const auto& window = schedule["window"];
        if (!window.is_object() || !window.contains("start") || !window.contains("end") ||
            !timeOfDay(window["start"]) || !timeOfDay(window["end"])) {
            return "\"window\" needs \"start\" and \"end\" as \"HH:MM\"";
        }
    }
    return {};
}

// Tries the wall time on each day from that of after onwards and returns the first one that lies
// later. Expects a repeat that problem has accepted, since indexing a missing key of a const json
// is undefined.
std::optional<std::int64_t> runAfter(const nlohmann::json& schedule, std::int64_t after) {
    if (!schedule.is_object() || !schedule.contains("repeat")) return std::nullopt;
    const auto& repeat = schedule["repeat"];
    const auto at = timeOfDay(repeat["at"]);
    if (!at) return std::nullopt;
    const bool weekly = repeat["every"] == "week";
    const std::time_t seconds = static_cast<std::time_t>(after / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Eight days always reach the next listed weekday, even past a skipped wall time.
    for (int offset = 0; offset <= 8; ++offset) {
        std::tm candidate = local;
        candidate.tm_mday += offset;
        candidate.tm_hour = at->first;
        candidate.tm_min = at->second;
        candidate.tm_sec = 0;
        // Lets mktime decide whether summer time applies on that day, so 18:00 stays 18:00 across
        // a clock change.
        candidate.tm_isdst = -1;
        // Also normalises the date, turning January 32 into February 1, and fills in tm_wday, so
        // the weekday test has to come after it.
        const std::time_t when = std::mktime(&candidate);
        if (when == static_cast<std::time_t>(-1)) continue;
        if (weekly) {
            bool listed = false;
            for (const auto& day : repeat["days"])
                listed = listed || day == candidate.tm_wday;
            if (!listed) continue;
        }
        const std::int64_t ms = static_cast<std::int64_t>(when) * 1000;
        // Strictly later, so passing a run's own instant gives the next run and not the same one.
        // With Monday and Thursday at 09:30, Thursday 10:00 skips that day's run and yields
        // Monday.
        if (ms > after) return ms;
    }
    return std::nullopt;
}

std::int64_t firstRun(const nlohmann::json& schedule, std::int64_t now) {
    if (schedule.contains("startAt")) {
        // Any fraction of a millisecond is dropped.
        return static_cast<std::int64_t>(schedule["startAt"].get<double>());
    }
    return runAfter(schedule, now).value_or(now);
}

}  // namespace omx::devengine::schedule
