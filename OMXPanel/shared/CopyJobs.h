#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/SharedPeers.h"

// The copy jobs from one host as its browser lists them below its main area.
namespace omx {

struct CopyJobRow {
    std::string id;
    enum class Kind { running, done, cancelled, failed } kind = Kind::running;
    double progress = 0;  // 0...1, running only
    // running: "Starting…" or "3 of 10 · name"; cancelled: "Stopped."; failed: the error.
    std::string text;
    std::string saved;                   // done: "4 saved"
    std::optional<std::string> skipped;  // done with skipped items
    std::optional<std::string> folder;   // done: where the copies went
    bool operator==(const CopyJobRow&) const = default;
};

struct CopyJobsView {
    std::string title;  // empty: no section
    std::vector<CopyJobRow> rows;
    bool operator==(const CopyJobsView&) const = default;
};

namespace CopyJobs {
inline constexpr std::size_t kShown = 5;
inline const std::string starting = "Starting…";
inline const std::string stopped = "Stopped.";
inline const std::string failed = "That could not be copied.";
inline const std::string stop = "Stop";
inline const std::string showFolder = "Show in Folder";
}  // namespace CopyJobs

CopyJobRow copyJobRow(const DownloadJobInfo& job);
// The first five jobs of this host, in the store's order.
CopyJobsView copyJobsView(const std::vector<DownloadJobInfo>& jobs, const std::string& hostName);
// Whether any job of any host still runs, so the jobs are asked for again.
bool anyJobRunning(const std::vector<DownloadJobInfo>& jobs);

}  // namespace omx
