/*
 * Gathers the store reads and writes of simple mode into free functions, so their callers need not
 * know how the store is laid out. The request functions share one filtered list from waiting(), so
 * what is shown, answered and dismissed follows the same rule.
 */
#include "simple/SimpleFromStore.h"

#include "store/PanelStore.h"

namespace omx::SimpleFromStore {

namespace {

// Keeps the store's order, which decides the request in front. A request is left out if the store
// does not count it as receivable here or if its id was dismissed.
std::vector<IncomingRequest> waiting(const PanelStore& store) {
    std::vector<IncomingRequest> list;
    const auto& dismissed = store.simple().dismissedIds.get();
    for (const auto& request : store.requests().incoming.get()) {
        if (store.simpleReceivable(request) && !dismissed.count(request.requestId)) {
            list.push_back(request);
        }
    }
    return list;
}

std::optional<IncomingRequest> first(const PanelStore& store) {
    auto list = waiting(store);
    if (list.empty()) return std::nullopt;
    return list.front();
}

}  // namespace

Subscription observe(PanelStore& store, std::function<void()> changed) {
    return store.observeChanges(std::move(changed));
}

// The weak pointer can be locked only if the store is owned by a shared pointer.
std::weak_ptr<PanelStore> held(PanelStore& store) {
    return store.weak_from_this();
}

const std::string& wantsSendNotification() {
    return PanelStore::kWantsSimpleSend;
}

double textScale(const PanelStore& store) {
    return store.view().textScale.get();
}

void setSimpleMode(PanelStore& store, bool on) {
    store.setSimpleMode(on);
}

const std::vector<SimpleNotice>& notices(const PanelStore& store) {
    return store.simple().notices.get();
}

void openNotice(PanelStore& store, const Transfer& transfer, const std::string& noticeId) {
    store.showInFinder(transfer);
    store.removeSimpleNotice(noticeId);
}

void removeNotice(PanelStore& store, const std::string& noticeId) {
    store.removeSimpleNotice(noticeId);
}

SimpleReceive::Input receive(const PanelStore& store) {
    SimpleReceive::Input in;
    in.simpleMode = store.view().simpleMode.get() == true;
    in.signedIn = store.account().hub.get().configured;
    in.waiting = waiting(store);
    // With nothing waiting, the sender's name stays empty; front() must not be called on an empty
    // list.
    if (!in.waiting.empty()) in.firstSender = store.nameFor(in.waiting.front().fromEmail);
    in.destFolder = store.requests().destFolder.get();
    in.destFolderUsable = store.destFolderUsable();
    return in;
}

// Does nothing if the list has emptied since the window was drawn.
void declineFirst(PanelStore& store) {
    if (const auto request = first(store)) store.decline(*request);
}

void acceptFirst(PanelStore& store) {
    if (const auto request = first(store)) store.simpleAccept(*request);
}

// Adds to a copy of the ids already dismissed, so earlier ones stay dismissed. Afterwards
// waiting() is empty until another request comes in.
void dismissWaiting(PanelStore& store) {
    auto dismissed = store.simpleDismissedIds().get();
    for (const auto& request : waiting(store))
        dismissed.insert(request.requestId);
    store.setSimpleDismissedIds(std::move(dismissed));
}

}  // namespace omx::SimpleFromStore
