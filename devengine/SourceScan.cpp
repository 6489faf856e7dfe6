/*
 * Counts the files and bytes behind the paths chosen for a send and builds the JSON summary of
 * them. Each chosen folder is walked once into a FolderCounts, which keeps hidden and other files
 * apart; the totals of all items are then added up in one SourceScan. A path that does not exist
 * ends the whole scan with an error, while trouble inside a folder only marks that folder's counts
 * as partial.
 */
#include "SourceScan.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace omx::devengine {

namespace fs = std::filesystem;

namespace {

bool isHiddenName(const fs::path& name) {
    const std::string text = name.string();
    return !text.empty() && text[0] == '.';
}

struct FolderCounts {
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    std::int64_t hiddenFiles = 0;
    std::int64_t hiddenBytes = 0;
    bool partial = false;
};

// Adds to hiddenItems and hiddenNames, which the caller shares between all chosen folders, and
// returns the file counts of this folder alone.
FolderCounts scanFolder(const fs::path& folder, std::int64_t& hiddenItems,
                        std::set<std::string>& hiddenNames) {
    FolderCounts counts;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    std::size_t visited = 0;
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Directories count towards the limit too, so it bounds the work and not just the number
        // of files.
        if (++visited > SourceScan::kMaxEntries) {
            counts.partial = true;
            break;
        }
        const fs::path relative = it->path().lexically_relative(folder);
        bool insideHidden = false;
        // Looks at every part but the last: for "a/.git/config" the part ".git" makes the file
        // hidden though its own name is not. The path is taken relative to the chosen folder, so a
        // dot in that folder's own name or above it hides nothing.
        for (auto part = relative.begin(); part != relative.end(); ++part) {
            if (std::next(part) != relative.end() && isHiddenName(*part)) insideHidden = true;
        }
        const bool ownHidden = isHiddenName(it->path().filename());
        // Only the topmost hidden entry counts as an item: ".git" adds one, ".git/.cache" adds
        // none.
        if (ownHidden && !insideHidden) {
            ++hiddenItems;
            hiddenNames.insert(it->path().filename().string());
        }
        std::error_code statError;
        const fs::file_status status = it->symlink_status(statError);
        // This comes after the hidden check, so a hidden folder is still an item although folders
        // are not counted as files.
        if (statError || fs::is_directory(status)) continue;
        std::int64_t size = 0;
        if (fs::is_regular_file(status)) {
            const auto bytes = it->file_size(statError);
            // A file whose size cannot be read still counts as a file, with 0 bytes.
            if (!statError) size = static_cast<std::int64_t>(bytes);
        }
        if (ownHidden || insideHidden) {
            ++counts.hiddenFiles;
            counts.hiddenBytes += size;
        } else {
            ++counts.files;
            counts.bytes += size;
        }
    }
    // An error that stops the walk, or prevents it from starting, leaves the counts made so far in
    // use.
    if (ec) counts.partial = true;
    return counts;
}

}  // namespace

std::vector<std::string> SourceScan::normalised(const std::vector<std::string>& paths,
                                                std::string& error) {
    std::vector<std::string> result;
    for (const auto& text : paths) {
        fs::path path = fs::path(text).lexically_normal();
        if (!path.is_absolute()) {
            error = "paths must be absolute: " + text;
            return {};
        }
        // A trailing slash leaves an empty file name, so "/data/a/" becomes "/data/a" and matches
        // the same folder written without it. The root "/" has no relative part and stays as it
        // is.
        if (path.has_relative_path() && !path.has_filename()) path = path.parent_path();
        if (std::find(result.begin(), result.end(), path.string()) == result.end()) {
            result.push_back(path.string());
        }
    }
    return result;
}

std::optional<SourceScan> SourceScan::of(const std::vector<std::string>& paths,
                                         std::string& error) {
    SourceScan scan;
    nlohmann::json items = nlohmann::json::array();
    nlohmann::json warnings = nlohmann::json::array();
    std::set<std::string> hiddenNames;
    for (const auto& text : paths) {
        const fs::path path(text);
        std::error_code ec;
        // Follows links, unlike the walk inside a folder: a chosen link to a folder is scanned as
        // that folder.
        const fs::file_status status = fs::status(path, ec);
        if (ec || !fs::exists(status)) {
            error = "no such file or folder: " + text;
            return std::nullopt;
        }
        const std::string name = path.has_filename() ? path.filename().string() : text;
        nlohmann::json item = {{"path", text}, {"name", name}};
        if (fs::is_directory(status)) {
            const FolderCounts counts = scanFolder(path, scan.hiddenItems, hiddenNames);
            scan.files += counts.files;
            scan.bytes += counts.bytes;
            scan.hiddenFiles += counts.hiddenFiles;
            scan.hiddenBytes += counts.hiddenBytes;
            item["kind"] = "folder";
            // The item shows hidden and other files together; only the totals in the scan keep
            // them apart.
            item["files"] = counts.files + counts.hiddenFiles;
            item["bytes"] = counts.bytes + counts.hiddenBytes;
            if (counts.partial) {
                warnings.push_back(
                    {{"code", "partial"},
                     {"path", text},
                     {"message", "Not everything in " + name + " could be counted"}});
            }
        } else {
            const auto size = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
            const std::int64_t bytes = ec ? 0 : static_cast<std::int64_t>(size);
            ++scan.files;
            scan.bytes += bytes;
            item["kind"] = "file";
            item["files"] = 1;
            item["bytes"] = bytes;
        }
        items.push_back(std::move(item));
    }
    scan.summary = {{"items", std::move(items)},
                    {"totalFiles", scan.files + scan.hiddenFiles},
                    {"totalBytes", scan.bytes + scan.hiddenBytes},
                    {"warnings", std::move(warnings)}};
    // The set is sorted, so the names kept are the first in order. A name found in several places
    // is listed once, though hiddenItems counts each of them.
    for (const auto& name : hiddenNames) {
        if (scan.hiddenNames.size() == kMaxHiddenNames) break;
        scan.hiddenNames.push_back(name);
    }
    return scan;
}

std::string describeItems(const std::vector<std::string>& names) {
    if (names.empty()) return "nothing";
    if (names.size() == 1) return names.front();
    return names.front() + " and " + std::to_string(names.size() - 1) + " more";
}

}  // namespace omx::devengine
