// The engine's events: each changes one part of the state, a snapshot replaces it, and the
// same steps follow every event.
#include <algorithm>
#include <unordered_map>

#include "engine/Decode.h"
#include "platform/NotificationCenter.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

using Json = nlohmann::json;

// The value under key; null when it is missing.
const Json& valueAt(const Json& event, const char* key) {
    static const Json missing;
    const auto it = event.find(key);
    return it == event.end() ? missing : *it;
}

std::optional<std::string> textAt(const Json& event, const char* key) {
    const Json& value = valueAt(event, key);
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

template <WireRecord R>
std::optional<R> recordAt(const Json& event, const char* key) {
    return decode<R>(valueAt(event, key));
}

template <WireRecord R>
std::vector<R> recordsAt(const Json& event, const char* key) {
    return decodeEach<R>(valueAt(event, key));
}

}  // namespace

void PanelStore::handle(const Json& message) {
    using Handler = void (PanelStore::*)(const Json&);
    static const std::unordered_map<std::string, Handler> handlers{
        {"snapshot", &PanelStore::onSnapshot},
        {"added", &PanelStore::onTransfer},
        {"updated", &PanelStore::onTransfer},
        {"removed", &PanelStore::onRemoved},
        {"stats", &PanelStore::onStats},
        {"incoming_request", &PanelStore::onIncomingRequest},
        {"incoming_resolved", &PanelStore::onIncomingResolved},
        {"remote_collision", &PanelStore::onRemoteCollision},
        {"remote_collision_resolved", &PanelStore::onRemoteCollisionResolved},
        {"contacts_changed", &PanelStore::onContactsChanged},
        {"devices", &PanelStore::onDevices},
        {"hub", &PanelStore::onHub},
        {"shared_folder_locked", &PanelStore::onSharedFolderLocked},
        {"shared_unlock_request", &PanelStore::onSharedUnlockRequest},
        {"send_intent", &PanelStore::onIntent},
        {"intent_updated", &PanelStore::onIntent},
        {"update", &PanelStore::onUpdate},
    };
    if (!message.is_object()) return;
    const Json& event = valueAt(message, "event");
    if (!event.is_object() || event.empty()) return;
    const Json& type = valueAt(event, "type");
    if (!type.is_string()) return;
    if (const auto it = handlers.find(type.get_ref<const std::string&>()); it != handlers.end()) {
        (this->*(it->second))(event);
    }
    afterEvent();
}

void PanelStore::afterEvent() {
    rebuildTransfers();
    runPendingInvites();
    firePendingQuitWhenIdle();
}

void PanelStore::dropFromList(TransferList& list, const TransferRef& transfer) const {
    const auto at = std::lower_bound(list.begin(), list.end(), transfer, NewestFirst{});
    if (at != list.end() && *at == transfer) list.erase(at);
}

void PanelStore::putTransfer(Transfer transfer) {
    auto record = std::make_shared<const Transfer>(std::move(transfer));
    transfers_.stage([&](TransferList& list) {
        auto [it, added] = byId_.try_emplace(record->id, record);
        if (!added) {
            dropFromList(list, it->second);
            it->second = record;
        }
        list.insert(std::upper_bound(list.begin(), list.end(), record, NewestFirst{}), record);
    });
}

// Announced after every event, changed or not.
void PanelStore::rebuildTransfers() {
    transfers_.publish();
}

void PanelStore::onSnapshot(const Json& event) {
    byId_.clear();
    // A later record with the same id replaces an earlier one.
    for (auto& transfer : recordsAt<Transfer>(event, "transfers")) {
        auto id = transfer.id;
        byId_.insert_or_assign(std::move(id),
                               std::make_shared<const Transfer>(std::move(transfer)));
    }
    transfers_.stage([&](TransferList& list) {
        list.clear();
        for (const auto& [id, transfer] : byId_) {
            list.push_back(transfer);
        }
        std::sort(list.begin(), list.end(), NewestFirst{});
    });
    if (auto stats = recordAt<ManagerStats>(event, "stats")) stats_.set(std::move(*stats));
    incoming_.set(recordsAt<IncomingRequest>(event, "incoming"));
    remoteCollisions_.set(recordsAt<RemoteCollision>(event, "remoteCollisions"));
    for (const auto& request : incoming_.get()) {
        noteArrival("r:" + request.requestId);
    }
    for (const auto& clash : remoteCollisions_.get()) {
        noteArrival("c:" + clash.key);
    }
    if (auto hub = recordAt<HubStatus>(event, "hub")) assignHub(std::move(*hub));
    for (const auto& intent : recordsAt<SendIntent>(event, "intents")) {
        consider(intent);
    }
    refreshContacts();
    refreshJobs();
    refreshTrusted();
    refreshProbes();
}

void PanelStore::onTransfer(const Json& event) {
    if (auto transfer = recordAt<Transfer>(event, "transfer")) putTransfer(std::move(*transfer));
}

void PanelStore::onRemoved(const Json& event) {
    const auto id = textAt(event, "id");
    if (!id) return;
    const auto it = byId_.find(*id);
    if (it == byId_.end()) return;
    transfers_.stage([&](TransferList& list) { dropFromList(list, it->second); });
    byId_.erase(it);
}

