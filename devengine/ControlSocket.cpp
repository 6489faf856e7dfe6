/*
 * Claims a Unix socket path for one engine and gives it up again. Under a lock on the folder,
 * claim looks at what is at the path, probes a socket there by connecting, removes it when nobody
 * answers, then binds and listens. The device and inode of the new file are kept, and the
 * destructor compares them before it removes anything.
 */
#include "ControlSocket.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace omx::devengine {

namespace {

// The path must already fit, as claim makes sure: memcpy checks nothing. The zeroed structure
// supplies the closing zero byte.
sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

// Failed means that it could not be told, and claim then leaves the file alone.
enum class Probe { Nobody, Listening, Failed };

// Non-blocking, so that a listener with a full backlog counts as live instead of hanging us.
Probe probe(const sockaddr_un& address, std::string& error) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = std::string("cannot create a socket: ") + std::strerror(errno);
        return Probe::Failed;
    }
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    // Saved at once, because close may overwrite errno.
    int reason = errno;
    ::close(fd);
    if (result == 0 || reason == EAGAIN || reason == EINPROGRESS) return Probe::Listening;
    // Refused means a file without a listener; ENOENT means the file went away after claim had
    // seen it.
    if (reason == ECONNREFUSED || reason == ENOENT) return Probe::Nobody;
    error = std::string("cannot probe the socket: ") + std::strerror(reason);
    return Probe::Failed;
}

// Serialises check-remove-bind between engines starting at the same time, so that one
// cannot remove the socket another has just bound.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        // Waits for as long as another engine holds the folder, and starts again when a signal
        // interrupts the wait.
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    // Closing the descriptor releases the lock, so every return from claim lets the next engine
    // in.
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

}  // namespace

std::optional<ControlSocket> ControlSocket::claim(const std::filesystem::path& path,
                                                  std::string& error) {
    const std::string text = path.string();
    if (text.size() > kMaxPathBytes) {
        error = "socket path is longer than 103 bytes: " + text;
        return std::nullopt;
    }
    const sockaddr_un address = addressOf(text);
    // Held until claim returns, thus past listen: a socket that is bound but not yet listening
    // refuses connections and would look stale to another engine.
    FolderLock lock(path.parent_path());

    struct stat existing {};
    // lstat does not follow links, so a symbolic link is reported as no socket and stays.
    if (::lstat(text.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            error = text + " exists and is not a socket";
            return std::nullopt;
        }
        switch (probe(address, error)) {
            case Probe::Listening:
                error = "another engine is already listening on " + text;
                return std::nullopt;
            case Probe::Failed:
                return std::nullopt;
            case Probe::Nobody:
                // A file that is already gone is as good as removed.
                if (::unlink(text.c_str()) != 0 && errno != ENOENT) {
                    error = "cannot remove the stale socket " + text + ": " + std::strerror(errno);
                    return std::nullopt;
                }
                break;
        }
    }

    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = std::string("cannot create a socket: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Only this user may connect: the socket file gets mode 0600.
    mode_t previousMask = ::umask(0077);
    int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // The mask belongs to the whole process and is put back right away, so the error of bind is
    // set aside first.
    int bindError = errno;
    ::umask(previousMask);
    if (bound != 0) {
        error = "cannot bind " + text + ": " + std::strerror(bindError);
        ::close(fd);
        return std::nullopt;
    }
    if (::listen(fd, SOMAXCONN) != 0) {
        // The text is put together before close and unlink can change errno.
        error = "cannot listen on " + text + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(text.c_str());
        return std::nullopt;
    }
    struct stat created {};
    if (::stat(text.c_str(), &created) != 0) {
        error = "cannot read the socket file " + text + ": " + std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    return ControlSocket(fd, path, created.st_dev, created.st_ino);
}

ControlSocket::ControlSocket(int fd, std::filesystem::path path, dev_t device, ino_t inode)
    : fd_(fd), path_(std::move(path)), device_(device), inode_(inode) {}

// The source is left with -1, so its destructor returns early and neither closes the socket nor
// removes the file that now belongs to the new object.
ControlSocket::ControlSocket(ControlSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , path_(std::move(other.path_))
    , device_(other.device_)
    , inode_(other.inode_) {}

ControlSocket::~ControlSocket() {
    if (fd_ < 0) return;
    ::close(fd_);
    struct stat current {};
    // Both numbers must match, since inodes are unique only within one device.
    if (::lstat(path_.c_str(), &current) == 0 && current.st_dev == device_ &&
        current.st_ino == inode_) {
        ::unlink(path_.c_str());
    }
}

}  // namespace omx::devengine
