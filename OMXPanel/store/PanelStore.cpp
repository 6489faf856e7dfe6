#include "store/PanelStore.h"

#include <algorithm>
#include <cmath>

#include "engine/Text.h"
#include "platform/Defaults.h"

namespace omx {

namespace {

bool isFinal(const std::string& state) {
    return state == "complete" || state == "cancelled" || state == "failed" || state == "rejected";
}

bool isSend(const Transfer& transfer) {
    return transfer.direction == "send";
}

double storedTextScale(const Defaults& defaults) {
    if (const auto real = defaults.real(PanelStore::kTextScaleKey)) return *real;
    if (const auto integer = defaults.integer(PanelStore::kTextScaleKey)) {
        return static_cast<double>(*integer);
    }
    return 1;
}

// Seconds since 1970 per e-mail, read as instants. An entry that is not a number is left out
// alone: dropping them all would let the next write erase every stored confirmation.
std::map<std::string, std::int64_t> storedInviteConfirmations(const Defaults& defaults) {
    std::map<std::string, std::int64_t> confirmed;
    const auto dictionary = defaults.dictionary(PanelStore::kInviteConfirmedKey);
    if (!dictionary) return confirmed;
    for (const auto& [email, seconds] : dictionary->items()) {
        if (!seconds.is_number()) continue;
        confirmed[email] = clampToInt64(std::round(seconds.get<double>() * 1000));
    }
    return confirmed;
}

}  // namespace

bool PanelStore::NewestFirst::operator()(const TransferRef& a, const TransferRef& b) const {
    if (a->updatedAt != b->updatedAt) return a->updatedAt > b->updatedAt;
    return a->id < b->id;
}

std::shared_ptr<PanelStore> PanelStore::create(Services services) {
    std::shared_ptr<PanelStore> store(new PanelStore(std::move(services)));
    store->begin();
    return store;
}

PanelStore::PanelStore(Services services)
    : client_(std::move(services.client))
    , scheduler_(services.scheduler)
    , defaults_(services.defaults)
    , notifications_(services.notifications)
    , daemon_(services.daemon)
    , background_(services.background)
    , dialogs_(services.dialogs)
    , applicationPath_(std::move(services.applicationPath))
    , newestFirst_(changes_, defaults_.boolean(kNewestFirstKey).value_or(true))
    , textScale_(changes_, storedTextScale(defaults_))
    , metrics_(changes_, PanelMetrics::make(storedTextScale(defaults_), services.mainScreenHeight))
    , hoverTips_(changes_, defaults_.boolean(kHoverTipsKey).value_or(true))
    , hoverTipSeconds_(defaults_.integer(kHoverTipSecondsKey).value_or(0))
    , inviteConfirmed_(changes_, storedInviteConfirmations(defaults_))
    , workspace_(services.workspace)
    , pasteboard_(services.pasteboard)
    , log_(services.log) {}

// The steps that need the store's own weak reference, which the constructor cannot hand out.
void PanelStore::begin() {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    // Each callback runs its work as a task of its own on a later turn, in delivery order.
    client_->install({
        .onConnection =
            [weak, &scheduler](bool up) {
                scheduler.post([weak, up] {
                    if (auto self = weak.lock()) self->connectionChanged(up);
                });
            },
        .onEvent =
            [weak, &scheduler](const Json& message) {
                scheduler.post([weak, message] {
                    if (auto self = weak.lock()) self->handle(message);
                });
            },
        .onHello =
            [weak, &scheduler](std::optional<std::int64_t> pid, std::optional<std::string> exe) {
                scheduler.post([weak, pid, exe = std::move(exe)] {
                    if (auto self = weak.lock()) self->greeted(pid, exe);
                });
            },
    });
    client_->start();
    jobsTimer_ = scheduler_.every(kJobsPeriod, [weak] {
        auto self = weak.lock();
        if (self && self->connected_.get()) self->refreshJobs();
    });
    healthTimer_ = scheduler_.every(kHealthPeriod, [weak] {
        if (auto self = weak.lock()) self->checkDaemonHealth();
    });
    startingServiceEnd_ = scheduler_.after(kStartingServiceEnd, [weak] {
        if (auto self = weak.lock()) self->startingService_.set(false);
    });
    beginUpdates();
}

PanelStore::~PanelStore() {
    // The timers hold the store weakly; ending them keeps a scheduler that outlives the store
    // from waking for nothing.
    for (auto* timer :
         {&jobsTimer_, &healthTimer_, &startingServiceEnd_, &hoverTipTimer_, &scheduledRefresh_,
          &updateTimer_}) {
        timer->cancel();
    }
}

void PanelStore::setPanelVisibility(std::function<bool()> isPanelVisible) {
    isPanelVisible_ = isPanelVisible ? std::move(isPanelVisible) : [] { return false; };
}

TransferList PanelStore::sending() const {
    TransferList list;
    for (const auto& t : transfers_.get()) {
        if (isSend(*t) && !isFinal(t->state)) list.push_back(t);
    }
    return list;
}

TransferList PanelStore::receiving() const {
    TransferList list;
    for (const auto& t : transfers_.get()) {
        if (!isSend(*t) && !isFinal(t->state)) list.push_back(t);
    }
    return list;
}

TransferList PanelStore::sendingAll() const {
    TransferList list;
    for (const auto& t : transfers_.get()) {
        if (isSend(*t)) list.push_back(t);
    }
    return list;
}

TransferList PanelStore::receivingAll() const {
    TransferList list;
    for (const auto& t : transfers_.get()) {
        if (!isSend(*t)) list.push_back(t);
    }
    return list;
}

bool PanelStore::hasActiveTransfers() const {
    const auto& list = transfers_.get();
    return std::any_of(list.begin(), list.end(), [](const auto& t) { return !isFinal(t->state); });
}

bool PanelStore::askWaiting() const {
    const auto& list = transfers_.get();
    return std::any_of(list.begin(), list.end(), [](const auto& t) {
        return isSend(*t) && t->change && t->change->by == "them";
    });
}

std::optional<std::string> PanelStore::pendingCollisionDirection() const {
    for (const auto& t : transfers_.get()) {
        if (t->pendingCollision || t->pendingSpace) return t->direction;
    }
    return std::nullopt;
}

std::string PanelStore::statusTitle() const {
    const auto s = static_cast<std::int64_t>(sending().size());
    const auto r = static_cast<std::int64_t>(receiving().size());
    if (s == 0 && r == 0) return "";
    std::string title = " ";
    if (s > 0) title += decimal(s) + "\u2191";
    if (s > 0 && r > 0) title += " ";
    if (r > 0) title += decimal(r) + "\u2193";
    return title;
}

bool PanelStore::needsAttention() const {
    if (activeIntent()) return true;
    if (!incoming_.get().empty()) return true;
    if (!remoteCollisions_.get().empty()) return true;
    if (askWaiting()) return true;
    const auto& list = transfers_.get();
    return std::any_of(list.begin(), list.end(), [](const auto& t) {
        return t->pendingCollision || t->pendingSpace || (t->missingDrive && !isFinal(t->state));
    });
}

std::optional<std::int64_t> PanelStore::arrivalNumber(const std::string& key) const {
    const auto it = arrival_.find(key);
    if (it == arrival_.end()) return std::nullopt;
    return it->second;
}

}  // namespace omx
