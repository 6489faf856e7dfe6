#include "store/DaemonControl.h"

#include <sys/types.h>

#include <climits>
#include <filesystem>

#include "engine/DaemonLauncher.h"
#include "platform/Processes.h"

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

bool LauncherDaemonControl::listening() {
    return launcher_.listening();
}

void LauncherDaemonControl::start() {
    launcher_.start();
}

void LauncherDaemonControl::kill(std::optional<std::int64_t> pid) {
    launcher_.kill(stillTheEngine(pid));
}

std::optional<std::int64_t> LauncherDaemonControl::stillTheEngine(
    std::optional<std::int64_t> pid) const {
    if (!pid || *pid <= 1 || *pid > INT32_MAX) return std::nullopt;
    const auto target = static_cast<pid_t>(*pid);
    const auto owner = processes_.ownerOf(target);
    if (!owner || *owner != processes_.ownUid()) return std::nullopt;
    if (!isEngineCommandLine(processes_.commandLine(target))) return std::nullopt;
    return pid;
}

}  // namespace omx
