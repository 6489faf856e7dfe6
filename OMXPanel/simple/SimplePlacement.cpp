/*
 * Computes window positions from plain rectangles and moves no window itself. The send window is
 * placed in two passes: sendWindow() works from the pointer, then reclamped() corrects the result
 * for the real frame.
 */
#include "simple/SimplePlacement.h"

#include <algorithm>

namespace omx::SimplePlacement {

namespace {

// The right and bottom edges are left out, so of two screens meeting at x = 1440, a pointer at
// 1440 is on the right one only.
bool holds(const Rect& frame, Point p) {
    return p.x >= frame.minX() && p.x < frame.maxX() && p.y >= frame.minY() && p.y < frame.maxY();
}

}  // namespace

std::optional<ScreenInfo> screenUnderPointer(const Screens& screens) {
    const Point pointer = screens.pointer();
    for (const auto& screen : screens.screens()) {
        if (holds(screen.frame, pointer)) return screen;
    }
    return screens.mainScreen();
}

Point sendWindow(Point pointer, const std::optional<ScreenInfo>& screen, double width,
                 double height) {
    double x = pointer.x + kPointerOffset;
    double y = pointer.y + kPointerOffset;
    if (screen) {
        const Rect& v = screen->visibleFrame;
        // On a visible frame from 0 to 1440, a 400 wide window with the pointer at 1300 wants 1312
        // and gets 1440 - 400 - 20 = 1020. The far edge wins if the window does not fit.
        x = std::min(v.maxX() - width - kScreenMargin, std::max(x, v.minX() + kScreenMargin));
        y = std::min(v.maxY() - height - kScreenMargin, std::max(y, v.minY() + kScreenMargin));
    }
    return {x, y};
}

Point reclamped(const Rect& frame, const std::optional<ScreenInfo>& screen) {
    if (!screen) return {frame.x, frame.y};
    const Rect& v = screen->visibleFrame;
    // Raising hi to at least lo lets the near edge win: 1500 wide on 1440 gives lo 20 and hi -80,
    // so the result is 20.
    const auto clamp = [](double at, double lo, double hi) {
        return std::min(std::max(lo, hi), std::max(at, lo));
    };
    return {clamp(frame.x, v.minX() + kScreenMargin, v.maxX() - frame.width - kScreenMargin),
            clamp(frame.y, v.minY() + kScreenMargin, v.maxY() - frame.height - kScreenMargin)};
}

// A window too tall to be raised by the whole sixth keeps its top edge on the screen.
Point receiveWindow(const ScreenInfo& screen, double width, double height) {
    const Rect& v = screen.visibleFrame;
    const double x = v.x + v.width / 2 - width / 2;
    // For a visible height of 900 from 0 and a window 300 high: 450 - 150 - 150 = 150.
    const double y = v.y + v.height / 2 - height / 2 - v.height / 6;
    return {std::max(x, v.minX()), std::max(y, v.minY())};
}

Rect noticeWindow(const ScreenInfo& screen, double width, double height) {
    const Rect& v = screen.visibleFrame;
    return {v.maxX() - width - kNoticeInset, v.minY() + kNoticeInset, width, height};
}

}  // namespace omx::SimplePlacement
