#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace omx {

// The user's home folder: HOME when set and absolute, else the password database.
std::filesystem::path homeFolder();

// Replaces a leading "~" (alone or before "/") with the home folder.
std::string expandTilde(std::string_view path);

}  // namespace omx
