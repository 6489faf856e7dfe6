#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <thread>

#include "platform/qt/QtScheduler.h"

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
        for (int i = 0; i < 3; ++i)
            scheduler.post([&, i] { seen.push_back(std::to_string(i)); });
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

// Two repeating timers armed at different moments: whenever the slower one is due, the faster
// one is too, and both run before anything posted meanwhile (in the same wake-up).
TEST(QtScheduler, RepeatingWorkDueTogetherRunsInOneWakeUp) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QObject context;
    QtScheduler scheduler(&context);
    std::vector<std::string> seen;
    QEventLoop loop;
    int slow = 0;
    auto fast = scheduler.every(Millis{20}, [&] {
        seen.push_back("20");
        scheduler.post([&] { seen.push_back("turn"); });
    });
    TimerHandle slower;
    scheduler.after(Millis{7}, [&] {
        slower = scheduler.every(Millis{40}, [&] {
            seen.push_back("40");
            scheduler.post([&] { seen.push_back("turn"); });
            if (++slow == 3) loop.quit();
        });
    });
    scheduler.after(Millis{5000}, [&] { loop.quit(); });
    loop.exec();
    fast.cancel();
    slower.cancel();
    ASSERT_EQ(slow, 3);
    // Between two turns, a "40" never stands without a "20".
    std::vector<std::string> wake;
    for (const auto& s : seen) {
        if (s != "turn") {
            wake.push_back(s);
            continue;
        }
        if (std::find(wake.begin(), wake.end(), "40") != wake.end()) {
            EXPECT_NE(std::find(wake.begin(), wake.end(), "20"), wake.end());
        }
        wake.clear();
    }
}

// Delays share one timer, armed for the earliest: each runs in its order, one cancelled (on
// this thread or another) never runs, work armed by work runs too, and when nothing is left
// the timer is stopped, so that it wakes nobody.
TEST(QtScheduler, DelaysShareOneTimerAndLeaveNothingArmed) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QObject context;
    QtScheduler scheduler(&context);
    std::vector<std::string> seen;
    QEventLoop loop;
    const auto mark = [&](std::string name) { return [&seen, name] { seen.push_back(name); }; };

    auto late = scheduler.after(Millis{40}, [&] {
        seen.push_back("40");
        scheduler.after(Millis{5}, [&] {
            seen.push_back("40+5");
            loop.quit();
        });
    });
    auto earliest = scheduler.after(Millis{2}, mark("2 cancelled"));
    scheduler.after(Millis{20}, mark("20"));
    auto fromAThread = scheduler.after(Millis{10}, mark("10 cancelled"));
    scheduler.after(Millis{0}, mark("0"));
    earliest.cancel();
    std::thread([&] { fromAThread.cancel(); }).join();
    EXPECT_EQ(context.findChildren<QTimer*>().size(), 1);
    auto guard = scheduler.after(Millis{5000}, [&] { loop.quit(); });
    loop.exec();

    EXPECT_EQ(seen, (std::vector<std::string>{"0", "20", "40", "40+5"}));
    EXPECT_FALSE(late.active());
    const auto timers = context.findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    // Only the five-second guard is left; without it nothing is armed.
    EXPECT_TRUE(timers.front()->isActive());
    EXPECT_GT(timers.front()->remainingTime(), 4000);
    guard.cancel();
    EXPECT_FALSE(timers.front()->isActive());
}

}  // namespace
}  // namespace omx::test
