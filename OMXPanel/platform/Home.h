#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace omx {

// The user's home folder: HOME when set and absolute, else the password database.
std::filesystem::path homeFolder();

// Replaces a leading "~" (alone or before "/") with the home folder.
std::string expandTilde(std::string_view path);

// The XDG base folders: the variable when it is set and absolute, else the standard default
// below the home folder ("~/.config", "~/.local/share"; "/usr/local/share", "/usr/share").
std::filesystem::path configHome();
std::filesystem::path dataHome();
std::vector<std::filesystem::path> dataDirs();

}  // namespace omx
