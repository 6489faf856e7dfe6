/*
 * Finds the application beside a plug-in's folder and passes a URL to it, falling back to the
 * default handler when delivery fails.
 */
#include "core/OpenPlan.h"

#include <unistd.h>

namespace omxfinder {

std::optional<std::filesystem::path> containingApplication(const std::filesystem::path& plugIn) {
    const auto plugIns = plugIn.parent_path();
    if (plugIns.filename() != "PlugIns") return std::nullopt;
    // "/opt/x/PlugIns/a.so" leads to "/opt/x/OMXPanel", accepted only if executable.
    const auto application = plugIns.parent_path() / "OMXPanel";
    if (::access(application.c_str(), X_OK) != 0) return std::nullopt;
    return application;
}

void openSendUrl(Opener& opener, const std::optional<std::filesystem::path>& application,
                 const std::string& url) {
    const bool delivered =
        opener.deliver(url, [&] { return application && opener.start(*application); });
    if (!delivered) opener.launchDefault(url);
}

}  // namespace omxfinder
