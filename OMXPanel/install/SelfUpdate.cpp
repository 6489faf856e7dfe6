/*
 * Stages an update from a zip archive and swaps it for the installed application once that process
 * has exited. stageUpdate prepares a stage folder, lets the installed copy's helper unpack and
 * check the archive there, and returns the new folder together with the kind of swap it needs.
 * spawnSwapHelper checks both paths and starts a detached shell script that waits, swaps, deletes
 * the stage and relaunches. The stage is the parent of the staged application and gets deleted
 * whole, so spawnSwapHelper and removeStage both insist on its name prefix.
 */
#include "install/SelfUpdate.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "install/ApplicationFolder.h"
#include "install/StageProtocol.h"
#include "platform/Bundle.h"
#include "platform/Home.h"

namespace omx {
namespace fs = std::filesystem;
namespace {

// The arguments after the script are "NAME=value" pairs of the session; only the display
// variables among them are kept, for the relaunch alone. About 120 s of pauses of 0.3 s
// follow; then the application is left alone.
const std::string kWaitScript = R"sh(n=$#
while [ "$n" -gt 0 ]; do
  a=$1
  shift
  n=$((n - 1))
  case "$a" in
    DISPLAY=* | WAYLAND_DISPLAY=* | XDG_RUNTIME_DIR=* | DBUS_SESSION_BUS_ADDRESS=* | \
      XAUTHORITY=* | HOME=*) set -- "$@" "$a" ;;
  esac
done
n=0
while kill -0 "$PID" 2>/dev/null; do
  n=$((n + 1))
  if [ "$n" -gt 400 ]; then
    rm -rf "$(dirname "$NEW")"
    exit 0
  fi
  sleep 0.3
done
)sh";

// The backup is deleted only after both moves succeed. If the second one fails, it is moved back,
// but only when nothing stands at OLD; -L is tested too because -e is false for a dangling link. A
// leftover backup goes first, since mv would otherwise put OLD inside that folder instead of
// renaming it.
const std::string kSwapByMovesScript = R"sh(B="$OLD.previous"
rm -rf "$B"
if mv "$OLD" "$B" && mv "$NEW" "$OLD"; then
  rm -rf "$B"
elif [ -d "$B" ] && [ ! -e "$OLD" ] && [ ! -L "$OLD" ]; then
  mv "$B" "$OLD"
fi
)sh";

// Only a complete backup is copied back: a partial one would take files from OLD. rsync
// compares contents, so files that only agree in size and time are copied too.
const std::string kSwapInPlaceScript = R"sh(B="$(dirname "$NEW")/previous.app"
rm -rf "$B"
if cp -a "$OLD" "$B"; then
  if /usr/bin/rsync -a --delete --checksum "$NEW/" "$OLD/" &&
    "$NEW/Resources/omx-verify" "$OLD"; then
    :
  else
    /usr/bin/rsync -a --delete --checksum "$B/" "$OLD/"
  fi
fi
)sh";

// The user's service manager starts the application outside this script's session when it
// can; the session's variables are added to the manager's own. Otherwise the application is
// started here with the session's variables and nothing else of the script's.
const std::string kFinishScript = R"sh(rm -rf "$(dirname "$NEW")"
if env XDG_RUNTIME_DIR="/run/user/$(id -u)" "$@" systemd-run --user --quiet --collect \
  /usr/bin/env "$@" "$OLD/OMXPanel" </dev/null >/dev/null 2>&1; then
  :
else
  env -i PATH="$PATH" "$@" setsid "$OLD/OMXPanel" </dev/null >/dev/null 2>&1 &
fi
)sh";

// There is no default label, so a compiler can warn when a new refusal lacks a case. notAnnounced
// leaves the switch and shares the final return.
const std::string& refusalMessage(StageRefusal refusal) {
    switch (refusal) {
        case StageRefusal::notUnpacked:
            return SelfUpdate::kNotUnpacked;
        case StageRefusal::noApp:
            return SelfUpdate::kNoApp;
        case StageRefusal::signatureInvalid:
            return SelfUpdate::kSignatureInvalid;
        case StageRefusal::otherDeveloper:
            return SelfUpdate::kOtherDeveloper;
        case StageRefusal::notNotarized:
            return SelfUpdate::kNotNotarized;
        case StageRefusal::notOmbrix:
            return SelfUpdate::kNotOmbrix;
        case StageRefusal::notAnnounced:
            break;
    }
    return SelfUpdate::kNotAnnounced;
}

