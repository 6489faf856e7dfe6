#pragma once

#include <functional>
#include <string>
#include <vector>

namespace omx {

// What lies over the status icon and takes its clicks and drops. No Linux tray hands drags
// to an icon, so only clicks arrive from the tray; drops reach the panel instead.
class StatusDropView {
public:
    std::function<void()> onEnter;
    std::function<void(std::vector<std::string>)> onDrop;
    std::function<void()> onClick;

    void mouseDown() const;
    // A drag came over the icon; it would be copied.
    void draggingEntered() const;
    // The file paths of the drag, in order. True when there was at least one.
    bool performDrop(std::vector<std::string> paths) const;
};

}  // namespace omx
