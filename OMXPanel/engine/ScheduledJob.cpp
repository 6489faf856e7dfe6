/*
 * Puts a schedule into one line of text, from its repeat rule or start time and then its window.
 */
#include "engine/ScheduledJob.h"

#include <algorithm>
#include <array>

#include "kit/Fmt.h"

namespace omx {

namespace {

// Indexed by day number, 0 for Sunday.
constexpr std::array<const char*, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace

std::string ScheduleInfo::summary(std::int64_t now) const {
    std::vector<std::string> parts;
    // A repeat rule wins over startAt, which is then not shown.
    if (repeat) {
        if (repeat->every == "day") {
            parts.push_back("Every day at " + repeat->at);
        } else {
            std::vector<std::string> names;
            // Days outside 0 to 6 are clamped to stay within the table: 9 reads "Sat" and -1
            // "Sun". Order and duplicates are kept.
            for (const auto day : repeat->days.value_or(std::vector<std::int64_t>{})) {
                names.emplace_back(
                    kWeekdays[static_cast<std::size_t>(std::clamp<std::int64_t>(day, 0, 6))]);
            }
            // Days 1 and 3 at "09:00" give "Every week on Mon, Wed at 09:00".
            std::string part = "Every week";
            if (!names.empty()) part += " on " + joined(names, ", ");
            parts.push_back(part + " at " + repeat->at);
        }
    } else if (startAt) {
        parts.push_back(Fmt::when(*startAt, now));
    }
    if (window) parts.push_back("only " + window->start + "\u2013" + window->end);
    // Empty when the schedule has no repeat, start or window.
    return joined(parts, ", ");
}

}  // namespace omx
