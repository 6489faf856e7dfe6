#pragma once

#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include <optional>
#include <string>

namespace omx {

// The longest socket path we connect to, in UTF-8 bytes. Linux would take 107; the engine
// and its other clients agree on 103, so a longer path is refused everywhere alike.
inline constexpr std::size_t kMaxSocketPathBytes = 103;

// The address for path, or none when the path is longer than the limit.
std::optional<sockaddr_un> unixSocketAddress(const std::string& path);

struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
};

// SO_PEERCRED of a connected AF_UNIX socket.
std::optional<PeerCredentials> peerCredentials(int fd);

// Writes every byte, retrying partial and interrupted writes; never raises SIGPIPE.
// False when the connection broke before everything was written.
bool writeAll(int fd, const char* data, std::size_t size);
// The same, answering how many bytes went out before a write failed or gave up (a send
// time-out), so that a caller can tell a clean failure from one that left half a message.
std::size_t writeCounted(int fd, const char* data, std::size_t size);

}  // namespace omx
