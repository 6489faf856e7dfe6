// Answering what others ask of this computer: incoming requests, clashes and lack of space in a
// receive, clashes on the user's other computers; and the receive folder the engine keeps.
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "engine/Commands.h"
#include "engine/Decode.h"
#include "engine/Text.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "store/PanelStore.h"
#include "store/ShellPort.h"

namespace omx {

namespace {

namespace fs = std::filesystem;

// The access() call judges by the process's real user and also fails for a path that does not
// exist, so destFolderUsable passes it existing folders.
bool writable(const fs::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

// Searches the list as it stands at the moment of the call. acceptHere asks after the picker
// closes, because the request may have left the list while the picker was open.
bool PanelStore::stillIncoming(const std::string& requestId) const {
    const auto& list = requests_.incoming.get();
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& r) { return r.requestId == requestId; });
}

// Optimistic: the request leaves the list now and comes back, at the end, when refused. A
// refused acceptance comes back with the folder chosen for it and the add-sender choice, so
// that answering again does what the user chose.
void PanelStore::answerRequest(const IncomingRequest& asked, Json answer, bool accepting) {
    // A copy: the caller may hand in the element of incoming that is erased below.
    const IncomingRequest request = asked;
    // Both choices are copied out before anything is removed: addSenderIfWanted erases the
    // addSender entry, and the saveTo entry is erased below. Read any later, they would be gone
    // and a refused acceptance could not be restored with them.
    std::optional<std::string> folder;
    if (const auto it = requests_.saveTo.get().find(request.requestId);
        it != requests_.saveTo.get().end()) {
        folder = it->second;
    }
    std::optional<bool> addChoice;
    if (const auto it = requests_.addSender.get().find(request.requestId);
        it != requests_.addSender.get().end()) {
        addChoice = it->second;
    }
    // The contact is added without waiting for the engine's answer to the acceptance.
    if (accepting) addSenderIfWanted(request);
    requests_.incoming.modify([&](auto& list) {
        std::erase_if(list, [&](const auto& r) { return r.requestId == request.requestId; });
    });
    if (folder) requests_.saveTo.modify([&](auto& folders) { folders.erase(request.requestId); });
    // A refused decline brings back the request alone. Its folder choice is dropped, while its
    // addSender entry is still in place because addSenderIfWanted, which removes it, did not run.
    if (!accepting) {
        folder.reset();
        addChoice.reset();
    }
    command(std::move(answer), [copy = request, folder, addChoice](PanelStore& self,
                                                                   const CommandResult& result) {
        if (result.ok()) return;
        self.lastError_.set(result.error().message);
        self.requests_.incoming.modify([&](auto& list) { list.push_back(copy); });
        if (folder) {
            self.requests_.saveTo.modify([&](auto& folders) { folders[copy.requestId] = *folder; });
        }
        if (addChoice) {
            self.requests_.addSender.modify(
                [&](auto& choices) { choices[copy.requestId] = *addChoice; });
        }
    });
}

void PanelStore::decline(const IncomingRequest& request) {
    answerRequest(request, commands::declineRequest(request.requestId));
}

// The command carries the request and device ids only. A folder chosen in saveTo for this computer
// is not sent along, and no picker opens.
void PanelStore::accept(const IncomingRequest& request, const DeviceEntry& device) {
    answerRequest(request, commands::acceptRequestOn(request.requestId, device.deviceId), true);
}

void PanelStore::accept(const IncomingRequest& request, const std::optional<std::string>& when) {
    acceptHere(request, when, std::nullopt);
}

// Passes a start time and no "when"; the overload of accept that takes "when" does the reverse.
void PanelStore::acceptLater(const IncomingRequest& request, double at) {
    acceptHere(request, std::nullopt, at);
}

// Settles the folder before answering, in this order: the one chosen for this request, then the
// engine's configured receive folder, then a picker. In the second case no folder is sent and the
// engine's own setting applies. In the third the answer waits for the pick, so the request stays
// in the list until then.
void PanelStore::acceptHere(const IncomingRequest& request, const std::optional<std::string>& when,
                            std::optional<double> startAt) {
    const auto& saveTo = requests_.saveTo.get();
    if (const auto folder = saveTo.find(request.requestId); folder != saveTo.end()) {
        sendAcceptHere(request, when, startAt, folder->second);
        return;
    }
    if (requests_.destRootConfigured.get()) {
        sendAcceptHere(request, when, startAt, std::nullopt);
        return;
    }
    std::weak_ptr<PanelStore> weak = weak_from_this();
    pickDestFolder(Requests::kPickReceiveFolder,
                   [weak, request, when, startAt](std::optional<std::string> picked) {
                       auto self = weak.lock();
                       // A cancelled pick, or a picker that was already open, arrives as no
                       // folder. Nothing is sent then, and the request stays in the list to be
                       // answered again.
                       if (!self || !picked) return;
                       // The user chose the receive folder, whatever became of the request.
                       self->requests_.destRootConfigured.set(true);
                       self->setDestFolder(*picked);
                       // Answered elsewhere while the picker was open.
                       if (!self->stillIncoming(request.requestId)) return;
                       // The picked folder goes with the answer, so the files land there
                       // whatever becomes of "set_settings".
                       self->sendAcceptHere(request, when, startAt, *picked);
                   });
}

// The last step of each path through acceptHere. It moves the view to the receive tab before the
// engine replies, and a refusal does not move it back.
void PanelStore::sendAcceptHere(const IncomingRequest& request,
                                const std::optional<std::string>& when,
                                std::optional<double> startAt,
                                const std::optional<std::string>& destRoot) {
    transfers_.signInPickUntil.reset();
    transfers_.activeTab.set(TransferTab::receive);
    // A start time stands in for when.
    answerRequest(
        request,
        commands::acceptRequest(
            request.requestId,
            {.startAt = startAt, .destRoot = destRoot, .when = startAt ? std::nullopt : when}),
        true);
}

bool PanelStore::senderIsNew(const IncomingRequest& request) const {
    if (request.change) return false;
    if (request.fromThisDevice.value_or(false)) return false;
    const std::string from = caseFolded(request.fromEmail);
    if (from == caseFolded(account_.hub.get().email.value_or(""))) return false;
    const auto& book = account_.contacts.get();
    return std::none_of(book.begin(), book.end(),
                        [&](const Contact& c) { return caseFolded(c.email) == from; });
}

void PanelStore::addSenderIfWanted(const IncomingRequest& request) {
    const auto choice = requests_.addSender.get().find(request.requestId);
    // No entry means yes: a user who never touched the choice still gets the sender added.
    const bool wanted = choice == requests_.addSender.get().end() || choice->second;
    if (senderIsNew(request) && wanted) {
        command(commands::addContact(request.fromEmail),
                [](PanelStore& self, const CommandResult&) { self.refreshContacts(); });
    }
    // The choice is erased even if it was "no" or the sender was already known, so that it does
    // not outlive the answered request. On a refusal answerRequest puts it back from its copy.
    if (choice != requests_.addSender.get().end()) {
        requests_.addSender.modify([&](auto& choices) { choices.erase(request.requestId); });
    }
}

// Success changes nothing in the store here; a failure only shows its message.
void PanelStore::resolveSpace(const Transfer& t, const std::string& action,
                              const std::optional<std::string>& destRoot) {
    command(commands::resolveSpace(t.id, action, destRoot),
            [](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) self.lastError_.set(result.error().message);
            });
}

