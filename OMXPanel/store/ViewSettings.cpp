// The text size and the hover help, with the clock that switches hover help off after its
// first ten minutes of use.
#include <algorithm>

#include "platform/Defaults.h"
#include "store/PanelStore.h"

namespace omx {

void PanelStore::stepTextScale(int delta) {
    const auto last = static_cast<std::int64_t>(PanelMetrics::levels.size()) - 1;
    const auto index = static_cast<std::int64_t>(PanelMetrics::levelIndex(view_.textScale.get()));
    const auto target = std::clamp<std::int64_t>(index + delta, 0, last);
    if (target == index) return;
    const double scale = PanelMetrics::levels[static_cast<std::size_t>(target)].scale;
    view_.textScale.set(scale);
    defaults_.setReal(ViewSettings::kTextScaleKey, scale);
}

void PanelStore::setHoverTips(bool on) {
    view_.hoverTips.set(on);
    view_.tips.setEnabled(on);
    defaults_.setBoolean(ViewSettings::kHoverTipsKey, on);
    if (!on) {
        view_.tips.pointer().dismiss();
    } else {
        view_.hoverTipSeconds = 0;
        defaults_.setInteger(ViewSettings::kHoverTipSecondsKey, 0);
    }
    updateHoverTipClock();
}

void PanelStore::startHoverTipClock() {
    view_.tips.setEnabled(view_.hoverTips.get());
    view_.hoverTipTimer.cancel();
    view_.hoverTipClockStarted = true;
    updateHoverTipClock();
}

void PanelStore::panelVisibilityChanged() {
    updateHoverTipClock();
}

// A clock that would count nothing does not wake the application every second.
void PanelStore::updateHoverTipClock() {
    const bool counts = view_.hoverTipClockStarted && view_.hoverTips.get() &&
                        account_.hub.get().configured && panelVisible();
    if (!counts) {
        view_.hoverTipTimer.cancel();
        return;
    }
    if (view_.hoverTipTimer.active()) return;
    std::weak_ptr<PanelStore> weak = weak_from_this();
    view_.hoverTipTimer = scheduler_.every(ViewSettings::kHoverTipTick, [weak] {
        if (auto self = weak.lock()) self->hoverTipTick();
    });
}

// Counts only the seconds in which tips are on, an account is set up and the panel is seen.
void PanelStore::hoverTipTick() {
    if (!view_.hoverTips.get() || !account_.hub.get().configured || !panelVisible()) return;
    ++view_.hoverTipSeconds;
    if (view_.hoverTipSeconds % 10 == 0)
        defaults_.setInteger(ViewSettings::kHoverTipSecondsKey, view_.hoverTipSeconds);
    if (view_.hoverTipSeconds < ViewSettings::kHoverTipLimitSeconds) return;
    defaults_.setInteger(ViewSettings::kHoverTipSecondsKey, view_.hoverTipSeconds);
    view_.hoverTips.set(false);
    view_.tips.setEnabled(false);
    defaults_.setBoolean(ViewSettings::kHoverTipsKey, false);
    view_.tips.pointer().dismiss();
    updateHoverTipClock();
}

void PanelStore::setMetrics(const PanelMetrics& metrics) {
    view_.metrics.set(metrics);
}

void PanelStore::setShowTextSize(bool shown) {
    view_.showTextSize.set(shown);
}

}  // namespace omx
