/*
 * Keeps one Unix-socket connection to the engine and pairs requests with replies. A thread of its
 * own runs loop(): it connects, reads lines, queues them, and after a loss backs off and tries
 * again. Parsing, events and completions run through the main scheduler, by way of deliver() and
 * handle(). send() numbers a request, records its completion in pending_ and gives the line to
 * writeQueue_; a reply, a timeout, a failed write or ended() completes it, whichever comes first.
 * lock_ guards pending_, nextReq_ and connection_, while the atomic state_ decides whether the
 * thread goes on. start() works once, from idle.
 */
#include "engine/ControlClient.h"

#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>

#include "engine/JsonInteger.h"
#include "platform/JsonParse.h"
#include "platform/UnixSocket.h"

namespace omx {
namespace {

constexpr std::size_t kReadBufferSize = 65536;
// Failed attempts wait 500, 1000, 2000, 4000 and then 5000 ms each time; a connection that was
// made sets the wait back to 500.
constexpr Millis kFirstBackOff{500};
constexpr Millis kMaxBackOff{5000};

const char* stateName(ControlClient::State state) {
    switch (state) {
        case ControlClient::State::idle:
            return "idle";
        case ControlClient::State::connecting:
            return "connecting";
        case ControlClient::State::connected:
            return "connected";
        case ControlClient::State::stopped:
            return "stopped";
    }
    return "?";
}

}  // namespace

// One accepted socket, shared by the reading thread, the deliveries posted to the main thread and
// the queued writes. Each holds a shared_ptr, so the descriptor outlives whichever of them
// finishes last.
struct ControlClient::Connection {
    int fd = -1;
    pid_t peerPid = 0;
    // Ties waiting requests to the connection they were sent on, so that ended() fails those and
    // no others.
    std::uint64_t serial = 0;
    // Set before the socket is shut down, so that writes still in the queue skip it.
    std::atomic<bool> ended{false};

    // The lines read and not yet taken by the main thread; a delivery is posted while any
    // wait.
    std::mutex queueMutex;
    // Used with queueMutex: the reader waits here in queue() while too much is queued, and
    // deliver() or stop() wakes it.
    std::condition_variable queueRoom;
    std::string queued;
    bool deliveryPosted = false;
    bool toldFull = false;  // connection thread only

