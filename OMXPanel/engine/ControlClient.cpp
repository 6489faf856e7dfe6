#include "engine/ControlClient.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

#include <cerrno>
#include <csignal>

#include "engine/JsonInteger.h"
#include "platform/UnixSocket.h"

namespace omx {
namespace {

constexpr std::size_t kReadBufferSize = 65536;
// A line longer than this is dropped unread; a broken peer must not exhaust memory.
constexpr std::size_t kMaxLineBytes = 64 * 1024 * 1024;
constexpr Millis kFirstBackOff{500};
constexpr Millis kMaxBackOff{5000};
constexpr time_t kSendTimeoutSeconds = 5;

}  // namespace

struct ControlClient::Connection {
    int fd = -1;
    pid_t peerPid = 0;
    std::atomic<bool> ended{false};

    explicit Connection(int descriptor, pid_t pid) : fd(descriptor), peerPid(pid) {}
    // Closed only when the last writer lets go, so no write ever reaches a descriptor
    // that was closed and handed out again.
    ~Connection() { ::close(fd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

std::shared_ptr<ControlClient> ControlClient::create(std::string path, Scheduler& main) {
    return create(std::move(path), main, Options{});
}

std::shared_ptr<ControlClient> ControlClient::create(std::string path, Scheduler& main,
                                                     Options options) {
    return std::shared_ptr<ControlClient>(
        new ControlClient(std::move(path), main, std::move(options)));
}

ControlClient::ControlClient(std::string path, Scheduler& main, Options options)
    : path_(std::move(path)), main_(main), options_(std::move(options)) {
    // Linux has no SO_NOSIGPIPE; writes use MSG_NOSIGNAL and the signal stays ignored.
    ::signal(SIGPIPE, SIG_IGN);
}

ControlClient::~ControlClient() {
    // The connection thread holds the client, so it has ended by now, or was never started.
    if (thread_.joinable()) thread_.detach();
}

void ControlClient::start() {
    if (running_.exchange(true)) return;
    std::weak_ptr<ControlClient> weak = weak_from_this();
    thread_ = std::thread([weak] {
        if (auto self = weak.lock()) self->loop();
    });
}

void ControlClient::stop() {
    if (!running_.exchange(false)) return;
    // What was sent last (a "shutdown" at quit) still goes out before the connection closes.
    writeQueue_.flush();
    {
        std::lock_guard lock(lock_);
        if (connection_) {
            connection_->ended = true;
            ::shutdown(connection_->fd, SHUT_RDWR);
        }
    }
    { std::lock_guard lock(sleepMutex_); }
    sleepWake_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    writeQueue_.flush();
}

void ControlClient::backOff(Millis delay) {
    if (options_.sleep) {
        options_.sleep(delay);
        return;
    }
    std::unique_lock lock(sleepMutex_);
    sleepWake_.wait_for(lock, delay, [this] { return !running_.load(); });
}

std::shared_ptr<ControlClient::Connection> ControlClient::connectOnce() {
    const auto address = unixSocketAddress(path_);
    if (!address) return nullptr;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return nullptr;
    }
    // Whatever listens on the path is trusted with our files and later signalled by pid:
    // only a process of this user counts as the engine.
    const auto peer = peerCredentials(fd);
    if (!peer || peer->uid != options_.peerUid) {
        ::close(fd);
        return nullptr;
    }
    // A write to an engine that stopped reading gives up instead of blocking the writer (and
    // a quit waiting for it) for ever.
    const timeval sendTimeout{kSendTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    return std::make_shared<Connection>(fd, peer->pid);
}

void ControlClient::loop() {
    if (!running_) return;
    Millis delay = kFirstBackOff;
    auto self = shared_from_this();
    while (running_) {
        if (auto connection = connectOnce()) {
            {
                std::lock_guard lock(lock_);
                connection_ = connection;
            }
            main_.post([self] {
                if (auto callback = self->onConnection) callback(true);
            });
            readLoop(connection);
            {
                std::lock_guard lock(lock_);
                connection->ended = true;
                if (connection_ == connection) connection_.reset();
            }
            ::shutdown(connection->fd, SHUT_RDWR);
            connection.reset();
            failAllPending(kConnectionLost);
            main_.post([self] {
                if (auto callback = self->onConnection) callback(false);
            });
            delay = kFirstBackOff;
        }
        if (!running_) return;
        backOff(delay);
        delay = std::min(delay * 2, kMaxBackOff);
    }
}

void ControlClient::readLoop(const std::shared_ptr<Connection>& connection) {
    std::string buffer(kReadBufferSize, '\0');
    std::string unconsumed;
    bool discarding = false;  // inside a line that was too long
    while (running_) {
        const ssize_t n = ::recv(connection->fd, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        unconsumed.append(buffer.data(), static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (;;) {
            const auto newline = unconsumed.find('\n', start);
            if (newline == std::string::npos) break;
            const std::size_t length = newline - start;
            if (!discarding && length > 0) {
                auto parsed = Message::parse(unconsumed.data() + start, unconsumed.data() + newline,
                                             nullptr, false);
                if (parsed.is_object()) dispatch(std::move(parsed), *connection);
            }
            discarding = false;
            start = newline + 1;
        }
        unconsumed.erase(0, start);
        if (unconsumed.size() > kMaxLineBytes) {
            unconsumed.clear();
            discarding = true;
        }
    }
}

void ControlClient::dispatch(Message object, const Connection& connection) {
    if (object.empty()) return;
    auto self = shared_from_this();
    if (object.contains("event")) {
        main_.post([self, object = std::move(object)] {
            if (auto callback = self->onEvent) callback(object);
        });
        return;
    }
    if (const auto reqId = object.find("reqId"); reqId != object.end()) {
        if (const auto n = jsonInteger(*reqId)) {
            const auto ok = object.find("ok");
            if (ok != object.end() && ok->is_boolean() && ok->get<bool>()) {
                const auto result = object.find("result");
                finish(*n, CommandResult::success(result == object.end()
                                                      ? std::nullopt
                                                      : std::optional<Message>(*result)));
            } else {
                const auto error = object.find("error");
                finish(*n, CommandResult::failure(error != object.end() && error->is_string()
                                                      ? error->get<std::string>()
                                                      : kRequestFailed));
            }
            return;
        }
    }
    const auto hello = object.find("hello");
    if (hello == object.end() || !hello->is_object()) return;
    std::optional<std::int64_t> pid;
    if (const auto it = hello->find("pid"); it != hello->end()) pid = jsonInteger(*it);
    // The pid is signalled later; take it only when it is the process we are talking to.
    if (pid && *pid != static_cast<std::int64_t>(connection.peerPid)) pid.reset();
    std::optional<std::string> exe;
    if (const auto it = hello->find("exe"); it != hello->end() && it->is_string()) {
        exe = it->get<std::string>();
    }
    main_.post([self, pid, exe] {
        if (auto callback = self->onHello) callback(pid, exe);
    });
}

void ControlClient::send(Message request, double timeoutSeconds, Completion completion) {
    std::int64_t n;
    std::shared_ptr<Connection> connection;
    const bool waits = static_cast<bool>(completion);
    {
        std::lock_guard lock(lock_);
        n = nextReq_++;
        if (completion) pending_[n] = std::move(completion);
        connection = connection_;
    }
    std::weak_ptr<ControlClient> weak = weak_from_this();
    if (waits) {
        main_.after(secondsToMillis(timeoutSeconds), [weak, n] {
            if (auto self = weak.lock()) self->finish(n, CommandResult::failure(kNotResponding));
        });
    }

    std::string line;
    if (connection && request.is_object()) {
        request["reqId"] = n;
        try {
            line = request.dump(-1, ' ', false, Message::error_handler_t::strict);
        } catch (const Message::exception&) {
            line.clear();
        }
    }
    if (line.empty()) {
        finish(n, CommandResult::failure(kNotConnected));
        return;
    }
    line += '\n';
    writeQueue_.async([weak, n, connection, line = std::move(line)] {
        bool written = false;
        if (!connection->ended) written = writeAll(connection->fd, line.data(), line.size());
        if (written) return;
        if (auto self = weak.lock()) self->finish(n, CommandResult::failure(kConnectionLost));
    });
}

void ControlClient::finish(std::int64_t reqId, CommandResult result) {
    Completion completion;
    {
        std::lock_guard lock(lock_);
        const auto it = pending_.find(reqId);
        if (it == pending_.end()) return;
        completion = std::move(it->second);
        pending_.erase(it);
    }
    main_.post(
        [completion = std::move(completion), result = std::move(result)] { completion(result); });
}

void ControlClient::failAllPending(const std::string& message) {
    std::map<std::int64_t, Completion> taken;
    {
        std::lock_guard lock(lock_);
        taken.swap(pending_);
    }
    for (auto& [n, completion] : taken) {
        main_.post([completion = std::move(completion), message] {
            completion(CommandResult::failure(message));
        });
    }
}

}  // namespace omx
