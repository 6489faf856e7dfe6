#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/Scheduler.h"

class QTimer;

namespace omx {

// The Qt event loop as the application's scheduler. Repeating work shares one timer: work of
// different timers due at the same multiple runs in one wake-up, and none drifts.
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

    TimerHandle arm(Millis delay, std::function<void()> work);

    QObject* context_;
    std::shared_ptr<Phases> phases_;
};

}  // namespace omx
