/*
 * Connects the add and change-secret forms to the actions that carry them out. Each submit asks
 * its form for a token, sends the form's values and hands the token back with the reply, and
 * listeners are told only if the form takes that answer. Replies may arrive after the flow is
 * gone, so callbacks hold it weakly.
 */
#include "shared/SharedFoldersFlow.h"

namespace omx {
namespace {

// No error becomes no reason, which is how the forms are told of success.
std::optional<std::string> failureOf(const std::optional<CommandError>& error) {
    return error ? std::optional(error->message) : std::nullopt;
}

}  // namespace

// self_ is a shared cell holding the flow's address. Callbacks keep a weak pointer to the cell,
// never a bare this.
SharedFoldersFlow::SharedFoldersFlow(SharedFoldersActions actions)
    : actions_(std::move(actions)), self_(std::make_shared<SharedFoldersFlow*>(this)) {}

// Emptying the cell covers a callback that has already locked it; later ones fail to lock. That is
// why callbacks test both.
SharedFoldersFlow::~SharedFoldersFlow() {
    *self_ = nullptr;
}

void SharedFoldersFlow::tell() {
    if (changed) changed();
}

// Without a path the form keeps its contents and addStarted is not called.
void SharedFoldersFlow::startAdd() {
    std::weak_ptr<SharedFoldersFlow*> weak = self_;
    actions_.pickFolder([weak](std::optional<std::string> path) {
        const auto alive = weak.lock();
        if (!alive || !*alive || !path) return;
        SharedFoldersFlow& self = **alive;
        self.add_.start(*path);
        if (self.addStarted) self.addStarted();
    });
}

void SharedFoldersFlow::setAddSecret(const std::string& kind, const std::string& secret) {
    add_.kind = kind;
    add_.secret = secret;
}

void SharedFoldersFlow::submitAdd() {
    const auto token = add_.submit();
    if (!token) return;
    std::weak_ptr<SharedFoldersFlow*> weak = self_;
    // Copied into the callback, so the reply carries the token of its own submission even if
    // another has followed.
    const std::uint64_t sent = *token;
    actions_.addFolder(add_.path, add_.kind, add_.secret, "read", add_.name,
                       [weak, sent](std::optional<CommandError> error) {
                           const auto alive = weak.lock();
                           if (!alive || !*alive) return;
                           if ((*alive)->add_.answer(sent, failureOf(error))) (*alive)->tell();
                       });
}

void SharedFoldersFlow::setNewSecret(const std::string& kind, const std::string& secret) {
    change_.newKind = kind;
    change_.newSecret = secret;
}

void SharedFoldersFlow::submitChange() {
    const auto token = change_.submit();
    if (!token) return;
    std::weak_ptr<SharedFoldersFlow*> weak = self_;
    const std::uint64_t sent = *token;
    actions_.changeSecret(*change_.changing, change_.oldSecret, change_.newKind, change_.newSecret,
                          [weak, sent](std::optional<CommandError> error) {
                              const auto alive = weak.lock();
                              if (!alive || !*alive) return;
                              if ((*alive)->change_.answer(sent, failureOf(error)))
                                  (*alive)->tell();
                          });
}

// Goes by the folder as passed in, so a stale copy would repeat the current state instead of
// switching it.
void SharedFoldersFlow::toggleLock(const SharedFolder& folder) {
    if (folder.locked) {
        actions_.unlock(folder);
    } else {
        actions_.lock(folder);
    }
}

}  // namespace omx
