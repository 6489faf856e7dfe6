/*
 * Passes clicks, drags and drops on to whichever closures are set; a drop without paths is refused
 * before onDrop is reached.
 */
#include "app/StatusDropView.h"

namespace omx {

void StatusDropView::mouseDown() const {
    if (onClick) onClick();
}

void StatusDropView::draggingEntered() const {
    if (onEnter) onEnter();
}

bool StatusDropView::performDrop(std::vector<std::string> paths) const {
    if (paths.empty()) return false;
    if (onDrop) onDrop(std::move(paths));
    return true;
}

}  // namespace omx
