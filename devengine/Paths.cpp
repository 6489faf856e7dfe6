/*
 * Wraps the system calls for the engine's folder, host name and executable path, and turns their
 * failures into a message or a fallback value.
 */
#include "Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace omx::devengine {

bool ensurePrivateFolder(const std::filesystem::path& folder, std::string& error) {
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The umask may have taken bits away; 0700 exactly is what the socket relies on.
        ::chmod(folder.c_str(), 0700);
        return true;
    }
    // An existing path may still be a file, so that case goes on to the type check below.
    if (errno != EEXIST) {
        error = "cannot create " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = folder.string() + " exists and is not a folder";
        return false;
    }
    return true;
}

std::string hostName() {
    std::vector<char> buffer(256, '\0');
    // The last byte is held back and stays zero, so even a cut-off name is terminated.
    if (::gethostname(buffer.data(), buffer.size() - 1) != 0 || buffer[0] == '\0') {
        return "This computer";
    }
    return buffer.data();
}

std::string ownExecutable() {
    std::vector<char> buffer(4096);
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator and cuts silently; a full buffer may be a cut path, so it counts
    // as unreadable.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace omx::devengine
