/*
 * Builds Unix socket addresses, reads the peer's credentials and sends whole buffers over a
 * connected socket.
 */
#include "platform/UnixSocket.h"

#include <cerrno>
#include <cstring>

namespace omx {

std::optional<sockaddr_un> unixSocketAddress(const std::string& path) {
    if (path.size() > kMaxSocketPathBytes) return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // No terminator is copied: the zeroed struct supplies it, since the length limit leaves room
    // in sun_path.
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

std::optional<PeerCredentials> peerCredentials(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials) {
        return std::nullopt;
    }
    return PeerCredentials{credentials.pid, credentials.uid};
}

bool writeAll(int fd, const char* data, std::size_t size) {
    return writeCounted(fd, data, size) == size;
}

std::size_t writeCounted(int fd, const char* data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        // MSG_NOSIGNAL turns a closed peer into an error return.
        const ssize_t n = ::send(fd, data + written, size - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // Ends on any other error, including a send time-out; written keeps the bytes already
        // accepted.
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    return written;
}

}  // namespace omx
