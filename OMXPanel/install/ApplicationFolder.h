#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace omx {

// A real folder (not a link) whose Info.json carries this "CFBundleIdentifier". Nothing is
// ever removed or replaced that is not one; without an identifier nothing is.
bool isOmbrixApplicationFolder(const std::filesystem::path& path,
                               const std::optional<std::string>& identifier);

// A path on a mounted image or in a translocation or build folder, where a copy is neither
// installed nor a place to install to.
bool isMountedOrBuildLocation(const std::string& path);

}  // namespace omx
