#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Screens.h"

// Where simple mode's windows go, in the screen's own (device-independent) pixels with the origin
// at the top left. The distances from the pointer and the screen's edges stay the same at every
// text size; only the windows grow with it.
namespace omx::SimplePlacement {

inline constexpr double kPointerOffset = 12;
inline constexpr double kScreenMargin = 20;
inline constexpr double kNoticeWidth = 340;
inline constexpr double kNoticeInset = 12;

// A position on the screen, to the nearest whole pixel.
inline int pixel(double at) {
    return static_cast<int>(std::lround(at));
}

// The first screen whose frame holds the pointer, else the main screen, else none.
std::optional<ScreenInfo> screenUnderPointer(const Screens& screens);

// The send window's top-left corner: 12 points right of and below the pointer, kept 20 points
// inside the screen's visible frame; unclamped without a screen.
Point sendWindow(Point pointer, const std::optional<ScreenInfo>& screen, double width,
                 double height);
// The second clamp, once the window's frame (title bar included) is known: a window larger than
// the visible frame less both margins keeps its left or top edge 20 points inside.
Point reclamped(const Rect& frame, const std::optional<ScreenInfo>& screen);
// The incoming-file window: centred across the visible frame, raised by a sixth of its height,
// its top left corner never above or left of the visible frame.
Point receiveWindow(const ScreenInfo& screen, double width, double height);
// The notice window, as wide as it is drawn: its top right corner 12 points in from the
// visible frame's.
Rect noticeWindow(const ScreenInfo& screen, double width, double height);

}  // namespace omx::SimplePlacement
