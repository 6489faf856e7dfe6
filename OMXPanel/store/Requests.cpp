// Answering what others ask of this computer: incoming requests, clashes and lack of space in a
// receive, clashes on the user's other computers; and the receive folder the engine keeps.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/Decode.h"
#include "platform/Dialogs.h"
#include "store/PanelStore.h"

namespace omx {

namespace {

namespace fs = std::filesystem;

bool existsAt(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool writable(const fs::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

bool PanelStore::stillIncoming(const std::string& requestId) const {
    const auto& list = incoming_.get();
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& r) { return r.requestId == requestId; });
}

// Optimistic: the request leaves the list now and comes back, at the end, when refused. A
// refused acceptance comes back with the folder chosen for it and the add-sender choice, so
// that answering again does what the user chose.
void PanelStore::answerRequest(const IncomingRequest& request, Json answer, bool accepting) {
    std::optional<std::string> folder;
    if (const auto it = saveTo_.get().find(request.requestId); it != saveTo_.get().end()) {
        folder = it->second;
    }
    std::optional<bool> addChoice;
    if (const auto it = addSender_.get().find(request.requestId); it != addSender_.get().end()) {
        addChoice = it->second;
    }
    if (accepting) addSenderIfWanted(request);
    incoming_.modify([&](auto& list) {
        std::erase_if(list, [&](const auto& r) { return r.requestId == request.requestId; });
    });
    if (folder) saveTo_.modify([&](auto& folders) { folders.erase(request.requestId); });
    if (!accepting) {
        folder.reset();
        addChoice.reset();
    }
    command(std::move(answer), [copy = request, folder, addChoice](PanelStore& self,
                                                                   const CommandResult& result) {
        if (result.ok()) return;
        self.lastError_.set(result.error().message);
        self.incoming_.modify([&](auto& list) { list.push_back(copy); });
        if (folder) self.saveTo_.modify([&](auto& folders) { folders[copy.requestId] = *folder; });
        if (addChoice) {
            self.addSender_.modify([&](auto& choices) { choices[copy.requestId] = *addChoice; });
        }
    });
}

void PanelStore::decline(const IncomingRequest& request) {
    answerRequest(request, {{"cmd", "decline_request"}, {"requestId", request.requestId}});
}

void PanelStore::accept(const IncomingRequest& request, const DeviceEntry& device) {
    answerRequest(request,
                  {{"cmd", "accept_request"},
                   {"requestId", request.requestId},
                   {"deviceId", device.deviceId}},
                  true);
}

void PanelStore::accept(const IncomingRequest& request, const std::optional<std::string>& when) {
    acceptHere(request, when, std::nullopt);
}

void PanelStore::acceptLater(const IncomingRequest& request, double at) {
    acceptHere(request, std::nullopt, at);
}

void PanelStore::acceptHere(const IncomingRequest& request, const std::optional<std::string>& when,
                            std::optional<double> startAt) {
    if (const auto folder = saveTo_.get().find(request.requestId); folder != saveTo_.get().end()) {
        sendAcceptHere(request, when, startAt, folder->second);
        return;
    }
    if (destRootConfigured_.get()) {
        sendAcceptHere(request, when, startAt, std::nullopt);
        return;
    }
    std::weak_ptr<PanelStore> weak = weak_from_this();
    pickDestFolder("Where should Ombrix save the files you receive?",
                   [weak, request, when, startAt](std::optional<std::string> picked) {
                       auto self = weak.lock();
                       if (!self || !picked) return;
                       // Answered elsewhere while the picker was open.
                       if (!self->stillIncoming(request.requestId)) return;
                       self->destRootConfigured_.set(true);
                       self->setDestFolder(*picked);
                       // The picked folder goes with the answer, so the files land there
                       // whatever becomes of "set_settings".
                       self->sendAcceptHere(request, when, startAt, *picked);
                   });
}

void PanelStore::sendAcceptHere(const IncomingRequest& request,
                                const std::optional<std::string>& when,
                                std::optional<double> startAt,
                                const std::optional<std::string>& destRoot) {
    signInPickUntil_.reset();
    activeTab_.set(TransferTab::receive);
    Json answer{{"cmd", "accept_request"}, {"requestId", request.requestId}};
    if (startAt) answer["startAt"] = *startAt;
    if (destRoot) answer["destRoot"] = *destRoot;
    if (when && !startAt) answer["when"] = *when;
    answerRequest(request, std::move(answer), true);
}

bool PanelStore::senderIsNew(const IncomingRequest& request) const {
    if (request.change) return false;
    if (request.fromThisDevice.value_or(false)) return false;
    if (sameText(request.fromEmail, hub_.get().email.value_or(""))) return false;
    const auto& book = contacts_.get();
    return std::none_of(book.begin(), book.end(),
                        [&](const Contact& c) { return sameText(c.email, request.fromEmail); });
}

void PanelStore::addSenderIfWanted(const IncomingRequest& request) {
    const auto choice = addSender_.get().find(request.requestId);
    const bool wanted = choice == addSender_.get().end() || choice->second;
    if (senderIsNew(request) && wanted) {
        command({{"cmd", "add_contact"}, {"email", request.fromEmail}},
                [](PanelStore& self, const CommandResult&) { self.refreshContacts(); });
    }
    if (choice != addSender_.get().end()) {
        addSender_.modify([&](auto& choices) { choices.erase(request.requestId); });
    }
}

void PanelStore::resolveSpace(const Transfer& t, const std::string& action,
                              const std::optional<std::string>& destRoot) {
    Json request{{"cmd", "resolve_space"}, {"id", t.id}, {"action", action}};
    if (destRoot) request["destRoot"] = *destRoot;
    command(std::move(request), [](PanelStore& self, const CommandResult& result) {
        if (!result.ok()) self.lastError_.set(result.error().message);
    });
}

// Every caller passes no folder; answers with a folder go through resolveCollisionElsewhere.
void PanelStore::resolveCollision(const Transfer& t, const std::string& decision,
                                  const std::optional<std::string>&, bool applyToAll) {
    command({{"cmd", "resolve_collision"},
             {"id", t.id},
             {"decision", decision},
             {"applyToAll", applyToAll}},
            [](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) self.lastError_.set(result.error().message);
            });
}

void PanelStore::resolveCollisionElsewhere(const Transfer& t, bool applyToAll) {
    std::string name = "file";
    if (t.pendingCollision) {
        name = fs::path(t.pendingCollision->relativePath).filename().string();
    }
    const std::string id = t.id;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    pickDestFolder("Where should the incoming \"" + name + "\" be saved instead?",
                   [weak, id, applyToAll](std::optional<std::string> picked) {
                       auto self = weak.lock();
                       if (!self || !picked) return;
                       self->command({{"cmd", "resolve_collision"},
                                      {"id", id},
                                      {"decision", "elsewhere"},
                                      {"applyToAll", applyToAll},
                                      {"destRoot", *picked}},
                                     [](PanelStore& store, const CommandResult& result) {
                                         if (!result.ok()) {
                                             store.lastError_.set(result.error().message);
                                         }
                                     });
                   });
}

void PanelStore::answerRemoteCollision(const RemoteCollision& c, const std::string& decision,
                                       bool applyToAll) {
    command({{"cmd", "answer_remote_collision"},
             {"key", c.key},
             {"decision", decision},
             {"applyToAll", applyToAll}},
            [](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) self.lastError_.set(result.error().message);
            });
}

