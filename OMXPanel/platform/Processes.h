#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace omx {

struct ProcessOutput {
    int exitStatus = -1;  // the exit code, or -1 when the program ended by a signal
    std::string standardOutput;
};

// Running programs and signalling processes. Programs get an argument vector, never a
// shell command line.
class Processes {
public:
    virtual ~Processes() = default;

    // Runs the program and waits for it; none when it could not be started.
    virtual std::optional<ProcessOutput> run(const std::string& program,
                                             const std::vector<std::string>& arguments) = 0;
    // Starts the program in a session of its own with standard input, output and error on
    // /dev/null and SIGPIPE at its default; does not wait. Answers its pid, or none.
    virtual std::optional<pid_t> startDetached(const std::string& program,
                                               const std::vector<std::string>& arguments) = 0;
    // kill(2); true when the signal was sent.
    virtual bool signal(pid_t pid, int signalNumber) = 0;
    // True while the process exists and has not ended (a zombie has ended).
    virtual bool exists(pid_t pid) = 0;
    virtual std::optional<uid_t> ownerOf(pid_t pid) = 0;
    // The process's argument vector; empty when it cannot be read.
    virtual std::vector<std::string> commandLine(pid_t pid) = 0;
    virtual pid_t ownPid() = 0;
    virtual uid_t ownUid() = 0;
};

// posix_spawn and /proc.
class PosixProcesses final : public Processes {
public:
    std::optional<ProcessOutput> run(const std::string& program,
                                     const std::vector<std::string>& arguments) override;
    std::optional<pid_t> startDetached(const std::string& program,
                                       const std::vector<std::string>& arguments) override;
    bool signal(pid_t pid, int signalNumber) override;
    bool exists(pid_t pid) override;
    std::optional<uid_t> ownerOf(pid_t pid) override;
    std::vector<std::string> commandLine(pid_t pid) override;
    pid_t ownPid() override;
    uid_t ownUid() override;
};

}  // namespace omx
