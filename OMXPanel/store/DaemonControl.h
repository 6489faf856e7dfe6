#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace omx {

class DaemonLauncher;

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
    // Why the engine's folder cannot be used (it is a link, another user's, ...), after a
    // folder of ours that others could change was made private; none when it can.
    virtual std::optional<std::string> folderProblem() { return std::nullopt; }
};

// The launcher, which signals a pid only while it is still an engine of ours.
class LauncherDaemonControl final : public DaemonControl {
public:
    explicit LauncherDaemonControl(const DaemonLauncher& launcher) : launcher_(launcher) {}

    bool listening() override;
    void start() override;
    void kill(std::optional<std::int64_t> pid) override;
    std::optional<std::string> folderProblem() override;

private:
    const DaemonLauncher& launcher_;
};

}  // namespace omx
