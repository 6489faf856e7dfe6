/*
 * Plays the sharing, copy and connection-test commands of a development engine against state kept
 * in memory, with the file system read to check and list local folders. Each handler takes its
 * parameters from the request, replies with a failure at the first problem, and otherwise works on
 * the one Sharing object that the engine's model holds. Changes to this computer's own folders and
 * lockouts mostly answer with the full status again, while remote folders, copies and tests
 * announce their changes through events queued to follow the reply. Nothing runs in the
 * background: lockouts and invitations end by comparing a stored time with now, and a copy
 * advances when its job list is asked for. The table filled at the end ties command names to the
 * handlers.
 */
#include "SharingCommands.h"

#include <algorithm>
#include <system_error>

#include "Engine.h"
#include "Params.h"

namespace omx::devengine {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds a fresh snapshot on each call and changes nothing, so times that have passed are left out
// of the reply but stay stored. Secrets are not copied into the records; keep it that way when a
// field is added.
json Sharing::status(std::int64_t now) const {
    json shares = json::array();
    for (const auto& f : folders) {
        json record = {{"id", f.id},     {"name", f.name}, {"root", f.root.string()},
                       {"mode", f.mode}, {"kind", f.kind}, {"locked", f.locked}};
        // The optional keys are present only when they apply, so a reader tests for the key
        // instead of expecting false.
        if (f.lockedByOwner) record["lockedByOwner"] = true;
        if (f.lockedManually) record["lockedManually"] = true;
        // A remaining duration, not a point in time: a lock ending 5000 ms after now gives 5000,
        // and one ending exactly now gives no key at all.
        if (f.lockedUntil && *f.lockedUntil > now) record["retryAfterMs"] = *f.lockedUntil - now;
        // The error-code overload keeps an unreadable path from throwing. Such a path counts as
        // not being a directory, so the folder is reported as unavailable and the rest of the list
        // still goes out.
        std::error_code ignored;
        if (!fs::is_directory(f.root, ignored)) record["unavailable"] = "The folder is gone";
        shares.push_back(std::move(record));
    }
    json blockedNow = json::array();
    for (const auto& b : blocked) {
        json record = {{"deviceId", b["deviceId"]}, {"name", b["name"]}};
        // An entry without "until" has no end and is listed until it is removed. One whose time
        // has come is skipped here but remains in the stored array.
        if (b.contains("until")) {
            const auto until = b["until"].get<std::int64_t>();
            if (until <= now) continue;
            record["retryAfterMs"] = until - now;
        }
        if (isTrue(b, "manual")) record["manual"] = true;
        blockedNow.push_back(std::move(record));
    }
    return {{"enabled", enabled},
            {"shares", std::move(shares)},
            {"lockAllOnLockout", lockAll},
            {"blocked", std::move(blockedNow)}};
}

// Returns a pointer into the vector, or null for an unknown id. Adding or removing a folder can
// invalidate it, so use it before the list changes.
Sharing::Folder* Sharing::folder(const std::string& id) {
    const auto it =
        std::find_if(folders.begin(), folders.end(), [&](auto& f) { return f.id == id; });
    return it == folders.end() ? nullptr : &*it;
}

// Looks the id up inside the peer record, as a host has no separate id field. The pointer goes
// stale once hosts are added or removed.
Sharing::Host* Sharing::host(const std::string& id) {
    const auto it = std::find_if(hosts.begin(), hosts.end(),
                                 [&](auto& h) { return textField(h.peer, "id") == id; });
    return it == hosts.end() ? nullptr : &*it;
}

// Makes one share per state: open, closed, counting down, locked by wrong tries, locked by the
// owner, locked together with all others, and unavailable. The caller owns the result and decides
// whether to store it.
Sharing::Host Sharing::pairedHost(std::int64_t now) const {
    // "locked" and "open" are separate: a folder can be neither, which means it is closed and
    // waits for its PIN or password. Browsing and copying look at "open".
    const auto share = [](const char* id, const char* name, const char* kind, bool locked,
                          bool open) {
        return json{{"id", id},     {"name", name},     {"mode", "read"},
                    {"kind", kind}, {"locked", locked}, {"open", open}};
    };
    // Keeps the secret beside the record instead of in it, because the record is what goes out in
    // replies.
    const auto folder = [](json record, std::string secret) {
        return RemoteFolder{std::move(record), std::move(secret), 0, std::nullopt};
    };
    Host host;
    host.peer = {{"id", "host-studio"}, {"name", "Studio desktop"}, {"platform", "linux"},
                 {"addedMs", now},      {"lastSeenMs", now},        {"deviceId", "dev-studio"},
                 {"online", true}};
    host.shares.push_back(folder(share("sh-open", "Projects", "pin", false, true), kRemotePin));
    // Closed: it opens with its PIN.
    host.shares.push_back(folder(share("sh-pin", "Photos", "pin", false, false), kRemotePin));
    RemoteFolder countdown =
        folder(share("sh-wait", "Archive", "password", true, false), "archive-pass");
    // The end time sits outside the record; remoteRecord() turns it into "retryAfterMs" for each
    // reply, so the countdown shrinks from one look to the next.
    countdown.lockedUntil = now + kLockoutMs;
    host.shares.push_back(countdown);
    json manual = share("sh-manual", "Taxes", "pin", true, false);
    // This flag has no end time: sharedRemoteUnlock() refuses the folder for as long as it is set,
    // even with the right PIN.
    manual["lockedManually"] = true;
    host.shares.push_back(folder(manual, kRemotePin));
    json owner = share("sh-owner", "Private", "password", true, false);
    owner["lockedByOwner"] = true;
    host.shares.push_back(folder(owner, "owner-pass"));
    json all = share("sh-all", "Music", "pin", true, false);
    all["lockedAll"] = true;
    host.shares.push_back(folder(all, kRemotePin));
    json gone = share("sh-gone", "USB stick", "pin", false, false);
    gone["unavailable"] = true;
    host.shares.push_back(folder(gone, kRemotePin));
    return host;
}

namespace {

Sharing& sharing(Engine& engine) {
    return engine.model().sharing();
}

// Reads the state at the moment of the call, so handlers call it after their last change.
Reply withStatus(Engine& engine) {
    return Reply::success(sharing(engine).status(Model::now()));
}

// Why a candidate cannot be used, or none. The candidate itself is never part of the reason.
std::optional<std::string> secretProblem(const std::string& kind, const std::string& secret) {
    // Any kind other than "pin" is judged by the password rule, and the handlers that store a kind
    // turn it into "password" in the same way.
    if (kind == "pin") {
        const bool digits =
            secret.size() == 6 && std::all_of(secret.begin(), secret.end(),
                                              [](unsigned char c) { return c >= '0' && c <= '9'; });
        if (!digits) return "A PIN is exactly 6 digits.";
        // The length check above has already returned for an empty text, so secret[0] exists here.
        // "111111" is refused because all digits are equal; "123456" passes.
        if (std::all_of(secret.begin(), secret.end(), [&](char c) { return c == secret[0]; })) {
            return "That PIN is too easy to guess.";
        }
        return std::nullopt;
    }
    if (secret.size() < 8) return "A password needs at least 8 characters.";
    return std::nullopt;
}

Reply sharedEnable(Engine& engine, const Call& call) {
    std::string error;
    const auto on = boolParam(call.request, "on", error);
    // Tests whether the parameter was given, not its value: an explicit false gets past this line
    // and switches sharing off.
    if (!on) return Reply::failure(error);
    Sharing& s = sharing(engine);
    s.enabled = *on;
    // A computer that tried wrong PINs before is locked out for a while, for the countdown.
    if (*on && s.blocked.empty()) {
        // Added only while the list is empty, so switching on again does not restart the
        // countdown. The entry stays in the list after its two minutes, hidden by status(), and a
        // new one can appear only once it has been removed.
        s.blocked.push_back({{"deviceId", "dev-old"},
                             {"name", "Old laptop"},
                             {"until", Model::now() + Sharing::kLockoutMs}});
    }
    return withStatus(engine);
}

Reply sharedCheckSecret(Engine&, const Call& call) {
    std::string error;
    const auto kind = textParam(call.request, "kind", error);
    // Reading stops at the first parameter that fails, so the error text still describes that one
    // when the single check below replies with it. The other handlers chain their parameters in
    // the same way.
    const auto secret = kind ? textParam(call.request, "secret", error) : std::nullopt;
    if (!secret) return Reply::failure(error);
    if (auto problem = secretProblem(*kind, *secret)) {
        // A refused candidate is a successful reply with "ok" false and a reason; a failure reply
        // is kept for missing or wrong parameters.
        return Reply::success(json{{"ok", false}, {"reason", *problem}});
    }
    return Reply::success(json{{"ok", true}});
}

Reply sharedAdd(Engine& engine, const Call& call) {
    std::string error;
    const auto path = textParam(call.request, "path", error);
    const auto kind = path ? textParam(call.request, "kind", error) : std::nullopt;
    const auto secret = kind ? textParam(call.request, "secret", error) : std::nullopt;
    const auto mode = secret ? textParam(call.request, "mode", error) : std::nullopt;
    std::optional<std::string> name;
    // A missing name is allowed and leaves the optional empty, whereas a name of the wrong type
    // fails.
    if (!mode || !optionalText(call.request, "name", name, error)) return Reply::failure(error);
    if (!isOneOf(*mode, {"read", "readwrite"})) {
        return Reply::failure(expectedOneOf("mode", {"read", "readwrite"}));
    }
    std::error_code ignored;
    // All checks come before the folder is stored, so a failure leaves the list as it was. Their
    // order also decides which message appears when several things are wrong: the path is reported
    // before the secret, and the secret before sharing being off.
    if (!fs::is_directory(*path, ignored)) return Reply::failure("That folder does not exist.");
    if (auto problem = secretProblem(*kind, *secret)) return Reply::failure(*problem);
    Sharing& s = sharing(engine);
    if (!s.enabled) return Reply::failure("Sharing is switched off.");
    // Works on the text of the path, so "/srv/a/../photos" is stored as "/srv/photos". Without a
    // given name, or with an empty one, the folder is then shown as "photos".
    const fs::path root = fs::path(*path).lexically_normal();
    const auto displayName = name && !name->empty() ? *name : root.filename().string();
    // Lock flags not named here keep their defaults, so a new folder starts unlocked. Pointers
    // obtained earlier from folder() may no longer be valid after this.
    s.folders.push_back({.id = engine.model().newId("share"),
                         .name = displayName,
                         .root = root,
                         .mode = *mode,
                         .kind = *kind == "pin" ? "pin" : "password",
                         .secret = *secret,
                         .lockedUntil = std::nullopt});
    return withStatus(engine);
}

// Finds the folder named by "id". A null result always comes with the error filled in, either by
// the parameter check or here, so callers can pass it straight on.
Sharing::Folder* folderParam(Engine& engine, const Call& call, std::string& error) {
    const auto id = textParam(call.request, "id", error);
    if (!id) return nullptr;
    auto* f = sharing(engine).folder(*id);
    if (!f) error = "No shared folder " + *id;
    return f;
}

Reply sharedChangeSecret(Engine& engine, const Call& call) {
    std::string error;
    auto* f = folderParam(engine, call, error);
    const auto old = f ? textParam(call.request, "oldSecret", error) : std::nullopt;
    const auto kind = old ? textParam(call.request, "kind", error) : std::nullopt;
    const auto secret = kind ? textParam(call.request, "secret", error) : std::nullopt;
    if (!secret) return Reply::failure(error);
    // The current secret is compared before the new one is judged, so a caller with the wrong one
    // learns nothing about whether the candidate would do.
    if (*old != f->secret) return Reply::failure("The current PIN or password is not right.");
    if (auto problem = secretProblem(*kind, *secret)) return Reply::failure(*problem);
    // Kind and secret change together, after every check, since the kind tells which rule the
    // stored secret met.
    f->kind = *kind == "pin" ? "pin" : "password";
    f->secret = *secret;
    return withStatus(engine);
}

Reply sharedLock(Engine& engine, const Call& call) {
    std::string error;
    auto* f = folderParam(engine, call, error);
    if (!f) return Reply::failure(error);
    f->locked = true;
    f->lockedByOwner = true;
    // The paired computer asks to have it back.
    Sharing& s = sharing(engine);
    // Every lock adds a request, also when the folder was locked already. Locking twice leaves two
    // with different ids for the same "shareId", and unlockFolder() clears both.
    s.unlockRequests.push_back({{"id", engine.model().newId("unlock")},
                                {"shareId", f->id},
                                {"shareName", f->name},
                                {"fromName", "Studio desktop"},
                                {"atMs", Model::now()}});
    // The event carries only its type; the requests themselves are read with
    // "shared_unlock_requests".
    engine.pushAfterReply({{{"type", "shared_unlock_request"}}});
    return withStatus(engine);
}

// Clears every reason for a lock at once, including a running countdown, and drops all requests
// for this folder, as there is nothing left to ask for. Both the direct unlock and an accepted
// request go through here.
void unlockFolder(Sharing& s, Sharing::Folder& f) {
    f.locked = false;
    f.lockedByOwner = false;
    f.lockedManually = false;
    f.lockedUntil.reset();
    auto& requests = s.unlockRequests;
    requests.erase(std::remove_if(requests.begin(), requests.end(),
                                  [&](const json& r) { return textField(r, "shareId") == f.id; }),
                   requests.end());
}

Reply sharedUnlock(Engine& engine, const Call& call) {
    std::string error;
    auto* f = folderParam(engine, call, error);
    if (!f) return Reply::failure(error);
    unlockFolder(sharing(engine), *f);
    return withStatus(engine);
}

Reply sharedRemove(Engine& engine, const Call& call) {
    std::string error;
    auto* f = folderParam(engine, call, error);
    if (!f) return Reply::failure(error);
    // Copied because f points into the vector being changed: remove_if moves elements over one
    // another, and comparing with f->id could then match another folder's id.
    const std::string id = f->id;
    auto& folders = sharing(engine).folders;
    folders.erase(
        std::remove_if(folders.begin(), folders.end(), [&](auto& x) { return x.id == id; }),
        folders.end());
    return withStatus(engine);
}

Reply sharedResetDevice(Engine& engine, const Call& call) {
    std::string error;
    const auto deviceId = textParam(call.request, "deviceId", error);
    if (!deviceId) return Reply::failure(error);
    auto& blocked = sharing(engine).blocked;
    // An unknown device removes nothing and still gets the status, so repeating the command does
    // no harm.
    blocked.erase(
        std::remove_if(blocked.begin(), blocked.end(),
                       [&](const json& b) { return textField(b, "deviceId") == *deviceId; }),
        blocked.end());
    return withStatus(engine);
}

Reply sharedLockAll(Engine& engine, const Call& call) {
    std::string error;
    const auto on = boolParam(call.request, "on", error);
    if (!on) return Reply::failure(error);
    // Only records the choice, which status() reports as "lockAllOnLockout"; no folder is locked
    // or unlocked here.
    sharing(engine).lockAll = *on;
    return withStatus(engine);
}

// path is relative and stays inside root: no "..", no absolute part.
std::optional<fs::path> inside(const fs::path& root, const std::string& path) {
    // Normalising first resolves the inner steps: "a/../b" becomes "b" and is accepted, while
    // "a/../../b" becomes "../b" and is refused by the loop.
    const fs::path rel = fs::path(path).lexically_normal();
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    // Joining an empty path would add a trailing separator to the root, so the root is returned as
    // it is.
    return path.empty() ? root : root / rel;
}

Reply sharedBrowse(Engine& engine, const Call& call) {
    std::string error;
    auto* f = folderParam(engine, call, error);
    const auto path = f ? textParam(call.request, "path", error) : std::nullopt;
    if (!path) return Reply::failure(error);
    const auto folder = inside(f->root, *path);
    if (!folder) return Reply::failure("That path is outside the shared folder.");
    json entries = json::array();
    std::error_code failed;
    // If the folder cannot be opened, the iterator equals the end and the loop body never runs.
    // The error is therefore checked after the loop, which tells an unreadable folder from an
    // empty one.
    for (const auto& entry : fs::directory_iterator(*folder, failed)) {
        std::error_code ignored;
        const bool dir = entry.is_directory(ignored);
        // On an error file_size() returns the largest value of its type, so the size is replaced
        // by 0 below when the code is set. Each entry has its own code, and one bad file does not
        // spoil the others.
        const auto size = dir ? 0 : entry.file_size(ignored);
        entries.push_back({{"name", entry.path().filename().string()},
                           {"kind", dir ? "folder" : "file"},
                           {"size", ignored ? 0 : size},
                           {"modifiedMs", Model::now()}});
    }
    if (failed) return Reply::failure("That folder cannot be read.");
    // A directory is read in no particular order. Sorting compares the names by their bytes, so
    // "Zoo" comes before "apple".
    std::sort(entries.begin(), entries.end(),
              [](const json& a, const json& b) { return a["name"] < b["name"]; });
    // Taken before the move in the next line, after which the array would no longer hold the
    // entries.
    const auto total = entries.size();
    return Reply::success(json{{"entries", std::move(entries)}, {"total", total}});
}

Reply sharedUnlockRequests(Engine& engine, const Call&) {
    return Reply::success(sharing(engine).unlockRequests);
}

// Serves both answers to a request. Accepting unlocks the folder and replies with the status;
// dismissing drops just this request, leaves the folder locked and replies without data.
Reply takeUnlockRequest(Engine& engine, const Call& call, bool unlock) {
    std::string error;
    const auto id = textParam(call.request, "id", error);
    if (!id) return Reply::failure(error);
    Sharing& s = sharing(engine);
    const auto it = std::find_if(s.unlockRequests.begin(), s.unlockRequests.end(),
                                 [&](const json& r) { return textField(r, "id") == *id; });
    if (it == s.unlockRequests.end()) return Reply::failure("That request is no longer there.");
    // Copied first, because erasing the request invalidates the iterator and the text it leads to.
    const std::string shareId = textField(*it, "shareId");
    s.unlockRequests.erase(it);
    if (unlock) {
        // The folder may have been removed since the request was made. That is no failure: the
        // request is gone and the status is returned.
        if (auto* f = s.folder(shareId)) unlockFolder(s, *f);
        return withStatus(engine);
    }
    return Reply::success();
}

Reply sharedPeers(Engine& engine, const Call&) {
    Sharing& s = sharing(engine);
    const auto now = Model::now();
    json hosts = json::array();
    for (const auto& h : s.hosts)
        hosts.push_back(h.peer);
    // An invitation that has run out stays stored and is reported as inactive. The expiry is read
    // only when active, which also guarantees that the optional holds a value.
    json invite = {{"active", s.inviteUntil && *s.inviteUntil > now}};
    if (invite["active"].get<bool>()) invite["expiresMs"] = *s.inviteUntil;
    return Reply::success(
        json{{"visitors", s.visitors}, {"hosts", std::move(hosts)}, {"invite", invite}});
}

Reply sharedInvite(Engine& engine, const Call&) {
    Sharing& s = sharing(engine);
    // Asking again restarts the ten minutes with the same code. "expiresMs" is a point in time,
    // unlike the "retryAfterMs" durations.
    s.inviteUntil = Model::now() + Sharing::kInviteMs;
    return Reply::success(json{{"code", Sharing::kPairingCode}, {"expiresMs", *s.inviteUntil}});
}

Reply sharedInviteCancel(Engine& engine, const Call&) {
    sharing(engine).inviteUntil.reset();
    return Reply::success();
}

Reply sharedPeerRemove(Engine& engine, const Call& call) {
    std::string error;
    const auto role = textParam(call.request, "role", error);
    const auto id = role ? textParam(call.request, "id", error) : std::nullopt;
    if (!id) return Reply::failure(error);
    if (!isOneOf(*role, {"host", "visitor"})) {
        return Reply::failure(expectedOneOf("role", {"host", "visitor"}));
    }
    Sharing& s = sharing(engine);
    // Hosts are typed objects and visitors plain JSON records, so each list needs its own way of
    // erasing. An id that is not in the list still counts as success.
    if (*role == "host") {
        std::erase_if(s.hosts, [&](const auto& h) { return textField(h.peer, "id") == *id; });
    } else {
        s.visitors.erase(std::remove_if(s.visitors.begin(), s.visitors.end(),
                                        [&](const json& v) { return textField(v, "id") == *id; }),
                         s.visitors.end());
    }
    return Reply::success();
}

Reply sharedEnrol(Engine& engine, const Call& call) {
    std::string error;
    const auto deviceId = textParam(call.request, "deviceId", error);
    const auto code = deviceId ? textParam(call.request, "code", error) : std::nullopt;
    const auto both = code ? boolParam(call.request, "both", error) : std::nullopt;
    if (!both) return Reply::failure(error);
    // The code typed is never repeated back.
    if (*code != Sharing::kPairingCode)
        return Reply::failure("That code is not right or has expired.");
    Sharing& s = sharing(engine);
    const auto now = Model::now();
    // A host that is already paired is kept as it is, so enrolling again does not reset its open
    // folders, wrong tries or countdowns.
    if (!s.host("host-studio")) s.hosts.push_back(s.pairedHost(now));
    if (*both && s.visitors.empty()) {
        // front() is valid because the line above made sure that there is at least one host. The
        // visitor is a copy of that peer under its own id, so later changes to one do not reach
        // the other.
        json visitor = s.hosts.front().peer;
        visitor["id"] = "visitor-studio";
        s.visitors.push_back(std::move(visitor));
    }
    engine.pushAfterReply({{{"type", "shared_remote_changed"}}});
    return Reply::success();
}

Reply sharedNetCheck(Engine&, const Call&) {
    return Reply::success(
        json{{"kind", "open"}, {"message", "Your computers can connect to each other directly."}});
}

Sharing::Host* hostParam(Engine& engine, const Call& call, std::string& error) {
    const auto hostId = textParam(call.request, "hostId", error);
    if (!hostId) return nullptr;
    auto* h = sharing(engine).host(*hostId);
    if (!h) error = "That computer is not paired.";
    return h;
}

// Resolves "hostId" and then "shareId". As with folderParam(), null means that the error is set,
// and the pointer leads into the host's list, so changes made through it last.
Sharing::RemoteFolder* shareParam(Engine& engine, const Call& call, std::string& error) {
    auto* h = hostParam(engine, call, error);
    const auto shareId = h ? textParam(call.request, "shareId", error) : std::nullopt;
    if (!shareId) return nullptr;
    const auto it = std::find_if(h->shares.begin(), h->shares.end(), [&](const auto& r) {
        return textField(r.record, "id") == *shareId;
    });
    if (it == h->shares.end()) {
        error = "That folder is no longer shared.";
        return nullptr;
    }
    return &*it;
}

// Puts the remaining lockout into a copy and leaves the stored record alone. With a lockout of
// 120000 ms, a look 30 seconds later gives "retryAfterMs" 90000; from the end time on, the key is
// absent.
json remoteRecord(const Sharing::RemoteFolder& f, std::int64_t now) {
    json record = f.record;
    if (f.lockedUntil) {
        if (*f.lockedUntil > now) {
            record["retryAfterMs"] = *f.lockedUntil - now;
        } else {
            record.erase("retryAfterMs");
        }
    }
    return record;
}

Reply sharedRemoteShares(Engine& engine, const Call& call) {
    std::string error;
    auto* h = hostParam(engine, call, error);
    if (!h) return Reply::failure(error);
    json shares = json::array();
    const auto now = Model::now();
    // A host with sharing off is a normal answer, "enabled" false and an empty list, so that it
    // can be told from a host that shares nothing.
    if (h->sharingOn) {
        for (const auto& f : h->shares)
            shares.push_back(remoteRecord(f, now));
    }
    return Reply::success(json{{"enabled", h->sharingOn}, {"shares", std::move(shares)}});
}

Reply sharedRemoteBrowse(Engine& engine, const Call& call) {
    std::string error;
    auto* f = shareParam(engine, call, error);
    const auto path = f ? textParam(call.request, "path", error) : std::nullopt;
    if (!path) return Reply::failure(error);
    // Tests "open" and not "locked": a closed folder has "locked" false and still needs its PIN or
    // password first.
    if (!isTrue(f->record, "open")) return Reply::failure("That folder is locked.");
    auto listing = remoteListing(*path, Model::now());
    if (!listing) return Reply::failure("That folder is not there any more.");
    return Reply::success(std::move(*listing));
}

Reply sharedRemoteUnlock(Engine& engine, const Call& call) {
    std::string error;
    auto* f = shareParam(engine, call, error);
    const auto secret = f ? textParam(call.request, "secret", error) : std::nullopt;
    if (!secret) return Reply::failure(error);
    const auto now = Model::now();
    // Every lock is checked before the secret. While one holds, the right secret is refused as
    // well, and a wrong one does not count as another try.
    if (isTrue(f->record, "lockedByOwner")) return Reply::failure("Its owner locked this folder.");
    if (isTrue(f->record, "lockedManually") || isTrue(f->record, "lockedAll")) {
        return Reply::failure("Too many wrong tries. Ask for it to be unlocked on that computer.");
    }
    if (f->lockedUntil && *f->lockedUntil > now) {
        return Reply::failure("Too many wrong tries. Try again in 2 minutes.");
    }
    if (*secret != f->secret) {
        // With kWrongTries at 3, the first two misses get the plain message. The third sets the
        // count back to 0 and starts the lockout, so three new tries are available once it is
        // over.
        if (++f->wrongTries >= Sharing::kWrongTries) {
            f->wrongTries = 0;
            f->lockedUntil = now + Sharing::kLockoutMs;
            return Reply::failure("Too many wrong tries. Try again in 2 minutes.");
        }
        return Reply::failure(f->record["kind"] == "pin" ? "That PIN is not right."
                                                         : "That password is not right.");
    }
    // Earlier misses are forgotten on success; otherwise two old ones would turn the next single
    // mistake into a lockout.
    f->wrongTries = 0;
    // An end time may remain in lockedUntil, but it has passed if this line is reached, and both
    // readers compare it with now.
    f->record["locked"] = false;
    f->record["open"] = true;
    return Reply::success();
}

Reply sharedRemoteRequestUnlock(Engine& engine, const Call& call) {
    std::string error;
    auto* f = shareParam(engine, call, error);
    if (!f) return Reply::failure(error);
    // Changes no state: the reply confirms the sending and tells whether the folder is locked at
    // present.
    return Reply::success(json{{"sent", true}, {"locked", f->record["locked"].get<bool>()}});
}

Reply sharedRemoteLock(Engine& engine, const Call& call) {
    std::string error;
    auto* f = shareParam(engine, call, error);
    if (!f) return Reply::failure(error);
    // Closed again: the PIN or password opens it.
    f->record["open"] = false;
    engine.pushAfterReply({{{"type", "shared_remote_changed"}}});
    return Reply::success();
}

Reply sharedRemoteDownload(Engine& engine, const Call& call) {
    std::string error;
    auto* f = shareParam(engine, call, error);
    if (!f) return Reply::failure(error);
    const json* picks = present(call.request, "picks");
    if (!picks || !picks->is_array() || picks->empty()) {
        return Reply::failure("\"picks\" must be a list of items");
    }
    for (const auto& pick : *picks) {
        // The order matters: the type is checked before the keys, and a key's presence before it
        // is read, because reading a missing key of a const JSON object is not allowed.
        if (!pick.is_object() || !pick.contains("rel") || !pick["rel"].is_string() ||
            !pick.contains("kind") || !pick["kind"].is_string()) {
            return Reply::failure("each pick needs a text \"rel\" and \"kind\"");
        }
    }
    if (!isTrue(f->record, "open")) return Reply::failure("That folder is locked.");
    Sharing& s = sharing(engine);
    const auto files = static_cast<std::int64_t>(picks->size());
    // The host is looked up a second time for its name. The result cannot be null, as shareParam()
    // found the same "hostId" just before and nothing was removed in between.
    const std::string hostName = textField(hostParam(engine, call, error)->peer, "name");
    const auto& settings = engine.model().settings();
    // The user's own destination wins; the default is used while none is set.
    const std::string into =
        settings.destRoot.empty() ? settings.defaultDestRoot : settings.destRoot;
    // Each pick counts as one file of 4096 bytes, whatever it is, so three picks give "totalBytes"
    // 12288. A job created here has "progress" only while it is running.
    json job = {{"id", engine.model().newId("copy")},
                {"hostName", hostName},
                {"state", "running"},
                {"progress",
                 {{"file", (*picks)[0]["rel"]},
                  {"doneBytes", 0},
                  {"totalBytes", 4096 * files},
                  {"filesDone", 0},
                  {"filesTotal", files}}},
                {"folder", (std::filesystem::path(into) / ("From " + hostName)).string()},
                {"savedCount", 0},
                {"skippedCount", 0}};
    // Goes in at the front, so the newest copy is listed first. The picks are copied into the job,
    // since placeCopies() needs them in a later command.
    s.jobs.insert(s.jobs.begin(), {job, 0, *picks});
    engine.pushAfterReply({{{"type", "shared_job"}, {"job", job}}});
    return Reply::success();
}

// Each look moves the running copies one step, reported as "shared_job" too.
Reply sharedRemoteJobs(Engine& engine, const Call&) {
    Sharing& s = sharing(engine);
    Events events;
    json list = json::array();
    for (auto& job : s.jobs) {
        auto& r = job.record;
        if (r["state"] == "running") {
            auto& p = r["progress"];
            const auto total = p["filesTotal"].get<std::int64_t>();
            // One more file per call. With two picks, the first look reports 1 file and 4096
            // bytes, and the second reaches 2 and ends the job. The minimum keeps the count from
            // passing the total.
            const auto done = std::min<std::int64_t>(total, p["filesDone"].get<std::int64_t>() + 1);
            p["filesDone"] = done;
            p["doneBytes"] = 4096 * done;
            r["savedCount"] = done;
            if (done == total) {
                r["state"] = "done";
                // p refers to the object erased here and must not be used after this line.
                r.erase("progress");
                placeCopies(r, job.picks);
            }
            // Queued after all changes to the record, so the event and the list in the reply show
            // the same step. Jobs that have ended are listed without an event.
            events.push_back({{"type", "shared_job"}, {"job", r}});
        }
        list.push_back(r);
    }
    engine.pushAfterReply(std::move(events));
    return Reply::success(std::move(list));
}

Reply sharedRemoteCancel(Engine& engine, const Call& call) {
    std::string error;
    const auto id = textParam(call.request, "id", error);
    if (!id) return Reply::failure(error);
    for (auto& job : sharing(engine).jobs) {
        if (textField(job.record, "id") != *id) continue;
        // Only a running copy changes; cancelling one that has ended succeeds and leaves its
        // state. Since sharedRemoteJobs() advances running jobs only, a cancelled one stays where
        // it stopped and its files are never placed.
        if (job.record["state"] == "running") {
            job.record["state"] = "cancelled";
            job.record.erase("progress");
        }
        return Reply::success();
    }
    return Reply::failure("No copy " + *id);
}

// Describes a successful direct connection; a caller that needs another outcome replaces the
// verdict. The order of the addresses matters: first who asked for the test, then who was tested.
json probeReport(const std::string& id, const std::string& tester, const std::string& tested) {
    return {
        {"requestId", id},
        {"verdict",
         {{"ok", true}, {"summary", "You can connect directly."}, {"nextStep", "Nothing to do."}}},
        {"details", "direct: ok\nrelay: not needed"},
        {"tester", {{"email", tester}}},
        {"tested", {{"email", tested}}}};
}

std::string ownEmail(Engine& engine) {
    return textField(engine.model().account().hub, "email");
}

// The partner answers at once: the steps and the report follow the reply.
Reply probe(Engine& engine, const Call& call) {
    std::string error;
    const auto email = textParam(call.request, "email", error);
    if (!email) return Reply::failure(error);
    if (!isEmailAddress(*email)) return Reply::failure("not an e-mail address: " + *email);
    // The same id goes into the reply and both events, which is how the steps are matched to their
    // test.
    const std::string id = engine.model().newId("probe");
    const json report = probeReport(id, ownEmail(engine), *email);
    engine.pushAfterReply({{{"type", "probe_progress"}, {"requestId", id}, {"step", "connecting"}},
                           {{"type", "probe_done"}, {"report", report}}});
    return Reply::success(report);
}

Reply probeCancel(Engine& engine, const Call& call) {
    std::string error;
    const auto id = textParam(call.request, "requestId", error);
    if (!id) return Reply::failure(error);
    // Running tests are not kept, so the id is used as given and is not looked up.
    json report = probeReport(*id, ownEmail(engine), "");
    // Replaces the whole verdict, so the "nextStep" of the successful one disappears with it.
    report["verdict"] = {{"ok", false}, {"summary", "The test was stopped."}};
    engine.pushAfterReply({{{"type", "probe_done"}, {"report", report}}});
    return Reply::success();
}

Reply probeAnswer(Engine& engine, const Call& call) {
    std::string error;
    const auto id = textParam(call.request, "requestId", error);
    const auto accept = id ? boolParam(call.request, "accept", error) : std::nullopt;
    if (!accept) return Reply::failure(error);
    auto& asks = sharing(engine).asks;
    const auto it = std::find_if(asks.begin(), asks.end(),
                                 [&](const json& a) { return textField(a, "requestId") == *id; });
    if (it == asks.end()) return Reply::failure("That test request is no longer there.");
    // Read before the erase, which invalidates the iterator; the report below needs the address.
    const std::string from = textField(*it, "fromEmail");
    asks.erase(it);
    // Accepting and declining both resolve the request. Only accepting adds the step and the
    // report, in that order, with the asker as tester and this computer as tested.
    Events events{{{"type", "probe_resolved"}, {"requestId", *id}}};
    if (*accept) {
        events.push_back({{"type", "probe_progress"}, {"requestId", *id}, {"step", "connecting"}});
        events.push_back(
            {{"type", "probe_done"}, {"report", probeReport(*id, from, ownEmail(engine))}});
    }
    engine.pushAfterReply(std::move(events));
    return Reply::success();
}

Reply probes(Engine& engine, const Call&) {
    return Reply::success(sharing(engine).asks);
}

// Someone asks to test the connection with this computer; the application lists the request.
Reply devProbeRequest(Engine& engine, const Call& call) {
    std::string error;
    std::optional<std::string> from;
    std::optional<std::string> testerName;
    if (!optionalText(call.request, "fromEmail", from, error) ||
        !optionalText(call.request, "testerName", testerName, error)) {
        return Reply::failure(error);
    }
    json ask = {{"requestId", engine.model().newId("ask")},
                {"fromEmail", from.value_or("dee@example.com")}};
    // Left out when not given, instead of being sent empty.
    if (testerName) ask["testerName"] = *testerName;
    // The request stays in the list until probeAnswer() takes it out by its "requestId", the same
    // id that is returned here.
    sharing(engine).asks.push_back(ask);
    engine.pushAfterReply({{{"type", "probe_incoming"}, {"probe", ask}}});
    return Reply::success(json{{"requestId", ask["requestId"]}});
}

Reply diagnoseSelf(Engine&, const Call&) {
    // A fixed report with one item for each of the statuses ok, warn and fail. The summary, "ok"
    // and the details are written by hand to match the items, so change them together.
    return Reply::success(json{
        {"items",
         {{{"id", "internet"}, {"status", "ok"}, {"title", "Internet"}, {"detail", "Reachable."}},
          {{"id", "router"},
           {"status", "warn"},
           {"title", "Router"},
           {"detail", "It changes ports, which slows direct connections."},
           {"fix", "Turn on UPnP in the router's settings."}},
          {{"id", "firewall"},
           {"status", "fail"},
           {"title", "Firewall"},
           {"detail", "Incoming connections are blocked."},
           {"fix", "Allow Ombrix in the firewall."}}}},
        {"summary", "Two things need a look."},
        {"ok", false},
        {"details", "internet: ok\nrouter: port changes\nfirewall: blocked"}});
}

}  // namespace

// The names are what callers send, so renaming one breaks them. Handlers share one signature; the
// two lambdas supply the extra argument by which takeUnlockRequest() tells accepting from
// dismissing.
void addSharingCommands(CommandTable& table) {
    table.add("shared_enable", sharedEnable);
    table.add("shared_check_secret", sharedCheckSecret);
    table.add("shared_add", sharedAdd);
    table.add("shared_change_secret", sharedChangeSecret);
    table.add("shared_lock", sharedLock);
    table.add("shared_unlock", sharedUnlock);
    table.add("shared_remove", sharedRemove);
    table.add("shared_reset_device", sharedResetDevice);
    table.add("shared_lock_all", sharedLockAll);
    table.add("shared_browse", sharedBrowse);
    table.add("shared_unlock_requests", sharedUnlockRequests);
    table.add("shared_unlock_answer",
              [](Engine& e, const Call& c) { return takeUnlockRequest(e, c, true); });
    table.add("shared_unlock_dismiss",
              [](Engine& e, const Call& c) { return takeUnlockRequest(e, c, false); });
    table.add("shared_peers", sharedPeers);
    table.add("shared_invite", sharedInvite);
    table.add("shared_invite_cancel", sharedInviteCancel);
    table.add("shared_peer_remove", sharedPeerRemove);
    table.add("shared_enrol", sharedEnrol);
    table.add("shared_net_check", sharedNetCheck);
    table.add("shared_remote_shares", sharedRemoteShares);
    table.add("shared_remote_browse", sharedRemoteBrowse);
    table.add("shared_remote_unlock", sharedRemoteUnlock);
    table.add("shared_remote_request_unlock", sharedRemoteRequestUnlock);
    table.add("shared_remote_lock", sharedRemoteLock);
    table.add("shared_remote_download", sharedRemoteDownload);
    table.add("shared_remote_jobs", sharedRemoteJobs);
    table.add("shared_remote_cancel", sharedRemoteCancel);
    table.add("probe", probe);
    table.add("probe_cancel", probeCancel);
    table.add("probe_answer", probeAnswer);
    table.add("probes", probes);
    table.add("dev_probe_request", devProbeRequest);
    table.add("diagnose_self", diagnoseSelf);
}

}  // namespace omx::devengine
