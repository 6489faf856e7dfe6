#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopEntry.h"
#include "platform/Bundle.h"
#include "platform/Processes.h"

namespace omx {

// Why a move failed, as the error alert shows it.
struct InstallError {
    std::string message;
    bool operator==(const InstallError&) const = default;
};

// Moving the running application folder to an installed place and starting the copy there.
// Asking the user is the caller's part; these are its texts.
class Installer {
public:
    static inline const std::string& kIdentifierKey = DesktopEntry::kBundleIdentifierKey;
    static inline const std::string& kPathKey = DesktopEntry::kBundlePathKey;

    static inline const std::string kNotNowButton = "Not Now";
    static inline const std::string kErrorTitle = "Couldn't move the app";
    static std::string alertTitle(const std::string& folderName);
    static std::string alertMessage(const std::string& folderName);
    static std::string moveButton(const std::string& folderName);
    // The name of the folder that holds the destination ("Applications").
    static std::string destinationFolderName(const std::string& destination);

    // The application folders with this identifier that desktop entries name: the user's data
    // folder first, then the system's in their order, and by file name within one folder.
    static std::vector<std::string> installedCopies(const std::string& identifier);

    Installer(Processes& processes, Bundle running);

    // Where the application folder named appName should live: another installed copy, which
    // is then replaced, else "Applications" in the home folder.
    std::string installDestination(const std::string& appName) const;
    // Copies the running application folder beside the destination, renames the copy into
    // place and only then removes what was there; never removes a folder that is not an
    // Ombrix application folder.
    std::optional<InstallError> moveTo(const std::string& destination) const;
    // Starts the application at the destination detached.
    std::optional<InstallError> startCopy(const std::string& destination) const;

private:
    Processes& processes_;
    Bundle running_;
};

}  // namespace omx
