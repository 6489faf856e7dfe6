/*
 * Builds the sheet's texts and row data from status values, and runs the state of its two forms.
 * The free functions work from their arguments alone. A form's submit hands out a token, which its
 * caller gives back to answer together with the result. Opening, cancelling and sending each raise
 * the token, so answer takes a reply just when nothing has happened to the form since that send.
 */
#include "shared/SharedFoldersModel.h"

#include <algorithm>

#include "engine/Text.h"
#include "shared/SecretEntry.h"

namespace omx {

std::string stopSharingMessage(std::string_view name) {
    return "Stop sharing \u201c" + std::string(name) + "\u201d?";
}

std::string lockoutText(const LockedDevice& device, std::string_view scope,
                        std::int64_t elapsedMs) {
    std::string text = device.displayName() + " is locked out of " + std::string(scope) + " ";
    // A missing manual counts as a timed lock-out. With manual set, "Laptop" and the scope "this
    // folder" give "Laptop is locked out of this folder until you reset it after too many wrong
    // tries."
    if (device.manual.value_or(false)) {
        text += "until you reset it";
    } else {
        text += "for " + lockClockText(device.remainingMs(elapsedMs));
    }
    return text + " after too many wrong tries.";
}

FolderRowModel folderRow(const SharedFolder& folder, const std::vector<LockedDevice>& blocked,
                         const std::vector<UnlockRequest>& requests) {
    FolderRowModel row;
    const bool pin = isPinKind(folder.kind);
    row.kindText = pin ? "PIN" : "Password";
    // There is room for one status, so the reason a folder is unavailable wins over the owner's
    // lock.
    if (folder.unavailable) {
        row.status = FolderRowModel::Status{*folder.unavailable, Tokens::crit};
    } else if (folder.lockedByOwner.value_or(false)) {
        row.status = FolderRowModel::Status{SharedSheetText::lockedByYou, Tokens::warn};
    }
    const auto own = folder.lockedDevices.value_or(std::vector<LockedDevice>{});
    for (const auto& device : own) {
        row.lockouts.push_back({device, SharedSheetText::thisFolder});
    }
    for (const auto& device : blocked) {
        // Matched by deviceId: with A listed by the folder and A and B blocked everywhere, the row
        // shows A for this folder and B for all folders.
        const bool listed = std::any_of(own.begin(), own.end(), [&](const LockedDevice& d) {
            return d.deviceId == device.deviceId;
        });
        if (!listed) row.lockouts.push_back({device, SharedSheetText::allFolders});
    }
    row.resetHint = !own.empty() || !blocked.empty();
    for (const auto& request : requests) {
        if (request.shareId == folder.id) row.requests.push_back(request);
    }
    row.locked = folder.locked;
    row.lockWord = folder.locked ? SharedSheetText::locked : SharedSheetText::unlocked;
    row.lockTip = folder.locked ? SharedSheetText::lockedTip : SharedSheetText::unlockedTip;
    row.changeLabel = pin ? SharedSheetText::changePin : SharedSheetText::changePassword;
    return row;
}

std::string unlockBoxText(const UnlockRequest& request) {
    return request.fromName +
           " asked for this folder to be unlocked. It still needs the PIN or password.";
}

bool anyCountdown(const std::vector<SharedFolder>& folders,
                  const std::vector<LockedDevice>& blocked) {
    // The time left is not looked at, so a timed lock-out counts for as long as it is in the
    // lists.
    const auto counts = [](const LockedDevice& d) { return !d.manual.value_or(false); };
    if (std::any_of(blocked.begin(), blocked.end(), counts)) return true;
    return std::any_of(folders.begin(), folders.end(), [&](const SharedFolder& f) {
        const auto& own = f.lockedDevices;
        return own && std::any_of(own->begin(), own->end(), counts);
    });
}

void AddShareForm::start(const std::string& pickedPath) {
    ++token_;
    path = pickedPath;
    name = lastPathComponent(pickedPath);
    kind = "pin";
    secret.clear();
    error.reset();
    busy = false;
    adding = true;
}

void AddShareForm::cancel() {
    // Drops the reply to a request still under way. Path, name and error may stay, as start sets
    // them afresh.
    ++token_;
    adding = false;
    secret.clear();
    busy = false;
}

std::optional<std::uint64_t> AddShareForm::submit() {
    if (!canSubmit()) return std::nullopt;
    busy = true;
    error.reset();
    // For example, with token_ at 4 this returns 5; a cancel then makes it 6, and answer(5)
    // returns false without touching the form.
    return ++token_;
}

bool AddShareForm::answer(std::uint64_t sent, const std::optional<std::string>& failure) {
    if (sent != token_) return false;
    busy = false;
    if (failure) {
        // The form stays open with its secret, so the user can correct it and send again.
        error = *failure;
    } else {
        adding = false;
        secret.clear();
    }
    return true;
}

void ChangeSecretForm::toggle(const SharedFolder& folder) {
    ++token_;
    // With "a" open, toggling "a" closes the form, while toggling "b" moves it to "b". The fields
    // are emptied either way.
    changing = changing == folder.id ? std::nullopt : std::optional<std::string>(folder.id);
    oldSecret.clear();
    newSecret.clear();
    newKind = folder.kind;
    error.reset();
    busy = false;
}

void ChangeSecretForm::cancel() {
    ++token_;
    changing.reset();
    busy = false;
}

std::optional<std::uint64_t> ChangeSecretForm::submit() {
    if (!canSave()) return std::nullopt;
    busy = true;
    error.reset();
    return ++token_;
}

bool ChangeSecretForm::answer(std::uint64_t sent, const std::optional<std::string>& failure) {
    if (sent != token_) return false;
    busy = false;
    if (failure) {
        error = *failure;
        // canSave now stays false until the old secret is typed again; the new one is kept.
        oldSecret.clear();
    } else {
        changing.reset();
    }
    return true;
}

}  // namespace omx
