// The engine's events: each changes one part of the state, a snapshot replaces it, and the
// same steps follow every event.
#include <algorithm>

#include "engine/Events.h"
#include "platform/NotificationCenter.h"
#include "store/PanelStore.h"

namespace omx {

void PanelStore::handle(const Json& message) {
    auto decoded = event::decode(message);
    if (!decoded) return;
    engineAnswered();
    // The handlers take the decoded event by mutable reference and move parts out of it, so
    // nothing may read it after this call.
    std::visit([this](auto& e) { on(e); }, *decoded);
    afterEvent();
}

// The order matters: handlers only stage changes to the transfer list, and publishing comes first
// so that the invitations and the quit check work from the new list.
void PanelStore::afterEvent() {
    rebuildTransfers();
    runPendingInvites();
    firePendingQuitWhenIdle();
}

// The binary search uses the record's own time and id, so the caller must pass the record that is
// in the list, not its successor. The last test compares pointers, so another record at that
// position is left alone.
void PanelStore::dropFromList(TransferList& list, const TransferRef& transfer) const {
    const auto at = std::lower_bound(list.begin(), list.end(), transfer, Transfers::NewestFirst{});
    if (at != list.end() && *at == transfer) list.erase(at);
}

void PanelStore::putTransfer(Transfer transfer) {
    auto record = std::make_shared<const Transfer>(std::move(transfer));
    transfers_.list.stage([&](TransferList& list) {
        // An existing entry is left untouched by try_emplace, so it->second is still the old
        // record. It is needed to find the old list position and is overwritten only after that.
        auto [it, added] = transfers_.byId.try_emplace(record->id, record);
        if (!added) {
            dropFromList(list, it->second);
            it->second = record;
        }
        // Inserting in order avoids sorting again: between records updated at 500 and 200, one
        // updated at 300 lands in the middle.
        list.insert(std::upper_bound(list.begin(), list.end(), record, Transfers::NewestFirst{}),
                    record);
    });
}

// Announced after every event, changed or not.
void PanelStore::rebuildTransfers() {
    transfers_.list.publish();
}

void PanelStore::on(event::Snapshot& e) {
    auto& byId = transfers_.byId;
    byId.clear();
    // A later record with the same id replaces an earlier one.
    for (auto& transfer : e.transfers) {
        // Copied before the call, because the same call moves the whole transfer, id included,
        // into its record.
        auto id = transfer.id;
        byId.insert_or_assign(std::move(id), std::make_shared<const Transfer>(std::move(transfer)));
    }
    transfers_.list.stage([&](TransferList& list) {
        list.clear();
        for (const auto& [id, transfer] : byId) {
            list.push_back(transfer);
        }
        // The map runs by id, not by time. The sort restores the order that the binary searches in
        // putTransfer and dropFromList depend on.
        std::sort(list.begin(), list.end(), Transfers::NewestFirst{});
    });
    // Statistics and hub status are optional in a snapshot and keep their present values when
    // absent, while the requests and collisions are replaced even by empty lists.
    if (e.stats) transfers_.stats.set(std::move(*e.stats));
    requests_.incoming.set(std::move(e.incoming));
    requests_.remoteCollisions.set(std::move(e.remoteCollisions));
    for (const auto& request : requests_.incoming.get()) {
        // A request that was already known keeps its first number, so a new snapshot does not
        // reorder arrivals. The prefixes keep request ids and collision keys apart in the one map.
        noteArrival("r:" + request.requestId);
    }
    for (const auto& clash : requests_.remoteCollisions.get()) {
        noteArrival("c:" + clash.key);
    }
    if (e.hub) assignHub(std::move(*e.hub));
    for (const auto& intent : e.intents) {
        consider(intent);
    }
    refreshContacts();
    refreshJobs();
    refreshTrusted();
    refreshProbes();
}

void PanelStore::on(event::TransferChanged& e) {
    // Shares ownership of the previous record, so it survives being replaced below; it stays null
    // for a transfer not seen before.
    std::shared_ptr<const Transfer> old;
    if (const auto it = transfers_.byId.find(e.transfer.id); it != transfers_.byId.end()) {
        old = it->second;
    }
    if (view_.simpleMode.get() != true) {
        putTransfer(std::move(e.transfer));
        return;
    }
    // A copy is needed because putTransfer takes the event's transfer away; outside simple mode
    // that cost is avoided.
    const Transfer now = e.transfer;
    putTransfer(std::move(e.transfer));
    simpleTransition(old, now);
}

void PanelStore::on(event::TransferRemoved& e) {
    const auto it = transfers_.byId.find(e.id);
    if (it == transfers_.byId.end()) return;
    // The list goes first, since the map entry holds the record that the search needs.
    transfers_.list.stage([&](TransferList& list) { dropFromList(list, it->second); });
    transfers_.byId.erase(it);
}

void PanelStore::on(event::Stats& e) {
    transfers_.stats.set(std::move(e.stats));
}

void PanelStore::on(event::IncomingRequestArrived& e) {
    auto& request = e.request;
    const auto& list = requests_.incoming.get();
    // A request that is already listed, for instance from a snapshot, is neither added nor
    // announced a second time.
    if (std::any_of(list.begin(), list.end(),
                    [&](const auto& r) { return r.requestId == request.requestId; })) {
        return;
    }
    // The key and the simple-mode test are worked out before the request is moved into the list.
    const std::string key = "r:" + request.requestId;
    // Simple mode's incoming-file window shows the requests it can answer instead.
    const bool shownSimply = view_.simpleMode.get() == true && account_.hub.get().configured &&
                             simpleReceivable(request);
    requests_.incoming.modify([&](auto& requests) { requests.push_back(std::move(request)); });
    noteArrival(key);
    if (!shownSimply) notifications_.post(kWantsPanelOpen);
}

void PanelStore::on(event::IncomingResolved& e) {
    const std::string& requestId = e.requestId;
    std::optional<IncomingRequest> removed;
    const auto& list = requests_.incoming.get();
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const auto& r) { return r.requestId == requestId; });
    if (found != list.end()) {
        // Kept as a copy because the alert for a replaced request is built after the request has
        // left the list.
        removed = *found;
        requests_.incoming.modify([&](auto& requests) {
            std::erase_if(requests, [&](const auto& r) { return r.requestId == requestId; });
        });
    }
    // Looked up first, so that the folders are modified only when there is an entry to erase.
    if (requests_.saveTo.get().count(requestId)) {
        requests_.saveTo.modify([&](auto& folders) { folders.erase(requestId); });
    }
    if (!e.decision) return;
    const std::string& decision = *e.decision;
    if (decision == "withdrawn") {
        // A withdrawal leaves an alert only if it names a successor and the request was still
        // listed; otherwise the request just disappears.
        if (e.replacedBy && removed) {
            addSettled(SettledAlert::replacedRequest(*removed, *e.replacedBy));
        }
        return;
    }
    if (decision != "accept" && decision != "decline") return;
    const std::string outcome = decision == "accept" ? "you accepted it" : "you declined it";
    // Completes the alerts of earlier requests: if A was replaced by B and the user accepts B, the
    // alert for A gets the outcome "you accepted it".
    requests_.settled.modify([&](auto& alerts) {
        for (auto& alert : alerts) {
            if (alert.replacedBy == requestId) alert.outcome = outcome;
        }
    });
}

