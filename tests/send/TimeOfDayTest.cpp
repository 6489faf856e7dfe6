// Times of day in the user's zone, with the days on which clocks change, and the schedule object.
#include <gtest/gtest.h>

#include <chrono>

#include "fmt/PinnedLocale.h"
#include "send/TimeOfDay.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// Milliseconds since 1970 of a UTC wall time.
double utc(int y, unsigned m, unsigned d, int hour, int minute, int second = 0) {
    using namespace std::chrono;
    // The date becomes a count of days since 1970 and the time is added as plain durations, so no
    // zone rule applies: utc(1970, 1, 1, 0, 1) is 60000. This keeps the expected values
    // independent of the code under test.
    const auto date = sys_days(year(y) / month(m) / day(d));
    const auto at = date + hours(hour) + minutes(minute) + seconds(second);
    return static_cast<double>(duration_cast<milliseconds>(at.time_since_epoch()).count());
}

std::int64_t whole(double ms) {
    // TimeOfDay::today takes whole milliseconds. The cast drops a fraction, which loses nothing
    // for the whole-second values that utc makes.
    return static_cast<std::int64_t>(ms);
}

TEST(TimeOfDay, HhmmIsTwoDigitLocalHoursAndMinutes) {
    // Fixes the zone while the object lives, so the results do not depend on the machine. Berlin
    // is UTC+1 in winter and UTC+2 in summer, which is why 06:05 UTC in January and 05:05 UTC in
    // July both read 07:05.
    PinnedLocale pinned("en_US", "Europe/Berlin");
    const struct {
        double at;
        const char* text;
    } cases[] = {
        {utc(2025, 1, 15, 6, 5), "07:05"},       // CET, morning
        {utc(2025, 1, 15, 22, 0), "23:00"},      // evening
        {utc(2025, 1, 14, 23, 0), "00:00"},      // midnight
        {utc(2025, 1, 14, 23, 0, 59), "00:00"},  // seconds do not round up
        {utc(2025, 7, 1, 5, 5), "07:05"},        // CEST
        {utc(2025, 3, 30, 1, 0), "03:00"},       // the first instant after the gap
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeOfDay::hhmm(c.at), c.text) << c.at;
}

TEST(TimeOfDay, HhmmFollowsTheZone) {
    PinnedLocale pinned("en_US", "America/New_York");
    // The same instant that reads 07:05 in Berlin is 01:05 here, five hours behind UTC.
    EXPECT_EQ(TimeOfDay::hhmm(utc(2025, 1, 15, 6, 5)), "01:05");
}

TEST(TimeOfDay, TodayAtATimeTakesTheNextTimeInAGapAndTheFirstOfARepeat) {
    // On 30 March 2025 Berlin's clocks jump from 02:00 to 03:00, so 02:30 does not exist and
    // becomes 03:00, 01:00 UTC. On 26 October 02:30 comes twice, at 00:30 and 01:30 UTC, and the
    // earlier one is taken.
    PinnedLocale pinned("en_US", "Europe/Berlin");
    const struct {
        const char* what;
        double now;
        int hour;
        int minute;
        double expected;
    } cases[] = {
        {"an ordinary day", utc(2025, 1, 15, 9, 0), 23, 0, utc(2025, 1, 15, 22, 0)},
        {"early in the morning, later the same day", utc(2025, 1, 14, 23, 30), 7, 0,
         utc(2025, 1, 15, 6, 0)},
        {"02:30 on the day clocks go forward is 03:00 CEST", utc(2025, 3, 30, 10, 0), 2, 30,
         utc(2025, 3, 30, 1, 0)},
        {"02:00 on that day is 03:00 as well", utc(2025, 3, 30, 10, 0), 2, 0,
         utc(2025, 3, 30, 1, 0)},
        {"23:00 on that day is summer time", utc(2025, 3, 30, 10, 0), 23, 0,
         utc(2025, 3, 30, 21, 0)},
        {"02:30 on the day clocks go back is the first, CEST", utc(2025, 10, 26, 10, 0), 2, 30,
         utc(2025, 10, 26, 0, 30)},
        {"07:00 on that day is winter time", utc(2025, 10, 26, 10, 0), 7, 0,
         utc(2025, 10, 26, 6, 0)},
    };
    for (const auto& c : cases) {
        // The day is the local one that contains now: 23:30 UTC on the 14th is already 00:30 on
        // the 15th in Berlin, so 07:00 falls on the 15th.
        EXPECT_EQ(TimeOfDay::today(c.hour, c.minute, whole(c.now)), c.expected) << c.what;
    }
    // No such time of day: the current instant.
    const auto now = whole(utc(2025, 1, 15, 9, 0));
    EXPECT_EQ(TimeOfDay::today(24, 0, now), static_cast<double>(now));
    EXPECT_EQ(TimeOfDay::today(7, -1, now), static_cast<double>(now));
}

