/*
 * Starts a program for a test, captures its output through two pipes, and waits for its end on a
 * pidfd, which lets poll apply a timeout. The constructor spawns the child, and a failure leaves
 * the object in the not-started state. waitExit() is the one place that reaps the child: it keeps
 * the result for later calls and then reads the pipes, so the captured texts are empty until it
 * has seen the exit. waitListening() and the destructor go through it too.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/UnixSocket.h"

extern char** environ;

namespace omx::test {

namespace {

// Builds the null-terminated array that posix_spawn expects. The pointers lead into the given
// strings, so these must stay alive and unchanged until the spawn is done.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Trying to connect tells more than looking for the file: a socket file that nobody listens on
// refuses the connection. The server sees a connection that closes at once.
bool acceptsConnections(const std::filesystem::path& socketPath) {
    const auto address = omx::unixSocketAddress(socketPath.string());
    if (!address) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&*address),
                                         sizeof *address) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

}  // namespace

// Gives an empty string when the variable is not set.
std::string ChildProcess::developmentEngine() {
    const char* path = std::getenv("OMX_TEST_DEVENGINE");
    return path ? path : "";
}

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> argv,
                           std::vector<std::string> extraEnvironment) {
    // getenv finds the first of two entries with one name, so a given entry replaces ours.
    const auto overridden = [&](std::string_view entry) {
        // The name keeps its "=", so a given "FOO=1" replaces "FOO=0" but leaves "FOOBAR=2" alone.
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(extraEnvironment.begin(), extraEnvironment.end(),
                           [&](const std::string& extra) { return extra.starts_with(name); });
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (!overridden(*entry)) environment.emplace_back(*entry);
    }
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());

    int out[2];
    int err[2];
    // Close-on-exec keeps the pipe ends out of the child, except for the copies that the dup2
    // actions make as its descriptors 1 and 2.
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    auto args = pointers(argv);
    auto env = pointers(environment);
    pid_t pid = -1;
    const int spawned =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), env.data());
    // The parent also gives up its write ends here. If it kept them, drainPipes() would never meet
    // the end of the data.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // Kept even when the spawn failed, so that the destructor closes them.
    outFd_ = out[0];
    errFd_ = err[0];
    if (spawned != 0) return;
    pid_ = pid;
    // glibc 2.36 declares pidfd_open without C linkage, so it cannot be linked from C++.
    pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// A child that is still running is killed and then reaped, so no test leaves a process or a zombie
// behind.
ChildProcess::~ChildProcess() {
    if (running()) {
        ::kill(pid_, SIGKILL);
        waitExit();
    }
    if (pidFd_ >= 0) ::close(pidFd_);
    if (outFd_ >= 0) ::close(outFd_);
    if (errFd_ >= 0) ::close(errFd_);
}

bool ChildProcess::waitListening(const std::filesystem::path& socketPath,
                                 std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running() && std::chrono::steady_clock::now() < deadline) {
        if (acceptsConnections(socketPath)) return true;
        // Wakes at once when the process exits instead of coming up.
        pollfd polled{pidFd_, POLLIN, 0};
        // The 10 ms wait is also the pause between two attempts to connect. On an exit, the zero
        // timeout only collects the status that is already there.
        if (::poll(&polled, 1, 10) > 0) waitExit(std::chrono::milliseconds{0});
    }
    return false;
}

// Returns the stored result when the exit was seen before, and nothing when the child never
// started or is still running at the deadline. After a timeout it can be called again.
std::optional<ChildProcess::Exit> ChildProcess::waitExit(std::chrono::milliseconds timeout) {
    if (exit_ || !started()) return exit_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd polled{pidFd_, POLLIN, 0};
        // The time left is worked out anew on each turn, so interruptions by signals do not extend
        // the wait. It is held at 0 or more because a negative timeout makes poll wait without
        // limit.
        int ready = ::poll(&polled, 1, static_cast<int>(std::max<long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        break;
    }
    int status = 0;
    // The pidfd is readable only once the process has ended, so this collects the status without a
    // long wait.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    Exit result;
    // Only one of the two is set: the code after a normal exit, the signal after a killing one.
    if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    exit_ = result;
    drainPipes();
    return exit_;
}

bool ChildProcess::signal(int signalNumber) {
    // The check comes first because the system may give a reaped process id to another process.
    return running() && ::kill(pid_, signalNumber) == 0;
}

const std::string& ChildProcess::standardOutput() {
    return out_;
}

const std::string& ChildProcess::standardError() {
    return err_;
}

// Read once the process has ended: its ends of the pipes are closed, so reading meets the end.
void ChildProcess::drainPipes() {
    // One pipe is read to its end before the other, which cannot block on a child that has already
    // ended.
    for (auto [fd, text] : {std::pair{outFd_, &out_}, std::pair{errFd_, &err_}}) {
        char chunk[4096];
        for (;;) {
            ssize_t count = ::read(fd, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            text->append(chunk, static_cast<std::size_t>(count));
        }
    }
}

}  // namespace omx::test
