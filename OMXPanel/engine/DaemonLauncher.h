#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bundle.h"
#include "platform/Processes.h"
#include "platform/Scheduler.h"

namespace omx {

// Finds, starts and stops the engine process. Holds no state of its own; the operations
// block (kill for at least a second), so callers pick the thread.
// True for the command line of an engine: "omx daemon", or node running a script with
// "daemon".
bool isEngineCommandLine(const std::vector<std::string>& arguments);

class DaemonLauncher {
public:
    struct Target {
        enum class Kind { binary, node };
        Kind kind;
        std::string path;
        bool operator==(const Target&) const = default;
    };

    static inline const std::string kSocketPath = "~/.omx/control.sock";
    static inline const std::string kResourceName = "omx";
    static inline const std::string kScriptVariable = "OMX_CLI";
    static inline const std::string kDeveloperScript =
        "~/Developer/ombrix-repo/engine-node/dist/src/cli/index.js";
    static inline const std::string kEnv = "/usr/bin/env";

    // sleep waits between the two signals; tests pass their own.
    DaemonLauncher(Processes& processes, Bundle bundle,
                   std::function<void(Millis)> sleep = nullptr);

    // True when a connection to the control socket succeeds now. Never blocks: a listener
    // whose backlog is full counts as listening.
    bool listening() const;
    std::optional<Target> resolveTarget() const;
    // Starts one engine when one can be found and its folder can be used; reports nothing.
    void start() const;
    // Why "~/.omx" cannot hold the engine's socket: a link, not a folder, another user's. A
    // folder of ours that others may change is made private first.
    std::optional<std::string> folderProblem() const;
    // SIGTERM, a second later SIGKILL to what is left: the given engine, or without one the
    // engine that serves this home's control socket (the process on the other end of a
    // connection to it); engines of other sessions and other home folders are left alone. A
    // pid is signalled only while it is an engine of this user other than ourselves; a
    // remembered pid may have been reused by another program since, which is then left alone
    // (and no search is made instead).
    void kill(std::optional<std::int64_t> pid) const;

private:
    bool signallable(std::int64_t pid) const;
    std::optional<pid_t> servingEngine() const;

    Processes& processes_;
    Bundle bundle_;
    std::function<void(Millis)> sleep_;
};

}  // namespace omx
