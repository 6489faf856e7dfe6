// Commands that ask the engine for state of its own. Each feature that keeps such state reads
// its reply; until that feature is built nothing waits for it.
#include <algorithm>

#include "engine/Decode.h"
#include "store/PanelStore.h"

namespace omx {

void PanelStore::ask(const char* command) {
    client_->sendWithoutReply({{"cmd", command}});
}

void PanelStore::refreshSettings() {
    command({{"cmd", "settings"}}, [](PanelStore& self, const CommandResult& result) {
        if (result.ok()) self.applySettings(result.value());
    });
}

void PanelStore::refreshShared() {
    ask("shared_status");
    refreshUnlockRequests();
}

void PanelStore::refreshUnlockRequests() {
    ask("shared_unlock_requests");
}

void PanelStore::refreshContacts() {
    command({{"cmd", "contacts"}}, [](PanelStore& self, const CommandResult& result) {
        if (result.ok()) self.contacts_.set(decodeEach<Contact>(result.value().value_or(Json())));
    });
}

void PanelStore::refreshJobs() {
    command({{"cmd", "list_jobs"}}, [](PanelStore& self, const CommandResult& result) {
        if (result.ok()) self.jobs_.set(decodeEach<ScheduledJob>(result.value().value_or(Json())));
    });
}

// Anything but a list of texts is no list.
void PanelStore::refreshTrusted() {
    command({{"cmd", "standing_approvals"}}, [](PanelStore& self, const CommandResult& result) {
        if (!result.ok()) return;
        std::vector<std::string> emails;
        const Json& value = result.value().value_or(Json());
        const bool texts =
            value.is_array() &&
            std::all_of(value.begin(), value.end(), [](const Json& e) { return e.is_string(); });
        if (texts) {
            for (const auto& email : value) {
                emails.push_back(email.get<std::string>());
            }
        }
        self.trusted_.set(std::move(emails));
    });
}

void PanelStore::refreshProbes() {
    ask("probes");
}

}  // namespace omx
