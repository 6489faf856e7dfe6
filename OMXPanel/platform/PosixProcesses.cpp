/*
 * Starts programs with posix_spawn and reads facts about processes from /proc. Both ways of
 * starting use SpawnSetup for the child's signals and descriptors and waitFor to collect its end.
 * The queries read a snapshot through readFile, where an unreadable entry looks empty, so a
 * process that vanishes midway gives an ordinary negative answer.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <thread>

#include "platform/Files.h"
#include "platform/Processes.h"

extern char** environ;

namespace omx {
namespace {

// Owns the spawn settings for one start. Copying is disabled because the destructor releases both
// objects.
struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};

    explicit SpawnSetup(short extraFlags) {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // The application ignores SIGPIPE, and ignored signals survive exec.
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        sigset_t none;
        sigemptyset(&none);
        // The child would otherwise inherit the signals blocked in the calling thread.
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(
            &attributes,
            static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | extraFlags));
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The pointers borrow from program and arguments, which must outlive the spawn call. The closing
// null marks the end of the vector.
std::vector<char*> argumentVector(const std::string& program,
                                  const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Retries when a signal interrupts the wait; -1 stands for an end by signal as well as for a
// failed wait.
int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::string& path) {
    return Files::read(path).value_or("");
}

}  // namespace

std::optional<ProcessOutput> PosixProcesses::run(const std::string& program,
                                                 const std::vector<std::string>& arguments) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of other children. The dup2 below gives this child a
    // copy on descriptor 1 without that flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    SpawnSetup setup(0);
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    auto argv = argumentVector(program, arguments);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes,
                                    argv.data(), environ);
    ::close(pipeFds[1]);
    if (error != 0) {
        ::close(pipeFds[0]);
        return std::nullopt;
    }
    ProcessOutput output;
    char buffer[4096];
    // Output is drained before waiting: a child that fills the pipe would block and never end.
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.standardOutput.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    output.exitStatus = waitFor(pid);
    return output;
}

std::optional<pid_t> PosixProcesses::startDetached(const std::string& program,
                                                   const std::vector<std::string>& arguments) {
    // A new session detaches the child from the application's terminal and process group.
    SpawnSetup setup(POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    auto argv = argumentVector(program, arguments);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(),
                      environ) != 0) {
        return std::nullopt;
    }
    // The child is ours until it ends; reap it so that it never lingers as a zombie.
    std::thread([pid] { waitFor(pid); }).detach();
    return pid;
}

bool PosixProcesses::signal(pid_t pid, int signalNumber) {
    return ::kill(pid, signalNumber) == 0;
}

bool PosixProcesses::exists(pid_t pid) {
    // kill reads zero and negative numbers as process groups, not as single processes.
    if (pid <= 0) return false;
    // Any other error, such as EPERM, still means that the process is there.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The command name stands in parentheses and may itself contain them, so the last one counts.
    // In "42 (my) app) Z 1" it is at index 11 and the state, Z, at 13.
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return false;
    const char state = stat[close + 2];
    return state != 'Z' && state != 'X' && state != 'x';
}

std::optional<uid_t> PosixProcesses::ownerOf(pid_t pid) {
    if (pid <= 0) return std::nullopt;
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Uid:", 0) != 0) continue;
        std::istringstream fields(line.substr(4));
        long long uid = -1;
        // The first number on the line is the real user id, the same kind that ownUid answers.
        if (fields >> uid && uid >= 0) return static_cast<uid_t>(uid);
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> PosixProcesses::commandLine(pid_t pid) {
    std::vector<std::string> result;
    if (pid <= 0) return result;
    const std::string raw = readFile("/proc/" + std::to_string(pid) + "/cmdline");
    std::string current;
    for (const char c : raw) {
        // Each argument ends with a null byte, so "ls\0-l\0" gives "ls" and "-l", and empty
        // arguments are kept.
        if (c == '\0') {
            result.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Keeps a last piece that has no closing null byte.
    if (!current.empty()) result.push_back(current);
    return result;
}

pid_t PosixProcesses::ownPid() {
    return ::getpid();
}

uid_t PosixProcesses::ownUid() {
    return ::getuid();
}

}  // namespace omx
