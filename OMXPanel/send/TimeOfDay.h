#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Times of day in the user's calendar and time zone (ICU's defaults), and the schedule object
// a send or a reschedule carries. Instants are milliseconds since 1970; now is the caller's
// clock, so nothing here reads the system clock.
namespace omx::TimeOfDay {

struct HourMinute {
    int hour = 0;
    int minute = 0;
    bool operator==(const HourMinute&) const = default;
};

// "HH:MM", 24-hour, both parts two digits; a part the calendar cannot give counts as 0.
std::string hhmm(double ms);
// The hour and minute of the instant in the local calendar.
HourMinute hourMinute(double ms);

// Today (the local day of now) at hour:minute:00. A wall time that the day skips gives the
// next time that exists (02:30 in a gap from 02:00 to 03:00 gives 03:00); a repeated one its
// first occurrence. Without such a time, now.
double today(int hour, int minute, std::int64_t now);

// The start of the local calendar day that holds the instant.
double startOfDay(double ms);

// A day of the local calendar; month 1 to 12.
struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;
    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
};
Date dateOf(double ms);
// The first instant of that local day.
double startOfDate(Date date);

// A typed time of day: two pieces split at ":" (empty pieces dropped), each a base-10 integer
// with at most one sign, the hour 0 to 23, the minute 0 to 59 and written with two characters.
// Surrounding spaces and tabs are ignored. None for anything else, a number too large as well.
std::optional<HourMinute> readTime(std::string_view text);
// The instant of that time of day on the local day holding day, with the clock-change rules of
// today(); none when the calendar gives none.
std::optional<double> atTime(double day, HourMinute at);

// The day in the locale's abbreviated date style, without a time: "Mar 30, 2025".
std::string dayText(double ms);

// The schedule object: "startAt" (ms, fraction kept) when given, "window" with "start" and
// "end" when given; none when it would be empty, which means now.
struct Window {
    HourMinute start;
    HourMinute end;
};
std::optional<nlohmann::json> scheduleObject(std::optional<double> startAt,
                                             std::optional<Window> window);

}  // namespace omx::TimeOfDay
