/*
 * Adapts SelfUpdate's static functions to the store's installer interface. It turns an exception
 * from staging into an UpdateError and gives the swap its process runner and the installed copy's
 * identifier.
 */
#include "install/SelfUpdateInstaller.h"

#include <exception>

#include "install/SelfUpdate.h"
#include "platform/Bundle.h"

namespace omx {

bool SelfUpdateInstaller::isInstalledCopy(const std::string& app) {
    return SelfUpdate::isInstalledCopy(app);
}

// Nothing thrown may leave the background thread the staging runs on.
std::variant<StagedUpdate, UpdateError> SelfUpdateInstaller::stage(const std::string& zip,
                                                                   std::int64_t build,
                                                                   const std::string& beside) {
    try {
        // This overload takes no Processes, so processes_ serves the swap alone.
        return SelfUpdate::stageUpdate(zip, build, beside);
    } catch (const std::exception& error) {
        // The exception's text becomes the error's message, so the caller meets it like a refusal.
        return UpdateError{error.what()};
    }
}

void SelfUpdateInstaller::spawnSwap(pid_t pid, const std::string& app, const StagedUpdate& staged) {
    const auto identifier = Bundle(app).info("CFBundleIdentifier");
    SelfUpdate::spawnSwapHelper(processes_, pid, app, staged.app, staged.inPlace, identifier);
}

void SelfUpdateInstaller::removeStage(const std::string& stagedApp) {
    SelfUpdate::removeStage(stagedApp);
}

}  // namespace omx
