#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace omx::test {

// An engine that answers as the test scripts it, in this process: it records every
// request line, replies per command, pushes events and can misbehave on purpose
// (split or merged lines, garbage, silence, dropped connections).
class ScriptedEngine {
public:
    using Json = nlohmann::json;
    // Returns the reply for a request (its "reqId" is filled in when missing), or none
    // for silence.
    using Handler = std::function<std::optional<Json>(const Json& request)>;

    static Json ok(Json result) { return Json{{"ok", true}, {"result", std::move(result)}}; }
    static Json ok() { return Json{{"ok", true}}; }
    static Json fail(const std::string& error) { return Json{{"ok", false}, {"error", error}}; }

    explicit ScriptedEngine(std::filesystem::path socketPath);
    ~ScriptedEngine();
    ScriptedEngine(const ScriptedEngine&) = delete;
    ScriptedEngine& operator=(const ScriptedEngine&) = delete;

    // Binds and listens, creating the socket's folder; false on failure.
    bool listen();
    // Closes the listener and removes the socket file; connections stay.
    void stopListening();
    // Closes every accepted connection.
    void dropConnections();

    void on(const std::string& command, Handler handler);
    // Sent on every new connection; none sends no greeting.
    void setGreeting(std::optional<Json> greeting);
    // The greeting with this process's pid, as a real engine of ours would send it.
    static Json greetingWithOwnPid(const std::string& exe = "/opt/omx");

    // To every open connection.
    void sendLine(const Json& message);
    void sendRaw(const std::string& bytes);

    std::vector<Json> requests() const;
    std::vector<std::string> lines() const;
    std::size_t acceptedCount() const;
    std::size_t openConnections() const;

    // Bounded waits on what the engine's thread observes; false when the bound passes.
    bool waitForRequests(std::size_t count,
                         std::chrono::milliseconds bound = std::chrono::seconds(10));
    bool waitForAccepted(std::size_t count,
                         std::chrono::milliseconds bound = std::chrono::seconds(10));

private:
    void run();
    void handleLine(int fd, const std::string& line);
    void writeTo(int fd, const std::string& bytes);

    std::filesystem::path socketPath_;
    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::thread thread_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Handler> handlers_;
    std::optional<Json> greeting_;
    std::map<int, std::string> connections_;  // fd to unconsumed input
    std::vector<std::string> lines_;
    std::vector<Json> requests_;
    std::size_t accepted_ = 0;
};

}  // namespace omx::test
