// Files to send: composing through the engine, claiming the intents it announces, and the
// queue whose first entry the send sheet works on.
#include <algorithm>

#include "engine/Commands.h"
#include "platform/NotificationCenter.h"
#include "store/PanelStore.h"

namespace omx {

// The common way to send a command and handle its reply on the store. The callback holds the store
// weakly, so a reply that comes after the store is gone is dropped and the handler does not run. A
// successful result is reported to engineAnswered before the handler sees it.
void PanelStore::command(Json request,
                         std::function<void(PanelStore&, const CommandResult&)> reply) {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    client_->send(std::move(request), kCommandTimeout,
                  [weak, reply = std::move(reply)](const CommandResult& result) {
                      auto self = weak.lock();
                      if (!self) return;
                      if (result.ok()) self->engineAnswered();
                      reply(*self, result);
                  });
}

// For commands whose success needs no handling. With the prefix "Rename" and the error "no such
// item", the user sees "Rename: no such item".
void PanelStore::failWithPrefix(Json request, std::string prefix) {
    command(std::move(request),
            [prefix = std::move(prefix)](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) self.lastError_.set(prefix + ": " + result.error().message);
            });
}

// Success queues nothing here: an intent joins the queue only after consider has claimed it.
void PanelStore::compose(const std::vector<std::string>& paths, const std::string& source) {
    command(commands::composeSend(paths, source),
            [](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) self.lastError_.set(result.error().message);
            });
}

// Kept until the next claimed intent whose source is "finder" takes it. A second note before that
// replaces the first.
void PanelStore::noteNextFinderSend(const std::string& text) {
    intents_.finderNote = text;
}

// Tries again after a delay until the engine is connected. The connection is checked before the
// limit, so the final attempt can still send. If the limit were 3 and attempt began at 0, calls 0,
// 1 and 2 would each schedule another, and call 3 would send or report the error.
void PanelStore::composeWhenReady(const std::vector<std::string>& paths, const std::string& source,
                                  int attempt) {
    if (health_.connected.get()) {
        compose(paths, source);
        return;
    }
    if (attempt >= Intents::kComposeAttempts) {
        lastError_.set(Intents::kEngineNeverStarted);
        return;
    }
    std::weak_ptr<PanelStore> weak = weak_from_this();
    scheduler_.after(Intents::kComposeRetry, [weak, paths, source, attempt] {
        if (auto self = weak.lock()) self->composeWhenReady(paths, source, attempt + 1);
    });
}

std::optional<SendIntent> PanelStore::activeIntent() const {
    const auto& queue = intents_.queue.get();
    if (queue.empty()) return std::nullopt;
    return queue.front().intent;
}

// Belongs to the same front entry as activeIntent, so the two must be read before the queue
// changes.
std::optional<std::string> PanelStore::claimToken() const {
    const auto& queue = intents_.queue.get();
    if (queue.empty()) return std::nullopt;
    return queue.front().token;
}

// Handles an intent's state: an unknown pending one is claimed, and a queued one is removed on a
// state other than "claimed". Intents that are neither queued nor to be claimed are ignored.
void PanelStore::consider(const SendIntent& intent) {
    const auto& queue = intents_.queue.get();
    const auto queued = std::find_if(queue.begin(), queue.end(),
                                     [&](const auto& q) { return q.intent.id == intent.id; });
    if (intent.state == "pending" && !intents_.claiming.count(intent.id) && queued == queue.end()) {
        // Noted before the command goes out, so a repeated "pending" that arrives ahead of the
        // reply does not claim the intent twice.
        intents_.claiming.insert(intent.id);
        command(commands::claimIntent(intent.id),
                [](PanelStore& self, const CommandResult& result) { self.claimed(result); });
        return;
    }
    if (queued == queue.end() || intent.state == "claimed") return;
    // The entry is copied because its item name is still needed for the message after the erase.
    const QueuedIntent removed = *queued;
    const auto at = queued - queue.begin();
    intents_.queue.modify([&](auto& entries) { entries.erase(entries.begin() + at); });
    // The prompt and the target belong to the front entry, so removing one that waits behind it
    // leaves them alone.
    if (at == 0) {
        intents_.duplicatePrompt.set(std::nullopt);
        invitations_.target.reset();
    }
    // Other end states remove the entry silently; only an expiry is explained to the user.
    if (intent.state != "expired") return;
    const auto& items = removed.intent.summary.items;
    const std::string name = items.empty() ? "it" : items.front().name;
    lastError_.set(Intents::kExpiredPrefix + name + Intents::kExpiredSuffix);
}

