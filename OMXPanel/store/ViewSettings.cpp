// The text size and the hover help, with the clock that switches hover help off after its
// first ten minutes of use.
#include <algorithm>

#include "platform/Defaults.h"
#include "store/PanelStore.h"

namespace omx {

void PanelStore::stepTextScale(int delta) {
    const auto last = static_cast<std::int64_t>(PanelMetrics::levels.size()) - 1;
    const auto index = static_cast<std::int64_t>(PanelMetrics::levelIndex(textScale_.get()));
    const auto target = std::clamp<std::int64_t>(index + delta, 0, last);
    if (target == index) return;
    const double scale = PanelMetrics::levels[static_cast<std::size_t>(target)].scale;
    textScale_.set(scale);
    defaults_.setReal(kTextScaleKey, scale);
}

void PanelStore::setHoverTips(bool on) {
    hoverTips_.set(on);
    tips_.setEnabled(on);
    defaults_.setBoolean(kHoverTipsKey, on);
    if (!on) {
        tips_.pointer().dismiss();
    } else {
        hoverTipSeconds_ = 0;
        defaults_.setInteger(kHoverTipSecondsKey, 0);
    }
    updateHoverTipClock();
}

void PanelStore::startHoverTipClock() {
    tips_.setEnabled(hoverTips_.get());
    hoverTipTimer_.cancel();
    hoverTipClockStarted_ = true;
    updateHoverTipClock();
}

void PanelStore::panelVisibilityChanged() {
    updateHoverTipClock();
}

// A clock that would count nothing does not wake the application every second.
void PanelStore::updateHoverTipClock() {
    const bool counts =
        hoverTipClockStarted_ && hoverTips_.get() && hub_.get().configured && isPanelVisible_();
    if (!counts) {
        hoverTipTimer_.cancel();
        return;
    }
    if (hoverTipTimer_.active()) return;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    hoverTipTimer_ = scheduler_.every(kHoverTipTick, [weak] {
        if (auto self = weak.lock()) self->hoverTipTick();
    });
}

// Counts only the seconds in which tips are on, an account is set up and the panel is seen.
void PanelStore::hoverTipTick() {
    if (!hoverTips_.get() || !hub_.get().configured || !isPanelVisible_()) return;
    ++hoverTipSeconds_;
    if (hoverTipSeconds_ % 10 == 0) defaults_.setInteger(kHoverTipSecondsKey, hoverTipSeconds_);
    if (hoverTipSeconds_ < kHoverTipLimitSeconds) return;
    defaults_.setInteger(kHoverTipSecondsKey, hoverTipSeconds_);
    hoverTips_.set(false);
    tips_.setEnabled(false);
    defaults_.setBoolean(kHoverTipsKey, false);
    tips_.pointer().dismiss();
    updateHoverTipClock();
}

}  // namespace omx
