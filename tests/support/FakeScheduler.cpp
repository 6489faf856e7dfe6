/*
 * Keeps posted work in a queue and timers in a map ordered by due time, and runs both on the
 * thread that calls drain(), advance() or runUntil(). One mutex guards the queue, timers and
 * clock, and is released before any work runs, since work may post or arm timers itself. Virtual
 * time moves only in advance(); runUntil() is bounded by the real clock and runs posted work only,
 * not timers.
 */
#include "support/FakeScheduler.h"

#include <algorithm>

namespace omx::test {

FakeScheduler::FakeScheduler(std::int64_t start) : now_(start) {}

void FakeScheduler::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    posted_.notify_all();
}

TimerHandle FakeScheduler::after(Millis delay, std::function<void()> work) {
    return arm(std::max<std::int64_t>(delay.count(), 0), 0, std::move(work));
}

TimerHandle FakeScheduler::every(Millis interval, std::function<void()> work) {
    const auto period = std::max<std::int64_t>(interval.count(), 1);
    // now() takes and releases the mutex here, before arm() takes it again; the mutex is not
    // recursive, so the two must not nest.
    return arm(untilPhase(now(), Millis{period}).count(), period, std::move(work));
}

std::int64_t FakeScheduler::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

TimerHandle FakeScheduler::arm(std::int64_t delay, std::int64_t interval,
                               std::function<void()> work) {
    auto state = std::make_shared<TimerHandle::State>();
    std::lock_guard lock(mutex_);
    // The sequence number breaks ties, so timers due at the same instant run in the order they
    // were armed.
    timers_.emplace(std::make_pair(now_ + delay, nextSequence_++),
                    Timer{now_ + delay, interval, std::move(work), state});
    return TimerHandle(state);
}

bool FakeScheduler::runOnePosted() {
    std::function<void()> work;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return false;
        work = std::move(queue_.front());
        queue_.pop_front();
    }
    work();
    return true;
}

void FakeScheduler::drain() {
    while (runOnePosted()) {
    }
}

void FakeScheduler::advance(Millis by) {
    std::int64_t target;
    {
        std::lock_guard lock(mutex_);
        target = now_ + std::max<std::int64_t>(by.count(), 0);
    }
    // Posted work may arm timers that fall due before the target, so it runs before the first look
    // at the map.
    drain();
    for (;;) {
        Timer timer;
        {
            std::lock_guard lock(mutex_);
            // Drop cancelled timers before looking for the next one due.
            for (auto it = timers_.begin(); it != timers_.end();) {
                it = it->second.state->cancelled ? timers_.erase(it) : std::next(it);
            }
            if (timers_.empty() || timers_.begin()->first.first > target) {
                now_ = target;
                break;
            }
            auto node = timers_.extract(timers_.begin());
            timer = std::move(node.mapped());
            now_ = std::max(now_, timer.due);
            // Two timers due at 500 add one wake-up, since the second finds lastWake_ already at
            // 500.
            if (lastWake_ != now_) {
                lastWake_ = now_;
                ++wakeUps_;
            }
            if (timer.interval > 0) {
                // Armed again before its work runs, with the same state, so the work can cancel
                // its own repetition. The next time counts from the due time: a period of 1000 due
                // at 5000 comes next at 6000.
                Timer again{timer.due + timer.interval, timer.interval, timer.work, timer.state};
                timers_.emplace(std::make_pair(again.due, nextSequence_++), std::move(again));
            } else {
                timer.state->fired = true;
            }
        }
        timer.work();
        drain();
    }
    drain();
}

namespace {
constexpr auto kLookWhileDraining = std::chrono::milliseconds(50);
}  // namespace

bool FakeScheduler::runUntil(const std::function<bool()>& predicate,
                             std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        // Work posted as fast as it runs (an engine that never stops sending) would keep a
        // plain drain going for ever: look at the predicate now and then while draining.
        auto look = std::chrono::steady_clock::now() + kLookWhileDraining;
        while (runOnePosted()) {
            const auto now = std::chrono::steady_clock::now();
            if (now < look) continue;
            if (predicate()) return true;
            if (now >= deadline) return false;
            look = now + kLookWhileDraining;
        }
        // The predicate is looked at before the deadline, so even a bound of zero gets one look.
        if (predicate()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Other threads may change what the predicate reads without posting anything.
        std::unique_lock lock(mutex_);
        // Waiting releases the mutex so other threads can post; a post ends the wait early.
        posted_.wait_for(lock, std::chrono::milliseconds(5), [this] { return !queue_.empty(); });
    }
}

std::size_t FakeScheduler::wakeUps() const {
    std::lock_guard lock(mutex_);
    return wakeUps_;
}

std::size_t FakeScheduler::activeTimers() const {
    std::lock_guard lock(mutex_);
    // Cancelled timers stay in the map until advance() sweeps them, so they are left out of the
    // count here.
    return static_cast<std::size_t>(std::count_if(
        timers_.begin(), timers_.end(), [](auto& t) { return !t.second.state->cancelled.load(); }));
}

}  // namespace omx::test