void PanelStore::on(event::RemoteCollisionArrived& e) {
    auto& clash = e.collision;
    const auto& list = requests_.remoteCollisions.get();
    if (std::any_of(list.begin(), list.end(), [&](const auto& c) { return c.key == clash.key; })) {
        return;
    }
    const auto samePlace = [&](const RemoteCollision& c) {
        return c.deviceName == clash.deviceName && c.relativePath == clash.relativePath;
    };
    // Alerts are built from the old clashes while these are still in the list; the modify below
    // erases them.
    std::vector<SettledAlert> replaced;
    for (const auto& old : list) {
        if (samePlace(old)) replaced.push_back(SettledAlert::replacedClash(old));
    }
    for (auto& alert : replaced) {
        addSettled(std::move(alert));
    }
    const std::string key = "c:" + clash.key;
    requests_.remoteCollisions.modify([&](auto& clashes) {
        // This has to come before the push: samePlace reads the new clash through a reference, and
        // the push moves it away.
        std::erase_if(clashes, samePlace);
        clashes.push_back(std::move(clash));
    });
    noteArrival(key);
    notifications_.post(kWantsPanelOpen);
}

void PanelStore::on(event::RemoteCollisionResolved& e) {
    requests_.remoteCollisions.modify([&](auto& clashes) {
        std::erase_if(clashes, [&](const auto& c) { return c.key == e.key; });
    });
}

void PanelStore::on(event::ContactsChanged&) {
    refreshContacts();
}

void PanelStore::on(event::Devices& e) {
    // The list is meant for other devices, so the entry for this one is taken out first.
    std::erase_if(e.devices, [](const DeviceEntry& d) { return d.isSelf; });
    account_.otherDevices.set(std::move(e.devices));
}

void PanelStore::on(event::Hub& e) {
    // Compared before assignHub takes the new status. Contacts are fetched only on the step from
    // offline to online, not on each status event.
    const bool cameOnline = e.status.online && !account_.hub.get().online;
    assignHub(std::move(e.status));
    if (cameOnline) refreshContacts();
}

void PanelStore::on(event::IntentChanged& e) {
    consider(e.intent);
}

void PanelStore::on(event::Ignored&) {}

void PanelStore::noteArrival(const std::string& key) {
    // The first number stays, so a repeated arrival does not make an item look newer.
    if (requests_.arrival.count(key)) return;
    requests_.arrival[key] = ++requests_.arrivalCounter;
}

void PanelStore::addSettled(SettledAlert alert) {
    requests_.settled.modify([&](auto& alerts) {
        // An alert with the same id is replaced and moves to the front. Beyond the limit the
        // entries at the end, which are the oldest, are cut off.
        std::erase_if(alerts, [&](const auto& a) { return a.id == alert.id; });
        alerts.insert(alerts.begin(), std::move(alert));
        if (alerts.size() > Requests::kMaxSettled) alerts.resize(Requests::kMaxSettled);
    });
}

void PanelStore::dismissSettled(const std::string& id) {
    requests_.settled.modify(
        [&](auto& alerts) { std::erase_if(alerts, [&](const auto& a) { return a.id == id; }); });
}

}  // namespace omx
