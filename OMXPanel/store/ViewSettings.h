#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/HoverTipPointer.h"
#include "kit/PanelMetrics.h"
#include "platform/Published.h"
#include "platform/Scheduler.h"

namespace omx {

// The text size and the hover help with its clock, read from the user defaults at start.
struct ViewSettings {
    static inline const std::string kTextScaleKey = "omx.textScale";
    static inline const std::string kHoverTipsKey = "omx.hoverTips";
    static inline const std::string kHoverTipSecondsKey = "omx.hoverTipSeconds";
    static constexpr Millis kHoverTipTick{1000};
    static constexpr std::int64_t kHoverTipLimitSeconds = 600;

    struct Stored {
        double textScale = 1;
        std::optional<double> mainScreenHeight;
        bool hoverTips = true;
        std::int64_t hoverTipSeconds = 0;
    };

    ViewSettings(CoalescedSignal& changes, Scheduler& scheduler, const Stored& stored)
        : textScale(changes, stored.textScale)
        , metrics(changes, PanelMetrics::make(stored.textScale, stored.mainScreenHeight))
        , showTextSize(changes, false)
        , tips(scheduler, false)
        , hoverTips(changes, stored.hoverTips)
        , hoverTipSeconds(stored.hoverTipSeconds)
        , simpleMode(changes) {}

    Published<double> textScale;
    // Set by the shell whenever it sizes the panel.
    Published<PanelMetrics> metrics;
    // The text-size card is shown; set by the views.
    Published<bool> showTextSize;
    HoverTipState tips;
    Published<bool> hoverTips;
    std::int64_t hoverTipSeconds;
    TimerHandle hoverTipTimer;
    bool hoverTipClockStarted = false;
    // Simple mode chosen (true), the panel chosen (false), no choice yet (none).
    Published<std::optional<bool>> simpleMode;
};

}  // namespace omx
