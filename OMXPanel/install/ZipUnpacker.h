#pragma once

#include <cstdint>
#include <filesystem>

namespace omx {

// Unpacks a zip archive into a folder, refusing every entry that would land outside it: an
// absolute name, a name with a ".." component, a name of the folder itself ("." or "./"), a
// link whose target leads out of the folder once resolved, a hard link or a special file.
// Permissions are restored without set-id and sticky bits.
//
// An archive that would unpack to more than its limits is refused before anything is written,
// by the sizes its entries declare; one whose entries hold more than they declare is stopped
// at the same limits as it is written.
struct ZipLimits {
    // The whole unpacked size, at most this many times the archive's and this absolute.
    std::uint64_t ratio = 100;
    std::uint64_t bytes = std::uint64_t{4} << 30;
    std::uint64_t entries = 100000;
};

class ZipUnpacker {
public:
    using Limits = ZipLimits;

    // False when the archive is not a readable zip file, passes a limit or holds a refused
    // entry; the folder may then hold part of the archive.
    static bool unpack(const std::filesystem::path& archive, const std::filesystem::path& folder,
                       Limits limits = {});
};

}  // namespace omx