    Connection(int descriptor, pid_t pid, std::uint64_t number)
        : fd(descriptor), peerPid(pid), serial(number) {}
    // Closed only when the last writer lets go, so no write ever reaches a descriptor
    // that was closed and handed out again.
    ~Connection() { ::close(fd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

// The order decides when several keys are present: a message with both "event" and "reqId" is an
// event. A "reqId" that is no integer does not make a reply, and the message may still count as a
// greeting.
ControlClient::Kind ControlClient::classify(const Message& object) {
    if (!object.is_object() || object.empty()) return Kind::ignored;
    if (object.contains("event")) return Kind::event;
    if (const auto reqId = object.find("reqId"); reqId != object.end() && jsonInteger(*reqId)) {
        return Kind::reply;
    }
    if (const auto hello = object.find("hello"); hello != object.end() && hello->is_object()) {
        return Kind::greeting;
    }
    return Kind::ignored;
}

std::shared_ptr<ControlClient> ControlClient::create(std::string path, Scheduler& main) {
    return create(std::move(path), main, Options{});
}

// The client has to be owned by a shared_ptr from the start, since start(), send() and queue()
// take weak or shared pointers to it from itself.
std::shared_ptr<ControlClient> ControlClient::create(std::string path, Scheduler& main,
                                                     Options options) {
    return std::shared_ptr<ControlClient>(
        new ControlClient(std::move(path), main, std::move(options)));
}

// Ignoring the signal applies to the whole process, not just to this client's sockets.
ControlClient::ControlClient(std::string path, Scheduler& main, Options options)
    : path_(std::move(path)), main_(main), options_(std::move(options)) {
    // Linux has no SO_NOSIGPIPE; writes use MSG_NOSIGNAL and the signal stays ignored.
    ::signal(SIGPIPE, SIG_IGN);
}

ControlClient::~ControlClient() {
    // The connection thread holds the client, so it has ended by now, or was never started.
    if (thread_.joinable()) thread_.detach();
}

// Moves on only if the state is still the expected one, so of two threads changing it at once one
// wins and the other gets false. The log is called on whichever thread made the change.
bool ControlClient::transition(State from, State next) {
    if (!state_.compare_exchange_strong(from, next)) return false;
    if (options_.log) {
        options_.log(std::string("engine connection: ") + stateName(from) + " -> " +
                     stateName(next));
    }
    return true;
}

bool ControlClient::running() const {
    const auto state = state_.load();
    return state == State::connecting || state == State::connected;
}

void ControlClient::start() {
    // A second call finds another state and does nothing; a stopped client cannot be started
    // again.
    if (!transition(State::idle, State::connecting)) return;
    std::weak_ptr<ControlClient> weak = weak_from_this();
    thread_ = std::thread([weak] {
        ::pthread_setname_np(::pthread_self(), "control.read");
        // The weak pointer lets a client dropped before the thread got going be destroyed; once
        // locked, self keeps it alive until loop() returns.
        if (auto self = weak.lock()) self->loop();
    });
}

void ControlClient::stop() {
    // The connection thread may switch between connecting and connected after the load, which
    // makes the exchange fail; the loop then tries again with the new state. An idle client is
    // left idle.
    for (;;) {
        const auto state = state_.load();
        if (state == State::idle || state == State::stopped) return;
        if (transition(state, State::stopped)) break;
    }
    // What was sent last (a "shutdown" at quit) still goes out before the connection closes.
    writeQueue_.flush();
    {
        std::lock_guard lock(lock_);
        if (connection_) {
            connection_->ended = true;
            ::shutdown(connection_->fd, SHUT_RDWR);
            // A reader waiting for room goes on to see the stop.
            { std::lock_guard queueLock(connection_->queueMutex); }
            connection_->queueRoom.notify_all();
        }
    }
    { std::lock_guard lock(sleepMutex_); }
    // backOff() checks running() under sleepMutex_. Having passed through that mutex after the
    // state changed, this wake cannot fall between its check and its wait.
    sleepWake_.notify_all();
    // A thread cannot join itself, so a stop() made on the connection thread, for example from the
    // log callback, skips this.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    writeQueue_.flush();
}

// A sleep given in the options replaces the wait entirely, and stop() does not cut it short; the
// built-in wait ends as soon as the client stops running.
void ControlClient::backOff(Millis delay) {
    if (options_.sleep) {
        options_.sleep(delay);
        return;
    }
    std::unique_lock lock(sleepMutex_);
    sleepWake_.wait_for(lock, delay, [this] { return !running(); });
}

// Returns null for every failure alike, and loop() answers each with the same back-off.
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
    const auto timeout = options_.sendTimeout.count();
    // timeval wants seconds and microseconds: 2500 ms becomes 2 s and 500 * 1000 = 500000 us.
    const timeval sendTimeout{static_cast<time_t>(timeout / 1000),
                              static_cast<suseconds_t>(timeout % 1000 * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    return std::make_shared<Connection>(fd, peer->pid, ++lastSerial_);
}

void ControlClient::loop() {
    if (!running()) return;
    Millis delay = kFirstBackOff;
    auto self = shared_from_this();
    while (running()) {
        if (auto connection = connectOnce()) {
            {
                // Published before the transition below. A stop() from here on finds the
                // connection and shuts it down; one that looked earlier had already set the state,
                // so the transition fails and nothing is read.
                std::lock_guard lock(lock_);
                connection_ = connection;
            }
            const bool up = transition(State::connecting, State::connected);
            if (up) {
                // Posted before reading starts, so the news of the connection is ahead of the
                // first delivery.
                main_.post([self] {
                    if (auto callback = self->onConnection) callback(true);
                });
                readLoop(connection);
            }
            {
                std::lock_guard lock(lock_);
                connection->ended = true;
                // New requests now find no connection and fail at once instead of being written to
                // a dead socket.
                if (connection_ == connection) connection_.reset();
            }
            ::shutdown(connection->fd, SHUT_RDWR);
            const auto serial = connection->serial;
            connection.reset();
            // Fails after a stop(), which leaves the state at stopped and ends the loop.
            if (up) transition(State::connected, State::connecting);
            // Posted after the last delivery of this connection, so replies already read can still
            // complete their requests before the rest are failed. It is posted even when up is
            // false, but then without reporting a loss.
            main_.post([self, serial, up] { self->ended(serial, up); });
            delay = kFirstBackOff;
        }
        if (!running()) return;
        backOff(delay);
        delay = std::min(delay * 2, kMaxBackOff);
    }
}

void ControlClient::readLoop(const std::shared_ptr<Connection>& connection) {
    std::string buffer(kReadBufferSize, '\0');
    LineFramer framer(options_.maxLineBytes);
    while (running()) {
        // The wait is poll's, not recv's: recv's also wakes whenever the engine takes one of
        // our requests off the socket (room to write), so every request would wake this
        // thread once for nothing; poll wakes only for something to read.
        pollfd readable{connection->fd, POLLIN, 0};
        if (::poll(&readable, 1, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // MSG_DONTWAIT keeps a wake-up with nothing to read from blocking here; EAGAIN just leads
        // back to poll.
        const ssize_t n = ::recv(connection->fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // Zero means the engine closed its end; other errors count as a lost connection too.
        if (n <= 0) return;
        // The lines of one read travel as one block: one wake-up of the main thread, and the
        // parsed messages are made and freed on the thread that uses them.
        std::string lines;
        // Room for the unfinished line kept from earlier reads plus everything just read.
        lines.reserve(framer.pendingBytes() + static_cast<std::size_t>(n));
        framer.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)),
                    [&lines](std::string_view line) {
                        if (line.empty()) return;
                        lines.append(line);
                        lines += '\n';
                    });
        if (!lines.empty()) queue(connection, std::move(lines));
    }
}

// Appends first and waits afterwards, so the queue can pass maxQueuedBytes by up to one block. The
// delivery is posted before the wait because it is what makes room.
void ControlClient::queue(const std::shared_ptr<Connection>& connection, std::string lines) {
    std::unique_lock lock(connection->queueMutex);
    if (connection->queued.empty()) {
        connection->queued = std::move(lines);
    } else {
        connection->queued += lines;
    }
    // One delivery takes everything queued by the time it runs, so further blocks need no post of
    // their own.
    if (!connection->deliveryPosted) {
        connection->deliveryPosted = true;
        main_.post([self = shared_from_this(), connection] { self->deliver(connection); });
    }
    if (connection->queued.size() < options_.maxQueuedBytes) return;
    if (!connection->toldFull && options_.log) {
        connection->toldFull = true;
        options_.log(
            "engine connection: the engine sends faster than the panel reads; reading "
            "waits for the panel");
    }
    // The wait releases queueMutex, which deliver() needs to empty the queue. An ended connection
    // or a stop also lets the reader go, whatever the size.
    connection->queueRoom.wait(lock, [&] {
        return connection->queued.size() < options_.maxQueuedBytes || connection->ended ||
               !running();
    });
}

namespace {

bool isStats(const ControlClient::Message& object) {
    const auto event = object.find("event");
    if (event == object.end() || !event->is_object()) return false;
    const auto type = event->find("type");
    return type != event->end() && type->is_string() &&
           type->get_ref<const std::string&>() == "stats";
}

}  // namespace

void ControlClient::deliver(const std::shared_ptr<Connection>& connection) {
    std::string lines;
    {
        std::lock_guard lock(connection->queueMutex);
        // Taking the whole queue in a swap keeps the lock short; parsing happens after it is
        // released. With deliveryPosted cleared, the next block posts a new delivery.
        lines.swap(connection->queued);
        connection->deliveryPosted = false;
    }
    connection->queueRoom.notify_all();
    std::vector<Message> messages;
    std::string_view rest = lines;
    while (!rest.empty()) {
        // For "a\nbc\n" end is 1 and two characters are removed, leaving "bc\n". The min calls
        // cover a last line without a newline, where find gives npos.
        const auto end = std::min(rest.find('\n'), rest.size());
        auto parsed = parseJson(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // Lines that do not parse, or are no object, are dropped without ending the connection.
        if (parsed && parsed->is_object()) messages.push_back(std::move(*parsed));
    }
    lines = std::string();
    // A "stats" event with a later one behind it is replaced by it before anything sees it.
    std::vector<bool> superseded(messages.size(), false);
    bool laterStats = false;
    // Goes backwards so that the last one is met first. For stats A, a reply, stats B: B is kept
    // and sets laterStats, then A is marked, and the reply and B are handled in their order.
    for (std::size_t i = messages.size(); i-- > 0;) {
        if (classify(messages[i]) != Kind::event || !isStats(messages[i])) continue;
        superseded[i] = laterStats;
        laterStats = true;
    }
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (!superseded[i]) handle(std::move(messages[i]), connection->peerPid);
        // Frees each message as soon as it is done with, so a large batch does not stay in memory
        // until the end.
        messages[i] = Message();
    }
}

void ControlClient::handle(Message object, pid_t peerPid) {
    switch (classify(object)) {
        case Kind::ignored:
            return;
        case Kind::event:
            if (onEvent) onEvent(std::move(object));
            return;
        case Kind::reply: {
            // classify() has already found "reqId" to be an integer, so neither lookup is checked
            // again.
            const auto n = *jsonInteger(*object.find("reqId"));
            const auto ok = object.find("ok");
            // Success needs "ok" to be the boolean true; if it is missing or of another type the
            // reply counts as a failure, with kRequestFailed when there is no error text.
            if (ok != object.end() && ok->is_boolean() && ok->get<bool>()) {
                const auto result = object.find("result");
                finish(n, CommandResult::success(result == object.end()
                                                     ? std::nullopt
                                                     : std::optional<Message>(std::move(*result))));
            } else {
                const auto error = object.find("error");
                finish(n, CommandResult::failure(error != object.end() && error->is_string()
                                                     ? error->get<std::string>()
                                                     : kRequestFailed));
            }
            return;
        }
        case Kind::greeting: {
            const auto& hello = *object.find("hello");
            std::optional<std::int64_t> pid;
            if (const auto it = hello.find("pid"); it != hello.end()) pid = jsonInteger(*it);
            // The pid is signalled later; take it only when it is the process we are talking to.
            if (pid && *pid != static_cast<std::int64_t>(peerPid)) pid.reset();
            std::optional<std::string> exe;
            if (const auto it = hello.find("exe"); it != hello.end() && it->is_string()) {
                exe = it->get<std::string>();
            }
            // Called even when neither value was usable; both are then none. The callback is
            // copied first, so it may replace onHello while it runs.
            if (auto callback = onHello) callback(pid, std::move(exe));
            return;
        }
    }
}

// Fails the requests still waiting on this connection. Those sent on a later one have another
// serial and stay.
void ControlClient::ended(std::uint64_t connection, bool reported) {
    std::vector<Waiting> taken;
    {
        std::lock_guard lock(lock_);
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->second.connection == connection) {
                taken.push_back(std::move(it->second));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Run after lock_ is released, because a completion may call send(), which takes it again.
    for (auto& waiting : taken) {
        waiting.timeout.cancel();
        waiting.completion(CommandResult::failure(kConnectionLost));
    }
    if (reported) {
        if (auto callback = onConnection) callback(false);
    }
}

void ControlClient::send(Message request, double timeoutSeconds, Completion completion) {
    std::int64_t n;
    std::shared_ptr<Connection> connection;
    // Noted now, because the completion is moved into pending_ below.
    const bool waits = static_cast<bool>(completion);
    {
        std::lock_guard lock(lock_);
        n = nextReq_++;
        connection = connection_;
        if (completion) {
            pending_[n] = Waiting{std::move(completion), {}, connection ? connection->serial : 0};
        }
    }
    std::weak_ptr<ControlClient> weak = weak_from_this();
    if (waits) {
        // Holds the client weakly, so a long timeout does not keep it alive.
        auto timeout = main_.after(secondsToMillis(timeoutSeconds), [weak, n] {
            if (auto self = weak.lock()) self->finish(n, CommandResult::failure(kNotResponding));
        });
        std::lock_guard lock(lock_);
        // The request may have been completed while the timer was being set up; its timer then
        // fires later and finish() finds nothing.
        if (const auto it = pending_.find(n); it != pending_.end()) {
            it->second.timeout = std::move(timeout);
        }
    }

    std::string line;
    if (connection && request.is_object()) {
        request["reqId"] = n;
        try {
            // Strict handling throws on text that is not valid UTF-8. The line then stays empty
            // and the request fails just as it does without a connection.
            line = request.dump(-1, ' ', false, Message::error_handler_t::strict);
        } catch (const Message::exception&) {
            line.clear();
        }
    }
    if (line.empty()) {
        // Posted rather than called, so the completion does not run inside send().
        finishLater(n, CommandResult::failure(kNotConnected));
        return;
    }
    line += '\n';
    writeQueue_.async([weak, n, connection, line = std::move(line)] {
        std::size_t written = 0;
        // With nothing written the stream is still at a line boundary, so just this request fails
        // and the connection is left alone.
        if (!connection->ended) written = writeCounted(connection->fd, line.data(), line.size());
        if (written == line.size()) return;
        if (written > 0) {
            // Half a line is on the wire and the next request would be glued onto it: end
            // the connection, and the reader takes the path of a lost one.
            connection->ended = true;
            ::shutdown(connection->fd, SHUT_RDWR);
        }
        if (auto self = weak.lock()) self->finishLater(n, CommandResult::failure(kConnectionLost));
    });
}

// Removing the entry under the lock makes the first outcome count: a reply after the timeout finds
// no entry and is ignored, as is the result of a request sent without a completion.
void ControlClient::finish(std::int64_t reqId, const CommandResult& result) {
    Waiting waiting;
    {
        std::lock_guard lock(lock_);
        const auto it = pending_.find(reqId);
        if (it == pending_.end()) return;
        waiting = std::move(it->second);
        pending_.erase(it);
    }
    waiting.timeout.cancel();
    waiting.completion(result);
}

void ControlClient::finishLater(std::int64_t reqId, CommandResult result) {
    main_.post([self = shared_from_this(), reqId, result = std::move(result)] {
        self->finish(reqId, result);
    });
}

}  // namespace omx
