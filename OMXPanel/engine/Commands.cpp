/*
 * Turns typed arguments into JSON request objects, with no state and no checks: ids, levels and
 * decisions go in exactly as given. named() and withId() serve commands that carry nothing more or
 * just an "id"; the others spell out their keys, because the key for the target differs between
 * commands ("id", "requestId", "intentId", "key"). Optional parts are added after the fixed ones
 * and only when present, while cancelIntent sends an explicit null for a missing token.
 */
#include "engine/Commands.h"

namespace omx::commands {

namespace {

// nlohmann::json reads a braced list of pairs that each start with a string as an object, so
// named("ping") gives {"cmd":"ping"} and not a nested array.
Json named(const char* name) {
    return {{"cmd", name}};
}

Json withId(const char* name, const std::string& id) {
    return {{"cmd", name}, {"id", id}};
}

}  // namespace

Json subscribe() {
    return {{"cmd", "subscribe"}, {"requestor", true}};
}

Json ping() {
    return named("ping");
}

Json shutdown() {
    return named("shutdown");
}

Json settings() {
    return named("settings");
}

// Carries the one setting to change; no other setting is mentioned in the request.
Json setDestRoot(const std::string& path) {
    return {{"cmd", "set_settings"}, {"destRoot", path}};
}

Json updateStatus() {
    return named("update_status");
}

Json updateCheck() {
    return named("update_check");
}

Json sharedStatus() {
    return named("shared_status");
}

Json sharedUnlockRequests() {
    return named("shared_unlock_requests");
}

Json probes() {
    return named("probes");
}

Json contacts() {
    return named("contacts");
}

Json listJobs() {
    return named("list_jobs");
}

Json standingApprovals() {
    return named("standing_approvals");
}

Json devices() {
    return named("devices");
}

Json authRequest(const std::string& email) {
    return {{"cmd", "auth_request"}, {"email", email}};
}

Json authVerify(const std::string& email, const std::string& code) {
    return {{"cmd", "auth_verify"}, {"email", email}, {"code", code}};
}

Json signOut() {
    return named("sign_out");
}

// endsAt stays a floating-point number in the JSON: a whole 5 is written as 5.0.
Json dismissOtherSignIn(const std::string& deviceId, double endsAt) {
    return {{"cmd", "dismiss_other_sign_in"}, {"deviceId", deviceId}, {"endsAt", endsAt}};
}

// With the label "Studio" the request has three keys, with "" just "cmd" and "email".
Json addContact(const std::string& email, const std::string& label) {
    Json request{{"cmd", "add_contact"}, {"email", email}};
    if (!label.empty()) request["label"] = label;
    return request;
}

// An empty label is left out as in addContact, so the engine sees no "label" key rather than an
// empty string.
Json updateContact(const std::string& id, const std::string& email, const std::string& label) {
    Json request{{"cmd", "update_contact"}, {"id", id}, {"email", email}};
    if (!label.empty()) request["label"] = label;
    return request;
}

Json removeContact(const std::string& id) {
    return withId("remove_contact", id);
}

Json setStandingApproval(const std::string& email, bool on) {
    return {{"cmd", "set_standing_approval"}, {"email", email}, {"on", on}};
}

Json keepStandingApproval(const std::string& email) {
    return {{"cmd", "keep_standing_approval"}, {"email", email}};
}

Json setDeviceName(const std::string& name) {
    return {{"cmd", "set_device_name"}, {"name", name}};
}

Json declineRequest(const std::string& requestId) {
    return {{"cmd", "decline_request"}, {"requestId", requestId}};
}

// Shares the command "accept_request" with acceptRequest; the "deviceId" key is what tells the two
// apart on the wire.
Json acceptRequestOn(const std::string& requestId, const std::string& deviceId) {
    return {{"cmd", "accept_request"}, {"requestId", requestId}, {"deviceId", deviceId}};
}

// Tests whether each part is set, not whether it is empty: a destRoot holding "" is still sent.
// With none set, just "cmd" and "requestId" remain.
Json acceptRequest(const std::string& requestId, const AcceptHere& here) {
    Json request{{"cmd", "accept_request"}, {"requestId", requestId}};
    if (here.startAt) request["startAt"] = *here.startAt;
    if (here.destRoot) request["destRoot"] = *here.destRoot;
    if (here.when) request["when"] = *here.when;
    return request;
}

Json keepRequest(const std::string& requestId) {
    return {{"cmd", "keep_request"}, {"requestId", requestId}};
}

Json resolveSpace(const std::string& id, const std::string& action,
                  const std::optional<std::string>& destRoot) {
    Json request{{"cmd", "resolve_space"}, {"id", id}, {"action", action}};
    if (destRoot) request["destRoot"] = *destRoot;
    return request;
}

// applyToAll is sent in both cases, so false reaches the engine as a value and not as a missing
// key.
Json resolveCollision(const std::string& id, const std::string& decision, bool applyToAll,
                      const std::optional<std::string>& destRoot) {
    Json request{{"cmd", "resolve_collision"},
                 {"id", id},
                 {"decision", decision},
                 {"applyToAll", applyToAll}};
    if (destRoot) request["destRoot"] = *destRoot;
    return request;
}

Json answerRemoteCollision(const std::string& key, const std::string& decision, bool applyToAll) {
    return {{"cmd", "answer_remote_collision"},
            {"key", key},
            {"decision", decision},
            {"applyToAll", applyToAll}};
}

// The vector becomes a JSON array in the same order; no paths give [].
Json composeSend(const std::vector<std::string>& paths, const std::string& source) {
    return {{"cmd", "compose_send"}, {"paths", paths}, {"source", source}};
}

Json claimIntent(const std::string& intentId) {
    return {{"cmd", "claim_intent"}, {"intentId", intentId}};
}

Json checkHidden(const std::string& intentId) {
    return {{"cmd", "check_hidden"}, {"intentId", intentId}};
}

Json cancelIntent(const std::string& intentId, const std::optional<std::string>& claimToken) {
    // Both branches are made Json so that the choice has one type and a missing token becomes JSON
    // null, with no std::string ever built from nullptr.
    return {{"cmd", "cancel_intent"},
            {"intentId", intentId},
            {"claimToken", claimToken ? Json(*claimToken) : Json(nullptr)}};
}

Json checkDuplicates(const std::string& intentId, const std::vector<std::string>& emails,
                     bool separately) {
    return {{"cmd", "check_duplicates"},
            {"intentId", intentId},
            {"emails", emails},
            {"separately", separately}};
}

Json resolveIntent(const ResolveIntent& resolve) {
    // Started as an array so that no recipients are sent as []; a default Json would be sent as
    // null.
    Json recipients = Json::array();
    for (const auto& r : resolve.recipients) {
        recipients.push_back({{"email", r.email}, {"label", r.label}, {"group", r.group}});
    }
    // These keys are present in every request, including "separately" when false and "inviteVia"
    // with its default "own".
    Json request{{"cmd", "resolve_intent"},          {"intentId", resolve.intentId},
                 {"claimToken", resolve.claimToken}, {"recipients", std::move(recipients)},
                 {"priority", resolve.priority},     {"separately", resolve.separately},
                 {"inviteVia", resolve.inviteVia}};
    if (resolve.schedule) request["schedule"] = *resolve.schedule;
    if (resolve.note) request["note"] = *resolve.note;
    if (resolve.duplicates) request["duplicates"] = *resolve.duplicates;
    // Sent just as true; leaving the key out is how false is expressed.
    if (resolve.includeHidden) request["includeHidden"] = true;
    return request;
}

// The note is sent even when empty, unlike in resolveIntent, where a note that is none has no key.
Json invitePreview(const std::string& intentId, const std::string& email, const std::string& note) {
    return {{"cmd", "invite_preview"}, {"intentId", intentId}, {"email", email}, {"note", note}};
}

Json inviteByHub(const std::string& id) {
    return withId("invite_by_hub", id);
}

Json togglePause(const std::string& id) {
    return withId("toggle_pause", id);
}

Json priority(const std::string& id, const std::string& level) {
    return {{"cmd", "priority"}, {"id", id}, {"priority", level}};
}

// Shares "propose_change" with proposeReschedule; "kind" selects between them, and this kind
// carries no schedule.
Json proposeNow(const std::string& id) {
    return {{"cmd", "propose_change"}, {"id", id}, {"kind", "now"}};
}

// The schedule is nested as it stands, so its shape is up to the caller.
Json proposeReschedule(const std::string& id, const Json& schedule) {
    return {{"cmd", "propose_change"}, {"id", id}, {"kind", "reschedule"}, {"schedule", schedule}};
}

Json cancelChange(const std::string& id) {
    return withId("cancel_change", id);
}

Json askNow(const std::string& id) {
    return withId("ask_now", id);
}

Json answerAsk(const std::string& id, bool accept) {
    return {{"cmd", "answer_ask"}, {"id", id}, {"accept", accept}};
}

Json retryTransfer(const std::string& id) {
    return withId("retry_transfer", id);
}

Json extendSend(const std::string& id) {
    return withId("extend_send", id);
}

// keepPartial is sent either way, so the choice is spelled out in every cancel request.
Json cancel(const std::string& id, bool keepPartial) {
    return {{"cmd", "cancel"}, {"id", id}, {"keepPartial", keepPartial}};
}

// Starts from named() because the direction may be added afterwards; without one the request is
// just {"cmd":"clear_finished"}.
Json clearFinished(const std::optional<std::string>& direction) {
    Json request = named("clear_finished");
    if (direction) request["direction"] = *direction;
    return request;
}

Json runJobNow(const std::string& id) {
    return withId("run_job_now", id);
}

Json deleteJob(const std::string& id) {
    return withId("delete_job", id);
}

}  // namespace omx::commands
