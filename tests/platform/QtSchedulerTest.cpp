#include "platform/qt/QtScheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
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

}  // namespace
}  // namespace omx::test
