#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "engine/CommandResult.h"
#include "platform/Scheduler.h"
#include "platform/SerialQueue.h"

namespace omx {

// The one link to the engine: a JSON-lines connection to its control socket, kept open
// for the life of the process and reconnected with back-off. It numbers requests, matches
// replies, times requests out and hands events and the greeting to the main thread.
class ControlClient : public std::enable_shared_from_this<ControlClient> {
public:
    using Message = nlohmann::json;
    using Completion = std::function<void(const CommandResult&)>;

    struct Options {
        // Only a peer running as this user is talked to.
        uid_t peerUid = ::geteuid();
        // The back-off wait of the connection thread; tests record it instead of waiting.
        std::function<void(Millis)> sleep;
    };

    static inline const std::string kNotConnected = "Not connected to the transfer service";
    static inline const std::string kNotResponding =
        "The transfer service isn't responding. Try again in a moment.";
    static inline const std::string kConnectionLost = "Connection lost";
    static inline const std::string kRequestFailed = "Request failed";

    // path is already tilde-expanded. Completions and callbacks run through main.
    static std::shared_ptr<ControlClient> create(std::string path, Scheduler& main);
    static std::shared_ptr<ControlClient> create(std::string path, Scheduler& main,
                                                 Options options);
    ~ControlClient();
    ControlClient(const ControlClient&) = delete;
    ControlClient& operator=(const ControlClient&) = delete;

    // Each is read on the main thread when a message is delivered; unset drops it.
    std::function<void(const Message&)> onEvent;
    std::function<void(bool)> onConnection;
    std::function<void(std::optional<std::int64_t> pid, std::optional<std::string> exe)> onHello;

    const std::string& path() const { return path_; }

    // Starts the connection thread; a second call does nothing.
    void start();

    // Sends one request; returns at once. Without a completion nothing waits for the reply
    // and no time-out runs. The completion runs exactly once, on the main thread, never
    // inside send.
    void send(Message request, double timeoutSeconds, Completion completion = nullptr);

    // The application never stops its client. Tests do, and so may the process's end: the
    // thread ends and is joined, the connection is closed and queued writes are done.
    void stop();

private:
    struct Connection;

    ControlClient(std::string path, Scheduler& main, Options options);

    void loop();
    void readLoop(const std::shared_ptr<Connection>& connection);
    void dispatch(Message object, const Connection& connection);
    void finish(std::int64_t reqId, CommandResult result);
    void failAllPending(const std::string& message);
    std::shared_ptr<Connection> connectOnce();
    void backOff(Millis delay);

    const std::string path_;
    Scheduler& main_;
    Options options_;
    std::atomic<bool> running_{false};
    SerialQueue writeQueue_{"omx.control.write"};

    std::mutex lock_;  // guards connection_, nextReq_ and pending_
    std::shared_ptr<Connection> connection_;
    std::int64_t nextReq_ = 1;
    std::map<std::int64_t, Completion> pending_;

    std::mutex sleepMutex_;
    std::condition_variable sleepWake_;
    std::thread thread_;
};

}  // namespace omx