void PanelStore::onStats(const Json& event) {
    if (auto stats = recordAt<ManagerStats>(event, "stats")) stats_.set(std::move(*stats));
}

void PanelStore::onIncomingRequest(const Json& event) {
    auto request = recordAt<IncomingRequest>(event, "request");
    if (!request) return;
    const auto& list = incoming_.get();
    if (std::any_of(list.begin(), list.end(),
                    [&](const auto& r) { return r.requestId == request->requestId; })) {
        return;
    }
    const std::string key = "r:" + request->requestId;
    incoming_.modify([&](auto& requests) { requests.push_back(std::move(*request)); });
    noteArrival(key);
    notifications_.post(kWantsPanelOpen);
}

void PanelStore::onIncomingResolved(const Json& event) {
    const auto requestId = textAt(event, "requestId");
    if (!requestId) return;
    std::optional<IncomingRequest> removed;
    const auto& list = incoming_.get();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const auto& r) { return r.requestId == *requestId; });
    if (found != list.end()) {
        removed = *found;
        incoming_.modify([&](auto& requests) {
            std::erase_if(requests, [&](const auto& r) { return r.requestId == *requestId; });
        });
    }
    if (saveTo_.get().count(*requestId)) {
        saveTo_.modify([&](auto& folders) { folders.erase(*requestId); });
    }
    const auto decision = textAt(event, "decision");
    if (!decision) return;
    if (*decision == "withdrawn") {
        const auto replacedBy = textAt(event, "replacedBy");
        if (replacedBy && removed) {
            addSettled(SettledAlert::replacedRequest(*removed, *replacedBy));
        }
        return;
    }
    if (*decision != "accept" && *decision != "decline") return;
    const std::string outcome = *decision == "accept" ? "you accepted it" : "you declined it";
    settled_.modify([&](auto& alerts) {
        for (auto& alert : alerts) {
            if (alert.replacedBy == *requestId) alert.outcome = outcome;
        }
    });
}

void PanelStore::onRemoteCollision(const Json& event) {
    auto clash = recordAt<RemoteCollision>(event, "collision");
    if (!clash) return;
    const auto& list = remoteCollisions_.get();
    if (std::any_of(list.begin(), list.end(), [&](const auto& c) { return c.key == clash->key; })) {
        return;
    }
    const auto samePlace = [&](const RemoteCollision& c) {
        return c.deviceName == clash->deviceName && c.relativePath == clash->relativePath;
    };
    std::vector<SettledAlert> replaced;
    for (const auto& old : list) {
        if (samePlace(old)) replaced.push_back(SettledAlert::replacedClash(old));
    }
    for (auto& alert : replaced) {
        addSettled(std::move(alert));
    }
    const std::string key = "c:" + clash->key;
    remoteCollisions_.modify([&](auto& clashes) {
        std::erase_if(clashes, samePlace);
        clashes.push_back(std::move(*clash));
    });
    noteArrival(key);
    notifications_.post(kWantsPanelOpen);
}

void PanelStore::onRemoteCollisionResolved(const Json& event) {
    const auto key = textAt(event, "key");
    if (!key) return;
    remoteCollisions_.modify([&](auto& clashes) {
        std::erase_if(clashes, [&](const auto& c) { return c.key == *key; });
    });
}

void PanelStore::onContactsChanged(const Json&) {
    refreshContacts();
}

void PanelStore::onDevices(const Json& event) {
    auto devices = recordsAt<DeviceEntry>(event, "devices");
    std::erase_if(devices, [](const DeviceEntry& d) { return d.isSelf; });
    otherDevices_.set(std::move(devices));
}

void PanelStore::onHub(const Json& event) {
    auto status = recordAt<HubStatus>(event, "status");
    if (!status) return;
    const bool cameOnline = status->online && !hub_.get().online;
    assignHub(std::move(*status));
    if (cameOnline) refreshContacts();
}

void PanelStore::onIntent(const Json& event) {
    if (auto intent = recordAt<SendIntent>(event, "intent")) consider(*intent);
}

void PanelStore::onSharedFolderLocked(const Json&) {
    refreshShared();
}

void PanelStore::onSharedUnlockRequest(const Json&) {
    refreshUnlockRequests();
}

void PanelStore::noteArrival(const std::string& key) {
    if (arrival_.count(key)) return;
    arrival_[key] = ++arrivalCounter_;
}

void PanelStore::addSettled(SettledAlert alert) {
    settled_.modify([&](auto& alerts) {
        std::erase_if(alerts, [&](const auto& a) { return a.id == alert.id; });
        alerts.insert(alerts.begin(), std::move(alert));
        if (alerts.size() > kMaxSettled) alerts.resize(kMaxSettled);
    });
}

void PanelStore::dismissSettled(const std::string& id) {
    settled_.modify(
        [&](auto& alerts) { std::erase_if(alerts, [&](const auto& a) { return a.id == id; }); });
}

}  // namespace omx
