#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <variant>

namespace omx {

// A refusal of a downloaded update; its message is what the user is told.
struct UpdateError {
    std::string message;
    bool operator==(const UpdateError&) const = default;
};

struct StagedUpdate {
    std::string app;       // the staged application folder
    bool inPlace = false;  // staged below the home folder: the application's folder is read-only
    bool operator==(const StagedUpdate&) const = default;
};

// What installing a downloaded build needs done, by the installation code, which the store
// may not reach itself.
class UpdateInstaller {
public:
    virtual ~UpdateInstaller() = default;

    // Whether the copy at this path may update itself.
    virtual bool isInstalledCopy(const std::string& app) = 0;
    // Unpacks and checks the archive in a stage folder beside the application. Blocks: never
    // on the main thread. Every failure comes back as an UpdateError; nothing is thrown.
    virtual std::variant<StagedUpdate, UpdateError> stage(const std::string& zip,
                                                          std::int64_t build,
                                                          const std::string& beside) = 0;
    // Starts the script that swaps the staged copy in once the process pid has ended.
    virtual void spawnSwap(pid_t pid, const std::string& app, const StagedUpdate& staged) = 0;
    // Removes the stage folder of a staged copy; failures are ignored.
    virtual void removeStage(const std::string& stagedApp) = 0;
};

}  // namespace omx
