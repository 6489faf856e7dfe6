/*
 * Implements the opener with sockets and child processes: deliver goes through sendToApplication,
 * while start and launchDefault both spawn a detached program with a single argument. The calls
 * keep no state between them.
 */
#include "core/SpawnOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "core/HandOff.h"

extern char** environ;

namespace omxfinder {
namespace {

bool spawnDetached(const char* program, const std::string& argument, bool searchPath) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // An ignored signal stays ignored across exec, so SIGPIPE is put back to its default for the
    // child.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // The session and the signal set above take effect only through these flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
    // argv needs writable strings, so both are copied and live until the spawn call returns.
    std::string first = argument;
    std::string name = program;
    char* argv[] = {name.data(), first.data(), nullptr};
    pid_t pid = -1;
    const int error = searchPath
                          ? ::posix_spawnp(&pid, program, &actions, &attributes, argv, environ)
                          : ::posix_spawn(&pid, program, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The spawn functions return the error number directly. Success means the child was created,
    // not that its work succeeded.
    return error == 0;
}

}  // namespace

bool SpawnOpener::deliver(const std::string& url, const std::function<bool()>& start) {
    const uid_t uid = ::getuid();
    return sendToApplication(instanceSocket(std::getenv("XDG_RUNTIME_DIR"), uid), url, uid, start,
                             kStartTimeout);
}

bool SpawnOpener::start(const std::filesystem::path& application) {
    return spawnDetached(application.c_str(), "--hidden", false);
}

void SpawnOpener::launchDefault(const std::string& url) {
    spawnDetached("xdg-open", url, true);
}

}  // namespace omxfinder
