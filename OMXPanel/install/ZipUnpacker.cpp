#include "install/ZipUnpacker.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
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

using Reader = std::unique_ptr<archive, ReaderDeleter>;

Reader openReader(const fs::path& archivePath) {
    Reader reader(archive_read_new());
    if (!reader) return nullptr;
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), archivePath.c_str(), 65536) != ARCHIVE_OK) {
        return nullptr;
    }
    return reader;
}

// What may still be unpacked; every block taken from it must fit.
struct Budget {
    std::uint64_t bytes = 0;
    std::uint64_t entries = 0;

    bool take(std::uint64_t size) {
        if (size > bytes) return false;
        bytes -= size;
        return true;
    }
};

// Reads an entry's data, counted against the budget, handing each block to write (none: read
// only to count).
bool readData(archive* reader, Budget& budget, archive* writer) {
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF) return true;
        if (status != ARCHIVE_OK || !budget.take(size)) return false;
        if (writer && archive_write_data_block(writer, block, size, offset) < ARCHIVE_OK) {
            return false;
        }
    }
}

// The first pass, which writes nothing: the entries and the sizes they declare (or hold, where
// they declare none) fit the budget.
bool fits(const fs::path& archivePath, Budget budget) {
    const auto reader = openReader(archivePath);
    if (!reader) return false;
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) return true;
        if (status != ARCHIVE_OK || budget.entries == 0) return false;
        --budget.entries;
        if (archive_entry_filetype(entry) != AE_IFREG) continue;
        if (!archive_entry_size_is_set(entry)) {
            if (!readData(reader.get(), budget, nullptr)) return false;
            continue;
        }
        const auto size = archive_entry_size(entry);
        if (size < 0 || !budget.take(static_cast<std::uint64_t>(size))) return false;
    }
}

Budget budgetFor(std::uint64_t archiveSize, const ZipUnpacker::Limits& limits) {
    const std::uint64_t relative =
        archiveSize > limits.bytes / std::max<std::uint64_t>(limits.ratio, 1)
            ? limits.bytes
            : archiveSize * limits.ratio;
    return {std::min(relative, limits.bytes), limits.entries};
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

bool ZipUnpacker::unpack(const fs::path& archivePath, const fs::path& folder, Limits limits) {
    std::error_code code;
    // A pipe or a device would block or never end.
    if (!fs::is_regular_file(archivePath, code)) return false;
    const auto archiveSize = fs::file_size(archivePath, code);
    if (code) return false;
    Budget budget = budgetFor(archiveSize, limits);
    if (!fits(archivePath, budget)) return false;
    // The writer refuses to write through any link in a path, its prefix included.
    const fs::path root = fs::canonical(folder, code);
    struct stat before {};
    if (code || ::lstat(root.c_str(), &before) != 0 || !S_ISDIR(before.st_mode)) return false;

    const auto reader = openReader(archivePath);
    std::unique_ptr<archive, WriterDeleter> writer(archive_write_disk_new());
    if (!reader || !writer) return false;
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_PERM |
                                                     ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                     ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        if (status != ARCHIVE_OK || budget.entries == 0) return false;
        --budget.entries;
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
        if (type == AE_IFREG && !readData(reader.get(), budget, writer.get())) return false;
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
