#include "core/SpawnOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

extern char** environ;

namespace omxfinder {
namespace {

bool spawnDetached(const char* program, const std::string& url, bool searchPath) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
    std::string argument = url;
    std::string name = program;
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t pid = -1;
    const int error = searchPath
                          ? ::posix_spawnp(&pid, program, &actions, &attributes, argv, environ)
                          : ::posix_spawn(&pid, program, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0;
}

}  // namespace

void SpawnOpener::launchWith(const std::filesystem::path& application, const std::string& url,
                             std::function<void(bool started)> done) {
    done(spawnDetached(application.c_str(), url, false));
}

void SpawnOpener::launchDefault(const std::string& url) {
    spawnDetached("xdg-open", url, true);
}

}  // namespace omxfinder
