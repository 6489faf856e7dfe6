#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CommandTable.h"
#include "Model.h"
#include "Server.h"

namespace omx::devengine {

// Speaks the control envelope over the server's connections: greets each one, answers
// requests from the command table and pushes events to the subscribed connections.
class Engine final : public Server::Handler {
public:
    struct Identity {
        pid_t pid;
        std::string executable;  // empty when unknown; the greeting then leaves "exe" out
    };

    struct Options {
        // What "ping" answers; the application replaces an engine below 22.
        std::int64_t serviceLevel = 22;
        // Time between two steps of progress.
        std::chrono::milliseconds tick{1000};
    };

    Engine(Server& server, Model& model, const CommandTable& commands, Identity identity,
           Options options);

    void connected(ConnectionId id) override;
    void received(ConnectionId id, std::string_view line) override;
    void closed(ConnectionId id) override;
    // Ticks run only while the model has something to move.
    std::optional<std::chrono::steady_clock::time_point> wakeAt() override;
    void wake() override;

    Model& model() { return model_; }
    const Options& options() const { return options_; }

    // Events go to this connection from now on.
    void subscribe(ConnectionId id);
    // Sends {"event": event} to one connection, or to every subscribed one.
    void sendEvent(ConnectionId id, const nlohmann::json& event);
    void pushEvent(const nlohmann::json& event);
    // Runs once the reply of the command being handled has been queued.
    void afterReply(std::function<void()> step);
    // Pushes the events once the reply has been queued, so that a client reads the reply of
    // a command before what it caused.
    void pushAfterReply(Events events);
    // Stops serving once the current request is answered; queued output is still written.
    void shutdown() { server_.stop(); }

private:
    Reply call(ConnectionId id, const nlohmann::json& request);
    void sendJson(ConnectionId id, const nlohmann::json& message);

    Server& server_;
    Model& model_;
    const CommandTable& commands_;
    Identity identity_;
    Options options_;
    std::optional<std::chrono::steady_clock::time_point> nextTick_;
    std::set<ConnectionId> subscribed_;
    std::vector<std::function<void()>> afterReply_;
};

}  // namespace omx::devengine
