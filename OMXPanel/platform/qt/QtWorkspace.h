#pragma once

#include <QUrl>

#include "platform/Workspace.h"

namespace omx {

// QDesktopServices, which goes through the desktop portal or xdg-open; items are revealed
// through the file manager's org.freedesktop.FileManager1 service.
class QtWorkspace final : public Workspace {
public:
    void openUrl(const std::string& url) override;
    void openFolder(const std::filesystem::path& folder) override;
    // Without a file manager on the session bus, opens the item's folder instead.
    void revealItem(const std::filesystem::path& item) override;

    // The URL as Qt holds it; invalid when the text is not a URL.
    static QUrl toQUrl(const std::string& url);
};

}  // namespace omx
