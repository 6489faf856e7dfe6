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

private:
    TimerHandle arm(Millis delay, bool repeating, std::function<void()> work);

    QObject* context_;
};

}  // namespace omx
