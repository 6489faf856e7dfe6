#include "engine/DaemonLauncher.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/Files.h"
#include "platform/Home.h"
#include "platform/UnixSocket.h"

namespace omx {

namespace {

std::string programName(const std::string& argument) {
    return std::filesystem::path(argument).filename().string();
}

}  // namespace

bool isEngineCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.size() == 2) {
        return programName(arguments[0]) == DaemonLauncher::kResourceName &&
               arguments[1] == "daemon";
    }
    if (arguments.size() == 3) {
        const auto program = programName(arguments[0]);
        return (program == "node" || program == "nodejs") && !arguments[1].empty() &&
               arguments[2] == "daemon";
    }
    return false;
}

DaemonLauncher::DaemonLauncher(Processes& processes, Bundle bundle,
                               std::function<void(Millis)> sleep)
    : processes_(processes), bundle_(std::move(bundle)), sleep_(std::move(sleep)) {
    if (!sleep_) sleep_ = [](Millis delay) { std::this_thread::sleep_for(delay); };
}

bool DaemonLauncher::listening() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const auto address = unixSocketAddress(expandTilde(kSocketPath));
    bool connected = false;
    if (address) {
        int result;
        do {
            result = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
        } while (result != 0 && errno == EINTR);
        // A full backlog answers EAGAIN at once instead of blocking: someone listens.
        connected = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
    }
    ::close(fd);
    return connected;
}

std::optional<DaemonLauncher::Target> DaemonLauncher::resolveTarget() const {
    if (const auto engine = bundle_.resource(kResourceName)) {
        return Target{Target::Kind::binary, engine->string()};
    }
    if (const char* script = std::getenv(kScriptVariable.c_str())) {
        return Target{Target::Kind::node, script};
    }
    const auto developer = expandTilde(kDeveloperScript);
    std::error_code error;
    if (std::filesystem::is_regular_file(developer, error)) {
        return Target{Target::Kind::node, developer};
    }
    return std::nullopt;
}

std::optional<std::string> DaemonLauncher::folderProblem() const {
    const auto folder =
        Files::openPrivateFolder(std::filesystem::path(expandTilde(kSocketPath)).parent_path());
    if (folder.fd < 0) return folder.problem;
    ::close(folder.fd);
    return std::nullopt;
}

void DaemonLauncher::start() const {
    if (folderProblem()) return;
    const auto target = resolveTarget();
    if (!target) return;
    if (target->kind == Target::Kind::node) {
        std::error_code error;
        if (!std::filesystem::exists(target->path, error)) return;
        (void)processes_.startDetached(kEnv, {"node", target->path, "daemon"});
        return;
    }
    (void)processes_.startDetached(target->path, {"daemon"});
}

bool DaemonLauncher::signallable(std::int64_t pid) const {
    // 0, -1 and negative pids address process groups, and a 64-bit pid cut to 32 bits can
    // become one; never signal ourselves, another user's process or one that is no engine.
    if (pid <= 1 || pid > INT32_MAX) return false;
    const auto target = static_cast<pid_t>(pid);
    if (target == processes_.ownPid()) return false;
    const auto owner = processes_.ownerOf(target);
    return owner && *owner == processes_.ownUid() &&
           isEngineCommandLine(processes_.commandLine(target));
}

std::optional<pid_t> DaemonLauncher::servingEngine() const {
    const auto address = unixSocketAddress(expandTilde(kSocketPath));
    if (!address) return std::nullopt;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return std::nullopt;
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    } while (result != 0 && errno == EINTR);
    std::optional<pid_t> pid;
    // The credentials of a listener are those of the process that listens.
    if (result == 0) {
        if (const auto peer = peerCredentials(fd); peer && peer->pid > 0) pid = peer->pid;
    }
    ::close(fd);
    return pid;
}

void DaemonLauncher::kill(std::optional<std::int64_t> pid) const {
    std::vector<pid_t> targets;
    if (pid) {
        targets.push_back(static_cast<pid_t>(*pid));
        if (!signallable(*pid)) targets.clear();
    } else if (const auto found = servingEngine(); found && signallable(*found)) {
        targets.push_back(*found);
    }
    if (targets.empty()) {
        sleep_(Millis{1000});
        return;
    }
    for (const auto target : targets)
        processes_.signal(target, SIGTERM);
    sleep_(Millis{1000});
    for (const auto target : targets) {
        if (processes_.exists(target)) processes_.signal(target, SIGKILL);
    }
}

}  // namespace omx
