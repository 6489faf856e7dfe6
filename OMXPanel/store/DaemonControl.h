#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace omx {

class DaemonLauncher;
class Processes;

// The engine process as the health check and the replacement drive it.
class DaemonControl {
public:
    virtual ~DaemonControl() = default;

    // Whether something listens on the control socket now; does not block.
    virtual bool listening() = 0;
    virtual void start() = 0;
    // Stops the engine with this pid, or every engine of ours without one. Blocks for a
    // second or more: never on the main thread.
    virtual void kill(std::optional<std::int64_t> pid) = 0;
};

// True for the command line of an engine: "omx daemon", or node running a script with
// "daemon".
bool isEngineCommandLine(const std::vector<std::string>& arguments);

// The launcher. A remembered pid may belong to another program by the time it is signalled
// (the engine ended and the number was reused), so it is signalled only while the process is
// ours and runs an engine; otherwise the engines are searched for as if no pid were known.
class LauncherDaemonControl final : public DaemonControl {
public:
    LauncherDaemonControl(const DaemonLauncher& launcher, Processes& processes)
        : launcher_(launcher), processes_(processes) {}

    bool listening() override;
    void start() override;
    void kill(std::optional<std::int64_t> pid) override;

    // The pid when it is still an engine of ours, else none.
    std::optional<std::int64_t> stillTheEngine(std::optional<std::int64_t> pid) const;

private:
    const DaemonLauncher& launcher_;
    Processes& processes_;
};

}  // namespace omx
