#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omx {

// The user's home folder: HOME when set and absolute, else the password database's when
// absolute; none when neither gives one. The development engine finds its home this way too.
std::optional<std::filesystem::path> foundHomeFolder();

// The home folder found, else "/".
std::filesystem::path homeFolder();

// Replaces a leading "~" (alone or before "/") with the home folder.
std::string expandTilde(std::string_view path);

// The XDG base folders: the variable when it is set and absolute, else the standard default
// below the home folder ("~/.config", "~/.local/share"; "/usr/local/share", "/usr/share").
std::filesystem::path configHome();
std::filesystem::path dataHome();
std::vector<std::filesystem::path> dataDirs();

}  // namespace omx
