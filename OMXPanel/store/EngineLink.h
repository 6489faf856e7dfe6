#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/CommandResult.h"

namespace omx {

class ControlClient;

// What the store uses of the control client. ClientLink is the real one; tests script their
// own, so that the store runs on the virtual clock with exact commands recorded.
class EngineLink {
public:
    using Message = nlohmann::json;
    using Completion = std::function<void(const CommandResult&)>;

    struct Callbacks {
        std::function<void(bool up)> onConnection;
        // The whole message that holds "event", handed over to be moved on, not copied.
        std::function<void(Message)> onEvent;
        std::function<void(std::optional<std::int64_t> pid, std::optional<std::string> exe)>
            onHello;
    };

    virtual ~EngineLink() = default;

    // Installs the callbacks in the order connection, event, greeting. They run on the main
    // thread.
    virtual void install(Callbacks callbacks) = 0;
    // Starts the connection; a second call does nothing.
    virtual void start() = 0;
    // The completion runs exactly once on the main thread, never inside send; without one
    // nothing waits for the reply and no time-out runs.
    virtual void send(Message request, double timeoutSeconds, Completion completion) = 0;

    void sendWithoutReply(Message request) { send(std::move(request), 0, nullptr); }
};

// The control client as the store's link.
class ClientLink final : public EngineLink {
public:
    explicit ClientLink(std::shared_ptr<ControlClient> client);

    void install(Callbacks callbacks) override;
    void start() override;
    void send(Message request, double timeoutSeconds, Completion completion) override;

    ControlClient& client() const { return *client_; }

private:
    std::shared_ptr<ControlClient> client_;
};

}  // namespace omx
