/*
 * Turns schedules into one line of text and checks how a scheduled job decodes when some of its
 * parts are bad. Each schedule is decoded from inline JSON and summarised against a fixed current
 * time, so words such as "Today" do not depend on when the test runs. The job tests use fixtures
 * for the full and smallest records, and then show that a bad schedule or counter is dropped
 * without losing the job.
 */
#include <gtest/gtest.h>

#include "engine/ScheduledJob.h"
#include "fmt/PinnedLocale.h"
#include "kit/Fmt.h"
#include "records/Fixtures.h"

namespace omx::test {
namespace {

nlohmann::json parse(const char* text) {
    return nlohmann::json::parse(text, nullptr, false);
}

// 2026-01-15 10:00 in Berlin.
constexpr std::int64_t kNow = 1768467600000;

TEST(ScheduleInfo, Summary) {
    // This object has to live until the end of the test, because the English day names and the
    // 12-hour time in the expected texts depend on the locale in force while the summaries are
    // made.
    const PinnedLocale pinned;
    struct Case {
        const char* json;
        std::string expected;
    };
    // Days count from Sunday as 0 and are printed in the given order, repeats included. Numbers
    // out of range are clamped, not wrapped: -2 gives Sun and 9 gives Sat. Only the exact word
    // "day" means daily, so "month" and "Day" both read as weekly. A repeat wins over startAt. The
    // start 1768489200000 is 21600000 ms, or six hours, after kNow, hence 4:00 PM on the same day.
    // A window is added after a comma, or stands alone when nothing comes before it.
    const std::vector<Case> cases{
        {R"({"repeat": {"every": "day", "at": "09:00"}})", "Every day at 09:00"},
        {R"({"repeat": {"every": "day", "at": "09:00"}, "window": {"start": "22:00", "end": "06:00"}})",
         "Every day at 09:00, only 22:00\u201306:00"},
        {R"({"repeat": {"every": "week", "at": "18:30", "days": [1, 3]}})",
         "Every week on Mon, Wed at 18:30"},
        {R"({"repeat": {"every": "week", "at": "18:30", "days": [3, 1, 3]}})",
         "Every week on Wed, Mon, Wed at 18:30"},
        {R"({"repeat": {"every": "week", "at": "18:30", "days": []}})", "Every week at 18:30"},
        {R"({"repeat": {"every": "week", "at": "18:30"}})", "Every week at 18:30"},
        {R"({"repeat": {"every": "week", "at": "07:00", "days": [-2, 9]}})",
         "Every week on Sun, Sat at 07:00"},
        {R"({"repeat": {"every": "month", "at": "07:00", "days": [5]}})",
         "Every week on Fri at 07:00"},
        {R"({"repeat": {"every": "Day", "at": "07:00"}})", "Every week at 07:00"},
        {R"({"startAt": 1768467600000, "repeat": {"every": "day", "at": "09:00"}})",
         "Every day at 09:00"},
        {R"({"startAt": 1768489200000})", "Today 4:00\u202FPM"},
        {R"({"startAt": 1768489200000, "window": {"start": "08:00", "end": "17:00"}})",
         "Today 4:00\u202FPM, only 08:00\u201317:00"},
        {R"({"window": {"start": "08:00", "end": "17:00"}})", "only 08:00\u201317:00"},
        {R"({})", ""},
    };
    for (const auto& c : cases) {
        const auto schedule = decode<ScheduleInfo>(parse(c.json));
        ASSERT_TRUE(schedule) << c.json;
        EXPECT_EQ(Fmt::scheduleSummary(*schedule, kNow), c.expected) << c.json;
    }
}

TEST(ScheduledJob, FullFixtureAndDefaults) {
    ScheduledJob expected;
    expected.id = "job-7";
    expected.email = "ana@example.com";
    expected.label = "Weekly report";
    expected.state = "failed";
    expected.nextRunAt = 1768500000000;
    expected.lastRunAt = 1768400000000;
    expected.runs = 12;
    expected.attempts = 2;
    expected.lastError = "Ana's computer was offline";
    expected.running = true;
    // The schedule has only its repeat set, with neither a start time nor a window.
    expected.schedule = ScheduleInfo{
        std::nullopt, ScheduleInfo::Repeat{"week", "18:30", std::vector<std::int64_t>{1, 3}},
        std::nullopt};
    expected.awaitingApproval = true;
    expected.files = "report.pdf and 2 more";
    EXPECT_EQ(decode<ScheduledJob>(fixture("ScheduledJob", "/valid/0")), expected);

    const auto smallest = decode<ScheduledJob>(fixture("ScheduledJob", "/defaultsOnly"));
    ASSERT_TRUE(smallest);
    EXPECT_EQ(smallest->email, "");
    // The state falls to "active", not to an empty text as the email does.
    EXPECT_EQ(smallest->state, "active");
    EXPECT_EQ(smallest->runs, 0);
    EXPECT_EQ(smallest->attempts, 0);
    EXPECT_FALSE(smallest->running || smallest->awaitingApproval);
    EXPECT_FALSE(smallest->label || smallest->nextRunAt || smallest->lastRunAt ||
                 smallest->lastError || smallest->schedule || smallest->files);
}

TEST(ScheduledJob, AFailingScheduleOrCounterLeavesTheRestOfTheJob) {
    // Each schedule breaks in its own way: a repeat without its time, a window whose end is a
    // number, and a text where an object belongs. The first two also show that a bad nested part
    // fails the schedule as a whole.
    for (const char* schedule : {R"({"repeat": {"every": "day"}})",
                                 R"({"window": {"start": "22:00", "end": 6}})", R"("daily")"}) {
        // Both counters are bad as well: "3" is text and 2.5 is not whole, so each falls back to 0
        // and not to a converted or rounded number.
        auto json = parse(R"({"id": "j", "email": "a@b.c", "runs": "3", "attempts": 2.5,
                              "running": true, "files": "x"})");
        json["schedule"] = parse(schedule);
        const auto job = decode<ScheduledJob>(json);
        ASSERT_TRUE(job) << schedule;
        EXPECT_FALSE(job->schedule) << schedule;
        // The good values around the bad ones must survive unchanged, which shows that each field
        // falls back on its own.
        EXPECT_EQ(job->email, "a@b.c");
        EXPECT_EQ(job->runs, 0);
        EXPECT_EQ(job->attempts, 0);
        EXPECT_TRUE(job->running);
        EXPECT_EQ(job->files, "x");
    }
}

}  // namespace
}  // namespace omx::test
