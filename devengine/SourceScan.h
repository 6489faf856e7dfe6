#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace omx::devengine {

// What a send's chosen files and folders hold. Inside a chosen folder, an entry whose name
// begins with "." is hidden, and so is everything below it; an item chosen by itself is
// never hidden, whatever its name.
struct SourceScan {
    // Entries counted inside one chosen folder; beyond this its counts are partial and the
    // summary says so.
    static constexpr std::size_t kMaxEntries = 100000;
    // Hidden names listed; the total counts them all.
    static constexpr std::size_t kMaxHiddenNames = 20;

    nlohmann::json summary;  // the "summary" of a send intent
    std::int64_t files = 0;  // not hidden
    std::int64_t bytes = 0;
    std::int64_t hiddenFiles = 0;
    std::int64_t hiddenBytes = 0;
    std::int64_t hiddenItems = 0;          // hidden entries not inside another hidden one
    std::vector<std::string> hiddenNames;  // sorted, without repeats

    // Scans absolute paths, each once in the order given; none with a message naming the
    // first path that is relative or does not exist. Symbolic links inside folders are
    // counted as files and never followed.
    static std::optional<SourceScan> of(const std::vector<std::string>& paths, std::string& error);
    // The paths as scanned: normalised, without repeats. Empty with a message on a relative
    // path.
    static std::vector<std::string> normalised(const std::vector<std::string>& paths,
                                               std::string& error);
};

// "Holiday", or "Holiday and 2 more", for a list of item names.
std::string describeItems(const std::vector<std::string>& names);

}  // namespace omx::devengine
