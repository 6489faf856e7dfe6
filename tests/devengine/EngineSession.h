#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LineClient.h"
#include "engine/Transfer.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

namespace omx::test {

// The value under key, or null when value is not an object or lacks it; safe on const JSON.
inline nlohmann::json field(const nlohmann::json& value, const char* key) {
    if (!value.is_object()) return nullptr;
    const auto found = value.find(key);
    return found == value.end() ? nlohmann::json() : *found;
}

// A command with this name and these keys.
inline nlohmann::json command(const char* name, nlohmann::json keys = nlohmann::json::object()) {
    keys["cmd"] = name;
    return keys;
}

// Writes a file of size bytes, making its folders.
void makeFile(const std::filesystem::path& path, std::size_t size);

// The development engine as a process, with one subscribed connection: each request is
// matched to its reply, and the events read meanwhile are kept for the test. Progress ticks
// every 20 ms unless the environment given says otherwise.
class EngineSession {
public:
    static constexpr std::chrono::milliseconds kWait{10000};

    explicit EngineSession(std::vector<std::string> environment = {});
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // Listening, connected, subscribed and holding the first snapshot.
    bool ready() const { return snapshot_.is_object(); }
    const nlohmann::json& snapshot() const { return snapshot_; }
    const TempHome& home() const { return home_; }
    EngineProcess& process() { return *engine_; }
    // What the engine wrote to its standard error so far (complete once it has ended).
    std::string log() { return engine_->standardError(); }

    // Sends the command with the next reqId and answers the whole reply; null when none came.
    nlohmann::json call(nlohmann::json command);
    // The result of a command that must succeed (null when it has none); none when it failed.
    std::optional<nlohmann::json> result(nlohmann::json command);
    // The error of a command that must fail; empty when it succeeded or nothing came.
    std::string error(nlohmann::json command);

    // The first event, kept or still to come, for which match is true; it is taken and the
    // events before it stay. None when none comes within the time.
    std::optional<nlohmann::json> waitEvent(const std::function<bool(const nlohmann::json&)>& match,
                                            std::chrono::milliseconds timeout = kWait);
    std::optional<nlohmann::json> waitEvent(const std::string& type,
                                            std::chrono::milliseconds timeout = kWait);
    // The "updated" event that shows the transfer in that state.
    std::optional<nlohmann::json> waitTransfer(const std::string& id, const std::string& state,
                                               std::chrono::milliseconds timeout = kWait);
    // The events kept so far, oldest first; they are dropped.
    std::vector<nlohmann::json> takeEvents();
    // Reads what arrives within the time into the kept events.
    void collect(std::chrono::milliseconds time);

private:
    bool readOne(std::chrono::steady_clock::time_point deadline);

    TempHome home_;
    std::unique_ptr<EngineProcess> engine_;
    std::unique_ptr<LineClient> client_;
    nlohmann::json snapshot_;
    std::deque<nlohmann::json> events_;
    std::deque<nlohmann::json> replies_;
    int reqId_ = 0;
};

// The record of the transfer's next "updated" event; none when none comes in time.
std::optional<Transfer> nextReport(EngineSession& engine, const std::string& id);

}  // namespace omx::test
