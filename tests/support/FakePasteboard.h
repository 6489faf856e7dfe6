#pragma once

#include <string>
#include <vector>

#include "platform/Pasteboard.h"

namespace omx::test {

// Keeps every text put on it, newest last.
class FakePasteboard final : public Pasteboard {
public:
    void setText(const std::string& text) override { texts.push_back(text); }

    std::vector<std::string> texts;
};

}  // namespace omx::test
