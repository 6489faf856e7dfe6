#include "platform/qt/QtScheduler.h"

#include <QTimer>
#include <algorithm>
#include <vector>

namespace omx {
namespace {

// QTimer takes an int of milliseconds; longer delays are re-armed in steps of a day.
constexpr std::int64_t kStep = 24LL * 60 * 60 * 1000;

// Not the wall clock: a clock that jumps would move every phase.
std::int64_t monotonicNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

QtScheduler::QtScheduler(QObject* context)
    : context_(context), phases_(std::make_shared<Phases>()) {}

QtScheduler::~QtScheduler() {
    if (phases_->timer) delete phases_->timer;
}

void QtScheduler::post(std::function<void()> work) {
    QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
}

TimerHandle QtScheduler::after(Millis delay, std::function<void()> work) {
    return arm(delay, std::move(work));
}

TimerHandle QtScheduler::every(Millis interval, std::function<void()> work) {
    const std::int64_t period = std::max<std::int64_t>(interval.count(), 1);
    if (!phases_->timer) {
        phases_->timer = new QTimer(context_);
        phases_->timer->setSingleShot(true);
        phases_->timer->setTimerType(timerType(Millis{period}, true));
        std::weak_ptr<Phases> weak = phases_;
        QObject::connect(phases_->timer, &QTimer::timeout, phases_->timer, [weak] {
            if (auto phases = weak.lock()) phases->fire();
        });
    }
    auto state = std::make_shared<TimerHandle::State>();
    const std::int64_t now = monotonicNow();
    phases_->due.emplace(now + untilPhase(now, Millis{period}).count(),
                         Repeating{period, std::move(work), state});
    std::weak_ptr<Phases> weak = phases_;
    QPointer<QObject> context(context_);
    state->onCancel = [weak, context] {
        if (!context) return;
        // Cancelled work leaves at once, so that it wakes nobody; from any thread.
        QMetaObject::invokeMethod(context, [weak] {
            if (auto phases = weak.lock()) {
                phases->dropCancelled();
                phases->arm();
            }
        });
    };
    phases_->arm();
    return TimerHandle(state);
}

std::int64_t QtScheduler::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Qt::TimerType QtScheduler::timerType(Millis delay, bool repeating) {
    return repeating || delay >= kPreciseBelow ? Qt::CoarseTimer : Qt::PreciseTimer;
}

void QtScheduler::Phases::dropCancelled() {
    std::erase_if(due, [](const auto& entry) { return entry.second.state->cancelled.load(); });
}

void QtScheduler::Phases::arm() {
    if (!timer) return;
    if (due.empty()) {
        timer->stop();
        return;
    }
    const std::int64_t wait = std::max<std::int64_t>(due.begin()->first - monotonicNow(), 0);
    timer->start(static_cast<int>(std::min(wait, kStep)));
}

// Runs everything due now in this one wake-up; each goes on at its next multiple, and what
// was missed (a suspended machine) is not made up for. A coarse timer may wake a little early:
// work within a twentieth of its period counts as due.
void QtScheduler::Phases::fire() {
    dropCancelled();
    const std::int64_t now = monotonicNow();
    std::vector<Repeating> ready;
    for (auto it = due.begin(); it != due.end();) {
        if (it->first > now + it->second.interval / 20) {
            ++it;
            continue;
        }
        auto node = due.extract(it++);
        const std::int64_t interval = node.mapped().interval;
        const std::int64_t late = std::max<std::int64_t>(now - node.key(), 0);
        node.key() += (late / interval + 1) * interval;
        ready.push_back(node.mapped());
        due.insert(std::move(node));
    }
    arm();
    // The work may arm or cancel timers; the phases are consistent by then.
    for (const auto& entry : ready) {
        if (!entry.state->cancelled) entry.work();
    }
}

TimerHandle QtScheduler::arm(Millis delay, std::function<void()> work) {
    auto state = std::make_shared<TimerHandle::State>();
    auto* timer = new QTimer(context_);
    timer->setSingleShot(true);
    timer->setTimerType(timerType(delay, false));
    auto remaining = std::make_shared<std::int64_t>(std::max<std::int64_t>(delay.count(), 0));
    auto startStep = [timer, remaining] {
        const std::int64_t step = std::min(*remaining, kStep);
        *remaining -= step;
        timer->start(static_cast<int>(step));
    };
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, remaining, startStep, work] {
        if (state->cancelled) return;
        if (*remaining > 0) {
            startStep();
            return;
        }
        state->fired = true;
        timer->deleteLater();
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
