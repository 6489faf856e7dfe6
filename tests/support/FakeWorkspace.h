#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Workspace.h"

namespace omx::test {

// Records the URLs, folders and items it is asked to show.
class FakeWorkspace final : public Workspace {
public:
    void openUrl(const std::string& url) override { opened.push_back(url); }
    void openFolder(const std::filesystem::path& folder) override { folders.push_back(folder); }
    void revealItem(const std::filesystem::path& item) override { revealed.push_back(item); }

    std::vector<std::string> opened;
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> revealed;
};

}  // namespace omx::test
