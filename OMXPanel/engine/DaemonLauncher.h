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
    static inline const std::string kPgrep = "/usr/bin/pgrep";
    static inline const std::string kSearchPattern = "omx daemon$";

    // sleep waits between the two signals; tests pass their own.
    DaemonLauncher(Processes& processes, Bundle bundle,
                   std::function<void(Millis)> sleep = nullptr);

    // True when a connection to the control socket succeeds now. Never blocks: a listener
    // whose backlog is full counts as listening.
    bool listening() const;
    std::optional<Target> resolveTarget() const;
    // Starts one engine when one can be found; reports nothing.
    void start() const;
    // SIGTERM, a second later SIGKILL to what is left: the given engine, or without one
    // every engine of this user the process search finds. A pid is signalled only while it
    // is an engine of this user other than ourselves; a remembered pid may have been reused
    // by another program since, which is then left alone (and no search is made instead).
    void kill(std::optional<std::int64_t> pid) const;

private:
    bool signallable(std::int64_t pid) const;
    std::vector<pid_t> searchEngines() const;

    Processes& processes_;
    Bundle bundle_;
    std::function<void(Millis)> sleep_;
};

}  // namespace omx
