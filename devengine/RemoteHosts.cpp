// The paired computers the demo starts with, the folders their shares hold, and the copies a
// finished copy job leaves.
#include <fstream>
#include <system_error>

#include "Params.h"
#include "Sharing.h"

namespace omx::devengine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json peer(const char* id, const char* name, bool online, std::int64_t now) {
    // The device id is derived from the id, so "host-laptop" becomes "dev-host-laptop".
    json record = {{"id", id},
                   {"name", name},
                   {"platform", "linux"},
                   {"addedMs", now},
                   {"deviceId", std::string("dev-") + id},
                   {"online", online}};
    // An offline computer has no lastSeenMs at all; readers must allow for the missing key.
    if (online) record["lastSeenMs"] = now;
    return record;
}

json entry(const char* name, const char* kind, double size, std::int64_t now) {
    return {{"name", name}, {"kind", kind}, {"size", size}, {"modifiedMs", now}};
}

// A name the copies can be saved under: one plain path component.
std::string safeName(std::string name) {
    // Separators go first, then leading dots: "../x" becomes ".._x" and then "_x", while ".."
    // loses everything and becomes "item". A null character would otherwise end the path early in
    // system calls.
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    }
    while (!name.empty() && name.front() == '.')
        name.erase(name.begin());
    return name.empty() ? "item" : name;
}

}  // namespace

void Sharing::seedRemoteDemo(std::int64_t now) {
    // The studio computer may already be paired, and a second entry with its id would make lookups
    // by id ambiguous.
    if (!host("host-studio")) hosts.push_back(pairedHost(now));
    Host off;
    off.peer = peer("host-laptop", "Old laptop", false, now);
    off.sharingOn = false;
    hosts.push_back(std::move(off));
    Host empty;
    empty.peer = peer("host-spare", "Spare desktop", true, now);
    hosts.push_back(std::move(empty));
}

// Paths are matched exactly and the empty path is the share's top. Anything else, such as a file
// or "Drafts/" with its trailing slash, gives no listing, which differs from an empty folder.
std::optional<json> remoteListing(const std::string& path, std::int64_t now) {
    json entries = json::array();
    if (path.empty()) {
        entries.push_back(entry("Drafts", "folder", 0, now));
        entries.push_back(entry("plan.txt", "file", 2048, now));
    } else if (path == "Drafts") {
        entries.push_back(entry("Chapter 1", "folder", 0, now));
        entries.push_back(entry("notes.md", "file", 512, now));
        entries.push_back(entry("latest", "link", 0, now));
    } else if (path == "Drafts/Chapter 1") {
        entries.push_back(entry("outline.txt", "file", 1536, now));
    } else {
        return std::nullopt;
    }
    // Taken before entries is moved from on the next line, where its size would no longer be
    // right.
    const auto total = entries.size();
    return json{{"entries", std::move(entries)}, {"total", total}};
}

void placeCopies(const json& job, const json& picks) {
    const std::string folder = textField(job, "folder");
    if (folder.empty()) return;
    // Errors are swallowed, so a folder that cannot be made leaves the copies out without a
    // report.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    for (const auto& pick : picks) {
        const std::string rel = textField(pick, "rel");
        const auto slash = rel.find_last_of('/');
        // Keeps the last part of the path: "Drafts/notes.md" lands as "notes.md" directly in the
        // folder.
        const fs::path target =
            fs::path(folder) / safeName(slash == std::string::npos ? rel : rel.substr(slash + 1));
        if (textField(pick, "kind") == "folder") {
            fs::create_directories(target, ignored);
            continue;
        }
        // A file already there is kept, so repeating a job does not overwrite it. Two picks with
        // the same last part share one target, and the first wins.
        if (fs::exists(target, ignored)) continue;
        std::ofstream note(target);
        note << "Copied from " << textField(job, "hostName") << " by the development engine.\n";
    }
}

}  // namespace omx::devengine
