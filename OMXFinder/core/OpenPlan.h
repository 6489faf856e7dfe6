#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace omxfinder {

// The application folder that holds this plug-in: the plug-in lies in its PlugIns folder
// beside the application "OMXPanel". None for a loose build.
std::optional<std::filesystem::path> containingApplication(const std::filesystem::path& plugIn);

// How a send URL reaches the application. Each call may wait (for the application to start
// and take the URL), so the file manager runs them away from its own thread.
class Opener {
public:
    virtual ~Opener() = default;
    // Hands the URL to the running application; when none runs, calls start() and tries
    // again. True once the application took it.
    virtual bool deliver(const std::string& url, const std::function<bool()>& start) = 0;
    // Starts the application without a window of its own to show; true when it started.
    virtual bool start(const std::filesystem::path& application) = 0;
    // Hands the URL to the desktop's handler of the scheme; its outcome is not looked at.
    virtual void launchDefault(const std::string& url) = 0;
};

// To the running application, started first from the located application folder when it
// is not running; to the scheme's handler when neither worked.
void openSendUrl(Opener& opener, const std::optional<std::filesystem::path>& application,
                 const std::string& url);

}  // namespace omxfinder
