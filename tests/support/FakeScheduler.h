#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "platform/Scheduler.h"

namespace omx::test {

// A virtual clock: nothing runs until the test drains posted work or advances time.
// post() is safe from any thread (the control client posts from its own threads).
class FakeScheduler final : public Scheduler {
public:
    // 2026-01-15 10:00:00 UTC
    static constexpr std::int64_t kDefaultStart = 1768471200000;

    explicit FakeScheduler(std::int64_t start = kDefaultStart);

    void post(std::function<void()> work) override;
    TimerHandle after(Millis delay, std::function<void()> work) override;
    TimerHandle every(Millis interval, std::function<void()> work) override;
    std::int64_t now() const override;

    // Runs posted work, including work posted meanwhile, until none is left.
    void drain();
    // Moves the clock forward, running each timer at its own time, in time order, with
    // posted work drained before and after each one.
    void advance(Millis by);
    // Drains posted work as it arrives from other threads until the predicate holds or the
    // real-time bound passes (looked at every 50 ms even while work keeps coming). Answers the
    // predicate. For tests that wait on a real socket or process; the bound is only a guard against
    // a hang.
    bool runUntil(const std::function<bool()>& predicate,
                  std::chrono::milliseconds bound = std::chrono::seconds(10));

    // Timers that may still run.
    std::size_t activeTimers() const;
    // The instants at which timers ran so far: work due at the same instant is one wake-up.
    std::size_t wakeUps() const;

private:
    struct Timer {
        std::int64_t due = 0;
        std::int64_t interval = 0;  // 0 for one-shot work
        std::function<void()> work;
        std::shared_ptr<TimerHandle::State> state;
    };

    bool runOnePosted();
    TimerHandle arm(std::int64_t delay, std::int64_t interval, std::function<void()> work);

    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
    std::int64_t now_;
    std::uint64_t nextSequence_ = 0;
    std::multimap<std::pair<std::int64_t, std::uint64_t>, Timer> timers_;
    std::size_t wakeUps_ = 0;
    std::optional<std::int64_t> lastWake_;
};

}  // namespace omx::test
