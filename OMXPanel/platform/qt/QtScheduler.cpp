#include "platform/qt/QtScheduler.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "platform/SerialQueue.h"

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
    : context_(context), phases_(std::make_shared<Phases>()), delays_(std::make_shared<Delays>()) {}

QtScheduler::~QtScheduler() {
    if (phases_->timer) delete phases_->timer;
    if (delays_->timer) delete delays_->timer;
}

void QtScheduler::post(std::function<void()> work) {
    QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
}

TimerHandle QtScheduler::after(Millis delay, std::function<void()> work) {
    if (!delays_->timer) {
        delays_->timer = new QTimer(context_);
        delays_->timer->setSingleShot(true);
        std::weak_ptr<Delays> weak = delays_;
        QObject::connect(delays_->timer, &QTimer::timeout, delays_->timer, [weak] {
            if (auto delays = weak.lock()) delays->fire();
        });
    }
    auto state = std::make_shared<TimerHandle::State>();
    const std::int64_t wait = std::max<std::int64_t>(delay.count(), 0);
    delays_->due.emplace(monotonicNow() + wait, Delayed{wait, std::move(work), state});
    std::weak_ptr<Delays> weak = delays_;
    QPointer<QObject> context(context_);
    const TimerHandle::State* key = state.get();
    state->onCancel = [weak, context, key] {
        if (!context) return;
        // Cancelled work leaves at once, so that it wakes nobody; from any thread.
        const auto drop = [weak, key] {
            if (auto delays = weak.lock()) delays->drop(key);
        };
        if (QThread::currentThread() == context->thread()) {
            drop();
        } else {
            QMetaObject::invokeMethod(context, drop);
        }
    };
    delays_->arm();
    return TimerHandle(state);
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
    // The work may arm or cancel timers; the phases are consistent by then. What it queues for
    // other threads wakes each of them once.
    SerialQueue::Batch batch;
    for (const auto& entry : ready) {
        if (!entry.state->cancelled) entry.work();
    }
}

void QtScheduler::Delays::drop(const TimerHandle::State* state) {
    const auto found = std::find_if(due.begin(), due.end(), [state](const auto& entry) {
        return entry.second.state.get() == state;
    });
    if (found == due.end()) return;
    due.erase(found);
    arm();
}

// Armed for the earliest work, with that work's own precision; left alone when that is what
// it is armed for already.
void QtScheduler::Delays::arm() {
    if (!timer) return;
    if (due.empty()) {
        timer->stop();
        armedFor.reset();
        return;
    }
    const auto& [at, first] = *due.begin();
    if (armedFor == at && timer->isActive()) return;
    armedFor = at;
    timer->setTimerType(timerType(Millis{first.delay}, false));
    const std::int64_t wait = std::max<std::int64_t>(at - monotonicNow(), 0);
    timer->start(static_cast<int>(std::min(wait, kStep)));
}

// Runs what is due now, in the order it fell due. A coarse timer may wake a little early:
// work within a twentieth of its delay counts as due.
void QtScheduler::Delays::fire() {
    armedFor.reset();
    const std::int64_t now = monotonicNow();
    std::vector<Delayed> ready;
    for (auto it = due.begin(); it != due.end();) {
        const auto& entry = it->second;
        const std::int64_t slack =
            timerType(Millis{entry.delay}, false) == Qt::CoarseTimer ? entry.delay / 20 : 0;
        if (it->first > now + slack) {
            ++it;
            continue;
        }
        ready.push_back(std::move(it->second));
        it = due.erase(it);
    }
    arm();
    SerialQueue::Batch batch;
    for (auto& entry : ready) {
        if (entry.state->cancelled) continue;
        entry.state->fired = true;
        entry.work();
    }
}

}  // namespace omx
