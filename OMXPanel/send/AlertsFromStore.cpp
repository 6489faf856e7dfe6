/*
 * Connects the alert queue and its banners to the store. queue() and banner() build their inputs
 * from the store's current state, observe() reports when to build them again, and the answering
 * functions pass the user's decisions back. Nothing is kept here between calls. Where a folder has
 * to be chosen first, the work finishes in a callback that holds the store weakly.
 */
#include "send/AlertsFromStore.h"

#include <algorithm>
#include <memory>

#include "store/PanelStore.h"

namespace omx::AlertsFromStore {

namespace {

// Reads the list at the moment of the call, so a request that left it while the folder picker was
// open is no longer found.
bool stillWaiting(PanelStore& store, const std::string& requestId) {
    const auto& list = store.requests().incoming.get();
    return std::any_of(list.begin(), list.end(),
                       [&](const IncomingRequest& r) { return r.requestId == requestId; });
}

}  // namespace

Subscription observe(PanelStore& store, std::function<void()> changed) {
    return store.observeChanges(std::move(changed));
}

// For callers that act later: lock() gives null once the store is gone.
std::weak_ptr<PanelStore> held(PanelStore& store) {
    return store.weak_from_this();
}

QueueInput queue(PanelStore& store) {
    QueueInput input;
    // The lookup may capture the store by reference because build() uses it only during this call.
    input.alerts =
        alerts::build(store.requests().incoming.get(), store.requests().remoteCollisions.get(),
                      [&store](const std::string& id) { return store.arrivalNumber(id); });
    input.settled = store.requests().settled.get();
    return input;
}

void dismissSettled(PanelStore& store, const std::string& id) {
    store.dismissSettled(id);
}

banner::Input banner(PanelStore& store, const IncomingRequest& request, std::int64_t now) {
    banner::Input input;
    input.request = request;
    input.otherDevices = store.account().otherDevices.get();
    input.hubEmail = store.account().hub.get().email;
    input.senderIsNew = store.senderIsNew(request);
    // Without an entry for this request, input.saveTo keeps its default.
    if (const auto it = store.saveTo().get().find(request.requestId);
        it != store.saveTo().get().end()) {
        input.saveTo = it->second;
    }
    input.now = now;
    return input;
}

// No recorded choice counts as yes; only a stored false gives false.
bool addSender(PanelStore& store, const std::string& requestId) {
    const auto& choices = store.addSender().get();
    const auto it = choices.find(requestId);
    return it == choices.end() || it->second;
}

void setAddSender(PanelStore& store, const std::string& requestId, bool add) {
    store.chooseAddSender(requestId, add);
}

void refreshDevices(PanelStore& store) {
    store.refreshDevices();
}

void answer(PanelStore& store, const IncomingRequest& request, banner::Answer answer) {
    switch (answer) {
        case banner::Answer::acceptNow:
            store.accept(request, std::optional<std::string>("now"));
            break;
        case banner::Answer::acceptNext:
            store.accept(request, std::optional<std::string>("next"));
            break;
        case banner::Answer::accept:
            // The empty optional passes no timing word, and its spelled-out type selects this form
            // of accept() rather than the one acceptOn() calls with a device.
            store.accept(request, std::optional<std::string>());
            break;
        case banner::Answer::decline:
            store.decline(request);
            break;
        case banner::Answer::keep:
            store.keepAsScheduled(request);
            break;
        // Nothing goes to the store for this one; a chosen time arrives through acceptLater().
        case banner::Answer::toggleLater:
            break;
    }
}

void acceptOn(PanelStore& store, const IncomingRequest& request, const DeviceEntry& device) {
    store.accept(request, device);
}

void acceptLater(PanelStore& store, const IncomingRequest& request, double at) {
    store.acceptLater(request, at);
}

// Approves the sender's address once a folder is chosen. It does not call accept(), so the request
// at hand is not answered by this function.
void alwaysAccept(PanelStore& store, const IncomingRequest& request) {
    std::weak_ptr<PanelStore> weak = store.weak_from_this();
    // The address is copied because the request reference may no longer be valid when the answer
    // comes.
    store.ensureDestFolderChosen([weak, email = request.fromEmail](bool chosen) {
        auto self = weak.lock();
        if (self && chosen) self->setTrusted(email, true);
    });
}

void chooseFolder(PanelStore& store, const IncomingRequest& request) {
    std::weak_ptr<PanelStore> weak = store.weak_from_this();
    store.pickDestFolder(banner::Text::saveToFolderMessage,
                         [weak, id = request.requestId](std::optional<std::string> folder) {
                             auto self = weak.lock();
                             // The store may be gone, the picker may have given no folder, or the
                             // request may have left the list. Without the last check a folder
                             // would be recorded for a request that no longer waits.
                             if (!self || !folder || !stillWaiting(*self, id)) return;
                             self->chooseSaveTo(id, *folder);
                         });
}

void answerClash(PanelStore& store, const RemoteCollision& clash, const std::string& decision,
                 bool applyToAll) {
    store.answerRemoteCollision(clash, decision, applyToAll);
}

}  // namespace omx::AlertsFromStore
