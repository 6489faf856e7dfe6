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
#include <string_view>
#include <thread>

#include "engine/CommandResult.h"
#include "platform/LineFramer.h"
#include "platform/Scheduler.h"
#include "platform/SerialQueue.h"

namespace omx {

// The one link to the engine: a JSON-lines connection to its control socket, kept open
// for the life of the process and reconnected with back-off. It numbers requests, matches
// replies, times requests out and hands events and the greeting to the main thread.
//
// The connection thread only cuts what arrives into lines; the lines go to the main thread,
// which parses and classifies them there, where they are used. What waits for the main thread
// is bounded: while it is full the connection thread stops reading, and the kernel holds an
// engine that sends faster than the panel reads back. Of the "stats" events that waited
// together only the last is handed on, as each replaces the one before.
class ControlClient : public std::enable_shared_from_this<ControlClient> {
public:
    using Message = nlohmann::json;
    using Completion = std::function<void(const CommandResult&)>;

    // What a received object is, by the first test it passes: empty, "event" (whatever else
    // it holds), an integer "reqId", a "hello" object.
    enum class Kind { ignored, event, reply, greeting };
    static Kind classify(const Message& object);

    enum class State { idle, connecting, connected, stopped };

    struct Options {
        // Only a peer running as this user is talked to.
        uid_t peerUid = ::geteuid();
        // The back-off wait of the connection thread; tests record it instead of waiting.
        std::function<void(Millis)> sleep;
        // How long one write may block on an engine that does not read before it gives up.
        Millis sendTimeout{5000};
        // The longest unfinished line held while waiting for its line feed.
        std::size_t maxLineBytes = LineFramer::kDefaultMaxLineBytes;
        // How many bytes of whole lines may wait for the main thread before reading stops
        // (one read more may join them).
        std::size_t maxQueuedBytes = 256 * 1024;
        // Told every change of state; from any thread.
        std::function<void(const std::string&)> log;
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

    // Each is read on the main thread when a message is delivered; unset drops it. The event
    // is handed over whole, to be moved on rather than copied.
    std::function<void(Message)> onEvent;
    std::function<void(bool)> onConnection;
    std::function<void(std::optional<std::int64_t> pid, std::optional<std::string> exe)> onHello;

    const std::string& path() const { return path_; }
    State state() const { return state_.load(); }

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
    struct Waiting {
        Completion completion;
        TimerHandle timeout;
        std::uint64_t connection = 0;  // the serial of the connection it was sent on
    };

    ControlClient(std::string path, Scheduler& main, Options options);

    // The one place the state changes: to next when the client is in from; false otherwise
    // (a stop came first).
    bool transition(State from, State next);
    bool running() const;
    void loop();
    void readLoop(const std::shared_ptr<Connection>& connection);
    // On the main thread: the lines that waited on that connection, each followed by a line
    // feed.
    void deliver(const std::shared_ptr<Connection>& connection);
    // The connection thread waits while the lines waiting for the main thread fill the bound.
    void queue(const std::shared_ptr<Connection>& connection, std::string lines);
    void handle(Message object, pid_t peerPid);
    // On the main thread: fails what waits on that connection, then reports it ended.
    void ended(std::uint64_t connection, bool reported);
    // Delivers the outcome of a request that still waits, on the main thread; finishLater
    // from any thread, or where the completion must not run at once.
    void finish(std::int64_t reqId, const CommandResult& result);
    void finishLater(std::int64_t reqId, CommandResult result);
    std::shared_ptr<Connection> connectOnce();
    void backOff(Millis delay);

    const std::string path_;
    Scheduler& main_;
    Options options_;
    std::atomic<State> state_{State::idle};
    SerialQueue writeQueue_{"omx.control.write"};

    std::mutex lock_;  // guards connection_, nextReq_ and pending_
    std::shared_ptr<Connection> connection_;
    std::int64_t nextReq_ = 1;
    std::map<std::int64_t, Waiting> pending_;
    std::uint64_t lastSerial_ = 0;  // connection thread only

    std::mutex sleepMutex_;
    std::condition_variable sleepWake_;
    std::thread thread_;
};

}  // namespace omx