// Every caller passes no folder; answers with a folder go through resolveCollisionElsewhere.
void PanelStore::resolveCollision(const Transfer& t, const std::string& decision,
                                  const std::optional<std::string>&, bool applyToAll) {
    command(commands::resolveCollision(t.id, decision, applyToAll),
            [](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) self.lastError_.set(result.error().message);
            });
}

void PanelStore::resolveCollisionElsewhere(const Transfer& t, bool applyToAll) {
    // The name serves the picker's message only. The generic word stands in when the transfer has
    // no pending collision.
    std::string name = "file";
    if (t.pendingCollision) {
        name = lastPathComponent(t.pendingCollision->relativePath);
    }
    // The id is copied because the picker's callback can run long after the reference to the
    // transfer has ended.
    const std::string id = t.id;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    pickDestFolder("Where should the incoming \"" + name + "\" be saved instead?",
                   [weak, id, applyToAll](std::optional<std::string> picked) {
                       auto self = weak.lock();
                       // Without a folder no decision is sent, so the collision stays open for
                       // another answer.
                       if (!self || !picked) return;
                       self->command(
                           commands::resolveCollision(id, "elsewhere", applyToAll, *picked),
                           [](PanelStore& store, const CommandResult& result) {
                               if (!result.ok()) {
                                   store.lastError_.set(result.error().message);
                               }
                           });
                   });
}

// The clash is identified by its own key, not by a transfer id. It is not taken off
// remoteCollisions here, whatever the reply.
void PanelStore::answerRemoteCollision(const RemoteCollision& c, const std::string& decision,
                                       bool applyToAll) {
    command(commands::answerRemoteCollision(c.key, decision, applyToAll),
            [](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) self.lastError_.set(result.error().message);
            });
}

// Takes over each setting on its own, and only if it is present with the expected type. A reply of
// {"destRoot": "/data/in", "destRootConfigured": null} updates destFolder and leaves the other two
// values as they were.
void PanelStore::applySettings(const std::optional<Json>& result) {
    if (!result || !result->is_object()) return;
    const Json& settings = *result;
    if (const auto it = settings.find("destRoot"); it != settings.end() && it->is_string()) {
        requests_.destFolder.set(it->get<std::string>());
    }
    if (const auto it = settings.find("defaultDestRoot"); it != settings.end() && it->is_string()) {
        requests_.defaultDestFolder.set(it->get<std::string>());
    }
    if (const auto it = settings.find("destRootConfigured");
        it != settings.end() && it->is_boolean()) {
        requests_.destRootConfigured.set(it->get<bool>());
    }
}

