#pragma once

#include <string>

namespace omx {

// The desktop's clipboard.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Replaces whatever the clipboard held with this plain text.
    virtual void setText(const std::string& text) = 0;
};

}  // namespace omx
