#pragma once

#include <filesystem>
#include <string>

namespace omx {

// The desktop's handlers for URLs and its file manager.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Hands a fully encoded URL to the program the desktop opens it with.
    virtual void openUrl(const std::string& url) = 0;
    // Shows a folder in the file manager. Only ever given folders: a file handed to the
    // desktop's opener might be run.
    virtual void openFolder(const std::filesystem::path& folder) = 0;
    // Shows the folder that holds item, with item selected where the file manager can.
    virtual void revealItem(const std::filesystem::path& item) = 0;
};

}  // namespace omx
