// The account at the service, the address book, standing approvals and the user's computers.
#include <algorithm>

#include "engine/Commands.h"
#include "engine/Decode.h"
#include "engine/PanelLog.h"
#include "engine/Text.h"
#include "platform/Defaults.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

std::optional<std::string> foldedEmail(const HubStatus& status) {
    if (!status.email) return std::nullopt;
    return caseFolded(*status.email);
}

// Turns a result into the argument a Done callback takes: none means success.
std::optional<CommandError> errorOf(const CommandResult& result) {
    if (result.ok()) return std::nullopt;
    return result.error();
}

}  // namespace

// The account changed when its case-folded address did; then the previous account's
// shared folders are forgotten.
void PanelStore::assignHub(HubStatus status) {
    // Both keys are taken before the new status goes in, because the set below replaces the old
    // status and moves the new one away.
    const auto previous = foldedEmail(account_.hub.get());
    const auto next = foldedEmail(status);
    // A status without an address leaves the stored one alone, so the last address is still there
    // after a sign-out.
    if (status.email && !status.email->empty()) {
        defaults_.setText(Account::kLastSignedInEmailKey, *status.email);
    }
    account_.hub.set(std::move(status));
    updateHoverTipClock();
    if (previous == next) return;
    shared_.folders.set({});
    shared_.enabled.set(false);
    shared_.show.set(false);
    shared_.peers.set(std::nullopt);
    shared_.remoteJobs.set({});
    // The previous account's unlock requests and blocked computers are not the new one's to
    // answer, even when the refresh below fails.
    shared_.unlockRequests.set({});
    shared_.blockedDevices.set({});
    refreshShared();
}

void PanelStore::requestCode(const std::string& email, Done done) {
    command(commands::authRequest(email),
            [done = std::move(done)](PanelStore&, const CommandResult& result) {
                done(errorOf(result));
            });
}

// Uses the client directly with a weak pointer, so that done is called even when the store has
// gone before the reply. Only the new status needs the store.
void PanelStore::verifyCode(const std::string& email, const std::string& code, Done done) {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    client_->send(commands::authVerify(email, code), kCommandTimeout,
                  [weak, done = std::move(done)](const CommandResult& result) {
                      if (result.ok()) {
                          auto self = weak.lock();
                          const auto status =
                              result.value() ? decode<HubStatus>(*result.value()) : std::nullopt;
                          // The account is assigned before done runs, so the caller's callback
                          // already finds the new one in the store.
                          if (self && status) self->assignHub(*status);
                      }
                      done(errorOf(result));
                  });
}

// The account stays as it is until the engine confirms: a failure is only logged, and a success
// brings the status that assignHub takes over.
void PanelStore::signOut() {
    if (log_) log_->write("sign-out confirmed");
    std::weak_ptr<PanelStore> weak = weak_from_this();
    // Copied out of the store so that the outcome can be logged without it; the log has to last
    // until the reply comes.
    PanelLog* log = log_;
    client_->send(commands::signOut(), kCommandTimeout, [weak, log](const CommandResult& result) {
        if (!result.ok()) {
            if (log) log->write("sign-out failed: " + result.error().message);
            return;
        }
        auto self = weak.lock();
        const auto status = result.value() ? decode<HubStatus>(*result.value()) : std::nullopt;
        if (self && status) self->assignHub(*status);
        if (log) log->write("sign-out done");
    });
}

// Hides the notice at once in a copy of the status, then tells the engine. A failure sets the last
// error and does not put the notice back here.
void PanelStore::dismissOtherSignIn(const OtherSignIn& notice) {
    HubStatus status = account_.hub.get();
    if (status.otherSignIns) {
        const std::string id = notice.id();
        std::erase_if(*status.otherSignIns, [&](const auto& n) { return n.id() == id; });
    }
    // The address is unchanged, so assignHub publishes the shorter list and returns before it
    // clears the shared state.
    assignHub(std::move(status));
    command(commands::dismissOtherSignIn(notice.deviceId, notice.endsAt),
            [](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) {
                    self.lastError_.set(Account::kHideNoticeFailedPrefix + result.error().message);
                }
            });
}

