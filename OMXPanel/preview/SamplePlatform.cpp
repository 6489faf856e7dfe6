/*
 * Runs a panel store on in-memory parts, with posted work run by hand. The link records each
 * command and, where an answer is prepared, posts the completion to the still scheduler, so
 * replies arrive at the next drain. World joins the parts and drains after creating the store and
 * again after releasing it.
 */
#include "preview/SamplePlatform.h"

#include "store/Transfers.h"
#include "store/ViewSettings.h"

namespace omx::Sample {

void StillScheduler::drain() {
    // Each piece leaves the queue before it runs, because it may post more. New work goes to the
    // back and runs in the same drain, so work that kept reposting itself would hold this loop
    // forever.
    while (!posted_.empty()) {
        auto work = std::move(posted_.front());
        posted_.pop_front();
        work();
    }
}

TimerHandle StillScheduler::held() {
    ++timers_;
    return TimerHandle(std::make_shared<TimerHandle::State>());
}

std::optional<nlohmann::json> MemoryDefaults::load(const std::string& key) const {
    const auto it = values_.find(key);
    // A stored JSON null reads as no value, like a missing key.
    if (it == values_.end() || it->second.is_null()) return std::nullopt;
    return it->second;
}

void MemoryDefaults::store(const std::string& key, nlohmann::json value) {
    values_[key] = std::move(value);
}

void MemoryDefaults::erase(const std::string& key) {
    values_.erase(key);
}

void Link::send(Message request, double, Completion completion) {
    const std::string command = request.value("cmd", "");
    // Recorded before the lookup, so unanswered commands are listed too; a request without "cmd"
    // is listed as an empty string.
    commands_.push_back(command);
    const auto answer = answers_.find(command);
    if (!completion || answer == answers_.end()) return;
    // Never inside send, as the real client.
    scheduler_.post([completion = std::move(completion), value = answer->second] {
        completion(CommandResult::success(value));
    });
}

void Link::connection(bool up) {
    if (callbacks_.onConnection) callbacks_.onConnection(up);
}

void Link::event(nlohmann::json event) {
    if (callbacks_.onEvent) callbacks_.onEvent(Message{{"event", std::move(event)}});
}

namespace {

// The settings every picture is drawn with, whatever the user has chosen: standard mode,
// newest first, help tips on.
std::map<std::string, nlohmann::json> fixedSettings(double level) {
    return {{ViewSettings::kTextScaleKey, level},
            {"omx.simpleMode", false},
            {"omx.modeChoiceNeeded", false},
            {Transfers::kNewestFirstKey, true},
            {ViewSettings::kHoverTipsKey, true}};
}

}  // namespace

World::World(std::int64_t now, double level, std::optional<double> screenHeight,
             std::map<std::string, nlohmann::json> answers)
    : scheduler(now)
    , defaults(fixedSettings(level))
    , link(std::make_shared<Link>(scheduler, std::move(answers))) {
    store = PanelStore::create({.client = link,
                                .scheduler = scheduler,
                                .defaults = defaults,
                                .notifications = notifications,
                                .daemon = daemon,
                                .background = background,
                                .dialogs = dialogs,
                                .updates = updates,
                                .applicationPath = "/nonexistent/Ombrix",
                                .mainScreenHeight = screenHeight});
    scheduler.drain();
}

World::~World() {
    // The store is released while the scheduler still exists; the drain then runs work posted up
    // to that point.
    store.reset();
    scheduler.drain();
}

}  // namespace omx::Sample
