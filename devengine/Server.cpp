/*
 * Serves line-based clients over a local socket from a single poll loop. run accepts connections,
 * gathers input into lines for the Handler, writes queued output and calls the handler when its
 * wake time comes, until the stop descriptor or stopping_ ends it. finish then gives remaining
 * output a limited time and closes everything. Failures met while reading or writing only mark a
 * connection; closeFinished removes it at the end of a round, so references held during the round
 * stay valid.
 */
#include "Server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace omx::devengine {

namespace {

// Compares the user the kernel recorded for the peer with this process's own. Failing to read it
// counts as a different user.
bool sameUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

}  // namespace

Server::Server(int listenFd, int stopFd) : listenFd_(listenFd), stopFd_(stopFd) {}

// Closes connections that finish has not already cleared. The listening and stop descriptors are
// left to their owner.
Server::~Server() {
    for (auto& [id, connection] : connections_)
        ::close(connection.fd);
}

void Server::run(Handler& handler) {
    std::vector<pollfd> polled;
    // ids[i] belongs to polled[i + 2], after the two fixed entries.
    std::vector<ConnectionId> ids;
    while (!stopping_) {
        polled.clear();
        ids.clear();
        polled.push_back({stopFd_, POLLIN, 0});
        polled.push_back({listenFd_, POLLIN, 0});
        for (const auto& [id, connection] : connections_) {
            short events = 0;
            // At end of input a socket stays readable, and an idle one is nearly always writable.
            // Asking for either without need would make poll return at once, again and again.
            if (!connection.readClosed) events |= POLLIN;
            if (connection.hasOutput()) events |= POLLOUT;
            polled.push_back({connection.fd, events, 0});
            ids.push_back(id);
        }
        if (::poll(polled.data(), polled.size(), pollTimeout(handler)) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Any event on the stop descriptor counts, errors included.
        if (polled[0].revents != 0) break;
        // Connections accepted here are not in ids and get their first turn next round.
        if (polled[1].revents & POLLIN) acceptAll(handler);
        for (std::size_t i = 0; i < ids.size() && !stopping_; ++i) {
            const short revents = polled[i + 2].revents;
            if (revents == 0) continue;
            auto found = connections_.find(ids[i]);
            if (found == connections_.end()) continue;
            Connection& connection = found->second;
            // A hang-up may come without POLLOUT; the write then reports the broken peer.
            if (revents & (POLLOUT | POLLERR | POLLHUP)) flush(connection);
            if (!connection.readClosed && (revents & (POLLIN | POLLHUP | POLLERR))) {
                // One read per round, so a busy client cannot keep the others waiting.
                readFrom(ids[i], connection, handler);
            }
        }
        closeFinished(handler);
        // Asked again because the handler may have moved its wake time while handling lines.
        const auto due = handler.wakeAt();
        if (!stopping_ && due && std::chrono::steady_clock::now() >= *due) handler.wake();
    }
    stopping_ = true;
}

int Server::pollTimeout(Handler& handler) {
    const auto due = handler.wakeAt();
    if (!due) return -1;
    // Rounded up: 0.4 ms left as 0 would make the loop spin until due. An overdue time gives 0,
    // and one over a minute away is cut to 60 s, after which the loop simply computes it again.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*due - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 60000));
}

// Queues a line and tries to write it at once. Unknown or failed connections are ignored without a
// report, so a handler may send to a client that has just gone.
void Server::send(ConnectionId id, std::string_view line) {
    auto found = connections_.find(id);
    if (found == connections_.end() || found->second.failed) return;
    Connection& connection = found->second;
    // Counts unsent bytes plus the line and its line feed. A client that reads too slowly is
    // marked for closing instead of letting its queue grow without limit.
    if (connection.output.size() - connection.written + line.size() + 1 > kMaxQueuedBytes) {
        connection.failed = true;
        return;
    }
    // Drops the sent part once it is at least half the buffer: with 600 of 1000 bytes written, 400
    // are moved; with 400 written, nothing is. This keeps the copying small next to what is sent.
    if (connection.written > 0 && connection.written * 2 >= connection.output.size()) {
        connection.output.erase(0, connection.written);
        connection.written = 0;
    }
    connection.output.append(line);
    connection.output.push_back('\n');
    flush(connection);
}

void Server::acceptAll(Handler& handler) {
    for (;;) {
        // Accepts until none is waiting, which needs a non-blocking listening descriptor, or the
        // last call would block the loop. A client that gave up while queued is skipped.
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        if (!sameUser(fd)) {
            ::close(fd);
            continue;
        }
        const ConnectionId id = nextId_++;
        // Registered before the handler hears of it, so connected can already send to this id.
        connections_[id].fd = fd;
        handler.connected(id);
    }
}

void Server::readFrom(ConnectionId id, Connection& connection, Handler& handler) {
    ssize_t count;
    do {
        count = ::read(connection.fd, readBuffer_.data(), readBuffer_.size());
    } while (count < 0 && errno == EINTR);
    if (count > 0) {
        feed(id, connection, std::string_view(readBuffer_.data(), static_cast<std::size_t>(count)),
             handler);
    } else if (count == 0) {
        // The peer may have shut down only its side: what is queued for it still goes out.
        connection.readClosed = true;
        // A last line without its line feed is incomplete and is dropped.
        connection.input.clear();
    } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
        connection.failed = true;
    }
}

