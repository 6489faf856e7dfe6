#include "engine/PanelLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/Files.h"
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
    // Only into a folder of ours that nobody else may change, and never through a link: a
    // line must not land in a file another user pointed the log at.
    const auto folder = Files::openPrivateFolder(file_.parent_path());
    if (folder.fd < 0) return;
    const std::string name = file_.filename().string();
    const std::string older = name + ".1";
    struct stat status {};
    if (::fstatat(folder.fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        status.st_size > static_cast<off_t>(kMaxBytes)) {
        ::unlinkat(folder.fd, older.c_str(), 0);
        ::renameat(folder.fd, name.c_str(), folder.fd, older.c_str());
    }
    // O_CREAT gives a new file 0600; an existing file keeps its permissions.
    const int fd =
        ::openat(folder.fd, name.c_str(),
                 O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    ::close(folder.fd);
    if (fd < 0) return;
    // A file of ours and no other name of it.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        status.st_nlink != 1) {
        ::close(fd);
        return;
    }
    std::string text = line;
    if (folder.repaired) text = timestamp(clock_.now()) + " " + folder.problem + "\n" + text;
    const char* data = text.data();
    std::size_t left = text.size();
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
