/*
 * Runs an engine process for a test, talks to it in JSON over its socket and sorts what it sends.
 * After the first snapshot, messages come in through readOne, which queues events apart from
 * replies; call takes from the replies, waitEvent and takeEvents from the events. No thread reads
 * in the background, so the queues grow only while call, waitEvent or collect is reading, and an
 * event that one wait passes over stays for a later one.
 */
#include "EngineSession.h"

#include <algorithm>
#include <csignal>
#include <fstream>

#include "engine/Decode.h"

namespace omx::test {

using nlohmann::json;

void makeFile(const std::filesystem::path& path, std::size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// An early return leaves snapshot_ null, so a start that stops halfway shows as ready() being
// false.
EngineSession::EngineSession(std::vector<std::string> environment) {
    const bool hasTick = std::any_of(environment.begin(), environment.end(), [](const auto& e) {
        return e.starts_with("OMX_DEV_TICK_MS=");
    });
    if (!hasTick) environment.push_back("OMX_DEV_TICK_MS=20");
    engine_ = std::make_unique<EngineProcess>(std::vector<std::string>{"omx", "daemon"},
                                              std::move(environment));
    if (!engine_->waitListening(home_.socketPath())) return;
    client_ = std::make_unique<LineClient>(home_.socketPath());
    // These reads go by position: the greeting, the reply to subscribe, then the first snapshot.
    // Request number 0 is spent here; call counts from 1.
    const auto hello = client_->readJson();
    if (!hello || !hello->contains("hello")) return;
    if (!client_->writeJson({{"cmd", "subscribe"}, {"requestor", true}, {"reqId", 0}})) return;
    const auto reply = client_->readJson();
    const auto snapshot = client_->readJson();
    if (reply && field(*reply, "ok") == true && snapshot && snapshot->contains("event")) {
        snapshot_ = (*snapshot)["event"];
    }
}

EngineSession::~EngineSession() {
    // The process must have ended before home_ is destroyed, which happens after this body, hence
    // the wait.
    client_.reset();
    if (engine_ && engine_->running()) {
        engine_->signal(SIGTERM);
        engine_->waitExit();
    }
}

bool EngineSession::readOne(std::chrono::steady_clock::time_point deadline) {
    if (!client_) return false;
    // The cast drops fractions, so 0.9 ms left counts as 0 and ends the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    auto message = client_->readJson(left);
    if (!message) return false;
    if (message->contains("event")) {
        events_.push_back(std::move((*message)["event"]));
    } else {
        replies_.push_back(std::move(*message));
    }
    return true;
}

json EngineSession::call(json command) {
    if (!client_) return nullptr;
    const int reqId = ++reqId_;
    command["reqId"] = reqId;
    if (!client_->writeJson(command)) return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    for (;;) {
        // A reply that came too late for its own call stays queued under its old number and can't
        // be taken for this one.
        const auto found = std::find_if(replies_.begin(), replies_.end(), [&](const json& reply) {
            return field(reply, "reqId") == reqId;
        });
        if (found != replies_.end()) {
            json reply = std::move(*found);
            replies_.erase(found);
            return reply;
        }
        if (!readOne(deadline)) return nullptr;
    }
}

std::optional<json> EngineSession::result(json command) {
    json reply = call(std::move(command));
    // A null reply has no "ok" either, so silence and refusal both end as nullopt.
    if (field(reply, "ok") != true) return std::nullopt;
    return reply.value("result", json());
}

std::string EngineSession::error(json command) {
    json reply = call(std::move(command));
    if (field(reply, "ok") != false || !field(reply, "error").is_string()) return {};
    return reply["error"].get<std::string>();
}

std::optional<json> EngineSession::waitEvent(const std::function<bool(const json&)>& match,
                                             std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Counts the events already refused, so each is matched once per wait. The queue is searched
    // before the deadline is looked at: with a timeout of 0, kept events can still match.
    std::size_t checked = 0;
    for (;;) {
        for (; checked < events_.size(); ++checked) {
            if (!match(events_[checked])) continue;
            json event = std::move(events_[checked]);
            events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(checked));
            return event;
        }
        if (!readOne(deadline)) return std::nullopt;
    }
}

std::optional<json> EngineSession::waitEvent(const std::string& type,
                                             std::chrono::milliseconds timeout) {
    return waitEvent([&](const json& event) { return field(event, "type") == type; }, timeout);
}

std::optional<json> EngineSession::waitTransfer(const std::string& id, const std::string& state,
                                                std::chrono::milliseconds timeout) {
    return waitEvent(
        [&](const json& event) {
            // A missing transfer becomes null and then fails both comparisons. The event's type
            // isn't looked at, so any event showing this id and state matches.
            const json transfer = field(event, "transfer");
            return field(transfer, "id") == id && field(transfer, "state") == state;
        },
        timeout);
}

std::vector<json> EngineSession::takeEvents() {
    std::vector<json> events(std::make_move_iterator(events_.begin()),
                             std::make_move_iterator(events_.end()));
    events_.clear();
    return events;
}

void EngineSession::collect(std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (readOne(deadline)) {
    }
}

// Takes one update per call, so repeated calls walk through the transfer's updates in the order
// they came.
std::optional<Transfer> nextReport(EngineSession& engine, const std::string& id) {
    const auto event = engine.waitEvent([&](const nlohmann::json& e) {
        return field(e, "type") == "updated" && field(field(e, "transfer"), "id") == id;
    });
    return event ? decode<Transfer>((*event)["transfer"]) : std::nullopt;
}

}  // namespace omx::test
