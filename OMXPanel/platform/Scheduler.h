#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace omx {

using Millis = std::chrono::milliseconds;  // 64-bit count

// Handle of delayed or repeating work. Dropping it does not cancel the work.
class TimerHandle {
public:
    struct State {
        std::atomic<bool> cancelled{false};
        std::atomic<bool> fired{false};  // one-shot work has run
        std::mutex mutex;
        std::function<void()> onCancel;  // lets an implementation release its timer
    };

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void cancel();
    // True while the work may still run.
    bool active() const;

    const std::shared_ptr<State>& state() const { return state_; }

private:
    std::shared_ptr<State> state_;
};

// The main thread's queue and clock. post() and now() are safe from any thread;
// after() and every() are called on the main thread and run their work there.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    virtual void post(std::function<void()> work) = 0;
    virtual TimerHandle after(Millis delay, std::function<void()> work) = 0;
    // Runs work at the multiples of interval on the scheduler's clock (see untilPhase), the
    // first within one interval: repeating work of different timers that falls due together
    // runs in one wake-up.
    virtual TimerHandle every(Millis interval, std::function<void()> work) = 0;
    // Wall-clock time in milliseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t now() const = 0;
};

// The time from now to the next multiple of interval after it, on a clock counted in
// milliseconds: more than 0, at most interval.
Millis untilPhase(std::int64_t now, Millis interval);

// Converts seconds as the callers give them into a delay, clamping what a double cannot
// express as milliseconds instead of overflowing.
Millis secondsToMillis(double seconds);

}  // namespace omx
