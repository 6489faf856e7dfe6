#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SharedPeers.h"
#include "engine/SharedStatus.h"
#include "kit/Tokens.h"

namespace omx {

namespace SharedSheetText {
inline constexpr const char* title = "Shared Folders";
inline constexpr const char* close = "Close";
inline constexpr const char* explanation =
    "Reach these folders from your other computers while you are away. Files can be copied and "
    "changed like on a drive, and nothing in them is ever run. Set each one up here, before you "
    "travel.";
inline constexpr const char* empty = "No folders shared yet.";
inline constexpr const char* shareFolder = "+ Share a folder\u2026";
inline constexpr const char* lockAll =
    "If a computer is locked out of one folder, lock it out of all my shared folders";
inline constexpr const char* lockAllNote =
    "A locked-out computer is only locked out itself. Other computers, and anything they have "
    "opened correctly, are not affected.";
inline constexpr const char* lockedByYou =
    "Locked by you. Other computers cannot open it until you unlock it here.";
inline constexpr const char* resetHint =
    "Unlocking the folder does not clear a lockout from wrong tries. Press Reset beside the "
    "computer to let it try again.";
inline constexpr const char* readOnly =
    "Read-only: other computers can look and copy, but cannot change, add or delete anything.";
inline constexpr const char* locked = "Locked";
inline constexpr const char* unlocked = "Unlocked";
inline constexpr const char* lockedTip = "This folder is locked. Click to unlock it.";
inline constexpr const char* unlockedTip = "This folder is unlocked. Click to lock it.";
inline constexpr const char* changePin = "Change PIN\u2026";
inline constexpr const char* changePassword = "Change password\u2026";
inline constexpr const char* stopSharing = "Stop sharing";
inline constexpr const char* reset = "Reset";
inline constexpr const char* unlock = "Unlock";
inline constexpr const char* notNow = "Not now";
inline constexpr const char* thisFolder = "this folder";
inline constexpr const char* allFolders = "all your shared folders";
inline constexpr const char* addCaption = "SHARE THIS FOLDER";
inline constexpr const char* namePlaceholder = "Name";
inline constexpr const char* addExplanation =
    "Anyone opening it from another computer must enter this PIN or password first.";
inline constexpr const char* share = "Share this folder";
inline constexpr const char* sharing = "Sharing\u2026";
inline constexpr const char* cancel = "Cancel";
inline constexpr const char* save = "Save";
inline constexpr const char* stopInformative =
    "Your other computers will no longer be able to reach it. Nothing in the folder is deleted.";
}  // namespace SharedSheetText

// "Stop sharing “name”?"
std::string stopSharingMessage(std::string_view name);

// The line of a computer locked out after wrong tries; elapsedMs: since the status was applied.
std::string lockoutText(const LockedDevice& device, std::string_view scope, std::int64_t elapsedMs);

// What one folder's row shows.
struct FolderRowModel {
    struct Lockout {
        LockedDevice device;
        std::string scope;
        bool operator==(const Lockout&) const = default;
    };
    struct Status {
        std::string text;
        DynamicColor color;
        bool operator==(const Status&) const = default;
    };

    std::string kindText;  // "PIN" or "Password"
    std::optional<Status> status;
    // Its own lock-outs, then those of all folders that it does not list itself.
    std::vector<Lockout> lockouts;
    bool resetHint = false;
    // The requests to unlock this folder, in the store's order.
    std::vector<UnlockRequest> requests;
    bool locked = false;
    std::string lockWord;
    std::string lockTip;
    std::string changeLabel;

    bool operator==(const FolderRowModel&) const = default;
};

FolderRowModel folderRow(const SharedFolder& folder, const std::vector<LockedDevice>& blocked,
                         const std::vector<UnlockRequest>& requests);

// "<from> asked for this folder to be unlocked. It still needs the PIN or password."
std::string unlockBoxText(const UnlockRequest& request);

// Whether any line of the sheet counts down, so that it needs redrawing every second.
bool anyCountdown(const std::vector<SharedFolder>& folders,
                  const std::vector<LockedDevice>& blocked);

// The form that shares a new folder. Each send carries a token: a reply for a form that was
// closed or started again since is dropped.
struct AddShareForm {
    bool adding = false;
    std::string path;
    std::string name;
    std::string kind = "pin";
    std::string secret;
    std::optional<std::string> error;
    bool busy = false;

    // A folder was picked.
    void start(const std::string& pickedPath);
    void cancel();
    bool canSubmit() const { return adding && !secret.empty() && !busy; }
    // The token of the request to send; none when it cannot be sent now.
    std::optional<std::uint64_t> submit();
    // False when the reply is stale.
    bool answer(std::uint64_t sent, const std::optional<std::string>& failure);

private:
    std::uint64_t token_ = 0;
};

// The form that changes one folder's secret; at most one folder has it open.
struct ChangeSecretForm {
    std::optional<std::string> changing;  // the folder's id
    std::string oldSecret;
    std::string newKind = "pin";
    std::string newSecret;
    std::optional<std::string> error;
    bool busy = false;

    // The row's change button: opens the form there, or closes it when it is open there.
    void toggle(const SharedFolder& folder);
    void cancel();
    bool isOpenFor(const std::string& id) const { return changing == id; }
    bool canSave() const { return changing && !oldSecret.empty() && !newSecret.empty() && !busy; }
    std::optional<std::uint64_t> submit();
    bool answer(std::uint64_t sent, const std::optional<std::string>& failure);

private:
    std::uint64_t token_ = 0;
};

}  // namespace omx
