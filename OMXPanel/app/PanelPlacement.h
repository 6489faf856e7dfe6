#pragma once

#include <optional>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Screens.h"

namespace omx::PanelPlacement {

// Gap between the detached panel and the right and top edges of the visible area.
inline constexpr double kDetachedMargin = 12;

// The frame moved inside the visible area; a frame taller than the area keeps its top edge
// at the area's top and overflows at the bottom.
Rect keepFullyVisible(const Rect& frame, const Rect& visible);

// The detached panel's top-left corner: in the top right corner of the visible area.
Point detachedTopLeft(const Rect& visible, double frameWidth);

// A panel of this size hanging under the icon, centred on it; above the icon when there is
// no room below (a panel at the bottom of the screen); then kept inside the visible area.
Rect popoverFrame(const Rect& icon, double width, double height, const Rect& visible);

// The first screen, in the system's order, whose frame contains the point.
std::optional<ScreenInfo> screenAt(const std::vector<ScreenInfo>& screens, const Point& point);

// The screen under the mouse pointer, else the main screen.
std::optional<ScreenInfo> screenUnderPointer(const Screens& screens);

}  // namespace omx::PanelPlacement
