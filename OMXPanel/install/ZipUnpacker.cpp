#include "install/ZipUnpacker.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "install/BundleSignature.h"

namespace omx {
namespace fs = std::filesystem;
namespace {

struct ReaderDeleter {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
struct WriterDeleter {
    void operator()(archive* writer) const { archive_write_free(writer); }
};

// The name with its empty and "." components dropped; none when it is absolute, has a ".."
// component, or names the folder itself. Written as given, "a/." would put a link in the
// place of "a", resolved from a folder other than the one its name suggests.
std::optional<fs::path> plainName(const std::string& name) {
    if (name.empty() || name.front() == '/') return std::nullopt;
    fs::path plain;
    std::size_t start = 0;
    while (start <= name.size()) {
        const auto end = std::min(name.find('/', start), name.size());
        const auto component = name.substr(start, end - start);
        if (component == "..") return std::nullopt;
        if (!component.empty() && component != ".") plain /= component;
        start = end + 1;
    }
    if (plain.empty()) return std::nullopt;
    return plain;
}

bool linkTargetInside(const fs::path& name, const char* target) {
    if (!target || !*target || target[0] == '/') return false;
    const auto resolved = (name.parent_path() / target).lexically_normal();
    return resolved.empty() || *resolved.begin() != "..";
}

bool copyData(archive* reader, archive* writer) {
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF) return true;
        if (status != ARCHIVE_OK) return false;
        if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_OK) return false;
    }
}

// Links checked entry by entry can still lead out through one another once all exist.
bool linksStayInside(const fs::path& folder) {
    std::error_code code;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, code);
    for (; !code && it != fs::recursive_directory_iterator(); it.increment(code)) {
        if (it->is_symlink(code) && !BundleSignature::linkStaysInside(folder, it->path())) {
            return false;
        }
    }
    return !code;
}

}  // namespace

bool ZipUnpacker::unpack(const fs::path& archivePath, const fs::path& folder) {
    std::error_code code;
    // A pipe or a device would block or never end.
    if (!fs::is_regular_file(archivePath, code)) return false;
    // The writer refuses to write through any link in a path, its prefix included.
    const fs::path root = fs::canonical(folder, code);
    struct stat before {};
    if (code || ::lstat(root.c_str(), &before) != 0 || !S_ISDIR(before.st_mode)) return false;

    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    std::unique_ptr<archive, WriterDeleter> writer(archive_write_disk_new());
    if (!reader || !writer) return false;
    archive_read_support_format_zip(reader.get());
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_PERM |
                                                     ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                     ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    if (archive_read_open_filename(reader.get(), archivePath.c_str(), 65536) != ARCHIVE_OK) {
        return false;
    }
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status != ARCHIVE_OK) return false;
        const char* rawName = archive_entry_pathname(entry);
        const auto name = rawName ? plainName(rawName) : std::nullopt;
        if (!name || archive_entry_hardlink(entry)) return false;
        const auto type = archive_entry_filetype(entry);
        if (type == AE_IFLNK) {
            if (!linkTargetInside(*name, archive_entry_symlink(entry))) return false;
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            return false;
        }
        const fs::path target = root / *name;
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
        archive_entry_set_pathname(entry, target.c_str());
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN) return false;
        if (type == AE_IFREG && !copyData(reader.get(), writer.get())) return false;
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN) return false;
        // Resolved on disk, as the links written so far lead.
        if (type == AE_IFLNK && !BundleSignature::linkStaysInside(root, target)) return false;
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK) return false;
    // The folder must still be itself: nothing may have taken its place.
    struct stat after {};
    if (::lstat(root.c_str(), &after) != 0 || !S_ISDIR(after.st_mode) ||
        after.st_dev != before.st_dev || after.st_ino != before.st_ino) {
        return false;
    }
    return linksStayInside(root);
}

}  // namespace omx
