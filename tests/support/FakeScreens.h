#pragma once

#include <vector>

#include "platform/Screens.h"

namespace omx::test {

// Screens as the test lays them out; the first is the main screen.
class FakeScreens final : public Screens {
public:
    std::vector<ScreenInfo> list;
    Point mouse;

    std::vector<ScreenInfo> screens() const override { return list; }
    std::optional<ScreenInfo> mainScreen() const override {
        if (list.empty()) return std::nullopt;
        return list.front();
    }
    Point pointer() const override { return mouse; }
};

}  // namespace omx::test
