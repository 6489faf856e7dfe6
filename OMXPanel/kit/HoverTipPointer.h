#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Published.h"
#include "platform/Scheduler.h"

namespace omx {

// The hover caption shared by every target of a panel. The target is identified by its tip
// text, so two targets with the same text count as one. Main thread only.
class HoverTipPointer : public std::enable_shared_from_this<HoverTipPointer> {
public:
    static constexpr Millis showDelay{400};

    static std::shared_ptr<HoverTipPointer> create(Scheduler& scheduler);
    ~HoverTipPointer();
    HoverTipPointer(const HoverTipPointer&) = delete;
    HoverTipPointer& operator=(const HoverTipPointer&) = delete;

    // The caption shown now; none means no caption.
    const std::optional<std::string>& text() const { return text_; }
    Point location() const { return location_; }
    Rect visible() const { return visible_; }
    const std::optional<std::string>& owner() const { return owner_; }
    bool isPending() const { return pending_.active(); }

    // The pointer moved over the target with this tip. onScreen is the on-screen part of the
    // panel, none when it cannot be told (visible keeps its value).
    void move(const std::string& tip, Point location, std::optional<Rect> onScreen);
    // The pointer left the target with this tip; a late leave of an earlier target is ignored.
    void leave(const std::string& tip);
    // Hides the caption and drops the pending one, keeping the owner: after a click the caption
    // does not come back until the pointer enters a target again.
    void dismiss();

    Subscription observe(std::function<void()> onChange) {
        return changed_.connect(std::move(onChange));
    }

private:
    explicit HoverTipPointer(Scheduler& scheduler) : scheduler_(scheduler) {}
    void setText(std::optional<std::string> text);

    Scheduler& scheduler_;
    std::optional<std::string> text_;
    Point location_;
    Rect visible_{0, 0, 380, 640};
    std::optional<std::string> owner_;
    TimerHandle pending_;
    Signal<> changed_;
};

// Hover help of one panel: whether captions are on, and the pointer they are drawn from.
class HoverTipState {
public:
    explicit HoverTipState(Scheduler& scheduler, bool enabled = false)
        : enabled_(enabled), pointer_(HoverTipPointer::create(scheduler)) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    HoverTipPointer& pointer() const { return *pointer_; }

    Subscription observe(std::function<void()> onChange) {
        return changed_.connect(std::move(onChange));
    }

private:
    bool enabled_;
    std::shared_ptr<HoverTipPointer> pointer_;
    Signal<> changed_;
};

enum class CaptionSide { left, right };
enum class CaptionEdge { above, below };

// Where a caption goes for a pointer location and the visible part of the panel.
struct CaptionPlacement {
    CaptionSide side = CaptionSide::right;
    double widthLimit = 230;
    // Right side: the caption's left edge; left side: its right edge.
    double edgeX = 0;
    CaptionEdge vertical = CaptionEdge::above;
    // Below: the caption's top edge; above: its bottom edge.
    double edgeY = 0;

    Rect frame(double width, double height) const;
};

CaptionPlacement placeCaption(Point location, Rect visible);

// The on-screen part of a panel whose window has this frame (screen coordinates, y downwards),
// in the panel's logical coordinates. screenArea: the visible frame of the window's screen,
// none without a screen. None when the frame has no width or lies off the screen.
std::optional<Rect> onScreenPart(Rect windowFrame, std::optional<Rect> screenArea,
                                 double logicalWidth);

}  // namespace omx
