#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "desktop/InstanceMessage.h"

namespace omx {

// Where one user's running instance listens for later starts, and who is the running one.
namespace SingleInstance {

inline const std::string kFolderName = "ombrix";
inline const std::string kSocketName = "instance";
inline const std::string kLockName = "instance.lock";

// "<XDG_RUNTIME_DIR>/ombrix", or "/tmp/ombrix-<uid>" when the variable is unset, empty or
// relative. Created with mode 0700; an existing one must be a real folder of this user, and
// loses any access of others. None when that cannot be had.
std::optional<std::filesystem::path> folder(const char* runtimeDir, uid_t uid);

// Where this start meets the others: the folder above, or when that cannot be had (another
// user made "/tmp/ombrix-<uid>"), "<home>/.omx/instance", made private the same way. The
// note says, for the log, why the usual place was passed over or nothing could be had.
struct Place {
    std::optional<std::filesystem::path> folder;
    std::string note;
};
Place place(const char* runtimeDir, uid_t uid, const std::filesystem::path& home);

// The exclusive lock that makes its holder the running instance, held until destruction
// or the end of the process.
class Lock {
public:
    // None when another process holds it (or the file cannot be opened).
    static std::optional<Lock> acquire(const std::filesystem::path& folder);

    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    Lock(const Lock&) = delete;
    ~Lock();

private:
    explicit Lock(int fd) : fd_(fd) {}
    int fd_;
};

// Hands the message to the instance listening at socketPath and waits for its answer. The
// running instance may still be starting, so a refused connection is tried again until the
// time is up. Only a listener of this same user is told anything. False when nothing took
// the message in time.
bool forward(const std::filesystem::path& socketPath, const InstanceMessage& message, uid_t uid,
             std::chrono::milliseconds timeout);

}  // namespace SingleInstance
}  // namespace omx
