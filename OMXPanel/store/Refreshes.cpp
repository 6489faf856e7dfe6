// Commands that ask the engine for state of its own. Each feature that keeps such state reads
// its reply; until that feature is built nothing waits for it.
#include "store/PanelStore.h"

namespace omx {

void PanelStore::ask(const char* command) {
    client_->sendWithoutReply({{"cmd", command}});
}

void PanelStore::refreshSettings() {
    ask("settings");
}

void PanelStore::refreshShared() {
    ask("shared_status");
    refreshUnlockRequests();
}

void PanelStore::refreshUnlockRequests() {
    ask("shared_unlock_requests");
}

void PanelStore::refreshContacts() {
    ask("contacts");
}

void PanelStore::refreshJobs() {
    ask("list_jobs");
}

void PanelStore::refreshTrusted() {
    ask("standing_approvals");
}

void PanelStore::refreshProbes() {
    ask("probes");
}

}  // namespace omx
