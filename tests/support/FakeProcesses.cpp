/*
 * Answers process calls from the test's table and callbacks and records them, so no real program
 * is run or signalled. A started program enters the table only if the test puts it there, for
 * example from onStart.
 */
#include "support/FakeProcesses.h"

#include <csignal>

namespace omx::test {

std::optional<ProcessOutput> FakeProcesses::run(const std::string& program,
                                                const std::vector<std::string>& arguments) {
    runs.push_back({program, arguments});
    if (!runAnswer) return std::nullopt;
    return runAnswer(runs.back());
}

std::optional<pid_t> FakeProcesses::startDetached(const std::string& program,
                                                  const std::vector<std::string>& arguments) {
    starts.push_back({program, arguments});
    if (startFails) return std::nullopt;
    if (onStart) onStart(starts.back());
    // Failed starts count too: if the first start fails, the second one's pid is 5002.
    return 5000 + static_cast<pid_t>(starts.size());
}

bool FakeProcesses::signal(pid_t target, int signalNumber) {
    const auto it = processes.find(target);
    // Signal 0 only asks whether the process exists, so it is answered before anything is
    // recorded.
    if (signalNumber == 0) return it != processes.end();
    sentSignals.emplace_back(target, signalNumber);
    if (it == processes.end()) return false;
    // Other signals, and a SIGTERM the process ignores, succeed but leave it in the table.
    if (signalNumber == SIGKILL || (signalNumber == SIGTERM && !it->second.ignoresTerm)) {
        processes.erase(it);
    }
    return true;
}

std::optional<uid_t> FakeProcesses::ownerOf(pid_t target) {
    const auto it = processes.find(target);
    if (it == processes.end()) return std::nullopt;
    return it->second.owner;
}

std::vector<std::string> FakeProcesses::commandLine(pid_t target) {
    const auto it = processes.find(target);
    if (it == processes.end()) return {};
    return it->second.commandLine;
}

}  // namespace omx::test