// The build number of the copy at app, as its information names it (digits only).
std::optional<std::int64_t> runningBuild(const fs::path& app) {
    // Eighteen digits at most stay below the limit of a 64-bit integer, so the sum cannot
    // overflow. "205" builds up as 2, 20, 205, while "1.2" or "-5" gives none.
    const auto text = Bundle(app).info("CFBundleVersion");
    if (!text || text->empty() || text->size() > 18) return std::nullopt;
    std::int64_t build = 0;
    for (const char c : *text) {
        if (c < '0' || c > '9') return std::nullopt;
        build = build * 10 + (c - '0');
    }
    return build;
}

// The test is on the text alone and resolves no links. "/a/../b" fails because its normal form is
// "/b", and "/a/b/" fails because it has no file name.
bool plainAbsolute(const fs::path& path) {
    return path.is_absolute() && path == path.lexically_normal() && path.has_filename();
}

}  // namespace

std::string SelfUpdate::readOnlyFolderMessage(const std::string& folder) {
    return "Ombrix is in a folder this account can't change (" + folder +
           "). Move it to a folder of your own, such as Applications in your home folder, and it "
           "will update itself.";
}

bool SelfUpdate::isInstalledCopy(const std::string& path) {
    if (isMountedOrBuildLocation(path)) return false;
    // Only a boolean true marks a development build. A missing key or a value of another type
    // counts as installed.
    const auto development = Bundle(path).infoValue(kDevelopmentBuildKey);
    return !(development.is_boolean() && development.get<bool>());
}

std::variant<StagedUpdate, UpdateError> SelfUpdate::stageUpdate(const std::string& zip,
                                                                std::int64_t build,
                                                                const std::string& beside) {
    PosixProcesses processes;
    return stageUpdate(processes, zip, build, beside);
}

std::variant<StagedUpdate, UpdateError> SelfUpdate::stageUpdate(Processes& processes,
                                                                const std::string& zip,
                                                                std::int64_t build,
                                                                const std::string& beside) {
    const fs::path app(beside);
    // An equal build is refused too: with 205 running, 205 and 204 stop here and 206 goes on.
    // Without a readable running build the comparison is skipped.
    if (const auto running = runningBuild(app); running && build <= *running) {
        return UpdateError{kNotNewer};
    }
    const fs::path parent = app.parent_path();
    fs::path root = parent;
    bool inPlace = false;
    // Swapping by moves renames entries in the parent folder and so needs write access there. If
    // only the application folder is writable, its contents are replaced in place and the stage
    // goes to the user's data folder. With neither, there is no way to update.
    if (::access(parent.c_str(), W_OK) != 0) {
        if (::access(app.c_str(), W_OK) != 0) {
            return UpdateError{readOnlyFolderMessage(parent.string())};
        }
        root = dataHome() / "Ombrix";
        inPlace = true;
    }
    std::error_code ignored;
    fs::create_directories(root, ignored);
    const fs::path stage = root / (kStagePrefix + std::to_string(build));
    // A leftover stage of the same build is removed first, because create_directories accepts an
    // existing folder and would keep its contents.
    fs::remove_all(stage, ignored);
    std::error_code code;
    fs::create_directories(stage, code);
    if (code) return UpdateError{code.message()};

    // Each failure from here on goes through fail, which removes the stage before returning the
    // error.
    const auto fail = [&](const std::string& message) {
        fs::remove_all(stage, ignored);
        return UpdateError{message};
    };
    // The running copy's own helper does the unpacking and the checks.
    const auto helper = Bundle(app).resource(StageProtocol::kHelperName);
    if (!helper) return fail(kHelperMissing);
    const auto output = processes.run(
        helper->string(),
        {StageProtocol::kStageCommand, zip, stage.string(), std::to_string(build), app.string()});
    if (!output) return fail(kHelperMissing);
    const auto answer = StageProtocol::readAnswer(output->standardOutput);
    if (!answer) return fail(kNotChecked);
    // The refusal is handled before the exit status, so its specific message is shown whatever
    // status the helper ended with.
    if (const auto* refusal = std::get_if<StageRefusal>(&*answer)) {
        return fail(refusalMessage(*refusal));
    }
    const auto& staged = std::get<fs::path>(*answer);
    // The staged folder must lie directly in the stage, because the swap script and removeStage
    // later delete its parent. A link to a folder is not accepted as one.
    if (output->exitStatus != 0 || staged.parent_path() != stage ||
        !fs::is_directory(fs::symlink_status(staged, code))) {
        return fail(kNotChecked);
    }
    return StagedUpdate{staged.string(), inPlace};
}

