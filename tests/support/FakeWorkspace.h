#pragma once

#include <string>
#include <vector>

#include "platform/Workspace.h"

namespace omx::test {

// Records the URLs it is asked to open.
class FakeWorkspace final : public Workspace {
public:
    void openUrl(const std::string& url) override { opened.push_back(url); }

    std::vector<std::string> opened;
};

}  // namespace omx::test
