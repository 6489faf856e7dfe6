#pragma once

#include "platform/Pasteboard.h"

namespace omx {

// The application's QClipboard.
class QtPasteboard final : public Pasteboard {
public:
    void setText(const std::string& text) override;
};

}  // namespace omx
