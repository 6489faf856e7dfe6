#pragma once

#include <QObject>

#include "platform/Scheduler.h"

namespace omx {

// The Qt event loop as the application's scheduler.
class QtScheduler final : public Scheduler {
public:
    // context lives on the main thread; work runs while it exists.
    explicit QtScheduler(QObject* context);

    void post(std::function<void()> work) override;
    TimerHandle after(Millis delay, std::function<void()> work) override;
    TimerHandle every(Millis interval, std::function<void()> work) override;
    std::int64_t now() const override;

    // Repeating work and delays of a second or more may run a few percent late, so that the
    // system can wake once for several timers; shorter one-off delays keep to the millisecond.
    static Qt::TimerType timerType(Millis delay, bool repeating);
    static constexpr Millis kPreciseBelow{1000};

private:
    TimerHandle arm(Millis delay, bool repeating, std::function<void()> work);

    QObject* context_;
};

}  // namespace omx
