#pragma once

#include <filesystem>

namespace omx {

// Unpacks a zip archive into a folder, refusing every entry that would land outside it: an
// absolute name, a name with a ".." component, a name of the folder itself ("." or "./"), a
// link whose target leads out of the folder once resolved, a hard link or a special file.
// Permissions are restored without set-id and sticky bits.
class ZipUnpacker {
public:
    // False when the archive is not a readable zip file or holds a refused entry; the folder
    // may then hold part of the archive.
    static bool unpack(const std::filesystem::path& archive, const std::filesystem::path& folder);
};

}  // namespace omx
