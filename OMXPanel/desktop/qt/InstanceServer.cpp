/*
 * Listens on a Unix socket, reads one line from each peer, acknowledges it and passes the decoded
 * message to the callback. Everything is driven by the event loop: socket notifiers call accept()
 * and read(), and a timer calls drop() on peers that take too long. The open peers are held in
 * connections_, and drop() is the way out for each of them: it closes the socket at once and
 * leaves the deletion to the event loop. The destructor and a new listen() both go through stop().
 */
#include "desktop/qt/InstanceServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/InstanceMessage.h"
#include "platform/LineFramer.h"
#include "platform/UnixSocket.h"

namespace omx {

// One accepted peer: its socket, what it sent so far, and the time it has left.
class InstanceServer::Connection final : public QObject {
public:
    Connection(int fd, QObject* parent)
        : QObject(parent), fd(fd), readable(new QSocketNotifier(fd, QSocketNotifier::Read, this)) {
        deadline.setSingleShot(true);
    }
    ~Connection() override { close(); }

    // Called by drop() and again by the destructor, which then finds fd at -1. The notifier is
    // disabled before the descriptor is closed, because the system may give the same number to the
    // next socket.
    void close() {
        readable->setEnabled(false);
        deadline.stop();
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    int fd;
    QSocketNotifier* readable;
    QTimer deadline;
    LineFramer framer{InstanceMessage::kMaxBytes};
    // Bytes taken from this peer over all chunks, which bounds a line that does not end.
    std::size_t received = 0;
};

InstanceServer::InstanceServer(uid_t uid, std::function<void(InstanceMessage)> onMessage,
                               QObject* parent)
    : QObject(parent), uid_(uid), onMessage_(std::move(onMessage)) {}

InstanceServer::~InstanceServer() {
    stop();
}

bool InstanceServer::listen(const std::filesystem::path& socketPath) {
    stop();
    const auto address = unixSocketAddress(socketPath.string());
    if (!address) return false;
    struct stat existing {};
    // bind() fails on a path that exists, even if nobody listens there. lstat() looks at a link
    // itself and not at its target; a folder is left in place, and bind() then fails.
    if (::lstat(socketPath.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode)) {
        ::unlink(socketPath.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat bound {};
    // The folder is private already; the socket itself is the user's alone as well.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        ::lstat(socketPath.c_str(), &bound) != 0) {
        ::close(fd);
        return false;
    }
    // Set only after every step has succeeded, so that listening() stays false after a failure.
    listenFd_ = fd;
    path_ = socketPath;
    // Device and inode identify the file bound here; stop() compares them before it removes what
    // lies at the path.
    boundDevice_ = bound.st_dev;
    boundInode_ = bound.st_ino;
    incoming_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &InstanceServer::accept);
    return true;
}

void InstanceServer::stop() {
    // Runs over a copy, since drop() erases from connections_ and would invalidate the loop's
    // iterators.
    for (Connection* connection : std::vector<Connection*>(connections_))
        drop(connection);
    if (listenFd_ < 0) return;
    // Deleted later: stop() may run inside one of the notifiers' own signals.
    incoming_->setEnabled(false);
    incoming_->deleteLater();
    incoming_ = nullptr;
    ::close(listenFd_);
    listenFd_ = -1;
    struct stat now {};
    if (::lstat(path_.c_str(), &now) == 0 && now.st_dev == boundDevice_ &&
        now.st_ino == boundInode_) {
        ::unlink(path_.c_str());
    }
}

void InstanceServer::accept() {
    // One signal may stand for several waiting peers, so they are taken until accept4() fails,
    // normally with EAGAIN on this non-blocking socket.
    while (listenFd_ >= 0) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        const auto peer = peerCredentials(fd);
        if (!peer || peer->uid != uid_) {
            ::close(fd);
            continue;
        }
        auto* connection = new Connection(fd, this);
        connections_.push_back(connection);
        // The connection is the context object of both lambdas, so Qt disconnects them when it is
        // deleted.
        connect(connection->readable, &QSocketNotifier::activated, connection,
                [this, connection] { read(connection); });
        // A peer that never finishes its line is dropped after a while.
        connect(&connection->deadline, &QTimer::timeout, connection,
                [this, connection] { drop(connection); });
        connection->deadline.start(kReadLimitMs);
    }
}

void InstanceServer::read(Connection* connection) {
    char chunk[4096];
    // drop() sets fd to -1 and deletes the object only later, so this test is valid after a drop
    // and ends the loop.
    while (connection->fd >= 0) {
        const ssize_t n = ::recv(connection->fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // Zero means that the peer closed before its line was complete; nothing is handed on.
        if (n <= 0) {
            drop(connection);
            return;
        }
        connection->received += static_cast<std::size_t>(n);
        std::optional<std::string> line;
        connection->framer.feed(std::string_view(chunk, static_cast<std::size_t>(n)),
                                [&line](std::string_view text) {
                                    // Only the first line counts; further ones in the same chunk
                                    // are ignored. The text is copied, as it is used after feed()
                                    // has returned.
                                    if (!line) line.emplace(text);
                                });
        if (!line) {
            if (connection->received > InstanceMessage::kMaxBytes) drop(connection);
            continue;
        }
        auto message = InstanceMessage::decode(*line);
        // A line that does not decode gets no answer, so forward() on the other side returns
        // false. The answer goes out before the callback runs, so the sender does not wait for the
        // work itself.
        if (message) {
            writeAll(connection->fd, InstanceMessage::kAck.data(), InstanceMessage::kAck.size());
        }
        drop(connection);
        // Last: the receiver may stop or even delete this server.
        if (message) onMessage_(std::move(*message));
        return;
    }
}

void InstanceServer::drop(Connection* connection) {
    const auto it = std::find(connections_.begin(), connections_.end(), connection);
    // A connection already dropped is no longer in the list, so a second call does nothing.
    if (it == connections_.end()) return;
    connections_.erase(it);
    connection->close();
    // Deleted later: this may run inside the connection's own notifier or timer.
    connection->deleteLater();
}

}  // namespace omx