// Queues a claimed intent only if the reply holds both a decodable intent and a text token.
// Otherwise it returns without a message.
void PanelStore::claimed(const CommandResult& result) {
    if (!result.ok() || !result.value() || !result.value()->is_object()) return;
    const Json& reply = *result.value();
    const auto intentAt = reply.find("intent");
    const auto tokenAt = reply.find("claimToken");
    if (intentAt == reply.end() || tokenAt == reply.end() || !tokenAt->is_string()) return;
    auto intent = decode<SendIntent>(*intentAt);
    if (!intent) return;
    // Copied now because the intent is moved into the queue before the hidden-items check needs
    // its id.
    const std::string id = intent->id;
    std::vector<std::string> notes;
    if (intent->source == "finder" && intents_.finderNote) {
        notes.push_back(*intents_.finderNote);
        intents_.finderNote.reset();
    }
    // Goes in front, so the latest claim becomes active: with A queued, claiming B gives B, A, and
    // A returns to the front once B is removed.
    intents_.queue.modify([&](auto& queue) {
        queue.insert(queue.begin(), QueuedIntent{std::move(*intent), tokenAt->get<std::string>(),
                                                 std::move(notes)});
    });
    // The new intent gets a fresh sheet: the question and the new address of the one before
    // belong to that one, which waits behind it.
    intents_.duplicatePrompt.set(std::nullopt);
    invitations_.target.reset();
    std::weak_ptr<PanelStore> weak = weak_from_this();
    Scheduler& scheduler = scheduler_;
    // The result is passed on through the scheduler, so hiddenChecked runs as a task of its own
    // and not inside the client's callback.
    client_->send(commands::checkHidden(id), kCommandTimeout,
                  [weak, id, &scheduler](const CommandResult& hidden) {
                      scheduler.post([weak, id, hidden] {
                          if (auto self = weak.lock()) self->hiddenChecked(id, hidden);
                      });
                  });
    refreshContacts();
    notifications_.post(view_.simpleMode.get() == true ? kWantsSimpleSend : kWantsPanelOpen);
}

// An entry is stored only for a total of at least 1, so a missing entry can mean none were found
// or the check failed.
void PanelStore::hiddenChecked(const std::string& intentId, const CommandResult& result) {
    if (!result.ok() || !result.value()) return;
    auto hidden = decode<HiddenItems>(*result.value());
    if (!hidden || hidden->total < 1) return;
    intents_.hiddenItems.modify([&](auto& map) { map[intentId] = std::move(*hidden); });
}

// The sheet's state is reset even when the queue is empty. The id and token are read before the
// erase, and the entry goes without waiting for the engine, as the command asks for no reply. The
// next intent in the queue then becomes active.
void PanelStore::cancelIntent() {
    intents_.duplicatePrompt.set(std::nullopt);
    invitations_.mode.set(InviteMode::email);
    invitations_.target.reset();
    const auto intent = activeIntent();
    if (!intent) return;
    const auto token = claimToken();
    client_->sendWithoutReply(commands::cancelIntent(intent->id, token));
    intents_.queue.modify([](auto& queue) {
        if (!queue.empty()) queue.erase(queue.begin());
    });
}

void PanelStore::setDuplicatePrompt(std::optional<DuplicatePrompt> prompt) {
    intents_.duplicatePrompt.set(std::move(prompt));
}

// An id in the set means its hidden items are included; setting the same value twice changes
// nothing.
void PanelStore::setIncludeHidden(const std::string& intentId, bool included) {
    intents_.includeHidden.modify([&](auto& ids) {
        if (included) {
            ids.insert(intentId);
        } else {
            ids.erase(intentId);
        }
    });
}

}  // namespace omx
