#include "platform/qt/QtScheduler.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace omx {
namespace {

// QTimer takes an int of milliseconds; longer delays are re-armed in steps of a day.
constexpr std::int64_t kStep = 24LL * 60 * 60 * 1000;

}  // namespace

QtScheduler::QtScheduler(QObject* context) : context_(context) {}

void QtScheduler::post(std::function<void()> work) {
    QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
}

TimerHandle QtScheduler::after(Millis delay, std::function<void()> work) {
    return arm(delay, false, std::move(work));
}

TimerHandle QtScheduler::every(Millis interval, std::function<void()> work) {
    return arm(std::max(interval, Millis{1}), true, std::move(work));
}

std::int64_t QtScheduler::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Qt::TimerType QtScheduler::timerType(Millis delay, bool repeating) {
    return repeating || delay >= kPreciseBelow ? Qt::CoarseTimer : Qt::PreciseTimer;
}

TimerHandle QtScheduler::arm(Millis delay, bool repeating, std::function<void()> work) {
    auto state = std::make_shared<TimerHandle::State>();
    auto* timer = new QTimer(context_);
    timer->setSingleShot(true);
    timer->setTimerType(timerType(delay, repeating));
    const std::int64_t period = std::max<std::int64_t>(delay.count(), 0);
    auto remaining = std::make_shared<std::int64_t>(period);
    auto startStep = [timer, remaining] {
        const std::int64_t step = std::min(*remaining, kStep);
        *remaining -= step;
        timer->start(static_cast<int>(step));
    };
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, state, remaining, period, repeating, startStep, work] {
                         if (state->cancelled) return;
                         if (*remaining > 0) {
                             startStep();
                             return;
                         }
                         if (repeating) {
                             *remaining = period;
                             startStep();
                         } else {
                             state->fired = true;
                             timer->deleteLater();
                         }
                         work();
                     });
    QPointer<QTimer> guarded(timer);
    state->onCancel = [guarded] {
        if (!guarded) return;
        QMetaObject::invokeMethod(guarded, [guarded] {
            if (guarded) guarded->deleteLater();
        });
    };
    startStep();
    return TimerHandle(state);
}

}  // namespace omx
