#pragma once

#include <string>

namespace omx {

// The desktop's handlers for URLs.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Hands a fully encoded URL to the program the desktop opens it with.
    virtual void openUrl(const std::string& url) = 0;
};

}  // namespace omx
