/*
 * Finds the user's folders from the environment, read anew on each call, with fixed fallbacks.
 * Relative values are passed over, and the config and data folders fall back to a place below
 * homeFolder.
 */
#include "platform/Home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace omx {
namespace {

std::filesystem::path baseFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    return homeFolder() / fallback;
}

}  // namespace

std::optional<std::filesystem::path> foundHomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no fixed size to suggest.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A return of 0 can also mean that no entry exists; only found tells the two apart.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return std::nullopt;
}

std::filesystem::path homeFolder() {
    return foundHomeFolder().value_or("/");
}

std::string expandTilde(std::string_view path) {
    if (path.empty() || path[0] != '~') return std::string(path);
    // "~name/x" means another user's home and is returned unchanged.
    if (path.size() > 1 && path[1] != '/') return std::string(path);
    std::string home = homeFolder().string();
    // Trailing slashes go so that "/home/u/" and "~/a" join as "/home/u/a". The root keeps its
    // slash and is handled below, where "~/a" becomes "/a".
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    if (path.size() == 1) return home;
    if (home == "/") return std::string(path.substr(1));
    return home + std::string(path.substr(1));
}

std::filesystem::path configHome() {
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path dataHome() {
    return baseFolder("XDG_DATA_HOME", ".local/share");
}

std::vector<std::filesystem::path> dataDirs() {
    std::vector<std::filesystem::path> folders;
    const char* value = std::getenv("XDG_DATA_DIRS");
    // A variable that is set but empty also gets the default.
    std::istringstream list(value && *value ? value : "/usr/local/share:/usr/share");
    for (std::string folder; std::getline(list, folder, ':');) {
        // Relative entries are invalid and ignored.
        if (!folder.empty() && folder[0] == '/') folders.emplace_back(folder);
    }
    return folders;
}

}  // namespace omx
