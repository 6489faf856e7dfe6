#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace omx::devengine {

// The listening control socket. Claiming never replaces a live listener; a socket file that
// nothing listens on is stale and is replaced. The file goes with the object, unless another
// one has taken its place meanwhile.
class ControlSocket {
public:
    // The same limit the application's client keeps (the path field holds 103 bytes and a zero).
    static constexpr std::size_t kMaxPathBytes = 103;

    static std::optional<ControlSocket> claim(const std::filesystem::path& path,
                                              std::string& error);

    ControlSocket(ControlSocket&& other) noexcept;
    ControlSocket& operator=(ControlSocket&&) = delete;
    ControlSocket(const ControlSocket&) = delete;
    ~ControlSocket();

    // Non-blocking, close-on-exec.
    int fd() const { return fd_; }

private:
    ControlSocket(int fd, std::filesystem::path path, dev_t device, ino_t inode);

    int fd_;
    std::filesystem::path path_;
    dev_t device_;
    ino_t inode_;
};

}  // namespace omx::devengine
