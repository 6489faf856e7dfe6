/*
 * Builds the store, ties it to its services and answers the panel's questions about its state.
 * Creation has two steps: the constructor loads the stored settings, then begin installs the
 * callbacks, starts the connection and sets the timers. Callbacks from the link and the settings
 * are posted to the scheduler and hold the store weakly, so work that arrives after its end is
 * skipped. The queries keep no results of their own: they are worked out on each call from the
 * transfer list, the requests and the active intent.
 */
#include "store/PanelStore.h"

#include <algorithm>
#include <cmath>

#include "engine/Text.h"
#include "platform/Defaults.h"
#include "store/ShellPort.h"

namespace omx {

namespace {

// The scale may be stored as a real or as a whole number, so both are tried; with neither it is 1.
double storedTextScale(const Defaults& defaults) {
    if (const auto real = defaults.real(ViewSettings::kTextScaleKey)) return *real;
    if (const auto integer = defaults.integer(ViewSettings::kTextScaleKey)) {
        return static_cast<double>(*integer);
    }
    return 1;
}

// Seconds since 1970 per e-mail, read as instants. An entry that is not a number is left out
// alone: dropping them all would let the next write erase every stored confirmation.
std::map<std::string, std::int64_t> storedInviteConfirmations(const Defaults& defaults) {
    std::map<std::string, std::int64_t> confirmed;
    const auto dictionary = defaults.dictionary(Invitations::kInviteConfirmedKey);
    if (!dictionary) return confirmed;
    for (const auto& [email, seconds] : dictionary->items()) {
        if (!seconds.is_number()) continue;
        // For example, 1.5 seconds becomes 1500 ms. Rounding undoes small errors of the fraction,
        // and the clamp keeps a huge stored number within the integer's range.
        confirmed[email] = clampToInt64(std::round(seconds.get<double>() * 1000));
    }
    return confirmed;
}

}  // namespace

// The id settles equal times. Without it, two transfers updated in the same instant would have no
// fixed order and the binary search for one could stop at the other.
bool Transfers::NewestFirst::operator()(const TransferRef& a, const TransferRef& b) const {
    if (a->updatedAt != b->updatedAt) return a->updatedAt > b->updatedAt;
    return a->id < b->id;
}

std::shared_ptr<PanelStore> PanelStore::create(Services services) {
    std::shared_ptr<PanelStore> store(new PanelStore(std::move(services)));
    store->begin();
    return store;
}

// Members are initialised in the order the class declares them, so changes_, scheduler_ and
// defaults_ must be declared ahead of the groups built from them here. Settings never stored fall
// back to newest first, hover tips on and a tip time of 0.
PanelStore::PanelStore(Services services)
    : client_(std::move(services.client))
    , scheduler_(services.scheduler)
    , defaults_(services.defaults)
    , notifications_(services.notifications)
    , daemon_(services.daemon)
    , background_(services.background)
    , dialogs_(services.dialogs)
    , installer_(services.updates)
    , applicationPath_(std::move(services.applicationPath))
    , shell_(std::move(services.shell))
    , workspace_(services.workspace)
    , pasteboard_(services.pasteboard)
    , log_(services.log)
    , transfers_(changes_, defaults_.boolean(Transfers::kNewestFirstKey).value_or(true))
    , invitations_(changes_, storedInviteConfirmations(defaults_))
    , view_(changes_, scheduler_,
            {.textScale = storedTextScale(defaults_),
             .mainScreenHeight = services.mainScreenHeight,
             .hoverTips = defaults_.boolean(ViewSettings::kHoverTipsKey).value_or(true),
             .hoverTipSeconds = defaults_.integer(ViewSettings::kHoverTipSecondsKey).value_or(0)}) {
}

// The steps that need the store's own weak reference, which the constructor cannot hand out.
void PanelStore::begin() {
    settleSimpleModeChoice();
    std::weak_ptr<PanelStore> weak = weak_from_this();
    // The callbacks hold the scheduler directly, because the store may be gone when they run; the
    // scheduler must therefore outlive them.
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
            [weak, &scheduler](Json message) {
                scheduler.post([weak, message = std::move(message)] {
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
    // A change is saved on whichever thread made it; the user hears of the first failure.
    defaults_.onSaveFailed([weak, &scheduler](const std::string& why) {
        scheduler.post([weak, why] {
            auto self = weak.lock();
            if (!self || self->settingsFailureShown_) return;
            self->settingsFailureShown_ = true;
            self->lastError_.set(kSettingsNotSavedPrefix + why);
        });
    });
    // Starts only after the callbacks are in place, so that no connection change, greeting or
    // event can come before its handler.
    client_->start();
    // Jobs are asked for again on each period, but only while connected; the timer itself keeps
    // running offline.
    transfers_.jobsTimer = scheduler_.every(Transfers::kJobsPeriod, [weak] {
        auto self = weak.lock();
        if (self && self->health_.connected.get()) self->refreshJobs();
    });
    health_.timer = scheduler_.every(EngineHealth::kHealthPeriod, [weak] {
        if (auto self = weak.lock()) self->checkDaemonHealth();
    });
    // Fires once. If the state is still starting by then, the grace period ends as offline;
    // otherwise only the starting flag is cleared.
    health_.startingServiceEnd = scheduler_.after(EngineHealth::kStartingServiceEnd, [weak] {
        if (auto self = weak.lock()) self->startingServiceEnded();
    });
    beginUpdates();
}

PanelStore::~PanelStore() {
    // The settings are held by reference and can outlive the store, so the handler is taken back
    // here.
    defaults_.onSaveFailed(nullptr);
    // The timers hold the store weakly; ending them keeps a scheduler that outlives the store
    // from waking for nothing.
    for (auto* timer : {&transfers_.jobsTimer, &health_.timer, &health_.startingServiceEnd,
                        &view_.hoverTipTimer, &intents_.scheduledRefresh, &updates_.timer}) {
        timer->cancel();
    }
}

// Without a shell the panel counts as hidden.
bool PanelStore::panelVisible() const {
    return shell_ && shell_->isPanelVisible();
}

// Unfinished sends only, in the order of the transfer list; sendingAll includes the finished ones
// too.
TransferList PanelStore::sending() const {
    TransferList list;
    for (const auto& t : transfers_.list.get()) {
        if (t->isSend() && !t->isFinal()) list.push_back(t);
    }
    return list;
}

TransferList PanelStore::receiving() const {
    TransferList list;
    for (const auto& t : transfers_.list.get()) {
        if (!t->isSend() && !t->isFinal()) list.push_back(t);
    }
    return list;
}

TransferList PanelStore::sendingAll() const {
    TransferList list;
    for (const auto& t : transfers_.list.get()) {
        if (t->isSend()) list.push_back(t);
    }
    return list;
}

TransferList PanelStore::receivingAll() const {
    TransferList list;
    for (const auto& t : transfers_.list.get()) {
        if (!t->isSend()) list.push_back(t);
    }
    return list;
}

// Covers both directions. The health check relies on it to avoid replacing an outdated engine in
// the middle of a transfer.
bool PanelStore::hasActiveTransfers() const {
    const auto& list = transfers_.list.get();
    return std::any_of(list.begin(), list.end(), [](const auto& t) { return !t->isFinal(); });
}

// Only sends count, and only when the change attached to them came from the other side.
bool PanelStore::askWaiting() const {
    const auto& list = transfers_.list.get();
    return std::any_of(list.begin(), list.end(), [](const auto& t) {
        return t->isSend() && t->change && t->change->by == "them";
    });
}

// The first match in list order decides, so with several waiting transfers the most recently
// updated one gives the direction. A lack of space counts like a name collision.
std::optional<std::string> PanelStore::pendingCollisionDirection() const {
    for (const auto& t : transfers_.list.get()) {
        if (t->pendingCollision || t->pendingSpace) return t->direction.text();
    }
    return std::nullopt;
}

// Two sends and one receive give " 2↑ 1↓", three receives alone give " 3↓", and nothing under way
// gives an empty text without the leading space.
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
    if (!requests_.incoming.get().empty()) return true;
    if (!requests_.remoteCollisions.get().empty()) return true;
    if (askWaiting()) return true;
    const auto& list = transfers_.list.get();
    return std::any_of(list.begin(), list.end(), [](const auto& t) {
        // A missing drive matters only until the transfer is final, while a pending collision or
        // space question counts in any state.
        return t->pendingCollision || t->pendingSpace || (t->missingDrive && !t->isFinal());
    });
}

// Takes the prefixed key that noteArrival stored, "r:" with a request id or "c:" with a collision
// key; an unknown key gives none.
std::optional<std::int64_t> PanelStore::arrivalNumber(const std::string& key) const {
    const auto it = requests_.arrival.find(key);
    if (it == requests_.arrival.end()) return std::nullopt;
    return it->second;
}

void PanelStore::setLastError(std::optional<std::string> text) {
    lastError_.set(std::move(text));
}

void PanelStore::dismissFinderRestart() {
    finderExtension_.suggestFinderRestart.set(false);
}

}  // namespace omx
