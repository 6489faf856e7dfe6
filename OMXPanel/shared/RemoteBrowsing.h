#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/SharedPeers.h"
#include "kit/Tokens.h"
#include "shared/RemoteBrowser.h"

// What the remote browser shows for its state: which main area, and in it which rows, texts
// and buttons. Plain functions of the state, the host and the time.
namespace omx {

namespace RemoteText {
inline const std::string tryAgain = "Try again";
inline const std::string checkNetwork = "Check this network";
inline const std::string checking = "Checking…";
inline const std::string locked = "Locked";
inline const std::string notAvailable = "Not available";
inline const std::string open = "Open";
inline const std::string opening = "Opening…";
inline const std::string password = "Password";
inline const std::string requestAccess = "Request access";
inline const std::string asking = "Asking…";
inline const std::string loading = "Loading…";
inline const std::string emptyFolder = "This folder is empty.";
inline const std::string tickHint = "Tick files or folders to bring over.";
inline const std::string clear = "Clear";
inline const std::string bring = "Bring to this computer";
inline const std::string lockFolder = "Lock this folder";
inline const std::string wrongTries = "Too many wrong tries";
inline const std::string alreadyAsked =
    "You already asked a moment ago. It has not been unlocked yet.";
inline const std::string notLockedAnyMore =
    "It is not locked any more. Go back and enter the PIN or password.";
}  // namespace RemoteText

// Seconds a lock-out text announces ("Too many wrong tries … 2 hours"), or none.
std::optional<std::int64_t> lockoutWaitSeconds(const std::string& text);

// A name another computer reports can be opened or picked only when it is one path component:
// not empty, not "." or "..", without "/", "\" or NUL.
bool usableEntryName(const std::string& name);
bool pickable(const SharedEntry& entry);
bool openable(const SharedEntry& entry);

// A listing error that means the folder has closed at the host.
bool closesFolder(const std::string& message);

// The ms left of a lock-out counted from listAsOf, never below 0.
double remainingMs(double retryAfterMs, std::int64_t listAsOf, std::int64_t now);

enum class RemoteArea { connecting, failure, browser, unlockForm, lockedNotice, folderList };
RemoteArea remoteArea(const RemoteBrowserState& state);

struct FailureView {
    std::string problem;
    std::optional<std::string> network;
    bool networkGood = false;
    std::string checkLabel;
    bool checkEnabled = true;
    bool operator==(const FailureView&) const = default;
};

struct FolderRow {
    std::string id;
    std::string name;
    bool openIcon = false;  // a folder icon, else a closed padlock
    bool enabled = true;
    enum class Trailing { chevron, lockText, notAvailable } trailing = Trailing::chevron;
    std::string trailingText;
    bool operator==(const FolderRow&) const = default;
};

struct UnlockFormView {
    std::string title;
    bool pin = true;
    bool invalid = false;
    std::string openLabel;
    bool openEnabled = false;
    std::optional<std::string> problem;
    std::string hint;
    bool operator==(const UnlockFormView&) const = default;
};

struct LockedNoticeView {
    std::string heading;
    std::string explanation;
    std::optional<std::string> askNote;
    std::string askLabel;
    bool askEnabled = true;
    std::optional<std::string> problem;
    std::string footer;
    bool operator==(const LockedNoticeView&) const = default;
};

enum class EntryIcon { folder, doc, link };

struct EntryRow {
    std::string name;
    std::string rel;
    EntryIcon icon = EntryIcon::doc;
    bool picked = false;
    bool pickable = false;
    bool openable = false;
    bool muted = false;
    std::optional<std::string> size;
    bool chevron = false;
    bool operator==(const EntryRow&) const = default;
};

struct BrowserView {
    bool up = false;
    std::string pathText;
    std::optional<std::string> problem;
    std::optional<std::string> status;
    std::vector<EntryRow> rows;
    std::optional<std::string> partial;
    std::string selection;
    bool showClear = false;
    bool bringEnabled = false;
    std::string footer;
    bool padlockClosed = false;
    bool operator==(const BrowserView&) const = default;
};

struct RemoteView {
    RemoteArea area = RemoteArea::connecting;
    std::string connectingText;
    std::string backLabel;
    FailureView failure;
    std::string folderListTitle;
    std::vector<FolderRow> folders;
    UnlockFormView unlock;
    LockedNoticeView locked;
    BrowserView browser;
};

// now: for the countdowns.
RemoteView remoteView(const RemoteBrowserState& state, const SharedPeer& host, std::int64_t now);

// Whether a countdown is on screen, so that the view is drawn again every second.
bool showsCountdown(const RemoteBrowserState& state);

}  // namespace omx
