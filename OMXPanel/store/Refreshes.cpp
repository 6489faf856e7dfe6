// Commands that ask the engine for state of its own. Each feature that keeps such state reads
// its reply; until that feature is built nothing waits for it.
#include <algorithm>

#include "engine/Commands.h"
#include "engine/Decode.h"
#include "store/PanelStore.h"

namespace omx {

void PanelStore::refreshSettings() {
    command(commands::settings(), [](PanelStore& self, const CommandResult& result) {
        if (result.ok()) self.applySettings(result.value());
    });
}

void PanelStore::refreshContacts() {
    command(commands::contacts(), [](PanelStore& self, const CommandResult& result) {
        if (result.ok())
            self.account_.contacts.set(decodeEach<Contact>(result.value().value_or(Json())));
    });
}

void PanelStore::refreshJobs() {
    command(commands::listJobs(), [](PanelStore& self, const CommandResult& result) {
        if (result.ok())
            self.transfers_.jobs.set(decodeEach<ScheduledJob>(result.value().value_or(Json())));
    });
}

// Anything but a list of texts is no list.
void PanelStore::refreshTrusted() {
    command(commands::standingApprovals(), [](PanelStore& self, const CommandResult& result) {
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
        self.account_.trusted.set(std::move(emails));
    });
}

}  // namespace omx
