// Files to send: composing through the engine, claiming the intents it announces, and the
// queue whose first entry the send sheet works on.
#include <algorithm>

#include "platform/NotificationCenter.h"
#include "store/PanelStore.h"

namespace omx {

void PanelStore::command(Json request,
                         std::function<void(PanelStore&, const CommandResult&)> reply) {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    client_->send(std::move(request), kCommandTimeout,
                  [weak, reply = std::move(reply)](const CommandResult& result) {
                      if (auto self = weak.lock()) reply(*self, result);
                  });
}

void PanelStore::failWithPrefix(Json request, std::string prefix) {
    command(std::move(request),
            [prefix = std::move(prefix)](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) self.lastError_.set(prefix + ": " + result.error().message);
            });
}

void PanelStore::compose(const std::vector<std::string>& paths, const std::string& source) {
    command({{"cmd", "compose_send"}, {"paths", paths}, {"source", source}},
            [](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) self.lastError_.set(result.error().message);
            });
}

void PanelStore::composeWhenReady(const std::vector<std::string>& paths, const std::string& source,
                                  int attempt) {
    if (connected_.get()) {
        compose(paths, source);
        return;
    }
    if (attempt >= kComposeAttempts) {
        lastError_.set(kEngineNeverStarted);
        return;
    }
    std::weak_ptr<PanelStore> weak = weak_from_this();
    scheduler_.after(kComposeRetry, [weak, paths, source, attempt] {
        if (auto self = weak.lock()) self->composeWhenReady(paths, source, attempt + 1);
    });
}

std::optional<SendIntent> PanelStore::activeIntent() const {
    const auto& queue = intentQueue_.get();
    if (queue.empty()) return std::nullopt;
    return queue.front().intent;
}

std::optional<std::string> PanelStore::claimToken() const {
    const auto& queue = intentQueue_.get();
    if (queue.empty()) return std::nullopt;
    return queue.front().token;
}

void PanelStore::consider(const SendIntent& intent) {
    const auto& queue = intentQueue_.get();
    const auto queued = std::find_if(queue.begin(), queue.end(),
                                     [&](const auto& q) { return q.intent.id == intent.id; });
    if (intent.state == "pending" && !claiming_.count(intent.id) && queued == queue.end()) {
        claiming_.insert(intent.id);
        command({{"cmd", "claim_intent"}, {"intentId", intent.id}},
                [](PanelStore& self, const CommandResult& result) { self.claimed(result); });
        return;
    }
    if (queued == queue.end() || intent.state == "claimed") return;
    const QueuedIntent removed = *queued;
    const auto at = queued - queue.begin();
    intentQueue_.modify([&](auto& entries) { entries.erase(entries.begin() + at); });
    if (at == 0) {
        duplicatePrompt_.set(std::nullopt);
        inviteTarget_.reset();
    }
    if (intent.state != "expired") return;
    const auto& items = removed.intent.summary.items;
    const std::string name = items.empty() ? "it" : items.front().name;
    lastError_.set("A file you chose earlier waited too long and was dropped: " + name +
                   ". Right-click it again to send.");
}

void PanelStore::claimed(const CommandResult& result) {
    if (!result.ok() || !result.value() || !result.value()->is_object()) return;
    const Json& reply = *result.value();
    const auto intentAt = reply.find("intent");
    const auto tokenAt = reply.find("claimToken");
    if (intentAt == reply.end() || tokenAt == reply.end() || !tokenAt->is_string()) return;
    auto intent = decode<SendIntent>(*intentAt);
    if (!intent) return;
    const std::string id = intent->id;
    intentQueue_.modify([&](auto& queue) {
        queue.insert(queue.begin(), QueuedIntent{std::move(*intent), tokenAt->get<std::string>()});
    });
    // The new intent gets a fresh sheet: the question and the new address of the one before
    // belong to that one, which waits behind it.
    duplicatePrompt_.set(std::nullopt);
    inviteTarget_.reset();
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    client_->send({{"cmd", "check_hidden"}, {"intentId", id}}, kCommandTimeout,
                  [weak, id, &scheduler](const CommandResult& hidden) {
                      scheduler.post([weak, id, hidden] {
                          if (auto self = weak.lock()) self->hiddenChecked(id, hidden);
                      });
                  });
    refreshContacts();
    notifications_.post(simpleMode_.get() == true ? kWantsSimpleSend : kWantsPanelOpen);
}

void PanelStore::hiddenChecked(const std::string& intentId, const CommandResult& result) {
    if (!result.ok() || !result.value()) return;
    auto hidden = decode<HiddenItems>(*result.value());
    if (!hidden || hidden->total < 1) return;
    hiddenItems_.modify([&](auto& map) { map[intentId] = std::move(*hidden); });
}

void PanelStore::cancelIntent() {
    duplicatePrompt_.set(std::nullopt);
    inviteMode_.set(InviteMode::email);
    inviteTarget_.reset();
    const auto intent = activeIntent();
    if (!intent) return;
    const auto token = claimToken();
    client_->sendWithoutReply({{"cmd", "cancel_intent"},
                               {"intentId", intent->id},
                               {"claimToken", token ? Json(*token) : Json(nullptr)}});
    intentQueue_.modify([](auto& queue) {
        if (!queue.empty()) queue.erase(queue.begin());
    });
}

}  // namespace omx
