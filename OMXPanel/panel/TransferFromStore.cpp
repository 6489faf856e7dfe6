/*
 * Connects the transfer views to the store: some functions copy store values into the plain
 * structs that the views draw from, the others pass a user's action on to the store. No state is
 * held here, so a view sees a change only when it reads again. The copies stay as they were taken
 * if the store changes afterwards.
 */
#include "panel/TransferFromStore.h"

#include <algorithm>

#include "store/PanelStore.h"

namespace omx::FromStore {

TabBarInput tabBar(PanelStore& store) {
    TabBarInput input;
    input.active = store.activeTab().get();
    input.sendingCount = store.sending().size();
    input.receivingCount = store.receiving().size();
    const auto& jobs = store.transfers().jobs.get();
    // Jobs without a schedule are not counted: three jobs of which one has none give 2.
    input.scheduledCount = static_cast<std::size_t>(
        std::count_if(jobs.begin(), jobs.end(), [](const auto& job) { return job.schedule; }));
    input.askWaiting = store.askWaiting();
    input.showShared = store.shared().enabled.get();
    return input;
}

void setActiveTab(PanelStore& store, TransferTab tab) {
    store.setActiveTab(tab);
}

TransferList directionItems(PanelStore& store, const std::string& direction) {
    // Any word other than "send" yields the receiving list.
    return direction == "send" ? store.sendingAll() : store.receivingAll();
}

bool newestFirst(PanelStore& store) {
    return store.newestFirst().get();
}

void clearFinished(PanelStore& store, const std::string& direction) {
    store.clearFinished(direction);
}

RowContext rowContext(PanelStore& store, const Transfer& t) {
    return {store.account().contacts.get(), store.selectedTransferId().get(), store.isRepeating(t)};
}

void selectTransfer(PanelStore& store, const std::string& id) {
    // Choosing the row that is already selected stops here and does not reach the store.
    if (store.selectedTransferId().get() != id) store.selectTransfer(id);
}

void act(PanelStore& store, const Transfer& t, RowAction action) {
    switch (action) {
        case RowAction::showInFinder:
            store.showInFinder(t);
            break;
        case RowAction::togglePause:
            store.togglePause(t);
            break;
        case RowAction::stopKeep:
            // The flag says whether partial data is kept; stopDiscard makes the same call with
            // false.
            store.stop(t, true);
            break;
        case RowAction::stopDiscard:
            store.stop(t, false);
            break;
        case RowAction::retry:
            store.retry(t);
            break;
        case RowAction::extend:
            store.extend(t);
            break;
        case RowAction::sendNow:
            store.sendNow(t);
            break;
        case RowAction::askToSendNow:
            store.askToSendNow(t);
            break;
        case RowAction::skip:
            // Its reply and its failure are ignored: the engine's next report shows the skip.
            if (auto command = skipCommand(t)) {
                // A transfer with no current file index yields no command, so nothing is sent.
                store.client().send(*command, PanelStore::kCommandTimeout, nullptr);
            }
            break;
        case RowAction::priorityHigh:
        case RowAction::priorityDefault:
        case RowAction::priorityLow:
            // The three priorities share one call; priorityLevel turns the action into the word
            // the store receives.
            store.setPriority(t, priorityLevel(action));
            break;
        case RowAction::openReschedule:
            // Listed so that the switch names the action, though the store has no part in it.
            break;
    }
}

void reschedule(PanelStore& store, const Transfer& t, const nlohmann::json& schedule) {
    store.reschedule(t, schedule);
}

}  // namespace omx::FromStore
