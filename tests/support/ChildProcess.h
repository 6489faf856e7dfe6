#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace omx::test {

// A program run as a child process, with its standard output and error captured. Killed and
// reaped on destruction if it is still running.
class ChildProcess {
public:
    static constexpr std::chrono::milliseconds kWait{10000};

    // How the process ended: its exit code, or the signal that ended it.
    struct Exit {
        std::optional<int> code;
        std::optional<int> signal;
    };

    // The development engine's path, from OMX_TEST_DEVENGINE.
    static std::string developmentEngine();

    // Runs program with this argument vector (argv[0] included) and the test's own
    // environment, where the given "NAME=value" entries replace or add to ours.
    ChildProcess(const std::string& program, std::vector<std::string> argv,
                 std::vector<std::string> extraEnvironment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Waits until the socket takes connections; false when the process exits first or the
    // time runs out.
    bool waitListening(const std::filesystem::path& socketPath,
                       std::chrono::milliseconds timeout = kWait);
    // How the process ended, once it has; none when it is still running after the time.
    std::optional<Exit> waitExit(std::chrono::milliseconds timeout = kWait);
    bool running() const { return started() && !exit_; }
    bool signal(int signalNumber);

    // What the process wrote, complete once it has ended.
    const std::string& standardOutput();
    const std::string& standardError();

private:
    void drainPipes();

    pid_t pid_ = -1;
    int pidFd_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::optional<Exit> exit_;
    std::string out_;
    std::string err_;
};

}  // namespace omx::test

namespace omx::test {

// The development engine as a child process.
class EngineProcess : public ChildProcess {
public:
    explicit EngineProcess(std::vector<std::string> argv = {"omx", "daemon"},
                           std::vector<std::string> extraEnvironment = {})
        : ChildProcess(developmentEngine(), std::move(argv), std::move(extraEnvironment)) {}
};

}  // namespace omx::test