TEST(TimeOfDay, ADayStartsAtItsFirstExistingInstant) {
    {
        PinnedLocale pinned("en_US", "Europe/Berlin");
        // Midnight comes before the change on both days, so the old offset still applies: UTC+1 in
        // March gives 23:00 UTC, UTC+2 in October gives 22:00 UTC.
        EXPECT_EQ(TimeOfDay::startOfDay(utc(2025, 3, 30, 12, 0)), utc(2025, 3, 29, 23, 0));
        EXPECT_EQ(TimeOfDay::startOfDay(utc(2025, 10, 26, 12, 0)), utc(2025, 10, 25, 22, 0));
    }
    {
        // São Paulo went from 23:59:59 straight to 01:00 on 4 November 2018.
        PinnedLocale pinned("en_US", "America/Sao_Paulo");
        // Midnight is missing on this day, so it starts at 01:00 local time, which is 03:00 UTC at
        // two hours behind.
        EXPECT_EQ(TimeOfDay::startOfDay(utc(2018, 11, 4, 15, 0)), utc(2018, 11, 4, 3, 0));
    }
}

TEST(ScheduleObject, HoldsOnlyWhatWasChosenAndNothingMeansNow) {
    // With neither part chosen there is no object at all, as opposed to an empty one.
    EXPECT_EQ(TimeOfDay::scheduleObject(std::nullopt, std::nullopt), std::nullopt);
    // A quarter is an exact binary fraction and a double has room for it at this size, so the
    // comparisons below can be exact.
    const double at = 1.7e12 + 0.25;
    const auto startOnly = TimeOfDay::scheduleObject(at, std::nullopt);
    ASSERT_TRUE(startOnly);
    EXPECT_EQ(*startOnly, (Json{{"startAt", at}}));
    EXPECT_TRUE((*startOnly)["startAt"].is_number_float());
    // The fraction of a millisecond travels.
    EXPECT_EQ(startOnly->dump(), R"({"startAt":1700000000000.25})");

    // A window across midnight keeps its end before its start.
    const auto windowed = TimeOfDay::scheduleObject(at, TimeOfDay::Window{{23, 0}, {7, 0}});
    ASSERT_TRUE(windowed);
    EXPECT_EQ(*windowed,
              (Json{{"startAt", at}, {"window", {{"start", "23:00"}, {"end", "07:00"}}}}));
    // As the confirmation keeps it, written and read back.
    EXPECT_EQ(Json::parse(windowed->dump()), *windowed);
    // Without a start the "startAt" key is absent, not null. Single digits are padded: 9 and 5
    // become "09:05".
    const auto windowOnly =
        TimeOfDay::scheduleObject(std::nullopt, TimeOfDay::Window{{9, 5}, {17, 30}});
    EXPECT_EQ(*windowOnly, (Json{{"window", {{"start", "09:05"}, {"end", "17:30"}}}}));
}

// One case: the text typed and the time it should give, where nullopt means that it is refused.
// The name becomes part of the test's name, so it must be unique and made of letters and digits.
struct TypedTime {
    const char* name;
    const char* text;
    std::optional<TimeOfDay::HourMinute> read;
};

class ReadingATypedTime : public ::testing::TestWithParam<TypedTime> {};

TEST_P(ReadingATypedTime, TakesTwoPiecesInRangeWithATwoCharacterMinute) {
    EXPECT_EQ(TimeOfDay::readTime(GetParam().text), GetParam().read) << GetParam().text;
}

