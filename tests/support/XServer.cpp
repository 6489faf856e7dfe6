#include "support/XServer.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace omx::test {
namespace {

// The pid in a display's lock file; none without one.
std::optional<long> lockOwner(int number) {
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = 0;
    if (!lock || !(lock >> pid)) return std::nullopt;
    return pid;
}

// A display number is taken while the server named in its lock file runs; the server itself
// clears a lock left by one that is gone.
bool displayTaken(int number) {
    if (!std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) return false;
    const auto pid = lockOwner(number);
    if (!pid || *pid <= 0) return true;
    return ::kill(static_cast<pid_t>(*pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::unique_ptr<ChildProcess> startXvfb(int first, int last, std::string& display) {
    if (::access(kXvfb.c_str(), X_OK) != 0) return nullptr;
    for (int number = first; number < last; ++number) {
        if (displayTaken(number)) continue;
        const std::string name = ":" + std::to_string(number);
        auto server = std::make_unique<ChildProcess>(
            kXvfb, std::vector<std::string>{"Xvfb", name, "-screen", "0", "1280x800x24",
                                            "-nolisten", "tcp"});
        // Another run may have started a server on the same number at the same moment: the
        // display is ours only when the lock names our server.
        if (server->waitListening("/tmp/.X11-unix/X" + std::to_string(number)) &&
            lockOwner(number) == server->pid()) {
            display = name;
            return server;
        }
        if (server->signal(SIGTERM)) server->waitExit();
    }
    return nullptr;
}

}  // namespace omx::test
