#pragma once

#include <optional>
#include <string>

namespace omx {

// The status icon's tooltip and which icon it shows, following the store.
class StatusIconState {
public:
    struct Refresh {
        // The tooltip to set now; none leaves it as it is.
        std::optional<std::string> toolTip;
        // The icon to draw now (true: the attention variant); none leaves the icon alone.
        std::optional<bool> redraw;
    };

    // "Ombrix", or "Ombrix: " and the status title (which begins with a blank).
    static std::string toolTip(const std::string& statusTitle);

    // The tooltip is set only when it changes, and the icon redrawn only when the attention
    // state flips; it starts as the plain icon without a tooltip.
    Refresh refresh(const std::string& statusTitle, bool needsAttention);

    bool shownAttention() const { return shownAttention_; }

private:
    bool shownAttention_ = false;
    std::optional<std::string> shownToolTip_;
};

}  // namespace omx
