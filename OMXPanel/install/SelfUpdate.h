#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Processes.h"
#include "store/UpdateInstaller.h"

namespace omx {

// Installing a downloaded build: unpacking and checking it in a stage folder, and the script
// that swaps it in once the application has ended. The unpacking and the signature checks run
// in the stage helper program (see StageProtocol.h), never in the application's process.
// Nothing here touches the store; the staging blocks and runs off the main thread.
class SelfUpdate {
public:
    static inline const std::string kStagePrefix = ".Ombrix-update-";
    // Info.json keys of ours: a development build never updates itself; the public keys (hex)
    // whose release signature an update must carry.
    static inline const std::string kDevelopmentBuildKey = "OMXDevelopmentBuild";
    static inline const std::string kTrustedReleaseKeysKey = "OMXTrustedReleaseKeys";

    static inline const std::string kNotUnpacked = "The download could not be unpacked.";
    static inline const std::string kNoApp = "The download did not contain the app.";
    static inline const std::string kSignatureInvalid = "The new version's signature is not valid.";
    static inline const std::string kOtherDeveloper =
        "The new version was not signed by the same developer.";
    static inline const std::string kNotNotarized =
        "The new version is not a released build (no trusted release signature).";
    static inline const std::string kNotOmbrix = "The download is not Ombrix.";
    static inline const std::string kNotAnnounced =
        "The download is not the build that was announced.";
    static inline const std::string kHelperMissing =
        "This copy's update helper (Resources/omx-stage) cannot be started.";
    static inline const std::string kNotChecked = "The download could not be checked.";
    static inline const std::string kNotNewer = "The download is not newer than this version.";
    static std::string readOnlyFolderMessage(const std::string& folder);

    // Whether the copy at this path may update itself: not on a mounted image, not in a
    // translocation or build folder, and not a development build.
    static bool isInstalledCopy(const std::string& path);

    // Has the stage helper of the running copy at `beside` unpack the archive into the stage
    // folder and check that it holds a valid copy of this application, signed by the same
    // developer, released, and of this build. A build that is not newer than the running one
    // (a signed old build is still an attack) is refused before anything is written. Every
    // refusal after the stage folder exists removes it.
    static std::variant<StagedUpdate, UpdateError> stageUpdate(Processes& processes,
                                                               const std::string& zip,
                                                               std::int64_t build,
                                                               const std::string& beside);
    // The same, run with posix_spawn.
    static std::variant<StagedUpdate, UpdateError> stageUpdate(const std::string& zip,
                                                               std::int64_t build,
                                                               const std::string& beside);

    // The signing team of an application folder, as this helper reads it; "not set" for an
    // unsigned one, none when its signature cannot be read.
    static std::optional<std::string> teamID(Processes& processes,
                                             const std::filesystem::path& helper,
                                             const std::string& path);
    // The same, asked of the running copy's helper.
    static std::optional<std::string> teamID(const std::string& path);

    // What the application started again needs of the session, so that it finds the display
    // even where no service manager of the user holds it.
    static inline const std::vector<std::string> kSessionVariables = {
        "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY",
        "HOME"};

    // The script's fixed text: waiting for PID to end, the swap, removing the stage folder
    // and starting the application again. Its arguments are "NAME=value" pairs; it keeps
    // those of the session variables and gives them to the started application only.
    static std::string swapScript(bool inPlace);
    // Starts the script detached with exactly PID, OLD, NEW and PATH in its environment, and
    // the session variables this process has (set and not empty) as its arguments.
    // Starts nothing, and answers false, unless OLD is an application folder with this
    // identifier and NEW an application folder directly inside a stage folder.
    static bool spawnSwapHelper(Processes& processes, pid_t pid, const std::string& oldApp,
                                const std::string& newApp, bool inPlace,
                                const std::optional<std::string>& identifier);

    // Removes the stage folder that holds a staged application folder; failures are ignored.
    static void removeStage(const std::string& stagedApp);
};

}  // namespace omx
