#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace omx::devengine {

using ConnectionId = std::uint64_t;

// A poll loop over the listening socket and its connections. It accepts connections of this
// user only, cuts input into lines and queues output per connection, writing when the peer
// can take it, so a client that does not read never holds up the others.
class Server {
public:
    // A longer line without a line feed is thrown away, up to its line feed.
    static constexpr std::size_t kMaxLineBytes = 16 * 1024 * 1024;
    // A connection whose unread output grows beyond this is closed.
    static constexpr std::size_t kMaxQueuedBytes = 64 * 1024 * 1024;
    // How long queued output may still be written once the server stops.
    static constexpr std::chrono::milliseconds kFlushTime{1000};

    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void connected(ConnectionId id) = 0;
        virtual void received(ConnectionId id, std::string_view line) = 0;
        virtual void closed(ConnectionId id) = 0;
        // When wake() is due; none to wait for input only.
        virtual std::optional<std::chrono::steady_clock::time_point> wakeAt() {
            return std::nullopt;
        }
        virtual void wake() {}
    };

    // listenFd must be non-blocking; the server stops once stopFd becomes readable. Neither is
    // closed by the server.
    Server(int listenFd, int stopFd);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Serves until stop() or stopFd, waking the handler when it asks to; accepts nothing more
    // afterwards.
    void run(Handler& handler);
    // Takes effect when the current line has been handled; later lines are not.
    void stop() { stopping_ = true; }
    // Writes what is queued for at most kFlushTime, then closes every connection.
    void finish(Handler& handler);

    // Queues one line (the line feed is added) for the connection; an unknown id is ignored.
    void send(ConnectionId id, std::string_view line);

private:
    struct Connection {
        int fd = -1;
        std::string input;
        bool discarding = false;  // inside a line that grew too long, until its line feed
        std::string output;
        std::size_t written = 0;
        bool readClosed = false;
        bool failed = false;

        bool hasOutput() const { return written < output.size(); }
    };

    void acceptAll(Handler& handler);
    void readFrom(ConnectionId id, Connection& connection, Handler& handler);
    void feed(ConnectionId id, Connection& connection, std::string_view data, Handler& handler);
    static void flush(Connection& connection);
    void closeFinished(Handler& handler);
    static int pollTimeout(Handler& handler);

    int listenFd_;
    int stopFd_;
    bool stopping_ = false;
    ConnectionId nextId_ = 1;
    std::map<ConnectionId, Connection> connections_;
    std::array<char, 65536> readBuffer_{};
};

}  // namespace omx::devengine