void PanelStore::applySettings(const std::optional<Json>& result) {
    if (!result || !result->is_object()) return;
    const Json& settings = *result;
    if (const auto it = settings.find("destRoot"); it != settings.end() && it->is_string()) {
        destFolder_.set(it->get<std::string>());
    }
    if (const auto it = settings.find("defaultDestRoot"); it != settings.end() && it->is_string()) {
        defaultDestFolder_.set(it->get<std::string>());
    }
    if (const auto it = settings.find("destRootConfigured");
        it != settings.end() && it->is_boolean()) {
        destRootConfigured_.set(it->get<bool>());
    }
}

void PanelStore::setDestFolder(const std::string& path) {
    command({{"cmd", "set_settings"}, {"destRoot", path}},
            [](PanelStore& self, const CommandResult& result) {
                if (!result.ok()) {
                    self.lastError_.set(result.error().message);
                    return;
                }
                self.applySettings(result.value());
                self.lastError_.set(std::nullopt);
            });
}

void PanelStore::chooseDestFolder() {
    refreshSettings();
    std::weak_ptr<PanelStore> weak = weak_from_this();
    pickDestFolder(
        "Where should received files be saved? (Default: " + defaultDestFolder_.get() + ")",
        [weak](std::optional<std::string> picked) {
            auto self = weak.lock();
            if (self && picked) self->setDestFolder(*picked);
        });
}

void PanelStore::ensureDestFolderChosen(std::function<void(bool)> done) {
    if (destRootConfigured_.get()) {
        done(true);
        return;
    }
    std::weak_ptr<PanelStore> weak = weak_from_this();
    pickDestFolder("Where should Ombrix save the files you receive?",
                   [weak, done = std::move(done)](std::optional<std::string> picked) {
                       auto self = weak.lock();
                       if (!self || !picked) {
                           done(false);
                           return;
                       }
                       self->destRootConfigured_.set(true);
                       self->setDestFolder(*picked);
                       done(true);
                   });
}

void PanelStore::pickDestFolder(const std::string& message,
                                std::function<void(std::optional<std::string>)> done) {
    FolderRequest request{.message = message};
    const std::string& start =
        destFolder_.get().empty() ? defaultDestFolder_.get() : destFolder_.get();
    if (!start.empty()) {
        std::error_code ignored;
        fs::create_directories(start, ignored);
        request.startFolder = start;
    }
    if (pickerWillOpen) pickerWillOpen();
    std::weak_ptr<PanelStore> weak = weak_from_this();
    dialogs_.pickFolder(
        std::move(request), [weak, done = std::move(done)](std::optional<fs::path> folder) {
            if (auto self = weak.lock(); self && self->pickerDidClose) self->pickerDidClose();
            done(folder ? std::optional<std::string>(folder->string()) : std::nullopt);
        });
}

bool PanelStore::destFolderUsable() const {
    fs::path folder = destFolder_.get().empty() ? defaultDestFolder_.get() : destFolder_.get();
    if (folder.empty()) return true;
    if (existsAt(folder)) return writable(folder);
    while (true) {
        const fs::path parent = folder.parent_path();
        if (parent.empty() || parent == folder) return false;
        if (existsAt(parent)) return writable(parent);
        folder = parent;
    }
}

}  // namespace omx
