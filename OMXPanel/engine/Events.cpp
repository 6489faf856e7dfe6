#include "engine/Events.h"

#include <string_view>
#include <unordered_map>

#include "engine/Decode.h"

namespace omx::event {

namespace {

using Json = nlohmann::json;

// The value under key; null when it is missing.
const Json& valueAt(const Json& event, const char* key) {
    static const Json missing;
    const auto it = event.find(key);
    return it == event.end() ? missing : *it;
}

std::optional<std::string> textAt(const Json& event, const char* key) {
    const Json& value = valueAt(event, key);
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

template <WireRecord R>
std::optional<R> recordAt(const Json& event, const char* key) {
    return omx::decode<R>(valueAt(event, key));
}

template <WireRecord R>
std::vector<R> recordsAt(const Json& event, const char* key) {
    return decodeEach<R>(valueAt(event, key));
}

// The record under key wrapped as T, or Ignored when it does not decode.
template <class T, WireRecord R>
Event wrapped(const Json& event, const char* key) {
    auto record = recordAt<R>(event, key);
    if (!record) return Ignored{};
    return T{std::move(*record)};
}

template <class T>
Event wrappedText(const Json& event, const char* key) {
    auto text = textAt(event, key);
    if (!text) return Ignored{};
    return T{std::move(*text)};
}

Event snapshot(const Json& e) {
    return Snapshot{.transfers = recordsAt<Transfer>(e, "transfers"),
                    .stats = recordAt<ManagerStats>(e, "stats"),
                    .incoming = recordsAt<IncomingRequest>(e, "incoming"),
                    .remoteCollisions = recordsAt<RemoteCollision>(e, "remoteCollisions"),
                    .hub = recordAt<HubStatus>(e, "hub"),
                    .intents = recordsAt<SendIntent>(e, "intents")};
}

Event transferChanged(const Json& e) {
    return wrapped<TransferChanged, Transfer>(e, "transfer");
}

Event incomingResolved(const Json& e) {
    auto requestId = textAt(e, "requestId");
    if (!requestId) return Ignored{};
    return IncomingResolved{.requestId = std::move(*requestId),
                            .decision = textAt(e, "decision"),
                            .replacedBy = textAt(e, "replacedBy")};
}

Event probeIncoming(const Json& e) {
    auto ask = ProbeAsk::from(valueAt(e, "probe"));
    if (!ask) return Ignored{};
    return ProbeIncoming{std::move(*ask)};
}

Event probeProgress(const Json& e) {
    auto requestId = textAt(e, "requestId");
    if (!requestId) return Ignored{};
    return ProbeProgress{std::move(*requestId), textAt(e, "step").value_or("")};
}

Event probeDone(const Json& e) {
    auto report = ProbeResult::from(valueAt(e, "report"));
    if (!report) return Ignored{};
    return ProbeDone{std::move(*report)};
}

using Decoder = Event (*)(const Json&);

const std::unordered_map<std::string_view, Decoder>& decoders() {
    static const std::unordered_map<std::string_view, Decoder> table{
        {"snapshot", &snapshot},
        {"added", &transferChanged},
        {"updated", &transferChanged},
        {"removed", [](const Json& e) { return wrappedText<TransferRemoved>(e, "id"); }},
        {"stats", [](const Json& e) { return wrapped<Stats, ManagerStats>(e, "stats"); }},
        {"incoming_request",
         [](const Json& e) {
             return wrapped<IncomingRequestArrived, IncomingRequest>(e, "request");
         }},
        {"incoming_resolved", &incomingResolved},
        {"remote_collision",
         [](const Json& e) {
             return wrapped<RemoteCollisionArrived, RemoteCollision>(e, "collision");
         }},
        {"remote_collision_resolved",
         [](const Json& e) { return wrappedText<RemoteCollisionResolved>(e, "key"); }},
        {"contacts_changed", [](const Json&) -> Event { return ContactsChanged{}; }},
        {"devices",
         [](const Json& e) -> Event { return Devices{recordsAt<DeviceEntry>(e, "devices")}; }},
        {"hub", [](const Json& e) { return wrapped<Hub, HubStatus>(e, "status"); }},
        {"shared_folder_locked", [](const Json&) -> Event { return SharedFolderLocked{}; }},
        {"shared_unlock_request", [](const Json&) -> Event { return SharedUnlockRequest{}; }},
        {"shared_remote_changed", [](const Json&) -> Event { return SharedRemoteChanged{}; }},
        {"shared_job", [](const Json& e) { return wrapped<SharedJob, DownloadJobInfo>(e, "job"); }},
        {"probe_incoming", &probeIncoming},
        {"probe_resolved",
         [](const Json& e) { return wrappedText<ProbeResolved>(e, "requestId"); }},
        {"probe_progress", &probeProgress},
        {"probe_done", &probeDone},
        {"send_intent",
         [](const Json& e) { return wrapped<IntentChanged, SendIntent>(e, "intent"); }},
        {"intent_updated",
         [](const Json& e) { return wrapped<IntentChanged, SendIntent>(e, "intent"); }},
        {"update", [](const Json& e) { return wrapped<Update, UpdateInfo>(e, "update"); }},
    };
    return table;
}

}  // namespace

std::optional<Event> decode(const Json& message) {
    if (!message.is_object()) return std::nullopt;
    const Json& event = valueAt(message, "event");
    if (!event.is_object() || event.empty()) return std::nullopt;
    const Json& type = valueAt(event, "type");
    if (!type.is_string()) return std::nullopt;
    const auto& table = decoders();
    const auto it = table.find(type.get_ref<const std::string&>());
    if (it == table.end()) return Ignored{};
    return it->second(event);
}

}  // namespace omx::event
