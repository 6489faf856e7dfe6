#include "desktop/LoginItem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "desktop/DesktopEntry.h"
#include "platform/Home.h"

namespace omx {
namespace fs = std::filesystem;
namespace {

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

fs::path LoginItem::standardFolder() {
    return configHome() / "autostart";
}

std::string LoginItem::entryText(const std::string& executable) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Ombrix\n"
           "Exec=" +
           DesktopEntry::escape(DesktopEntry::quoteExecArgument(executable)) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

LoginItem::LoginItem(fs::path folder, std::string executable)
    : folder_(std::move(folder)), executable_(std::move(executable)) {}

bool LoginItem::isOn() const {
    const auto entry = DesktopEntry::read(entryFile());
    if (!entry || entry->boolean("Hidden") == true ||
        entry->boolean("X-GNOME-Autostart-enabled") == false) {
        return false;
    }
    const auto exec = entry->value("Exec");
    const auto arguments = exec ? DesktopEntry::execArguments(*exec) : std::nullopt;
    return arguments && !arguments->empty() && arguments->front() == executable_;
}

bool LoginItem::set(bool on) const {
    std::error_code code;
    if (!on) {
        fs::remove(entryFile(), code);
        return !code;
    }
    fs::create_directories(folder_, code);
    if (code) return false;
    // Written beside the entry and renamed over it, so that a session never reads half of it.
    std::string temporary = (folder_ / ("." + kEntryName + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    const bool written = writeAll(fd, entryText(executable_)) && ::fchmod(fd, 0644) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), entryFile().c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace omx
