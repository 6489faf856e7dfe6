#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace omxfinder {

// The application folder that holds this plug-in: the plug-in lies in its PlugIns folder
// beside the application "OMXPanel". None for a loose build.
std::optional<std::filesystem::path> containingApplication(const std::filesystem::path& plugIn);

// How a send URL is opened; each call returns at once.
class Opener {
public:
    virtual ~Opener() = default;
    // Starts the application with the URL; done tells whether it could be started.
    virtual void launchWith(const std::filesystem::path& application, const std::string& url,
                            std::function<void(bool started)> done) = 0;
    // Hands the URL to the desktop's handler of the scheme; its outcome is not looked at.
    virtual void launchDefault(const std::string& url) = 0;
};

// With the located application when there is one, else with the scheme's handler; a failed
// start with the application falls back to the handler once.
void openSendUrl(Opener& opener, const std::optional<std::filesystem::path>& application,
                 const std::string& url);

}  // namespace omxfinder