// One of done's two arguments is set: the contact on success, the error otherwise.
void PanelStore::addContact(
    const std::string& email, const std::string& name,
    std::function<void(std::optional<Contact>, std::optional<CommandError>)> done) {
    command(commands::addContact(email, name),
            [done = std::move(done)](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) {
                    done(std::nullopt, result.error());
                    return;
                }
                auto contact = result.value() ? decode<Contact>(*result.value()) : std::nullopt;
                if (!contact) {
                    done(std::nullopt, CommandError{kUnexpectedReply});
                    return;
                }
                // The caller gets the contact from the reply itself and need not look for it in
                // the refreshed book.
                self.refreshContacts();
                done(std::move(contact), std::nullopt);
            });
}

// The book is fetched again after a failure too, so it follows the engine rather than the edit.
// done does not depend on the store being alive.
void PanelStore::updateContact(const Contact& contact, const std::string& email,
                               const std::string& name, Done done) {
    std::weak_ptr<PanelStore> weak = weak_from_this();
    client_->send(commands::updateContact(contact.id, email, name), kCommandTimeout,
                  [weak, done = std::move(done)](const CommandResult& result) {
                      if (auto self = weak.lock()) self->refreshContacts();
                      done(errorOf(result));
                  });
}

// Nothing is taken out of the local book here; the refresh after the reply, whatever its outcome,
// shows whether the contact is gone.
void PanelStore::removeContact(const Contact& contact) {
    command(commands::removeContact(contact.id),
            [](PanelStore& self, const CommandResult&) { self.refreshContacts(); });
}

std::string PanelStore::nameFor(const std::optional<std::string>& email) const {
    if (!email || email->empty()) return Account::kNobody;
    const auto& book = account_.contacts.get();
    const std::string key = caseFolded(*email);
    const auto found = std::find_if(book.begin(), book.end(),
                                    [&](const Contact& c) { return caseFolded(c.email) == key; });
    if (found == book.end()) return *email;
    if (found->label && !found->label->empty()) return *found->label;
    return found->email;
}

// The list is refreshed on failure as well. done may be empty here, hence the check before the
// call.
void PanelStore::setTrusted(const std::string& email, bool on, Done done) {
    command(commands::setStandingApproval(email, on),
            [done = std::move(done)](PanelStore& self, const CommandResult& result) {
                self.refreshTrusted();
                if (done) done(result.ok() ? std::nullopt : std::optional(result.error()));
            });
}

void PanelStore::keepTrusted(const std::string& email) {
    command(commands::keepStandingApproval(email),
            [](PanelStore& self, const CommandResult&) { self.refreshTrusted(); });
}

// Offline, or after a failed request, the list is emptied rather than left with computers from an
// earlier answer.
void PanelStore::refreshDevices() {
    if (!account_.hub.get().online) {
        account_.otherDevices.set({});
        return;
    }
    command(commands::devices(), [](PanelStore& self, const CommandResult& result) {
        if (!result.ok()) {
            self.account_.otherDevices.set({});
            return;
        }
        auto devices = decodeEach<DeviceEntry>(result.value().value_or(Json()));
        // The engine's list can include this computer, while otherDevices must hold the others.
        std::erase_if(devices, [](const DeviceEntry& d) { return d.isSelf; });
        self.account_.otherDevices.set(std::move(devices));
    });
}

// Hands back the name from the reply when it is a string, otherwise the name asked for: asking for
// "Desk" and getting {"name": "Desk 2"} reports "Desk 2", and a reply without a name reports
// "Desk".
void PanelStore::setDeviceName(
    const std::string& name,
    std::function<void(std::optional<std::string>, std::optional<CommandError>)> done) {
    command(commands::setDeviceName(name),
            [name, done = std::move(done)](PanelStore&, const CommandResult& result) {
                if (!result.ok()) {
                    done(std::nullopt, result.error());
                    return;
                }
                const auto& value = result.value();
                if (value && value->is_object() && value->contains("name") &&
                    (*value)["name"].is_string()) {
                    done((*value)["name"].get<std::string>(), std::nullopt);
                    return;
                }
                done(name, std::nullopt);
            });
}

void PanelStore::setShowAddressBook(bool shown) {
    account_.showAddressBook.set(shown);
}

}  // namespace omx
