#include "platform/qt/SessionBus.h"

#include <sys/stat.h>

#include <QDBusConnection>
#include <cstdlib>
#include <optional>
#include <string>

namespace omx {
namespace {

constexpr const char* kAddress = "DBUS_SESSION_BUS_ADDRESS";

bool sessionBusGiven() {
    if (const char* address = std::getenv(kAddress); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat info {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

void connectSessionBusWithoutLaunching() {
    if (sessionBusGiven()) return;
    const char* before = std::getenv(kAddress);
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    // An address of no known kind fails at once, with no process started and no socket tried.
    ::setenv(kAddress, "disabled:", 1);
    // Qt keeps this connection, failed or not, for every later use of the session bus.
    QDBusConnection::sessionBus().isConnected();
    if (saved) {
        ::setenv(kAddress, saved->c_str(), 1);
    } else {
        ::unsetenv(kAddress);
    }
}

}  // namespace omx
