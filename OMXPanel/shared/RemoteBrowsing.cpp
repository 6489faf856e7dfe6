/*
 * Turns the remote browser's state, the host and a given time into plain values to draw, and reads
 * meaning out of the engine's message texts. remoteView first asks remoteArea which area applies,
 * then fills only that area's part of the result through the helper for it. Those helpers
 * dereference the chosen share or the problem without checking, so they rely on remoteArea having
 * picked their area from the same state. Nothing here changes the state or reads a clock, so equal
 * arguments give equal views.
 */
#include "shared/RemoteBrowsing.h"

#include <algorithm>
#include <charconv>
#include <regex>

#include "kit/Fmt.h"

namespace omx {

// The text must begin with the wrong-tries phrase; a number in any other message is not taken for
// a wait. "Too many wrong tries. Wait 2 hours" matches "2 hour", as the pattern needs no word end,
// and gives 2 * 3600 = 7200.
std::optional<std::int64_t> lockoutWaitSeconds(const std::string& text) {
    if (text.rfind(RemoteText::wrongTries, 0) != 0) return std::nullopt;
    static const std::regex pattern(R"((\d+) (minute|hour))");
    std::smatch match;
    if (!std::regex_search(text, match, pattern)) return std::nullopt;
    const std::string digits = match[1].str();
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Digits too many for 64 bits make from_chars report an error, so such a text counts as
    // announcing no wait.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    const std::int64_t unit = match[2].str() == "hour" ? 3600 : 60;
    // A count no lock-out could mean is held where the timer can still take it.
    if (n > 1'000'000'000) n = 1'000'000'000;
    // With n held at 1,000,000,000 the largest result is 3.6e12 seconds, which still fits in 64
    // bits when turned into milliseconds.
    return n * unit;
}

bool usableEntryName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is needed: without it the string would end at the NUL, and names containing one
    // would pass.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool pickable(const SharedEntry& entry) {
    return (entry.kind == "file" || entry.kind == "folder") && usableEntryName(entry.name);
}

bool openable(const SharedEntry& entry) {
    return entry.kind == "folder" && usableEntryName(entry.name);
}

namespace {

// Changes ASCII letters only, whatever the locale; the bytes of multi-byte UTF-8 characters pass
// through untouched.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? separator : "") + parts[i];
    return text;
}

bool isTrue(const std::optional<bool>& value) {
    return value == true;
}

}  // namespace

// "ended" as a word of its own ("The session ended"), not inside "suspended" or
// "recommended".
bool closesFolder(const std::string& message) {
    // Both tests below are written in lower case, so the message has to be lowered first.
    const std::string text = lowered(message);
    if (text.find("enter the pin") != std::string::npos) return true;
    static const std::regex ended(R"((^|[^a-z])ended($|[^a-z]))");
    return std::regex_search(text, ended);
}

// With a wait of 90000 ms and a list received 30000 ms ago, 60000 ms are left.
double remainingMs(double retryAfterMs, std::int64_t listAsOf, std::int64_t now) {
    return std::max(0.0, retryAfterMs - static_cast<double>(now - listAsOf));
}

// The order of the tests matters. Connecting hides everything else, and a problem takes over the
// whole area only while no share is chosen; with one chosen, the form, notice or browser shows it.
// A chosen id that is no longer listed falls through to the folder list.
RemoteArea remoteArea(const RemoteBrowserState& state) {
    if (state.connecting) return RemoteArea::connecting;
    if (state.problem && !state.shareId) return RemoteArea::failure;
    if (const auto* share = state.current()) {
        if (share->open) return RemoteArea::browser;
        return share->locked ? RemoteArea::lockedNotice : RemoteArea::unlockForm;
    }
    return RemoteArea::folderList;
}

