#pragma once

#include "platform/Processes.h"
#include "store/UpdateInstaller.h"

namespace omx {

// The store's installer: SelfUpdate's staging and swap script, on these processes.
class SelfUpdateInstaller final : public UpdateInstaller {
public:
    explicit SelfUpdateInstaller(Processes& processes) : processes_(processes) {}

    bool isInstalledCopy(const std::string& app) override;
    std::variant<StagedUpdate, UpdateError> stage(const std::string& zip, std::int64_t build,
                                                  const std::string& beside) override;
    // The identifier the script checks the old copy against is read now, from its Info.json.
    void spawnSwap(pid_t pid, const std::string& app, const StagedUpdate& staged) override;
    void removeStage(const std::string& stagedApp) override;

private:
    Processes& processes_;
};

}  // namespace omx
