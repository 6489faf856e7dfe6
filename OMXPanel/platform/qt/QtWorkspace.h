#pragma once

#include <QUrl>

#include "platform/Workspace.h"

namespace omx {

// QDesktopServices, which goes through the desktop portal or xdg-open.
class QtWorkspace final : public Workspace {
public:
    void openUrl(const std::string& url) override;

    // The URL as Qt holds it; invalid when the text is not a URL.
    static QUrl toQUrl(const std::string& url);
};

}  // namespace omx