// The text is split at colons and empty pieces are dropped, so "14::30" passes while "14:30:00"
// has one piece too many. The minute's length is counted in characters: "14:+5" gives 5, but
// "14:5" is refused. Numbers too large for an integer are refused too, not wrapped into range.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingATypedTime,
    ::testing::Values(
        TypedTime{"padded", "09:30", TimeOfDay::HourMinute{9, 30}},
        TypedTime{"oneDigitHour", "9:30", TimeOfDay::HourMinute{9, 30}},
        TypedTime{"blanksAround", " \t14:30 \t", TimeOfDay::HourMinute{14, 30}},
        TypedTime{"emptyPiecesDropped", "14::30", TimeOfDay::HourMinute{14, 30}},
        TypedTime{"leadingAndTrailingColons", ":14:30:", TimeOfDay::HourMinute{14, 30}},
        TypedTime{"longHour", "0009:30", TimeOfDay::HourMinute{9, 30}},
        TypedTime{"signedHour", "+9:30", TimeOfDay::HourMinute{9, 30}},
        TypedTime{"signedMinuteOfTwoCharacters", "14:+5", TimeOfDay::HourMinute{14, 5}},
        TypedTime{"minusZero", "-0:30", TimeOfDay::HourMinute{0, 30}},
        TypedTime{"lastMinute", "23:59", TimeOfDay::HourMinute{23, 59}},
        TypedTime{"oneDigitMinute", "14:5", std::nullopt},
        TypedTime{"hour24", "24:00", std::nullopt}, TypedTime{"minute60", "14:60", std::nullopt},
        TypedTime{"fullStop", "14.30", std::nullopt}, TypedTime{"noColon", "1430", std::nullopt},
        TypedTime{"seconds", "14:30:00", std::nullopt}, TypedTime{"empty", "", std::nullopt},
        TypedTime{"blanksOnly", "  ", std::nullopt},
        TypedTime{"innerBlank", "14: 30", std::nullopt},
        TypedTime{"twoSigns", "+-9:30", std::nullopt}, TypedTime{"signAlone", "+:30", std::nullopt},
        TypedTime{"negativeHour", "-1:30", std::nullopt},
        TypedTime{"hourTooLargeForAnyInteger", "99999999999999999999:30", std::nullopt},
        TypedTime{"minuteTooLargeForAnyInteger", "14:99999999999999999999", std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(TimeOfDay, ATimeOnADayFollowsTheClockChangeRules) {
    PinnedLocale pinned("en_US", "Europe/Berlin");
    // startOfDate gives the local midnight, here still in winter time. Adding two and a half hours
    // to it would give 01:30 UTC, so atTime has to work from the calendar to reach 01:00 UTC.
    const double spring = TimeOfDay::startOfDate({2025, 3, 30});
    EXPECT_EQ(spring, utc(2025, 3, 29, 23, 0));
    EXPECT_EQ(TimeOfDay::atTime(spring, {2, 30}), utc(2025, 3, 30, 1, 0));  // 03:00 CEST
    const double autumn = TimeOfDay::startOfDate({2025, 10, 26});
    EXPECT_EQ(TimeOfDay::atTime(autumn, {2, 30}), utc(2025, 10, 26, 0, 30));  // the first, CEST
    // Any instant of the day gives the same.
    EXPECT_EQ(TimeOfDay::atTime(utc(2025, 1, 15, 21, 0), {18, 0}), utc(2025, 1, 15, 17, 0));
}

TEST(TimeOfDay, DaysAreReadAndWrittenInTheLocalCalendar) {
    PinnedLocale pinned("en_US", "Europe/Berlin");
    const TimeOfDay::Date newYear{2026, 1, 1};
    EXPECT_EQ(TimeOfDay::dateOf(utc(2025, 12, 31, 23, 30)), newYear);  // already 00:30 here
    // The two functions undo each other: the first instant of a date belongs to that date and not
    // to the day before.
    EXPECT_EQ(TimeOfDay::dateOf(TimeOfDay::startOfDate(newYear)), newYear);
    EXPECT_EQ(TimeOfDay::dayText(utc(2025, 3, 30, 12, 0)), "Mar 30, 2025");
}

}  // namespace
}  // namespace omx::test