namespace {

// Call only when plainLock is false: that guarantees retryAfterMs has a value to dereference.
std::string countdown(const RemoteShare& share, const RemoteBrowserState& state, std::int64_t now) {
    return lockClockText(remainingMs(*share.retryAfterMs, state.listAsOf, now));
}

// A lock with no end to count down to. One set by hand counts as such even if a retry time came
// with it.
bool plainLock(const RemoteShare& share) {
    return isTrue(share.lockedManually) || !share.retryAfterMs;
}

FolderRow folderRow(const RemoteShare& share, const RemoteBrowserState& state, std::int64_t now) {
    FolderRow row;
    row.id = share.id;
    row.name = share.name;
    row.openIcon = share.open;
    // Being unavailable disables the row even when the lock text below takes the trailing place. A
    // share that is only locked stays enabled.
    row.enabled = !isTrue(share.unavailable);
    // Locked is tested before unavailable, so a share that is both shows its lock. A share that is
    // neither keeps the default chevron and no text.
    if (share.locked) {
        row.trailing = FolderRow::Trailing::lockText;
        row.trailingText = plainLock(share)
                               ? RemoteText::locked
                               : RemoteText::locked + " · " + countdown(share, state, now);
    } else if (isTrue(share.unavailable)) {
        row.trailing = FolderRow::Trailing::notAvailable;
        row.trailingText = RemoteText::notAvailable;
    }
    return row;
}

UnlockFormView unlockForm(const RemoteShare& share, const RemoteBrowserState& state,
                          const SharedPeer& host) {
    UnlockFormView form;
    form.pin = share.kind == "pin";
    form.title = std::string(form.pin ? "Enter the PIN for “" : "Enter the password for “") +
                 share.name + "”";
    form.invalid = state.problem.has_value();
    form.openLabel = state.opening ? RemoteText::opening : RemoteText::open;
    // Off while an attempt is under way, so the same secret is not sent twice from the button.
    form.openEnabled = !state.secret.empty() && !state.opening;
    form.problem = state.problem;
    // The same hint names the secret the folder really has.
    form.hint = std::string(form.pin ? "The PIN" : "The password") + " is checked on " + host.name +
                ". It stays open for 15 minutes without use.";
    return form;
}

LockedNoticeView lockedNotice(const RemoteShare& share, const RemoteBrowserState& state,
                              const SharedPeer& host, std::int64_t now) {
    LockedNoticeView notice;
    notice.heading = isTrue(share.lockedAll)
                         ? host.name + " has locked this computer out of all its shared folders"
                         : host.name + " has locked “" + share.name + "”";
    // The owner's lock is tested first, because plainLock may also hold for it and would blame
    // wrong tries.
    if (isTrue(share.lockedByOwner)) {
        notice.explanation =
            "It was locked on purpose. It stays locked until someone unlocks it on " + host.name +
            ".";
    } else if (plainLock(share)) {
        notice.explanation =
            "Too many wrong tries were made. It stays locked until someone unlocks it on " +
            host.name + ".";
    } else {
        notice.explanation = "Too many wrong tries were made. It opens again in " +
                             countdown(share, state, now) +
                             ", or sooner if someone unlocks it on " + host.name + ".";
    }
    notice.askNote = state.askNote;
    notice.askLabel = state.asking ? RemoteText::asking : RemoteText::requestAccess;
    notice.askEnabled = !state.asking;
    // A wrong-tries problem is left out, since the notice already explains the lock; any other
    // problem, such as a failed request, is still shown.
    if (state.problem && state.problem->rfind(RemoteText::wrongTries, 0) != 0) {
        notice.problem = state.problem;
    }
    notice.footer = "Asking only lets " + host.name +
                    "’s owner know. The PIN or password is still needed once it is unlocked.";
    return notice;
}

EntryRow entryRow(const SharedEntry& entry, const std::string& rel,
                  const RemoteBrowserState& state) {
    EntryRow row;
    row.name = entry.name;
    row.rel = rel;
    row.pickable = pickable(entry);
    row.openable = openable(entry);
    // Requires pickable as well, so an entry with an unusable name never appears ticked, even if
    // its path is among the picks.
    row.picked = row.pickable && state.chosen.count(rel) > 0;
    // A name that cannot be used is shown as an item of another kind.
    const bool usable = usableEntryName(entry.name);
    // A "folder" named ".." fails the usable test and lands in the last branch: muted, with the
    // link icon, no chevron and no size.
    if (entry.kind == "folder" && usable) {
        row.icon = EntryIcon::folder;
        row.chevron = true;
    } else if (entry.kind == "file" && usable) {
        row.icon = EntryIcon::doc;
        row.size = Fmt::bytes(entry.size);
    } else {
        row.icon = EntryIcon::link;
        row.muted = true;
    }
    return row;
}

BrowserView browserView(const RemoteShare& share, const RemoteBrowserState& state,
                        const SharedPeer& host) {
    BrowserView view;
    view.up = !state.path.empty();
    // The text shown starts with the share's name, the relative paths do not. For share "Photos"
    // and path {"2023", "May"} the text is "Photos / 2023 / May", while the entry "a.jpg" gets
    // "2023/May/a.jpg". That string must equal the key in state.chosen for the tick to appear.
    std::vector<std::string> parts{share.name};
    parts.insert(parts.end(), state.path.begin(), state.path.end());
    view.pathText = joined(parts, " / ");
    view.problem = state.problem;
    // Rows already listed stay without a status line during a reload. The empty-folder text is
    // held back when there is a problem, as the listing may then say nothing about the folder's
    // contents.
    if (state.loading && state.entries.empty()) {
        view.status = RemoteText::loading;
    } else if (state.entries.empty() && !state.problem) {
        view.status = RemoteText::emptyFolder;
    }
    const std::string prefix = state.path.empty() ? "" : joined(state.path, "/") + "/";
    for (const auto& entry : state.entries)
        view.rows.push_back(entryRow(entry, prefix + entry.name, state));
    const auto shown = static_cast<std::int64_t>(state.entries.size());
    // Says so when the host counted more entries than it listed: 500 rows of 1200 read "Showing
    // the first 500 of 1200."
    if (shown < state.total) {
        view.partial = "Showing the first " + std::to_string(shown) + " of " +
                       std::to_string(state.total) + ".";
    }
    // Counts all the picks in the state, not just the ticked rows of this folder.
    view.selection = state.chosen.empty() ? RemoteText::tickHint
                                          : std::to_string(state.chosen.size()) + " selected";
    view.showClear = !state.chosen.empty();
    view.bringEnabled = !state.chosen.empty();
    view.footer =
        "Read-only: you can look and copy, not change anything here. Copies go into "
        "your Ombrix folder, under “From " +
        host.name + "”. Nothing is opened or run.";
    view.padlockClosed = state.lockShown;
    return view;
}

}  // namespace

