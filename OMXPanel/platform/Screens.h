#pragma once

#include <optional>
#include <vector>

#include "platform/Geometry.h"

namespace omx {

// One display, in global logical points (origin top-left, y down).
struct ScreenInfo {
    Rect frame;
    Rect visibleFrame;  // the frame less panels and docks
    bool operator==(const ScreenInfo&) const = default;
};

// The displays and the mouse pointer.
class Screens {
public:
    virtual ~Screens() = default;

    // In the system's order.
    virtual std::vector<ScreenInfo> screens() const = 0;
    // The primary display; none when there is no display at all.
    virtual std::optional<ScreenInfo> mainScreen() const = 0;
    virtual Point pointer() const = 0;
};

}  // namespace omx
