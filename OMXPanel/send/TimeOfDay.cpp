/*
 * Converts between instants and local wall time through ICU calendars, reads a typed time and
 * builds the schedule object. Every calendar comes from localCalendar(), so all conversions share
 * the same rules for skipped and repeated hours. A typed text goes through readTime() and atTime()
 * to an instant, which scheduleObject() can then carry. ICU failures do not throw here: they end
 * in an empty optional or in a fallback value.
 */
#include "send/TimeOfDay.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Text.h"

namespace omx::TimeOfDay {

namespace {

// ICU's calendars cover about ±5.8 million years; keep instants well inside.
UDate icuDate(double ms) {
    // NaN needs its own test, since comparisons with it are false and clamp would let it through.
    // The limit of 8.64e15 ms is 100 million days on either side of 1970.
    if (std::isnan(ms)) return 0;
    return std::clamp(ms, -8.64e15, 8.64e15);
}

// The Gregorian calendar in the default zone; the policies are the ones a typed wall time
// follows.
std::unique_ptr<icu::Calendar> localCalendar(double ms, UErrorCode& status) {
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return nullptr;
    // The next-valid option works only in a lenient calendar. Leniency also makes fields out of
    // range roll over instead of failing, so callers check ranges where that matters.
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
    // ICU calls do nothing once status holds a failure, so one check after both reads is enough.
    const int hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    const int minute = calendar->get(UCAL_MINUTE, status);
    if (U_FAILURE(status)) return {};
    return {hour, minute};
}

std::string hhmm(double ms) {
    const HourMinute at = hourMinute(ms);
    char text[16];
    // The clamp holds each part to two digits, so the text is always five characters long and fits
    // the buffer.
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
    // Setting fields only marks them, and getTime() works out the instant. Seconds and
    // milliseconds must be cleared too: 14:30 on the day of 09:12:45.123 would otherwise give
    // 14:30:45.123.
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
    // The lenient calendar would turn 24:00 into midnight of the next day, so such values are
    // refused before they reach it.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return fallback;
    return onDayOf(fallback, hour, minute).value_or(fallback);
}

Date dateOf(double ms) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = localCalendar(ms, status);
    if (!calendar) return {};
    // ICU counts months from 0, so March arrives as 2 and leaves as 3; startOfDate() takes the 1
    // off again.
    Date date{calendar->get(UCAL_YEAR, status), calendar->get(UCAL_MONTH, status) + 1,
              calendar->get(UCAL_DATE, status)};
    if (U_FAILURE(status)) return {};
    // Gregorian era 0 counts its years backwards. Year 1 of it becomes 0 and year 2 becomes -1,
    // which keeps dates in order when compared.
    if (calendar->get(UCAL_ERA, status) == 0) date.year = 1 - date.year;
    return date;
}

double startOfDate(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = localCalendar(0, status);
    if (!calendar) return 0;
    // Drops the fields of the starting instant; set() below does not touch the milliseconds. A day
    // past the month's end rolls over, so 31 April gives 1 May.
    calendar->clear();
    calendar->set(std::clamp(date.year, -100000, 100000), date.month - 1, date.day, 0, 0, 0);
    const UDate at = calendar->getTime(status);
    return U_FAILURE(status) ? 0 : at;
}

namespace {

// A base-10 integer with at most one leading sign, as the platform's integer reading takes it;
// none when it does not fit.
std::optional<long> readInteger(std::string_view text) {
    bool negative = false;
    // from_chars() does not accept a leading plus sign, so the sign is handled here.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole piece: "30x" stops at the x and gives none, and so does a
    // value too large for long.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::optional<HourMinute> readTime(std::string_view text) {
    const std::string typed = trimmed(text, Blanks::SpacesAndTabs);
    if (typed.empty()) return std::nullopt;
    // The pieces below are views into typed, which therefore has to live until the function ends.
    text = typed;
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const auto colon = text.find(':');
        const auto piece = text.substr(0, colon);
        // Dropping empty pieces means that ":14:30" still reads as 14:30, while "14:" leaves one
        // piece and fails the count below.
        if (!piece.empty()) pieces.push_back(piece);
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    if (pieces.size() != 2) return std::nullopt;
    const auto hour = readInteger(pieces[0]);
    const auto minute = readInteger(pieces[1]);
    if (!hour || !minute) return std::nullopt;
    if (*hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) return std::nullopt;
    // "9:05" is accepted and "9:5" is not: only the minute has a fixed width.
    if (pieces[1].size() != 2) return std::nullopt;
    return HourMinute{static_cast<int>(*hour), static_cast<int>(*minute)};
}

std::optional<double> atTime(double day, HourMinute at) {
    // Makes no range check, unlike today(): an hour of 24 would land on the next day. Values from
    // readTime() are already in range.
    return onDayOf(day, at.hour, at.minute);
}

std::string dayText(double ms) {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium));
    // ICU gives null when it has no format for the locale, and the day's text is then empty.
    if (!format) return {};
    icu::UnicodeString text;
    format->format(icuDate(ms), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

// When the calendar fails, the given instant comes back unchanged.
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
        // Clamping keeps the "HH:MM" form for values that did not come from readTime(); 7 and 5
        // give "07:05". The two ends are not compared, so an overnight window from 22:00 to 06:00
        // passes as it is.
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
