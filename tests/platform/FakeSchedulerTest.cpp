#include <gtest/gtest.h>

#include <vector>

#include "support/FakeScheduler.h"

namespace omx::test {
namespace {

TEST(FakeScheduler, RunsTimersInTimeOrderAndRepeats) {
    FakeScheduler scheduler;
    const auto start = scheduler.now();
    std::vector<std::pair<std::string, std::int64_t>> seen;
    scheduler.after(Millis{300}, [&] { seen.emplace_back("once", scheduler.now() - start); });
    auto every = scheduler.every(Millis{200}, [&] { seen.emplace_back("every", scheduler.now() - start); });
    scheduler.advance(Millis{450});
    every.cancel();
    scheduler.advance(Millis{1000});
    const std::vector<std::pair<std::string, std::int64_t>> expected{
        {"every", 200}, {"once", 300}, {"every", 400}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(scheduler.now() - start, 1450);
}

}  // namespace
}  // namespace omx::test