// destFolder is not set from the path given here but from the settings in the engine's reply, so
// it keeps the old folder until the engine has accepted the new one. Success also clears the last
// error shown.
void PanelStore::setDestFolder(const std::string& path) {
    command(commands::setDestRoot(path), [](PanelStore& self, const CommandResult& result) {
        if (!result.ok()) {
            self.lastError_.set(result.error().message);
            return;
        }
        self.applySettings(result.value());
        self.lastError_.set(std::nullopt);
    });
}

// The message is built from the default folder known at this moment. Settings that arrive later
// update the store but not the text of a picker already open.
void PanelStore::chooseDestFolder() {
    refreshSettings();
    std::weak_ptr<PanelStore> weak = weak_from_this();
    pickDestFolder("Where should received files be saved? (Default: " +
                       requests_.defaultDestFolder.get() + ")",
                   [weak](std::optional<std::string> picked) {
                       auto self = weak.lock();
                       if (self && picked) self->setDestFolder(*picked);
                   });
}

// Reports true at once if a folder is configured, otherwise after a pick. Each path calls done,
// including a cancelled pick and a store that is gone, so the caller is not left waiting.
void PanelStore::ensureDestFolderChosen(std::function<void(bool)> done) {
    if (requests_.destRootConfigured.get()) {
        done(true);
        return;
    }
    std::weak_ptr<PanelStore> weak = weak_from_this();
    pickDestFolder(Requests::kPickReceiveFolder,
                   [weak, done = std::move(done)](std::optional<std::string> picked) {
                       auto self = weak.lock();
                       if (!self || !picked) {
                           done(false);
                           return;
                       }
                       // Set ahead of the engine's reply, so that an acceptance made in the
                       // meantime does not ask for the folder again.
                       self->requests_.destRootConfigured.set(true);
                       self->setDestFolder(*picked);
                       done(true);
                   });
}

// One picker at a time: a second one could be answered with another folder. A request that
// finds it open brings it to the front and counts as cancelled.
void PanelStore::pickDestFolder(const std::string& message,
                                std::function<void(std::optional<std::string>)> done) {
    if (requests_.pickerOpen) {
        dialogs_.raiseOpen();
        done(std::nullopt);
        return;
    }
    FolderRequest request{.message = message};
    const std::string& start = requests_.destFolder.get().empty()
                                   ? requests_.defaultDestFolder.get()
                                   : requests_.destFolder.get();
    // A missing folder is not made for the picker: a cancelled pick would leave it behind and
    // make it look usable. The picker opens at its nearest existing parent instead.
    if (!start.empty()) {
        // Climbs one level at a time: for "/data/in/new" where only "/data" exists, it tries
        // "/data/in" and stops at "/data". The root is its own parent, so without the last
        // condition a missing root would loop forever. A relative path ends when it has no parent
        // left.
        fs::path folder = start;
        while (!Files::existsAt(folder) && folder.has_parent_path() &&
               folder.parent_path() != folder) {
            folder = folder.parent_path();
        }
        // The climb can end without finding anything; the picker then gets no start folder.
        if (Files::existsAt(folder)) request.startFolder = folder.string();
    }
    // The shell hears of the picker before it opens, and the flag is set before the call, so a
    // callback that ran at once would still leave the flag cleared.
    if (shell_) shell_->pickerWillOpen();
    requests_.pickerOpen = true;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    dialogs_.pickFolder(
        std::move(request), [weak, done = std::move(done)](std::optional<fs::path> folder) {
            if (auto self = weak.lock()) {
                // Cleared before done runs, so that done may itself open another picker.
                self->requests_.pickerOpen = false;
                if (self->shell_) self->shell_->pickerDidClose();
            }
            // Outside the check on the store: callers such as ensureDestFolderChosen owe an answer
            // even when the store is gone.
            done(folder ? std::optional<std::string>(folder->string()) : std::nullopt);
        });
}

// Tells whether files could be saved to the folder in use. A folder that does not exist yet counts
// as usable if its nearest existing parent is writable, since it could be created there: for
// "/data/in/new" with only "/data" present, "/data" decides.
bool PanelStore::destFolderUsable() const {
    fs::path folder = requests_.destFolder.get().empty() ? requests_.defaultDestFolder.get()
                                                         : requests_.destFolder.get();
    // No folder is known, for instance before the first settings reply, so there is nothing to
    // object to.
    if (folder.empty()) return true;
    if (Files::existsAt(folder)) return writable(folder);
    while (true) {
        const fs::path parent = folder.parent_path();
        // The path has run out, at the root or at the start of a relative path, without any
        // existing parent.
        if (parent.empty() || parent == folder) return false;
        if (Files::existsAt(parent)) return writable(parent);
        folder = parent;
    }
}

// A second choice for the same request replaces the first. acceptHere reads it, and answerRequest
// removes it once the request is answered.
void PanelStore::chooseSaveTo(const std::string& requestId, const std::string& folder) {
    requests_.saveTo.modify([&](auto& folders) { folders[requestId] = folder; });
}

// Stores a "no" as well as a "yes", because a missing entry is read as yes by addSenderIfWanted.
void PanelStore::chooseAddSender(const std::string& requestId, bool add) {
    requests_.addSender.modify([&](auto& choices) { choices[requestId] = add; });
}

}  // namespace omx
