/*
 * Tells application folders and unsuitable install locations from other paths by file type,
 * identifier and path text.
 */
#include "install/ApplicationFolder.h"

#include <system_error>

#include "platform/Bundle.h"
#include "platform/MountedMedia.h"

namespace omx {

bool isOmbrixApplicationFolder(const std::filesystem::path& path,
                               const std::optional<std::string>& identifier) {
    std::error_code code;
    if (!identifier ||
        !std::filesystem::is_directory(std::filesystem::symlink_status(path, code))) {
        return false;
    }
    return Bundle(path).info("CFBundleIdentifier") == identifier;
}

bool isMountedOrBuildLocation(const std::string& path) {
    if (isOnMountedMedia(path)) return true;
    // The slashes on both sides match whole components: "/src/.build/x" is found,
    // "/src/my.build/x" is not.
    for (const char* part : {"/AppTranslocation/", "/OMX_Builds/", "/.build/"}) {
        if (path.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace omx
