/*
 * Keeps opening at login as one desktop entry on disk: set() writes or removes it, and isOn()
 * reads it back each time, so a change made by a desktop tool is seen as well. No state is cached
 * in the object.
 */
#include "desktop/LoginItem.h"

#include <system_error>

#include "desktop/DesktopEntry.h"
#include "platform/Files.h"
#include "platform/Home.h"

namespace omx {
namespace fs = std::filesystem;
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
    // Only the program itself is compared, not its further arguments. An entry written by a copy
    // in another folder names another path and so counts as off here.
    return arguments && !arguments->empty() && arguments->front() == executable_;
}

bool LoginItem::set(bool on) const {
    std::error_code code;
    if (!on) {
        // Removing a file that is not there is no error, so switching off twice succeeds.
        fs::remove(entryFile(), code);
        return !code;
    }
    fs::create_directories(folder_, code);
    if (code) return false;
    // Written beside the entry and renamed over it, so that a session never reads half of it.
    return !Files::writeAtomically(entryFile(), entryText(executable_), 0644);
}

}  // namespace omx
