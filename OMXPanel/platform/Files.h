#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace omx {

// Reading and writing whole files, the one way every part of the application does it.
namespace Files {

struct Error {
    std::string message;   // "<path>: <reason>"
    bool missing = false;  // nothing is at the path
};

struct ReadOptions {
    std::size_t limit = std::numeric_limits<std::size_t>::max();
    // False: a link at the name itself is not followed but refused.
    bool followLink = true;
};

// The whole content of a regular file; none when there is none, it is not a regular file
// (a pipe or a device is never waited on), it is larger than the limit or cannot be read.
std::optional<std::string> read(const std::filesystem::path& path, ReadOptions options = {},
                                Error* error = nullptr);

// Whether anything is at the path, a link followed; a path that cannot be looked at counts as
// nothing there.
bool existsAt(const std::filesystem::path& path);

enum class Existing { replace, keep };

// Writes the text to a new file in the same folder with exactly these permission bits, flushes
// it to disk and then renames it to the path, so that a reader finds the old content or the
// new, never a part. With Existing::keep a file already at the path stays and the write fails.
// On failure the path is as it was and no temporary file is left. The folder must exist.
std::optional<Error> writeAtomically(const std::filesystem::path& path, std::string_view text,
                                     mode_t mode, Existing existing = Existing::replace);

// A folder that holds what only this user may change (~/.omx): made 0700 when missing; when
// it is this user's folder and others may write to it, it is made 0700 again (repaired).
// A link, anything but a folder, or another user's folder is refused (fd -1).
struct PrivateFolder {
    int fd = -1;  // the folder, opened without following a link; the caller closes it
    bool repaired = false;
    std::string problem;  // why it was refused or repaired
};
PrivateFolder openPrivateFolder(const std::filesystem::path& folder);

}  // namespace Files
}  // namespace omx