void Server::feed(ConnectionId id, Connection& connection, std::string_view data,
                  Handler& handler) {
    // input holds the start of a line whose end has not arrived, so one line may be put together
    // over several reads, and one read may hold several lines.
    while (!data.empty() && !stopping_) {
        const std::size_t lineFeed = data.find('\n');
        // Skips the rest of an overlong line, across reads if need be, and resumes after its line
        // feed.
        if (connection.discarding) {
            if (lineFeed == std::string_view::npos) return;
            connection.discarding = false;
            data.remove_prefix(lineFeed + 1);
            continue;
        }
        const std::size_t taken = lineFeed == std::string_view::npos ? data.size() : lineFeed;
        // Checked before appending, so input never exceeds the limit. If the line ends within this
        // data it is dropped here; otherwise discarding carries on with the next read.
        if (connection.input.size() + taken > kMaxLineBytes) {
            connection.input.clear();
            connection.input.shrink_to_fit();
            connection.discarding = lineFeed == std::string_view::npos;
            data.remove_prefix(lineFeed == std::string_view::npos ? data.size() : lineFeed + 1);
            continue;
        }
        connection.input.append(data.substr(0, taken));
        if (lineFeed == std::string_view::npos) return;
        data.remove_prefix(lineFeed + 1);
        std::string line;
        // Empties input before the handler runs, so the next line starts clean.
        line.swap(connection.input);
        if (!line.empty()) handler.received(id, line);
    }
}

void Server::flush(Connection& connection) {
    while (connection.hasOutput() && !connection.failed) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE would by
        // default end the process.
        ssize_t count = ::send(connection.fd, connection.output.data() + connection.written,
                               connection.output.size() - connection.written, MSG_NOSIGNAL);
        if (count > 0) {
            connection.written += static_cast<std::size_t>(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            connection.failed = true;
        }
    }
    if (!connection.hasOutput()) {
        connection.output.clear();
        connection.written = 0;
    }
}

void Server::closeFinished(Handler& handler) {
    for (auto it = connections_.begin(); it != connections_.end();) {
        Connection& connection = it->second;
        // A failure closes at once and drops queued output, while a peer that only stopped sending
        // still gets what is queued.
        if (connection.failed || (connection.readClosed && !connection.hasOutput())) {
            ::close(connection.fd);
            // The id is copied before erasing, and the handler is told once the entry is gone, so
            // a send to it from closed does nothing.
            const ConnectionId id = it->first;
            it = connections_.erase(it);
            handler.closed(id);
        } else {
            ++it;
        }
    }
}

void Server::finish(Handler& handler) {
    using Clock = std::chrono::steady_clock;
    // One deadline for all connections together, so a client that does not read cannot delay the
    // exit beyond kFlushTime.
    const auto deadline = Clock::now() + kFlushTime;
    std::vector<pollfd> polled;
    std::vector<Connection*> waiting;
    for (;;) {
        polled.clear();
        waiting.clear();
        for (auto& [id, connection] : connections_) {
            if (connection.failed || !connection.hasOutput()) continue;
            polled.push_back({connection.fd, POLLOUT, 0});
            waiting.push_back(&connection);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (polled.empty() || left.count() <= 0) break;
        if (::poll(polled.data(), polled.size(), static_cast<int>(left.count())) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            // Errors are flushed too: the write then marks the connection failed and the next
            // round leaves it out, which lets the loop end.
            if (polled[i].revents != 0) flush(*waiting[i]);
        }
    }
    for (auto& [id, connection] : connections_) {
        ::close(connection.fd);
        handler.closed(id);
    }
    // Leaves the destructor nothing to close a second time.
    connections_.clear();
}

}  // namespace omx::devengine
