#include "engine/PanelLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/Home.h"

namespace omx {

PanelLog::PanelLog(const Scheduler& clock) : PanelLog(clock, homeFolder()) {}

PanelLog::PanelLog(const Scheduler& clock, const std::filesystem::path& home)
    : clock_(clock), file_(home / ".omx" / "panel.log") {}

std::string PanelLog::timestamp(std::int64_t millisSince1970) {
    std::int64_t seconds = millisSince1970 / 1000;
    if (millisSince1970 % 1000 < 0) --seconds;  // floor, for instants before 1970
    const auto t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    if (!::gmtime_r(&t, &utc)) return "1970-01-01T00:00:00Z";
    char text[32];
    const auto n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, n);
}

void PanelLog::write(const std::string& message) {
    std::string line = timestamp(clock_.now()) + " " + message + "\n";
    queue_.async([this, line = std::move(line)] { append(line); });
}

void PanelLog::flush() {
    queue_.flush();
}

void PanelLog::append(const std::string& line) const {
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(file_, sizeError);
    if (!sizeError && size > kMaxBytes) {
        const auto older = std::filesystem::path(file_.string() + ".1");
        std::filesystem::remove(older, ignored);
        std::filesystem::rename(file_, older, ignored);
    }
    // O_CREAT gives a new file 0600; an existing file keeps its permissions.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace omx
