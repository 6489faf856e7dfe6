/*
 * Serves a Unix stream socket from its own thread, reading one JSON request per line and answering
 * with the handlers the test registers. The constructor starts the thread, but clients can connect
 * only after listen(). The test's thread and the serving thread share the listener, connections,
 * handlers and records under one mutex, and changed_ wakes the waitFor methods. Bytes written to
 * the wake pipe cut a poll short when there is something new to notice.
 */
#include "support/ScriptedEngine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace omx::test {

ScriptedEngine::ScriptedEngine(std::filesystem::path socketPath)
    : socketPath_(std::move(socketPath)) {
    ::signal(SIGPIPE, SIG_IGN);
    // Non-blocking, so the loop that empties the pipe in run() ends once nothing is left. If the
    // pipe can't be made, poll skips the negative descriptor and its 50 ms time-out still lets the
    // loop notice changes.
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe_[0] = wakePipe_[1] = -1;
    thread_ = std::thread([this] { run(); });
}

ScriptedEngine::~ScriptedEngine() {
    // Set before the wake-up byte, so the woken thread sees it. The descriptors are closed only
    // after the join, when the thread can no longer use them.
    stopping_ = true;
    if (wakePipe_[1] >= 0) (void)!::write(wakePipe_[1], "x", 1);
    thread_.join();
    stopListening();
    dropConnections();
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

ScriptedEngine::Json ScriptedEngine::greetingWithOwnPid(const std::string& exe) {
    return Json{{"hello", {{"pid", ::getpid()}, {"exe", exe}}}};
}

bool ScriptedEngine::listen() {
    std::error_code ignored;
    std::filesystem::create_directories(socketPath_.parent_path(), ignored);
    // bind fails on a path that already exists, so a socket file left behind is removed first.
    std::filesystem::remove(socketPath_, ignored);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath_.string();
    // Leaves room for the closing zero byte, which the zeroed address supplies: a 108-byte
    // sun_path takes a path of at most 107 bytes.
    if (path.size() >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        ::close(fd);
        return false;
    }
    {
        // Published only once the socket is bound and listening, so the thread never polls a
        // half-made one.
        std::lock_guard lock(mutex_);
        listenFd_ = fd;
    }
    (void)!::write(wakePipe_[1], "x", 1);
    return true;
}

void ScriptedEngine::stopListening() {
    std::lock_guard lock(mutex_);
    // A repeated call does nothing, so the destructor may follow a test that already stopped
    // listening. Accepted connections stay open until dropConnections().
    if (listenFd_ < 0) return;
    ::close(listenFd_);
    listenFd_ = -1;
    std::error_code ignored;
    std::filesystem::remove(socketPath_, ignored);
}

void ScriptedEngine::dropConnections() {
    std::lock_guard lock(mutex_);
    for (auto& [fd, pending] : connections_) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    connections_.clear();
    changed_.notify_all();
}

void ScriptedEngine::on(const std::string& command, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[command] = std::move(handler);
}

void ScriptedEngine::setGreeting(std::optional<Json> greeting) {
    std::lock_guard lock(mutex_);
    greeting_ = std::move(greeting);
}

void ScriptedEngine::sendLine(const Json& message) {
    sendRaw(message.dump() + "\n");
}

void ScriptedEngine::sendRaw(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    for (auto& [fd, pending] : connections_)
        writeTo(fd, bytes);
}

void ScriptedEngine::writeTo(int fd, const std::string& bytes) {
    // Callers hold mutex_, which keeps messages from mixing. send may take only part of the bytes:
    // if 10 of 25 go out, the next call offers the remaining 15.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 1000);
            continue;
        }
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::vector<ScriptedEngine::Json> ScriptedEngine::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> ScriptedEngine::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t ScriptedEngine::acceptedCount() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

std::size_t ScriptedEngine::openConnections() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

bool ScriptedEngine::waitForRequests(std::size_t count, std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    // The count is a total, not the number arriving from now on, so a wait for 2 returns at once
    // when two requests are already recorded.
    return changed_.wait_for(lock, bound, [&] { return requests_.size() >= count; });
}

bool ScriptedEngine::waitForAccepted(std::size_t count, std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return accepted_ >= count; });
}

void ScriptedEngine::handleLine(int fd, const std::string& line) {
    // Parsing without exceptions turns bad JSON into a discarded value: the line is still kept in
    // lines_, but not in requests_, and no handler runs.
    auto request = Json::parse(line, nullptr, false);
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        if (!request.is_discarded()) requests_.push_back(request);
        if (request.is_object() && request.contains("cmd") && request["cmd"].is_string()) {
            const auto it = handlers_.find(request["cmd"].get<std::string>());
            if (it != handlers_.end()) handler = it->second;
        }
        changed_.notify_all();
    }
    if (!handler) return;
    // Called on a copy and without the lock, so a handler may itself call sendLine() or on(),
    // which take the mutex.
    auto reply = handler(request);
    if (!reply) return;
    // A handler may leave out the request's id: a request with reqId 7 answered by {"ok":true}
    // goes out with reqId 7. An id the handler set is kept.
    if (reply->is_object() && !reply->contains("reqId") && request.contains("reqId")) {
        (*reply)["reqId"] = request["reqId"];
    }
    std::lock_guard lock(mutex_);
    // The connection may have been dropped while the handler ran; the reply is then discarded.
    if (connections_.count(fd)) writeTo(fd, reply->dump() + "\n");
}

void ScriptedEngine::run() {
    while (!stopping_) {
        // Built afresh on each pass, because other threads can open or close the listener and drop
        // connections between polls.
        std::vector<pollfd> fds;
        {
            std::lock_guard lock(mutex_);
            fds.push_back({wakePipe_[0], POLLIN, 0});
            if (listenFd_ >= 0) fds.push_back({listenFd_, POLLIN, 0});
            for (const auto& [fd, pending] : connections_)
                fds.push_back({fd, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 50) < 0 && errno != EINTR) return;
        char drain[64];
        while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
        }
        for (const auto& p : fds) {
            if (p.fd == wakePipe_[0] || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            bool isListener;
            {
                std::lock_guard lock(mutex_);
                isListener = p.fd == listenFd_;
            }
            if (isListener) {
                const int client = ::accept4(p.fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0) continue;
                std::lock_guard lock(mutex_);
                connections_[client] = "";
                ++accepted_;
                // Sent under the same lock that registers the connection, so no sendLine() can
                // reach the client before the greeting.
                if (greeting_) writeTo(client, greeting_->dump() + "\n");
                changed_.notify_all();
                continue;
            }
            char buffer[65536];
            const ssize_t n = ::recv(p.fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            std::vector<std::string> complete;
            {
                std::lock_guard lock(mutex_);
                const auto it = connections_.find(p.fd);
                // dropConnections() may have closed this descriptor since the poll, so only one
                // still in the map is used or closed.
                if (it == connections_.end()) continue;
                if (n <= 0) {
                    ::close(p.fd);
                    connections_.erase(it);
                    changed_.notify_all();
                    continue;
                }
                it->second.append(buffer, static_cast<std::size_t>(n));
                std::size_t newline;
                // One read may hold several lines or part of one: after "A\nB", A is handled now
                // and B stays pending until its newline comes.
                while ((newline = it->second.find('\n')) != std::string::npos) {
                    complete.push_back(it->second.substr(0, newline));
                    it->second.erase(0, newline + 1);
                }
            }
            // Runs after the lock is released, since handleLine() takes it again.
            for (const auto& line : complete)
                handleLine(p.fd, line);
        }
    }
}

}  // namespace omx::test
