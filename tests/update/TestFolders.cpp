/*
 * Builds the on-disk fixtures the update tests run on: application folders with fixed placeholder
 * contents, and zip archives made from explicit entry lists. A folder can be turned into an
 * archive by passing the result of entriesOf to writeZip, while a test that needs odd names or
 * links writes its entry list by hand. The functions share no state beyond the file system and the
 * OMX_TEST_APP_DIR variable.
 */
#include "TestFolders.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace omx::test {
namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& content, mode_t mode) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    // The temporary stream above is closed by now, so the content is on file even if mode forbids
    // writing. Setting the mode explicitly also keeps the umask out of it.
    fs::permissions(path, static_cast<fs::perms>(mode));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, and callers compare the result with literal
    // lists.
    std::sort(names.begin(), names.end());
    return names;
}

void makeApplicationFolder(const fs::path& root, const nlohmann::json& info) {
    writeFile(root / "Info.json", info.dump(2));
    writeFile(root / "OMXPanel", "#!/bin/sh\nexit 0\n", 0755);
    writeFile(root / "Resources" / "omx", "#!/bin/sh\nexit 0\n", 0755);
    writeFile(root / "Resources" / "fixing-connection-problems.txt", "Restart the engine.\n");
    // The target is relative, so it resolves within Resources wherever root is moved. Creating a
    // link that already exists throws, so root must not have been filled before.
    fs::create_symlink("fixing-connection-problems.txt", root / "Resources" / "guide");
    fs::create_directories(root / "PlugIns");
}

fs::path builtStageHelper() {
    const char* built = std::getenv("OMX_TEST_APP_DIR");
    if (!built) throw std::runtime_error("OMX_TEST_APP_DIR is not set");
    return fs::path(built) / "Resources" / "omx-stage";
}

void addStageHelper(const fs::path& root) {
    fs::create_directories(root / "Resources");
    fs::create_symlink(builtStageHelper(), root / "Resources" / "omx-stage");
}

std::vector<ZipEntry> entriesOf(const fs::path& folder, const std::string& prefix) {
    // The iterator never yields folder itself, so its entry is added by hand: prefix "Ombrix"
    // gives "Ombrix/", then names such as "Ombrix/Resources/omx".
    std::vector<ZipEntry> entries{{prefix + "/", ZipEntry::Kind::directory, "", 0755}};
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = prefix + "/" + item.path().lexically_relative(folder).string();
        const auto mode = static_cast<mode_t>(item.symlink_status().permissions());
        // Links are tested first because is_directory follows them and would record a link to a
        // folder as a folder.
        if (item.is_symlink()) {
            entries.push_back({name, ZipEntry::Kind::link, fs::read_symlink(item.path()), 0777});
        } else if (item.is_directory()) {
            entries.push_back({name + "/", ZipEntry::Kind::directory, "", mode});
        } else {
            entries.push_back({name, ZipEntry::Kind::file, readFile(item.path()), mode});
        }
    }
    return entries;
}

void writeZip(const fs::path& zip, const std::vector<ZipEntry>& entries) {
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    if (archive_write_open_filename(writer, zip.c_str()) != ARCHIVE_OK) {
        throw std::runtime_error(archive_error_string(writer));
    }
    for (const auto& item : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.name.c_str());
        archive_entry_set_perm(entry, item.mode);
        switch (item.kind) {
            case ZipEntry::Kind::file:
                archive_entry_set_filetype(entry, AE_IFREG);
                // The size has to be known before the header is written; data past it would be cut
                // off.
                archive_entry_set_size(entry, static_cast<la_int64_t>(item.data.size()));
                break;
            case ZipEntry::Kind::directory:
                archive_entry_set_filetype(entry, AE_IFDIR);
                break;
            case ZipEntry::Kind::link:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_symlink(entry, item.data.c_str());
                break;
        }
        archive_write_header(writer, entry);
        if (item.kind == ZipEntry::Kind::file) {
            archive_write_data(writer, item.data.data(), item.data.size());
        }
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

}  // namespace omx::test
