/*
 * Finds where the running application folder should be installed, puts a copy there and starts it.
 * installDestination searches desktop entries for an earlier copy that may be replaced and
 * otherwise names a place in the home folder. moveTo builds the whole copy in a hidden folder
 * beside the target and swaps it in by renaming; startCopy launches the result. Nothing is
 * remembered between these calls: the caller passes the destination along, and moveTo checks it
 * again before changing anything on disk.
 */
#include "install/Installer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "desktop/DesktopEntry.h"
#include "install/ApplicationFolder.h"
#include "platform/Home.h"

namespace omx {
namespace fs = std::filesystem;
namespace {

// An empty folder of a fresh name beside target; none with errno set.
std::optional<fs::path> freshFolderBeside(const fs::path& target, const std::string& purpose) {
    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the real name. For /a/Apps/X.app and "moving" that is /a/Apps/.X.app.moving- plus six
    // characters. Staying in the target's parent keeps the later renames within one folder, since
    // rename cannot cross file systems.
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + "." + purpose + "-XXXXXX"))
            .string();
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    return fs::path(pattern);
}

InstallError copyFailed(const fs::path& source, const fs::path& target, const std::string& why) {
    return {"\"" + source.filename().string() + "\" could not be copied to " +
            target.parent_path().string() + ": " + why + "."};
}

}  // namespace

std::string Installer::alertTitle(const std::string& folderName) {
    return "Move to " + folderName + "?";
}

std::string Installer::alertMessage(const std::string& folderName) {
    return "Ombrix needs to run from an installed folder (" + folderName +
           "), not from this mounted disk, to register the file manager's right-click menu, and so "
           "this disk can be ejected.";
}

std::string Installer::moveButton(const std::string& folderName) {
    return "Move to " + folderName;
}

std::string Installer::destinationFolderName(const std::string& destination) {
    return fs::path(destination).parent_path().filename().string();
}

std::vector<std::string> Installer::installedCopies(const std::string& identifier) {
    std::vector<fs::path> folders{dataHome() / "applications"};
    for (const auto& folder : dataDirs())
        folders.push_back(folder / "applications");
    std::vector<std::string> copies;
    for (const auto& folder : folders) {
        std::error_code code;
        std::vector<fs::path> files;
        // A missing or unreadable folder sets code and simply adds nothing; an error midway keeps
        // the files found so far.
        for (fs::directory_iterator it(folder, code); !code && it != fs::directory_iterator();
             it.increment(code)) {
            if (it->path().extension() == ".desktop") files.push_back(it->path());
        }
        // Directory order is unspecified. Sorting makes the copy that installDestination picks
        // repeatable when several entries match.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const auto entry = DesktopEntry::read(file);
            // An entry without an identifier compares unequal as well and is skipped.
            if (!entry || entry->value(kIdentifierKey) != identifier) continue;
            if (auto path = entry->value(kPathKey); path && !path->empty()) {
                copies.push_back(std::move(*path));
            }
        }
    }
    return copies;
}

Installer::Installer(Processes& processes, Bundle running)
    : processes_(processes), running_(std::move(running)) {}

std::string Installer::installDestination(const std::string& appName) const {
    const std::string fallback = (homeFolder() / "Applications" / appName).string();
    const auto identifier = running_.info("CFBundleIdentifier");
    if (!identifier) return fallback;
    for (const auto& path : installedCopies(*identifier)) {
        // The running copy cannot be its own destination, and moving to another mounted or build
        // location would not install anything.
        if (path == running_.root().string() || isMountedOrBuildLocation(path)) continue;
        // The destination is replaced by the move: only a copy of ours may be.
        if (isOmbrixApplicationFolder(path, identifier)) return path;
    }
    return fallback;
}

std::optional<InstallError> Installer::moveTo(const std::string& destination) const {
    const fs::path source = running_.root();
    const fs::path target(destination);
    // A path ending in a slash has no file name, and the temporary folders take both their parent
    // and their name from the target.
    if (!target.is_absolute() || !target.has_filename()) {
        return InstallError{destination + " is not a full path."};
    }
    const auto identifier = running_.info("CFBundleIdentifier");
    std::error_code code;
    // symlink_status does not follow links, so even a dangling link counts as existing and has to
    // pass the check. The result is kept because it also chooses between the two rename paths
    // below.
    const auto existing = fs::symlink_status(target, code);
    if (fs::exists(existing) && !isOmbrixApplicationFolder(target, identifier)) {
        return InstallError{target.string() + " is not Ombrix, so it was left in place."};
    }
    fs::create_directories(target.parent_path(), code);
    if (code) return copyFailed(source, target, code.message());
    const auto copy = freshFolderBeside(target, "moving");
    if (!copy) return copyFailed(source, target, std::strerror(errno));
    std::error_code ignored;
    // Links are recreated as links instead of being replaced by what they point to. The contents
    // go into the existing empty folder, which mkdtemp made with mode 0700, so the source folder's
    // own mode is applied afterwards.
    fs::copy(source, *copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, code);
    if (!code) fs::permissions(*copy, fs::status(source, code).permissions(), code);
    if (code) {
        fs::remove_all(*copy, ignored);
        return copyFailed(source, target, code.message());
    }
    // With nothing at the target, one rename installs the complete copy. errno is saved before the
    // cleanup, which may change it.
    if (!fs::exists(existing)) {
        if (::rename(copy->c_str(), target.c_str()) == 0) return std::nullopt;
        const int error = errno;
        fs::remove_all(*copy, ignored);
        return copyFailed(source, target, std::strerror(error));
    }
    // rename cannot replace a folder that has contents, so the old one is first moved onto a fresh
    // empty folder.
    const auto aside = freshFolderBeside(target, "replaced");
    // On failure here the target is still untouched. fs::remove deletes only an empty folder, so
    // this cleanup cannot take application files with it.
    if (!aside || ::rename(target.c_str(), aside->c_str()) != 0) {
        const int error = errno;
        if (aside) fs::remove(*aside, ignored);
        fs::remove_all(*copy, ignored);
        return copyFailed(source, target, std::strerror(error));
    }
    // If the new copy cannot take its place, the old folder is renamed back. aside is not deleted
    // on this path, so the old files remain there should that rename fail too.
    if (::rename(copy->c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::rename(aside->c_str(), target.c_str());
        fs::remove_all(*copy, ignored);
        return copyFailed(source, target, std::strerror(error));
    }
    // The new copy is already in place, so a failure to delete the old files does not fail the
    // move.
    fs::remove_all(*aside, ignored);
    return std::nullopt;
}

std::optional<InstallError> Installer::startCopy(const std::string& destination) const {
    const auto executable = Bundle(destination).executable();
    if (processes_.startDetached(executable.string(), {})) return std::nullopt;
    return InstallError{executable.string() + " could not be started."};
}

}  // namespace omx