// Asks the helper of the running application, not one inside the copy being examined.
std::optional<std::string> SelfUpdate::teamID(const std::string& path) {
    const auto helper = Bundle::running().resource(StageProtocol::kHelperName);
    if (!helper) return std::nullopt;
    PosixProcesses processes;
    return teamID(processes, *helper, path);
}

std::optional<std::string> SelfUpdate::teamID(Processes& processes, const fs::path& helper,
                                              const std::string& path) {
    const auto output = processes.run(helper.string(), {StageProtocol::kTeamCommand, path});
    if (!output) return std::nullopt;
    const auto team = StageProtocol::readTeam(output->standardOutput);
    if (!team) return std::nullopt;
    return *team;
}

// The three parts run in one shell and share PID, OLD, NEW and the positional parameters. The wait
// part reduces "$@" to the display variables and the finish part passes them to the relaunch, so a
// swap part must leave "$@" alone. An exit in the wait part skips the swap and the relaunch.
std::string SelfUpdate::swapScript(bool inPlace) {
    return kWaitScript + (inPlace ? kSwapInPlaceScript : kSwapByMovesScript) + kFinishScript;
}

// True means only that the script was started. It waits for pid to end, so the caller must quit
// within the roughly 120 seconds (400 pauses of 0.3) or the update is dropped.
bool SelfUpdate::spawnSwapHelper(Processes& processes, pid_t pid, const std::string& oldApp,
                                 const std::string& newApp, bool inPlace,
                                 const std::optional<std::string>& identifier) {
    // The script removes the folder holding NEW and rewrites OLD: both must be what they seem.
    const fs::path oldPath(oldApp);
    const fs::path newPath(newApp);
    // kill takes 0 or a negative number as a process group, so the wait would not watch one
    // process.
    if (pid <= 0 || !plainAbsolute(oldPath) || !plainAbsolute(newPath)) return false;
    const fs::path stage = newPath.parent_path();
    // The in-place script deletes and then fills previous.app in the stage as its backup, so the
    // new application cannot have that name.
    if (!stage.filename().string().starts_with(kStagePrefix) ||
        newPath.filename() == "previous.app") {
        return false;
    }
    std::error_code code;
    if (!fs::is_directory(fs::symlink_status(newPath, code))) return false;
    // Seen from /a/stage, /a/app is "../app" and thus outside, while /a/stage/app is "app" and
    // inside. Both directions are tested: deleting the stage must not take OLD with it, and
    // replacing OLD must not take the stage.
    const auto outside = [](const fs::path& path, const fs::path& folder) {
        const auto relative = path.lexically_relative(folder);
        return !relative.empty() && *relative.begin() == "..";
    };
    if (!outside(oldPath, stage) || !outside(stage, oldPath)) return false;
    if (!isOmbrixApplicationFolder(oldPath, identifier)) return false;

    // env -i starts from an empty environment. The paths travel as variables, not as script text,
    // so spaces or quotes in them need no escaping. "omx-swap" becomes $0, and whatever is
    // appended after it becomes "$@".
    std::vector<std::string> arguments{"-i",
                                       "PID=" + std::to_string(pid),
                                       "OLD=" + oldApp,
                                       "NEW=" + newApp,
                                       "PATH=/usr/bin:/bin",
                                       "/bin/sh",
                                       "-c",
                                       swapScript(inPlace),
                                       "omx-swap"};
    // Unset and empty variables are left out. A name added to this list must also be added to the
    // case pattern in the wait script, which drops the others.
    for (const auto& name : kSessionVariables) {
        if (const char* value = std::getenv(name.c_str()); value && *value) {
            arguments.push_back(name + "=" + value);
        }
    }
    return processes.startDetached("/usr/bin/env", arguments).has_value();
}

// Takes the path of the staged application, as stageUpdate returns it, and deletes the folder
// around it. A parent without the stage prefix is left alone without any report.
void SelfUpdate::removeStage(const std::string& stagedApp) {
    const fs::path stage = fs::path(stagedApp).parent_path();
    if (!stage.filename().string().starts_with(kStagePrefix)) return;
    std::error_code ignored;
    fs::remove_all(stage, ignored);
}

}  // namespace omx
