#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/Scheduler.h"

class QTimer;

namespace omx {

// The Qt event loop as the application's scheduler. Repeating work shares one timer: work of
// different timers due at the same multiple runs in one wake-up, and none drifts. Delayed work
// shares another, so that a request's time-out, made and cancelled every few seconds, costs
// neither a timer object nor a posted event.
class QtScheduler final : public Scheduler {
public:
    // context lives on the main thread; work runs while it exists.
    explicit QtScheduler(QObject* context);
    ~QtScheduler() override;

    void post(std::function<void()> work) override;
    TimerHandle after(Millis delay, std::function<void()> work) override;
    TimerHandle every(Millis interval, std::function<void()> work) override;
    std::int64_t now() const override;

    // Repeating work and delays of a second or more may run a few percent late, so that the
    // system can wake once for several timers; shorter one-off delays keep to the millisecond.
    static Qt::TimerType timerType(Millis delay, bool repeating);
    static constexpr Millis kPreciseBelow{1000};

private:
    struct Repeating {
        std::int64_t interval = 0;
        std::function<void()> work;
        std::shared_ptr<TimerHandle::State> state;
    };
    // The repeating work by its next due time on the monotonic clock, in ms.
    struct Phases {
        QPointer<QTimer> timer;
        std::multimap<std::int64_t, Repeating> due;
        void arm();
        void fire();
        void dropCancelled();
    };

    // Delayed work by its due time on the monotonic clock, in ms.
    struct Delayed {
        std::int64_t delay = 0;
        std::function<void()> work;
        std::shared_ptr<TimerHandle::State> state;
    };
    struct Delays {
        QPointer<QTimer> timer;
        std::multimap<std::int64_t, Delayed> due;
        // The due time the timer is armed for; none while it is stopped.
        std::optional<std::int64_t> armedFor;
        void arm();
        void fire();
        void drop(const TimerHandle::State* state);
    };

    QObject* context_;
    std::shared_ptr<Phases> phases_;
    std::shared_ptr<Delays> delays_;
};

}  // namespace omx
