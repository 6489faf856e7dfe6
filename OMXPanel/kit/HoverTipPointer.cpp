/*
 * Decides when a hover caption appears, what it says and where it goes. The first move over a
 * target starts a delay, and the timer then publishes the tip through setText; leave and dismiss
 * cancel that. Observers are told of a change and read the new values back, after which
 * placeCaption and onScreenPart supply the geometry.
 */
#include "kit/HoverTipPointer.h"

#include <algorithm>

namespace omx {

// move calls weak_from_this, which needs a shared_ptr owner, so the constructor is private and
// this is the way in.
std::shared_ptr<HoverTipPointer> HoverTipPointer::create(Scheduler& scheduler) {
    return std::shared_ptr<HoverTipPointer>(new HoverTipPointer(scheduler));
}

HoverTipPointer::~HoverTipPointer() {
    pending_.cancel();
}

void HoverTipPointer::setText(std::optional<std::string> text) {
    if (text_ == text) return;
    text_ = std::move(text);
    changed_.notify();
}

void HoverTipPointer::move(const std::string& tip, Point location, std::optional<Rect> onScreen) {
    // Further moves over the same target skip this block, so they neither restart the delay nor
    // bring back a dismissed caption.
    if (owner_ != tip) {
        owner_ = tip;
        pending_.cancel();
        std::weak_ptr<HoverTipPointer> weak = weak_from_this();
        // The weak pointer lets the object die while the timer waits, and the owner check drops a
        // tip whose target has been left.
        pending_ = scheduler_.after(showDelay, [weak, tip] {
            auto self = weak.lock();
            if (self && self->owner_ == tip) self->setText(tip);
        });
        setText(std::nullopt);
    }
    const bool moved = location_ != location || (onScreen && visible_ != *onScreen);
    location_ = location;
    if (onScreen) visible_ = *onScreen;
    // Without a caption on show, a new position is stored silently.
    if (moved && text_) changed_.notify();
}

void HoverTipPointer::leave(const std::string& tip) {
    if (owner_ != tip) return;
    owner_.reset();
    pending_.cancel();
    setText(std::nullopt);
}

void HoverTipPointer::dismiss() {
    pending_.cancel();
    setText(std::nullopt);
}

void HoverTipState::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    changed_.notify();
}

Rect CaptionPlacement::frame(double width, double height) const {
    const double x = side == CaptionSide::right ? edgeX : edgeX - width;
    const double y = vertical == CaptionEdge::below ? edgeY : edgeY - height;
    return Rect{x, y, width, height};
}

// At (200, 50) in a visible area of 380 by 640 the left has more room, 200 against 180. The width
// limit is 180, the caption's right edge 186 and, being under 90 from the top, its top edge 66.
CaptionPlacement placeCaption(Point location, Rect visible) {
    CaptionPlacement placement;
    const double roomLeft = location.x - visible.minX();
    const double roomRight = visible.maxX() - location.x;
    // Ties go right.
    placement.side = roomLeft > roomRight ? CaptionSide::left : CaptionSide::right;
    const double room = placement.side == CaptionSide::left ? roomLeft : roomRight;
    placement.widthLimit = std::clamp(room - 20, 120.0, 230.0);
    placement.edgeX = placement.side == CaptionSide::right
                          ? std::max(visible.minX() + 6, location.x + 14)
                          : std::min(visible.maxX() - 6, location.x - 14);
    if (location.y - visible.minY() < 90) {
        placement.vertical = CaptionEdge::below;
        placement.edgeY = std::max(visible.minY() + 6, location.y + 16);
    } else {
        placement.vertical = CaptionEdge::above;
        placement.edgeY = std::min(visible.maxY() - 6, location.y - 12);
    }
    return placement;
}

std::optional<Rect> onScreenPart(Rect windowFrame, std::optional<Rect> screenArea,
                                 double logicalWidth) {
    if (windowFrame.width <= 0 || logicalWidth <= 0) return std::nullopt;
    const Rect area = screenArea.value_or(windowFrame);
    const Rect part = windowFrame.intersected(area);
    if (part.isEmpty()) return std::nullopt;
    // Screen units per logical unit, used for both axes. A window 760 wide for 380 logical units
    // gives 2, so 76 units cut off at the left make the part start at 38.
    const double s = windowFrame.width / logicalWidth;
    return Rect{(part.minX() - windowFrame.minX()) / s, (part.minY() - windowFrame.minY()) / s,
                part.width / s, part.height / s};
}

}  // namespace omx
