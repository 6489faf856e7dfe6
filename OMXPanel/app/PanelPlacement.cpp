/*
 * Computes panel positions from rectangles and screens, keeping no state. y grows downwards, so
 * minY is a top edge. popoverFrame picks a side of the icon and then clamps the result with
 * keepFullyVisible.
 */
#include "app/PanelPlacement.h"

#include <algorithm>

namespace omx::PanelPlacement {

Rect keepFullyVisible(const Rect& frame, const Rect& visible) {
    Rect moved = frame;
    // The outer max wins when the frame is too wide: 1200 in an area from 0 to 1000 gives min
    // -200, then max 0, so the left edge stays visible.
    moved.x = std::max(visible.minX(), std::min(frame.minX(), visible.maxX() - frame.width));
    moved.y = std::max(visible.minY(), std::min(frame.minY(), visible.maxY() - frame.height));
    return moved;
}

Point detachedTopLeft(const Rect& visible, double frameWidth) {
    return Point{visible.maxX() - frameWidth - kDetachedMargin, visible.minY() + kDetachedMargin};
}

Rect popoverFrame(const Rect& icon, double width, double height, const Rect& visible) {
    Rect frame{icon.x + icon.width / 2 - width / 2, icon.maxY(), width, height};
    if (frame.maxY() > visible.maxY() && icon.minY() - height >= visible.minY()) {
        frame.y = icon.minY() - height;
    }
    return keepFullyVisible(frame, visible);
}

std::optional<ScreenInfo> screenAt(const std::vector<ScreenInfo>& screens, const Point& point) {
    for (const auto& screen : screens) {
        const Rect& f = screen.frame;
        if (point.x >= f.minX() && point.x < f.maxX() && point.y >= f.minY() &&
            point.y < f.maxY()) {
            return screen;
        }
    }
    return std::nullopt;
}

std::optional<ScreenInfo> screenUnderPointer(const Screens& screens) {
    if (auto screen = screenAt(screens.screens(), screens.pointer())) return screen;
    return screens.mainScreen();
}

}  // namespace omx::PanelPlacement
