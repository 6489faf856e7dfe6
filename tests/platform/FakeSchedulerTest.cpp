#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/FakeScheduler.h"

namespace omx::test {
namespace {

TEST(FakeScheduler, RunsTimersInTimeOrderAndRepeats) {
    FakeScheduler scheduler;
    const auto start = scheduler.now();
    std::vector<std::pair<std::string, std::int64_t>> seen;
    scheduler.after(Millis{300}, [&] { seen.emplace_back("once", scheduler.now() - start); });
    auto every =
        scheduler.every(Millis{200}, [&] { seen.emplace_back("every", scheduler.now() - start); });
    scheduler.advance(Millis{450});
    every.cancel();
    scheduler.advance(Millis{1000});
    const std::vector<std::pair<std::string, std::int64_t>> expected{
        {"every", 200}, {"once", 300}, {"every", 400}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(scheduler.now() - start, 1450);
}

// Repeating work runs at the multiples of its interval, whenever it was armed, so that work of
// different timers that falls due together runs in one wake-up.
TEST(FakeScheduler, RepeatingWorkKeepsACommonPhase) {
    FakeScheduler scheduler;
    const auto start = scheduler.now();
    std::vector<std::pair<std::string, std::int64_t>> seen;
    auto ones =
        scheduler.every(Millis{1000}, [&] { seen.emplace_back("1s", scheduler.now() - start); });
    scheduler.advance(Millis{2300});
    auto fives =
        scheduler.every(Millis{5000}, [&] { seen.emplace_back("5s", scheduler.now() - start); });
    const auto before = scheduler.wakeUps();
    scheduler.advance(Millis{3000});
    // Work due at the same instant runs in no promised order.
    std::stable_sort(seen.begin(), seen.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::sort(seen.end() - 2, seen.end());
    const std::vector<std::pair<std::string, std::int64_t>> expected{
        {"1s", 1000}, {"1s", 2000}, {"1s", 3000}, {"1s", 4000}, {"1s", 5000}, {"5s", 5000}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(scheduler.wakeUps() - before, 3u);
}

}  // namespace
}  // namespace omx::test
