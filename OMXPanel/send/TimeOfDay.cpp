#include "send/TimeOfDay.h"

#include <unicode/calendar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace omx::TimeOfDay {

namespace {

// ICU's calendars cover about ±5.8 million years; keep instants well inside.
UDate icuDate(double ms) {
    if (std::isnan(ms)) return 0;
    return std::clamp(ms, -8.64e15, 8.64e15);
}

// The Gregorian calendar in the default zone; the policies are the ones a typed wall time
// follows.
std::unique_ptr<icu::Calendar> localCalendar(double ms, UErrorCode& status) {
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return nullptr;
    calendar->setLenient(true);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setTime(icuDate(ms), status);
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

}  // namespace

HourMinute hourMinute(double ms) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = localCalendar(ms, status);
    if (!calendar) return {};
    const int hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    const int minute = calendar->get(UCAL_MINUTE, status);
    if (U_FAILURE(status)) return {};
    return {hour, minute};
}

std::string hhmm(double ms) {
    const HourMinute at = hourMinute(ms);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", std::clamp(at.hour, 0, 99),
                  std::clamp(at.minute, 0, 99));
    return text;
}

namespace {

// The instant of hour:minute:00 on the local day of ms; none when the calendar fails.
std::optional<double> onDayOf(double ms, int hour, int minute) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = localCalendar(ms, status);
    if (!calendar) return std::nullopt;
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    const UDate at = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return at;
}

}  // namespace

double today(int hour, int minute, std::int64_t now) {
    const auto fallback = static_cast<double>(now);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return fallback;
    return onDayOf(fallback, hour, minute).value_or(fallback);
}

double startOfDay(double ms) {
    // A day that begins in a skipped hour begins at its first existing instant.
    return onDayOf(ms, 0, 0).value_or(ms);
}

std::optional<nlohmann::json> scheduleObject(std::optional<double> startAt,
                                             std::optional<Window> window) {
    if (!startAt && !window) return std::nullopt;
    nlohmann::json object = nlohmann::json::object();
    if (startAt) object["startAt"] = *startAt;
    if (window) {
        const auto text = [](HourMinute at) {
            char out[16];
            std::snprintf(out, sizeof out, "%02d:%02d", std::clamp(at.hour, 0, 23),
                          std::clamp(at.minute, 0, 59));
            return std::string(out);
        };
        object["window"] = {{"start", text(window->start)}, {"end", text(window->end)}};
    }
    return object;
}

}  // namespace omx::TimeOfDay
