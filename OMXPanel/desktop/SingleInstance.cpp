/*
 * Lets the starts of one user find each other through a private folder, a lock file and a Unix
 * socket. place() and folder() choose the folder and let it through only after privateFolder() has
 * checked owner and mode; Lock::acquire() then decides who is the running instance. A start that
 * does not get the lock can use forward(), which connects, checks who listens, sends one line and
 * waits for the answer. Connecting and waiting for the answer share one deadline on the steady
 * clock, so a change of the wall clock does not stretch them.
 */
#include "desktop/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/UnixSocket.h"

namespace omx::SingleInstance {
namespace {

using Clock = std::chrono::steady_clock;

// Cut off at zero because poll() takes a negative timeout as waiting without end. Part
// milliseconds are dropped: 0.4 ms left gives 0.
int remainingMillis(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// A connected socket, or -1; tries again while nothing listens yet.
int connectUntil(const sockaddr_un& address, Clock::time_point deadline) {
    while (true) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return fd;
        }
        const int error = errno;
        ::close(fd);
        // ENOENT means that the socket file is not bound yet, ECONNREFUSED that nothing listens
        // behind it. Errors outside this list end the attempt at once instead of using up the
        // time.
        const bool notYet = error == ECONNREFUSED || error == ENOENT || error == EAGAIN;
        if (!notYet || remainingMillis(deadline) == 0) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

bool readAck(int fd, Clock::time_point deadline) {
    std::string received;
    // The answer may arrive in pieces, so reading goes on until the 12 bytes of kAck could be
    // there. The time left is worked out anew for each poll(), so a slow trickle of bytes does not
    // extend the deadline. A peer that closes early gives n == 0 and thus false.
    while (received.size() < InstanceMessage::kAck.size()) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, remainingMillis(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return received.starts_with(InstanceMessage::kAck);
}

bool privateFolder(const std::filesystem::path& path, uid_t uid) {
    // EEXIST is no failure yet: whether the existing thing will do is decided by the checks below.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // Opened without following a link, so that what is checked is what is used.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid;
    // The owner is checked before the mode is touched. A folder with mode 0755 has 0755 & 077 =
    // 055 and is narrowed to 0700; one with 0700 is left alone.
    const bool privateNow = ours && ((info.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return privateNow;
}

}  // namespace

Place place(const char* runtimeDir, uid_t uid, const std::filesystem::path& home) {
    if (auto usual = folder(runtimeDir, uid)) return {std::move(usual), ""};
    // Builds the same path as folder() does, for the note only; the two must be changed together.
    const std::string usual = runtimeDir && runtimeDir[0] == '/'
                                  ? (std::filesystem::path(runtimeDir) / kFolderName).string()
                                  : "/tmp/" + kFolderName + "-" + std::to_string(uid);
    const auto omx = home / ".omx";
    const auto fallback = omx / "instance";
    // The outer folder comes first, since mkdir() makes one level only. An existing ".omx" of this
    // user loses the access of others too.
    if (privateFolder(omx, uid) && privateFolder(fallback, uid)) {
        return {fallback, usual +
                              " is not a private folder of this user; later starts meet this "
                              "one in " +
                              fallback.string()};
    }
    return {std::nullopt, "neither " + usual + " nor " + fallback.string() +
                              " is a private folder of this user; later starts cannot reach "
                              "this one"};
}

std::optional<std::filesystem::path> folder(const char* runtimeDir, uid_t uid) {
    std::filesystem::path path;
    if (runtimeDir && runtimeDir[0] == '/') {
        path = std::filesystem::path(runtimeDir) / kFolderName;
    } else {
        path = "/tmp/" + kFolderName + "-" + std::to_string(uid);
    }
    if (!privateFolder(path, uid)) return std::nullopt;
    return path;
}

std::optional<Lock> Lock::acquire(const std::filesystem::path& folder) {
    const auto file = folder / kLockName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::nullopt;
    // LOCK_NB makes a later start fail at once instead of waiting. The lock lies on the open
    // descriptor and not in the file's existence, so a lock file left on disk blocks nobody.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return Lock(fd);
}

Lock::Lock(Lock&& other) noexcept : fd_(other.fd_) {
    // The source gives up the descriptor; otherwise its destructor would close it and release the
    // lock that was just moved.
    other.fd_ = -1;
}

Lock& Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Lock::~Lock() {
    if (fd_ >= 0) ::close(fd_);
}

bool forward(const std::filesystem::path& socketPath, const InstanceMessage& message, uid_t uid,
             std::chrono::milliseconds timeout) {
    const auto address = unixSocketAddress(socketPath.string());
    if (!address) return false;
    const auto deadline = Clock::now() + timeout;
    const int fd = connectUntil(*address, deadline);
    if (fd < 0) return false;
    // A listener that stops reading must not hold this start for longer than the time.
    const auto waitMs = timeout.count();
    // Split into seconds and microseconds: 2500 ms becomes 2 s and 500000 µs.
    timeval sendLimit{static_cast<time_t>(waitMs / 1000),
                      static_cast<suseconds_t>(waitMs % 1000 * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    const auto peer = peerCredentials(fd);
    const std::string line = message.encode();
    // The order matters: the peer's user is compared before the first byte is sent. The size limit
    // is the one the server's framer is built with, so a longer line is not sent at all.
    const bool delivered = peer && peer->uid == uid && line.size() <= InstanceMessage::kMaxBytes &&
                           writeAll(fd, line.data(), line.size()) && readAck(fd, deadline);
    ::close(fd);
    return delivered;
}

}  // namespace omx::SingleInstance
