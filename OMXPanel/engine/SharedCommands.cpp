/*
 * Builds the JSON objects for the sharing, pairing and connection-test commands, with the command
 * name under "cmd". Local helpers cover the shapes that recur: a bare command, one with an "id",
 * and one that names a folder by "hostId" and "shareId". Builders with further keys spell the
 * object out or add to what a helper returned. Nothing is sent or checked here, so callers answer
 * for the values they pass.
 */
#include "engine/SharedCommands.h"

namespace omx::commands {

namespace {

// cmd is copied into a JSON string, so it must point to terminated text, never null. The double
// braces make nlohmann read the pair as a key and its value.
Json named(const char* cmd) {
    return Json{{"cmd", cmd}};
}

Json withId(const char* cmd, const std::string& id) {
    return Json{{"cmd", cmd}, {"id", id}};
}

// Host first, then share: both are plain strings, so a swap compiles and addresses the wrong
// folder.
Json onHost(const char* cmd, const std::string& hostId, const std::string& shareId) {
    return Json{{"cmd", cmd}, {"hostId", hostId}, {"shareId", shareId}};
}

}  // namespace

Json sharedEnable(bool on) {
    return Json{{"cmd", "shared_enable"}, {"on", on}};
}

Json sharedCheckSecret(const std::string& kind, const std::string& secret) {
    return Json{{"cmd", "shared_check_secret"}, {"kind", kind}, {"secret", secret}};
}

// The strings go in as they are; nlohmann's dump() throws by default on text that is not valid
// UTF-8, which a file system path can be.
Json sharedAdd(const std::string& path, const std::string& kind, const std::string& secret,
               const std::string& mode, const std::string& name) {
    Json request{
        {"cmd", "shared_add"}, {"path", path}, {"kind", kind}, {"secret", secret}, {"mode", mode}};
    // Indexing inserts the key, hence the test: without it an empty name would travel as "name":
    // "".
    if (!name.empty()) request["name"] = name;
    return request;
}

// Only one kind is sent, and all four arguments are strings, so swapping the old and new secret
// compiles unnoticed.
Json sharedChangeSecret(const std::string& id, const std::string& oldSecret,
                        const std::string& kind, const std::string& secret) {
    return Json{{"cmd", "shared_change_secret"},
                {"id", id},
                {"oldSecret", oldSecret},
                {"kind", kind},
                {"secret", secret}};
}

Json sharedLock(const std::string& id) {
    return withId("shared_lock", id);
}

Json sharedUnlock(const std::string& id) {
    return withId("shared_unlock", id);
}

Json sharedRemove(const std::string& id) {
    return withId("shared_remove", id);
}

Json sharedResetDevice(const std::string& deviceId) {
    return Json{{"cmd", "shared_reset_device"}, {"deviceId", deviceId}};
}

Json sharedLockAll(bool on) {
    return Json{{"cmd", "shared_lock_all"}, {"on", on}};
}

Json sharedBrowse(const std::string& id, const std::string& path) {
    return Json{{"cmd", "shared_browse"}, {"id", id}, {"path", path}};
}

Json sharedUnlockAnswer(const std::string& id) {
    return withId("shared_unlock_answer", id);
}

Json sharedUnlockDismiss(const std::string& id) {
    return withId("shared_unlock_dismiss", id);
}

Json sharedPeers() {
    return named("shared_peers");
}

Json sharedInvite() {
    return named("shared_invite");
}

Json sharedInviteCancel() {
    return named("shared_invite_cancel");
}

Json sharedPeerRemove(const std::string& role, const std::string& id) {
    return Json{{"cmd", "shared_peer_remove"}, {"role", role}, {"id", id}};
}

Json sharedEnrol(const std::string& deviceId, const std::string& code, bool both) {
    return Json{{"cmd", "shared_enrol"}, {"deviceId", deviceId}, {"code", code}, {"both", both}};
}

Json sharedNetCheck() {
    return named("shared_net_check");
}

Json sharedRemoteShares(const std::string& hostId) {
    return Json{{"cmd", "shared_remote_shares"}, {"hostId", hostId}};
}

Json sharedRemoteBrowse(const std::string& hostId, const std::string& shareId,
                        const std::string& path) {
    Json request = onHost("shared_remote_browse", hostId, shareId);
    request["path"] = path;
    return request;
}

Json sharedRemoteUnlock(const std::string& hostId, const std::string& shareId,
                        const std::string& secret) {
    Json request = onHost("shared_remote_unlock", hostId, shareId);
    request["secret"] = secret;
    return request;
}

// Carries no secret, so it differs from sharedRemoteLock's request only in the command name.
Json sharedRemoteRequestUnlock(const std::string& hostId, const std::string& shareId) {
    return onHost("shared_remote_request_unlock", hostId, shareId);
}

Json sharedRemoteLock(const std::string& hostId, const std::string& shareId) {
    return onHost("shared_remote_lock", hostId, shareId);
}

Json sharedRemoteDownload(const std::string& hostId, const std::string& shareId,
                          const std::vector<Pick>& picks) {
    // Starting from an array keeps an empty selection as []; a default Json would stay null with
    // nothing to push.
    Json list = Json::array();
    for (const auto& pick : picks) {
        // Each pick becomes one object, such as {"rel": "a/b.txt", "kind": "file"}, in the order
        // given; duplicates are kept.
        list.push_back({{"rel", pick.rel}, {"kind", pick.kind}});
    }
    Json request = onHost("shared_remote_download", hostId, shareId);
    request["picks"] = std::move(list);
    return request;
}

Json sharedRemoteJobs() {
    return named("shared_remote_jobs");
}

Json sharedRemoteCancel(const std::string& id) {
    return withId("shared_remote_cancel", id);
}

Json probe(const std::string& email) {
    return Json{{"cmd", "probe"}, {"email", email}};
}

// The key is "requestId", so withId, which writes "id", does not fit.
Json probeCancel(const std::string& requestId) {
    return Json{{"cmd", "probe_cancel"}, {"requestId", requestId}};
}

Json probeAnswer(const std::string& requestId, bool accept) {
    return Json{{"cmd", "probe_answer"}, {"requestId", requestId}, {"accept", accept}};
}

Json diagnoseSelf() {
    return named("diagnose_self");
}

}  // namespace omx::commands
