/*
 * Cancels timer work through state that copies of a handle share, and does the millisecond
 * arithmetic for delays and phases.
 */
#include "platform/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace omx {

void TimerHandle::cancel() {
    if (!state_) return;
    std::function<void()> onCancel;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled.exchange(true)) return;
        onCancel = std::move(state_->onCancel);
        state_->onCancel = nullptr;
    }
    // Runs after the lock is released, so the callback never executes under the state's mutex.
    if (onCancel) onCancel();
}

bool TimerHandle::active() const {
    return state_ && !state_->cancelled.load() && !state_->fired.load();
}

Millis untilPhase(std::int64_t now, Millis interval) {
    const std::int64_t period = std::max<std::int64_t>(interval.count(), 1);
    // The second modulo handles a negative now: -3 with period 10 gives 7, a wait of 3. At 20 it
    // gives 0, a full 10.
    const std::int64_t into = ((now % period) + period) % period;
    return Millis{period - into};
}

Millis secondsToMillis(double seconds) {
    if (std::isnan(seconds) || seconds <= 0) return Millis{0};
    const double ms = seconds * 1000.0;
    // About 292 million years; far beyond any delay the application asks for.
    constexpr double kMax = 9.0e18;
    if (ms >= kMax) return Millis{static_cast<std::int64_t>(kMax)};
    return Millis{static_cast<std::int64_t>(std::llround(ms))};
}

}  // namespace omx
