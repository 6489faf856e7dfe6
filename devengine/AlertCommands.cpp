/*
 * Makes up incoming requests and name clashes, puts them into the model and reports them as events
 * after the reply. For requests the model is handed the event list to fill; for clashes the events
 * are built here. The replies carry the new request ids or clash key, which the two resolving
 * commands take to settle the same entries again.
 */
#include "AlertCommands.h"

#include <algorithm>

#include "Engine.h"
#include "Params.h"

namespace omx::devengine {

namespace {

using nlohmann::json;

// In milliseconds, like the times of Model::now().
constexpr std::int64_t kMinute = 60 * 1000;
// The failure text in pushRequest spells this limit out, so the two change together.
constexpr std::int64_t kMaxCount = 50;
// The engine sends at most this many of a transfer's clashes along.
constexpr std::int64_t kClashesSent = 20;

// Serves both the check and the failure text. A kind added here also needs a branch in requestOf,
// or it comes out like "plain", which has none.
const std::vector<std::string_view> kKinds{"plain", "late",   "approval", "own",
                                           "mine",  "change", "warnings"};

// Starts from a plain request and adds the fields of its kind. The number only tells requests of
// one batch apart: n = 3 names the file "plan-3.pdf".
json requestOf(Model& model, std::string_view kind, const std::string& from, std::int64_t n) {
    const std::int64_t now = Model::now();
    json request = {{"requestId", model.newId("req")},
                    {"fromEmail", from},
                    {"entryCount", 2},
                    {"totalBytes", 5242880},
                    {"topLevelNames", {"plan-" + std::to_string(n) + ".pdf", "notes.txt"}}};
    const std::string self = textField(model.account().hub, "email");
    if (kind == "late" || kind == "approval") {
        request["approvalOnly"] = true;
        request["canChooseWhen"] = true;
        // A late request was due 60,000 ms ago, an approval is due in 120 * 60,000 = 7,200,000 ms.
        // The schedule text beside it is fixed and not worked out from this time.
        request["dueAt"] = kind == "late" ? now - kMinute : now + 120 * kMinute;
        request["scheduleText"] = kind == "late" ? "today at 09:00" : "tonight at 23:00";
    } else if (kind == "own") {
        // "own" and "mine" come from the signed-in address and override a given "fromEmail". They
        // differ in the computer: this one, or the first of the others.
        request["fromEmail"] = self;
        request["fromThisDevice"] = true;
    } else if (kind == "mine") {
        request["fromEmail"] = self;
        const json& devices = model.account().otherDevices;
        // Indexing an empty constant array is undefined in nlohmann::json, so without another
        // computer the field is left out.
        if (!devices.empty()) request["fromDeviceId"] = textField(devices[0], "deviceId");
    } else if (kind == "change") {
        request["change"] = {{"kind", "now"}, {"replaces", "tomorrow at 09:00"}};
        request["replacesText"] = "tomorrow at 09:00";
    } else if (kind == "warnings") {
        // Braces around one string make an array of one, not a string.
        request["programs"] = {"setup.sh"};
        request["alreadyHere"] = {"notes.txt"};
        request["updated"] = true;
        request["changed"] = true;
    }
    return request;
}

// Makes "count" requests of one kind, one by default, and returns their ids in the order they were
// made.
Reply pushRequest(Engine& engine, const Call& call) {
    std::string error;
    std::optional<std::string> kind;
    std::optional<std::string> from;
    if (!optionalText(call.request, "kind", kind, error) ||
        !optionalText(call.request, "fromEmail", from, error)) {
        return Reply::failure(error);
    }
    if (kind && !isOneOf(*kind, kKinds)) return Reply::failure(expectedOneOf("kind", kKinds));
    std::int64_t count = 1;
    if (const json* given = present(call.request, "count")) {
        // A JSON 2.0 or "2" is refused as well, since neither is stored as an integer.
        if (!given->is_number_integer() || *given < 1 || *given > kMaxCount) {
            return Reply::failure("\"count\" must be a whole number from 1 to 50");
        }
        count = given->get<std::int64_t>();
    }
    // Collects the events of the whole batch, which are then queued in one go.
    Events events;
    json ids = json::array();
    for (std::int64_t n = 1; n <= count; ++n) {
        json request =
            requestOf(engine.model(), kind.value_or("plain"), from.value_or("erin@example.com"), n);
        // Read before the next statement moves the request away and leaves it null.
        ids.push_back(request["requestId"]);
        engine.model().addIncoming(std::move(request), events);
    }
    engine.pushAfterReply(std::move(events));
    return Reply::success(json{{"requestIds", ids}});
}

// Without "clashCount" the record describes a single clash and has neither "clashes" nor
// "clashCount".
Reply pushCollision(Engine& engine, const Call& call) {
    std::string error;
    std::optional<std::string> device;
    std::optional<std::string> path;
    std::optional<std::string> peer;
    if (!optionalText(call.request, "deviceName", device, error) ||
        !optionalText(call.request, "relativePath", path, error) ||
        !optionalText(call.request, "peer", peer, error)) {
        return Reply::failure(error);
    }
    std::optional<std::int64_t> total;
    if (const json* given = present(call.request, "clashCount")) {
        if (!given->is_number_integer() || *given < 1) {
            return Reply::failure("\"clashCount\" must be a whole number from 1 on");
        }
        total = given->get<std::int64_t>();
    }
    Model& model = engine.model();
    json clash = {{"key", model.newId("clash")},
                  {"deviceName", device.value_or("Laptop")},
                  {"relativePath", path.value_or("photos/2024/a.jpg")},
                  {"existingSize", 2400000},
                  {"incomingSize", 3100000}};
    if (peer) clash["peer"] = *peer;
    if (total) {
        json clashes = json::array();
        // The list stops at kClashesSent while "clashCount" keeps the full number: 45 gives 20
        // entries and a count of 45, 3 gives 3 and 3.
        for (std::int64_t n = 1; n <= std::min(*total, kClashesSent); ++n) {
            clashes.push_back({{"relativePath", "photos/2024/img-" + std::to_string(n) + ".jpg"},
                               {"existingSize", 1000000 + n},
                               {"incomingSize", 1200000 + n}});
        }
        clash["clashes"] = std::move(clashes);
        clash["clashCount"] = *total;
    }
    // Stored as a copy, because the event and the reply still read the record.
    model.remoteCollisions().push_back(clash);
    engine.pushAfterReply({{{"type", "remote_collision"}, {"collision", clash}}});
    return Reply::success(json{{"key", clash["key"]}});
}

// Answered on the other computer, or by the sender.
Reply resolveRequestElsewhere(Engine& engine, const Call& call) {
    std::string error;
    const auto id = textParam(call.request, "requestId", error);
    if (!id) return Reply::failure(error);
    std::optional<std::string> decision;
    if (!optionalText(call.request, "decision", decision, error)) return Reply::failure(error);
    // Looked up first, so that an unknown id gets a failure and no event.
    if (!engine.model().request(*id)) return Reply::failure("no such request: " + *id);
    Events events;
    // Without a "decision" the request is settled as declined.
    engine.model().resolveRequest(*id, decision.value_or("decline"), events);
    engine.pushAfterReply(std::move(events));
    return Reply::success();
}

Reply resolveCollisionElsewhere(Engine& engine, const Call& call) {
    std::string error;
    const auto key = textParam(call.request, "key", error);
    if (!key) return Reply::failure(error);
    // The removal itself tells whether the key was known, so a second call with the same key fails
    // and sends nothing.
    if (!engine.model().removeRemoteCollision(*key)) {
        return Reply::failure("no such name clash: " + *key);
    }
    engine.pushAfterReply({{{"type", "remote_collision_resolved"}, {"key", *key}}});
    return Reply::success();
}

}  // namespace

void addAlertCommands(CommandTable& table) {
    table.add("dev_incoming_request", pushRequest);
    table.add("dev_remote_collision", pushCollision);
    table.add("dev_resolve_request", resolveRequestElsewhere);
    table.add("dev_resolve_remote_collision", resolveCollisionElsewhere);
}

}  // namespace omx::devengine
