/*
 * Turns the engine's download jobs into the rows and title that a host's browser shows.
 * copyJobsView picks one host's jobs in the order given and has copyJobRow fill the fields that
 * belong to each job's state, while anyJobRunning looks across all hosts. Nothing here keeps
 * state, so the same jobs give the same rows.
 */
#include "shared/CopyJobs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace omx {

CopyJobRow copyJobRow(const DownloadJobInfo& job) {
    CopyJobRow row;
    row.id = job.id;
    if (job.state == "running") {
        row.kind = CopyJobRow::Kind::running;
        if (!job.progress) {
            row.text = CopyJobs::starting;
            return row;
        }
        const auto& p = *job.progress;
        // Any numbers the engine sends: a ratio that is no number (infinite bytes) shows none.
        if (p.totalBytes > 0) {
            const double ratio = p.doneBytes / p.totalBytes;
            if (!std::isnan(ratio)) row.progress = std::clamp(ratio, 0.0, 1.0);
        }
        // The file being copied counts, but never past the last one (nor past the largest
        // number).
        std::int64_t number = p.filesDone;
        // With 2 files done of 10 and a third under way the row says "3 of 10"; at 10 of 10 the
        // cap below keeps it from saying 11.
        if (!p.file.empty() && number < std::numeric_limits<std::int64_t>::max()) ++number;
        if (p.filesTotal > 0) number = std::min(number, p.filesTotal);
        row.text = std::to_string(number) + " of " + std::to_string(p.filesTotal) + " · " + p.file;
    } else if (job.state == "done") {
        row.kind = CopyJobRow::Kind::done;
        row.saved = std::to_string(job.savedCount) + " saved";
        if (job.skippedCount >= 1) {
            row.skipped =
                "· " + std::to_string(job.skippedCount) + " skipped (links or unusual items)";
        }
        row.folder = job.folder;
    } else if (job.state == "cancelled") {
        row.kind = CopyJobRow::Kind::cancelled;
        row.text = CopyJobs::stopped;
    } else {
        // Any state not named above ends up here, so an unknown one shows as failed.
        row.kind = CopyJobRow::Kind::failed;
        row.text = job.error.value_or(CopyJobs::failed);
    }
    return row;
}

CopyJobsView copyJobsView(const std::vector<DownloadJobInfo>& jobs, const std::string& hostName) {
    CopyJobsView view;
    for (const auto& job : jobs) {
        if (job.hostName != hostName) continue;
        // Counted after the host check, so other hosts' jobs use up none of the places.
        if (view.rows.size() == CopyJobs::kShown) break;
        view.rows.push_back(copyJobRow(job));
    }
    if (!view.rows.empty()) view.title = "Copies from " + hostName;
    return view;
}

bool anyJobRunning(const std::vector<DownloadJobInfo>& jobs) {
    return std::any_of(jobs.begin(), jobs.end(),
                       [](const DownloadJobInfo& j) { return j.state == "running"; });
}

}  // namespace omx
