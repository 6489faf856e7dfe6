/*
 * Answers the questions that requests, transfers and remote copies put to the user, and sets the
 * receive folder. Each handler reads and checks its parameters first and changes the model only
 * once nothing can be refused, so a failure reply leaves the model as it was. Requests are settled
 * through Model::resolveRequest, and an accepted one may also become a queued receive. Transfer
 * questions live as keys on the transfer's record, and erasing or replacing those keys is the
 * answer. Changes to requests go out as events handed over with pushAfterReply.
 */
#include "RequestCommands.h"

#include <algorithm>
#include <filesystem>

#include "Engine.h"
#include "Params.h"
#include "TransferLookup.h"

namespace omx::devengine {

namespace {

using nlohmann::json;

// Gives null with error filled in, whether the id is unusable or unknown. The pointer leads into
// the model, so callers take what they need from it before resolving the request.
json* namedRequest(Model& model, const json& request, std::string& error) {
    const auto id = textParam(request, "requestId", error);
    if (!id) return nullptr;
    json* found = model.request(*id);
    if (!found) error = "no such request: " + *id;
    return found;
}

// An absolute folder from "destRoot"; false with the reason when it is there but unusable.
bool readFolder(const json& request, std::optional<std::string>& folder, std::string& error) {
    // A missing "destRoot" is success with folder left empty; callers that need one check for it
    // themselves. "Downloads" is refused and "/home/me/Downloads" accepted, without checking that
    // the folder exists.
    if (!optionalText(request, "destRoot", folder, error)) return false;
    if (folder && !std::filesystem::path(*folder).is_absolute()) {
        error = "\"destRoot\" must be an absolute folder: " + *folder;
        return false;
    }
    return true;
}

// The receive of an accepted request, queued until startAt when that is later than now.
TransferEntry receiveOf(Model& model, const json& request, const std::string& folder,
                        std::optional<double> startAt) {
    // One reading of the clock serves both timestamps and the comparison with startAt below.
    const std::int64_t stamp = Model::now();
    const json names = request.value("topLevelNames", json::array());
    json record = {{"id", model.newId("t")},
                   {"direction", "receive"},
                   {"state", "queued"},
                   {"peer", textField(request, "fromEmail")},
                   {"priorityLevel", "default"},
                   {"totalBytes", numberField(request, "totalBytes")},
                   {"bytesDone", 0},
                   {"fileCount", request.value("entryCount", json(0))},
                   {"topLevelNames", names},
                   {"destRoot", folder},
                   {"bytesPerSecond", 0},
                   {"createdAt", stamp},
                   {"updatedAt", stamp}};
    // With several names there is no single one to show, so the label is left out.
    if (names.is_array() && names.size() == 1) record["label"] = names[0];
    // A start that is past or exactly now adds no schedule: a dueAt of an hour ago gives a plain
    // queued receive. A later one counts as agreed already, since accepting the request is the
    // agreement.
    if (startAt && *startAt > static_cast<double>(stamp)) {
        record["scheduledFor"] = *startAt;
        record["scheduleAccepted"] = true;
    }
    return TransferEntry{std::move(record), {}, true, "queued"};
}

Reply acceptRequest(Engine& engine, const Call& call) {
    Model& model = engine.model();
    std::string error;
    json* request = namedRequest(model, call.request, error);
    if (!request) return Reply::failure(error);
    std::optional<std::string> deviceId;
    std::optional<std::string> folder;
    std::optional<std::string> when;
    // Reading stops at the first bad parameter, so error describes that one.
    if (!optionalText(call.request, "deviceId", deviceId, error) ||
        !readFolder(call.request, folder, error) ||
        !optionalText(call.request, "when", when, error)) {
        return Reply::failure(error);
    }
    if (when && !isOneOf(*when, {"now", "next"})) {
        return Reply::failure(expectedOneOf("when", {"now", "next"}));
    }
    // A number and a word would give two answers to the same question, so the two are checked one
    // by one and then refused together.
    const json* startAt = present(call.request, "startAt");
    if (startAt && !startAt->is_number()) return Reply::failure("\"startAt\" must be a number");
    if (startAt && when) return Reply::failure("give \"when\" or \"startAt\", not both");
    // Copied out now because the request is handed to resolveRequest later, after which it should
    // not be read.
    const std::string requestId = textField(*request, "requestId");
    Events events;

    // Another of the account's computers takes the files, so no receive is added here. Folder and
    // time describe a local receive and are refused rather than silently dropped.
    if (deviceId) {
        if (folder || when || startAt) {
            return Reply::failure("a request received on another computer takes only \"deviceId\"");
        }
        const json& devices = model.account().otherDevices;
        const bool known = std::any_of(devices.begin(), devices.end(), [&](const json& device) {
            return textField(device, "deviceId") == *deviceId;
        });
        if (!known) return Reply::failure("no such computer: " + *deviceId);
        model.resolveRequest(requestId, "accept", events);
        engine.pushAfterReply(std::move(events));
        return Reply::success();
    }

    // Without a time the send comes when its sender set it to, or now.
    std::optional<double> at;
    // An explicit startAt wins. "now" leaves the time empty, while "next" and no "when" at all
    // both fall back to the sender's dueAt: an empty optional also compares unequal to "now". A
    // dueAt that is not a number is ignored.
    if (startAt) {
        at = startAt->get<double>();
    } else if (when != "now" && request->contains("dueAt") && (*request)["dueAt"].is_number()) {
        at = (*request)["dueAt"].get<double>();
    }
    // Built before resolveRequest, because it still reads names, sizes and sender from the
    // request.
    TransferEntry receive =
        receiveOf(model, *request, folder.value_or(model.settings().destRoot), at);
    model.resolveRequest(requestId, "accept", events);
    model.addTransfer(std::move(receive), events);
    // Comes after the receive is added so that the figures include it. The three calls share one
    // event list, which keeps their events in this order.
    model.refreshStats(events);
    engine.pushAfterReply(std::move(events));
    return Reply::success();
}

Reply declineRequest(Engine& engine, const Call& call) {
    std::string error;
    json* request = namedRequest(engine.model(), call.request, error);
    if (!request) return Reply::failure(error);
    Events events;
    engine.model().resolveRequest(textField(*request, "requestId"), "decline", events);
    engine.pushAfterReply(std::move(events));
    return Reply::success();
}

Reply keepRequest(Engine& engine, const Call& call) {
    std::string error;
    json* request = namedRequest(engine.model(), call.request, error);
    if (!request) return Reply::failure(error);
    // Keeping the earlier arrangement makes sense only for a request that carries a change object;
    // a plain new request has to be accepted or declined.
    if (!request->contains("change") || !(*request)["change"].is_object()) {
        return Reply::failure("that request does not change an earlier send");
    }
    Events events;
    engine.model().resolveRequest(textField(*request, "requestId"), "keep", events);
    engine.pushAfterReply(std::move(events));
    return Reply::success();
}

// Clears the question without measuring free space. "retry" may bring a new folder too, while
// "elsewhere" must.
Reply resolveSpace(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = liveTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    const auto action = textParam(call.request, "action", error);
    if (!action) return Reply::failure(error);
    if (!isOneOf(*action, {"retry", "elsewhere"})) {
        return Reply::failure(expectedOneOf("action", {"retry", "elsewhere"}));
    }
    std::optional<std::string> folder;
    if (!readFolder(call.request, folder, error)) return Reply::failure(error);
    if (*action == "elsewhere" && !folder)
        return Reply::failure("\"elsewhere\" needs \"destRoot\"");
    // The key is looked for before it is indexed, since indexing a missing key would add it as
    // null. A null value counts as no question.
    if (!entry->record.contains("pendingSpace") || entry->record["pendingSpace"].is_null()) {
        return Reply::failure("that transfer is not waiting for room");
    }
    entry->record.erase("pendingSpace");
    // Applies to either action; without a folder the record keeps the one it had.
    if (folder) entry->record["destRoot"] = *folder;
    return reportChange(engine, *entry);
}

// Settles the clash now shown, or all of them with applyToAll, and brings up the next one if any
// is left.
Reply resolveCollision(Engine& engine, const Call& call) {
    std::string error;
    TransferEntry* entry = liveTransfer(engine.model(), call.request, error);
    if (!entry) return Reply::failure(error);
    // One list serves both the check and the message, so they cannot disagree.
    const std::vector<std::string_view> decisions{"keep_both", "overwrite", "decline", "elsewhere"};
    const auto decision = textParam(call.request, "decision", error);
    if (!decision) return Reply::failure(error);
    if (!isOneOf(*decision, decisions)) return Reply::failure(expectedOneOf("decision", decisions));
    const auto applyToAll = boolParam(call.request, "applyToAll", error);
    // Tests whether a value could be read, not what it is: an answer of false passes here and is
    // used further down through *applyToAll.
    if (!applyToAll) return Reply::failure(error);
    std::optional<std::string> folder;
    if (!readFolder(call.request, folder, error)) return Reply::failure(error);
    if (*decision == "elsewhere" && !folder) {
        return Reply::failure("\"elsewhere\" needs \"destRoot\"");
    }
    json& record = entry->record;
    if (!record.contains("pendingCollision") || record["pendingCollision"].is_null()) {
        return Reply::failure("that transfer has no name clash to answer");
    }
    // The next clash of the transfer comes up, unless this answer was for all of them.
    json rest = json::array();
    if (!*applyToAll && record.contains("pendingClashes") && record["pendingClashes"].is_array()) {
        for (const auto& clash : record["pendingClashes"]) {
            // Matches on the whole object, so exact duplicates of the answered clash go with it.
            if (clash != record["pendingCollision"]) rest.push_back(clash);
        }
    }
    // Reached with applyToAll, after the last listed clash, or when there was no list. The three
    // keys go together, so no count is left without a question.
    if (rest.empty()) {
        record.erase("pendingCollision");
        record.erase("pendingClashes");
        record.erase("pendingClashCount");
    } else {
        // The list may hold fewer clashes than the count: one of all of them is answered.
        const json& counted = record["pendingClashCount"];
        // A missing or non-integer count reads as 0, and the maximum below then falls back to the
        // list: with three left it becomes 3. With a count of 57 and 19 left it becomes 56.
        const std::int64_t count =
            counted.is_number_integer() ? counted.get<std::int64_t>() : std::int64_t{0};
        // Copied, and the size read, before rest is moved into the record.
        record["pendingCollision"] = rest[0];
        record["pendingClashCount"] =
            std::max<std::int64_t>(count - 1, static_cast<std::int64_t>(rest.size()));
        record["pendingClashes"] = std::move(rest);
    }
    return reportChange(engine, *entry);
}

// The clash is found by its own key instead of through a transfer, and "elsewhere" is not among
// the answers.
Reply answerRemoteCollision(Engine& engine, const Call& call) {
    std::string error;
    const auto key = textParam(call.request, "key", error);
    if (!key) return Reply::failure(error);
    const std::vector<std::string_view> decisions{"keep_both", "overwrite", "decline"};
    const auto decision = textParam(call.request, "decision", error);
    if (!decision) return Reply::failure(error);
    if (!isOneOf(*decision, decisions)) return Reply::failure(expectedOneOf("decision", decisions));
    if (!boolParam(call.request, "applyToAll", error)) return Reply::failure(error);
    // Removal is also the existence check, so answering the same key twice fails the second time
    // and sends no second event.
    if (!engine.model().removeRemoteCollision(*key)) {
        return Reply::failure("no such name clash: " + *key);
    }
    engine.pushAfterReply({{{"type", "remote_collision_resolved"}, {"key", *key}}});
    return Reply::success();
}

Reply setSettings(Engine& engine, const Call& call) {
    std::string error;
    std::optional<std::string> folder;
    if (!readFolder(call.request, folder, error)) return Reply::failure(error);
    // Required here, although readFolder lets it be missing.
    if (!folder) return Reply::failure("missing \"destRoot\"");
    Settings& settings = engine.model().settings();
    // Applies to receives accepted from now on without a folder of their own; records made earlier
    // hold their own copy of the path.
    settings.destRoot = *folder;
    settings.destRootConfigured = true;
    return Reply::success(engine.model().settingsJson());
}

}  // namespace

// The handlers are private to this file and reachable through these names, which clients send and
// which therefore must not change.
void addRequestCommands(CommandTable& table) {
    table.add("accept_request", acceptRequest);
    table.add("decline_request", declineRequest);
    table.add("keep_request", keepRequest);
    table.add("resolve_space", resolveSpace);
    table.add("resolve_collision", resolveCollision);
    table.add("answer_remote_collision", answerRemoteCollision);
    table.add("set_settings", setSettings);
}

}  // namespace omx::devengine
