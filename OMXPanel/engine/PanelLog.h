#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Scheduler.h"
#include "platform/SerialQueue.h"

namespace omx {

// The application's own log, ".omx/panel.log" in the home folder, with one older
// generation beside it. Writing never blocks on the disk and never reports a failure.
class PanelLog {
public:
    static constexpr std::uintmax_t kMaxBytes = 200000;

    // clock stamps each line with the moment write() is called.
    explicit PanelLog(const Scheduler& clock);
    PanelLog(const Scheduler& clock, const std::filesystem::path& home);

    // Safe from any thread.
    void write(const std::string& message);
    // Blocks until every line written so far is on disk; the quit path calls it so that
    // the last lines are not lost with the process.
    void flush();

    const std::filesystem::path& file() const { return file_; }

    // "2026-01-31T17:05:09Z": UTC, no fractional seconds.
    static std::string timestamp(std::int64_t millisSince1970);

private:
    void append(const std::string& line) const;

    const Scheduler& clock_;
    std::filesystem::path file_;
    SerialQueue queue_{"omx.panel.log"};
};

}  // namespace omx
