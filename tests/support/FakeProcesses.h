#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Processes.h"

namespace omx::test {

// Records what would be run and signalled; answers as the test sets it up.
class FakeProcesses final : public Processes {
public:
    struct Call {
        std::string program;
        std::vector<std::string> arguments;
        bool operator==(const Call&) const = default;
    };
    struct Process {
        uid_t owner = 0;
        std::vector<std::string> commandLine;
        bool ignoresTerm = false;
    };

    std::vector<Call> runs;
    std::vector<Call> starts;
    std::vector<std::pair<pid_t, int>> sentSignals;  // signals actually sent, not probes

    // Answer of run(); none means the program cannot be started.
    std::function<std::optional<ProcessOutput>(const Call&)> runAnswer;
    bool startFails = false;
    // Runs as the started program would, before startDetached answers.
    std::function<void(const Call&)> onStart;
    pid_t pid = 4000;
    uid_t uid = 1000;
    std::map<pid_t, Process> processes;  // processes that exist

    std::optional<ProcessOutput> run(const std::string& program,
                                     const std::vector<std::string>& arguments) override;
    std::optional<pid_t> startDetached(const std::string& program,
                                       const std::vector<std::string>& arguments) override;
    bool signal(pid_t target, int signalNumber) override;
    bool exists(pid_t target) override { return processes.count(target) > 0; }
    std::optional<uid_t> ownerOf(pid_t target) override;
    std::vector<std::string> commandLine(pid_t target) override;
    pid_t ownPid() override { return pid; }
    uid_t ownUid() override { return uid; }
};

}  // namespace omx::test
