#pragma once

#include <optional>

#include "platform/Geometry.h"
#include "platform/Screens.h"

namespace omx {

// A window that hosts the panel: the popover under the status icon or the detached panel.
// Frames are in global logical points.
class PanelSurface {
public:
    virtual ~PanelSurface() = default;

    virtual bool isVisible() const = 0;
    // Whether it is on the desktop (workspace) in front; true where desktops are unknown.
    virtual bool onActiveDesktop() const = 0;
    // The outer frame, window decorations included.
    virtual Rect frame() const = 0;
    // The screen the window is on; none when it has none.
    virtual std::optional<ScreenInfo> screen() const = 0;
    virtual void setContentSize(double width, double height) = 0;
    virtual void moveTo(const Point& topLeft) = 0;
    // Shows it in front with the keyboard focus.
    virtual void open() = 0;
    virtual void close() = 0;
};

}  // namespace omx