RemoteView remoteView(const RemoteBrowserState& state, const SharedPeer& host, std::int64_t now) {
    RemoteView view;
    view.area = remoteArea(state);
    view.connectingText = "Connecting to " + host.name + "…";
    view.backLabel = "Folders on " + host.name;
    view.folderListTitle = "Folders on " + host.name;
    // The dereferences in these cases hold because remoteArea returns failure only with a problem
    // set, and the unlock, locked and browser areas only when current() finds the share.
    switch (view.area) {
        case RemoteArea::connecting:
            break;
        case RemoteArea::failure:
            view.failure.problem = *state.problem;
            if (state.network) {
                view.failure.network = state.network->message;
                view.failure.networkGood = state.network->kind == "open";
            }
            view.failure.checkLabel =
                state.checking ? RemoteText::checking : RemoteText::checkNetwork;
            view.failure.checkEnabled = !state.checking;
            break;
        case RemoteArea::folderList:
            for (const auto& share : state.shares)
                view.folders.push_back(folderRow(share, state, now));
            break;
        case RemoteArea::unlockForm:
            view.unlock = unlockForm(*state.current(), state, host);
            break;
        case RemoteArea::lockedNotice:
            view.locked = lockedNotice(*state.current(), state, host, now);
            break;
        case RemoteArea::browser:
            view.browser = browserView(*state.current(), state, host);
            break;
    }
    return view;
}

// Any locked share counts, including one without a retry time; the extra redraws then show the
// same text.
bool showsCountdown(const RemoteBrowserState& state) {
    const auto area = remoteArea(state);
    if (area == RemoteArea::folderList) {
        return std::any_of(state.shares.begin(), state.shares.end(),
                           [](const RemoteShare& s) { return s.locked; });
    }
    return area == RemoteArea::lockedNotice;
}

}  // namespace omx
