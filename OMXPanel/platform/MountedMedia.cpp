/*
 * Compares a normalised absolute path with fixed prefixes, without touching the disk, so links are
 * not resolved.
 */
#include "platform/MountedMedia.h"

#include <array>
#include <filesystem>
#include <string>

namespace omx {

bool isOnMountedMedia(std::string_view path) {
    // The last prefix has no closing slash because the folder name continues after it.
    static constexpr std::array<std::string_view, 4> prefixes{"/Volumes/", "/media/", "/run/media/",
                                                              "/tmp/.mount_"};
    if (path.empty() || path.front() != '/') return false;
    const std::string normal = std::filesystem::path(path).lexically_normal().string();
    for (const auto prefix : prefixes) {
        if (std::string_view(normal).starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace omx
