/*
 * Passes one line of JSON to an application listening on a Unix stream socket and reports whether
 * it acknowledged the line. sendToApplication makes a first attempt through handOff, calls start()
 * only when nobody listens, then retries until one shared deadline runs out. Each handOff opens
 * its own connection, checks the peer's user, writes the line and waits for the fixed answer, in
 * that order.
 */
#include "core/HandOff.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace omxfinder {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kAck = "{\"ok\":true}\n";

// Clamped at 0 because poll takes a negative timeout as "wait forever"; a passed deadline
// therefore makes poll return at once.
int millisLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool writeAll(int fd, const std::string& data, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < data.size()) {
        pollfd waiting{fd, POLLOUT, 0};
        const int ready = ::poll(&waiting, 1, millisLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the
        // host process. MSG_DONTWAIT leaves poll as the one place that waits, so the deadline
        // holds.
        const ssize_t n =
            ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool readAck(int fd, Clock::time_point deadline) {
    std::string received;
    // The 12 bytes of kAck may arrive in pieces, so they are gathered first. A peer that closes
    // early makes recv return 0, which counts as no answer.
    while (received.size() < kAck.size()) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, millisLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return received.starts_with(kAck);
}

}  // namespace

std::filesystem::path instanceSocket(const char* runtimeDir, uid_t uid) {
    const std::filesystem::path folder =
        runtimeDir && runtimeDir[0] == '/'
            ? std::filesystem::path(runtimeDir) / "ombrix"
            : std::filesystem::path("/tmp/ombrix-" + std::to_string(uid));
    return folder / "instance";
}

std::string instanceLine(const std::string& url) {
    return "{\"arguments\":[\"" + url + "\"]}\n";
}

HandOff handOff(const std::filesystem::path& socket, const std::string& line, uid_t uid,
                std::chrono::milliseconds timeout) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket.string();
    // One byte must stay free for the terminating null, which the copy below includes through
    // size() + 1.
    if (path.size() >= sizeof address.sun_path) return HandOff::notListening;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return HandOff::refused;
    const auto deadline = Clock::now() + timeout;
    // A listener whose queue is full holds the connect for at most the time given.
    const auto waitMs = timeout.count();
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us.
    timeval limit{static_cast<time_t>(waitMs / 1000),
                  static_cast<suseconds_t>(waitMs % 1000 * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        // No socket file, a stale one without a listener, or a path component that is no folder:
        // these mean nobody listens, and they alone let sendToApplication start the application.
        return error == ENOENT || error == ECONNREFUSED || error == ENOTDIR ? HandOff::notListening
                                                                            : HandOff::refused;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    // Must precede the write: the && chain below sends nothing unless the peer's uid matches.
    const bool ours = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
                      size == sizeof peer && peer.uid == uid;
    const bool delivered = ours && writeAll(fd, line, deadline) && readAck(fd, deadline);
    ::close(fd);
    return delivered ? HandOff::delivered : HandOff::refused;
}

bool sendToApplication(const std::filesystem::path& socket, const std::string& url, uid_t uid,
                       const std::function<bool()>& start, std::chrono::milliseconds timeout) {
    // One deadline covers every attempt and the time start() takes, so each handOff gets only what
    // is left.
    const auto deadline = Clock::now() + timeout;
    const std::string line = instanceLine(url);
    const auto left = [&] { return std::chrono::milliseconds(millisLeft(deadline)); };
    auto result = handOff(socket, line, uid, left());
    if (result != HandOff::notListening) return result == HandOff::delivered;
    if (!start()) return false;
    // The application listens once it has started; until then the socket is missing or stale.
    while (millisLeft(deadline) > 0) {
        result = handOff(socket, line, uid, left());
        if (result != HandOff::notListening) return result == HandOff::delivered;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace omxfinder
