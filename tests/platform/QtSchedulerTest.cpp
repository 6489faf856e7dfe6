#include "platform/qt/QtScheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <thread>

namespace omx::test {
namespace {

TEST(QtScheduler, PostsInOrderFromAnyThreadAndCancels) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QObject context;
    QtScheduler scheduler(&context);
    std::vector<std::string> seen;
    QEventLoop loop;

    auto cancelled = scheduler.after(Millis{0}, [&] { seen.push_back("cancelled"); });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.active());
    auto once = scheduler.after(Millis{0}, [&] { seen.push_back("timer"); });
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) scheduler.post([&, i] { seen.push_back(std::to_string(i)); });
    });
    worker.join();
    scheduler.post([&] { seen.push_back("main"); });
    scheduler.after(Millis{5}, [&] { loop.quit(); });
    loop.exec();
    // Posted work keeps its order; the timer's place among it is the event loop's.
    const auto timer = std::find(seen.begin(), seen.end(), "timer");
    ASSERT_NE(timer, seen.end());
    seen.erase(timer);
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "main"}));
    EXPECT_FALSE(once.active());
}

struct TimerTypeCase {
    std::string name;
    bool repeating;
    Millis delay;
    Qt::TimerType type;
};

class QtSchedulerTimerType : public testing::TestWithParam<TimerTypeCase> {};

// The type is read off the timer the scheduler arms, so the choice and its use are both checked.
TEST_P(QtSchedulerTimerType, MayCoalesceOnlyWhereLateWorkIsHarmless) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QObject context;
    QtScheduler scheduler(&context);
    const auto& c = GetParam();
    auto handle = c.repeating ? scheduler.every(c.delay, [] {}) : scheduler.after(c.delay, [] {});
    const auto timers = context.findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.front()->timerType(), c.type);
    EXPECT_TRUE(timers.front()->isActive());
    handle.cancel();
}

INSTANTIATE_TEST_SUITE_P(
    Table, QtSchedulerTimerType,
    testing::Values(TimerTypeCase{"ShortDelay", false, Millis{250}, Qt::PreciseTimer},
                    TimerTypeCase{"JustUnderASecond", false, Millis{999}, Qt::PreciseTimer},
                    TimerTypeCase{"ASecond", false, Millis{1000}, Qt::CoarseTimer},
                    TimerTypeCase{"LongerThanAStep", false, Millis{3LL * 24 * 60 * 60 * 1000},
                                  Qt::CoarseTimer},
                    TimerTypeCase{"ShortPeriod", true, Millis{100}, Qt::CoarseTimer},
                    TimerTypeCase{"LongPeriod", true, Millis{60000}, Qt::CoarseTimer}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace omx::test
