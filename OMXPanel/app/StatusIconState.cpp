/*
 * Compares the store's title and attention flag with what was last shown and hands back only the
 * differences.
 */
#include "app/StatusIconState.h"

namespace omx {

std::string StatusIconState::toolTip(const std::string& statusTitle) {
    return statusTitle.empty() ? "Ombrix" : "Ombrix: " + statusTitle;
}

StatusIconState::Refresh StatusIconState::refresh(const std::string& statusTitle,
                                                  bool needsAttention) {
    Refresh result;
    // shownToolTip_ starts without a value, so the first refresh with an empty title still gives
    // "Ombrix".
    if (auto tip = toolTip(statusTitle); tip != shownToolTip_) {
        shownToolTip_ = tip;
        result.toolTip = std::move(tip);
    }
    if (needsAttention != shownAttention_) {
        shownAttention_ = needsAttention;
        result.redraw = needsAttention;
    }
    return result;
}

}  // namespace omx
