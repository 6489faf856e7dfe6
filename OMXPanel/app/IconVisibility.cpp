#include "app/IconVisibility.h"

#include <array>
#include <charconv>

namespace omx {
namespace {

// The right and bottom edges are outside: with screens spanning 0 to 1920 and 1920 to 3840, x =
// 1920 lies on the second alone.
bool contains(const Rect& rect, const Point& point) {
    return point.x >= rect.minX() && point.x < rect.maxX() && point.y >= rect.minY() &&
           point.y < rect.maxY();
}

}  // namespace

bool statusItemIsVisible(const TrayPresence& tray, const std::vector<ScreenInfo>& screens) {
    if (!tray.available) return false;
    if (!tray.geometry || tray.geometry->isEmpty()) return true;
    const Point centre{tray.geometry->x + tray.geometry->width / 2,
                       tray.geometry->y + tray.geometry->height / 2};
    for (const auto& screen : screens) {
        if (contains(screen.frame, centre)) return true;
    }
    return false;
}

std::string shortestDecimal(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    // 34 comes out as "34" and gets ".0"; "1e+30" has an "e", and "inf" and "nan" have an "n", so
    // they stay as they are.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

std::string startedLine(bool visible, const Rect& iconFrame, double notchInset, bool hotKey) {
    return "OMXPanel: started. Menu-bar icon visible: " + std::string(visible ? "true" : "false") +
           " (icon frame (" + shortestDecimal(iconFrame.x) + ", " + shortestDecimal(iconFrame.y) +
           ", " + shortestDecimal(iconFrame.width) + ", " + shortestDecimal(iconFrame.height) +
           "), notch inset " + shortestDecimal(notchInset) + "). " +
           (hotKey ? "Alt+Super+R toggles the panel." : "No hot key toggles the panel here.");
}

IconVisibilityCheck::IconVisibilityCheck(Scheduler& scheduler, Hooks hooks)
    : scheduler_(scheduler), hooks_(std::move(hooks)) {}

IconVisibilityCheck::~IconVisibilityCheck() {
    // The timers' callbacks hold this, so none may run once the object is gone.
    first_.cancel();
    watch_.cancel();
    grace_.cancel();
}

void IconVisibilityCheck::schedule(bool hidden) {
    first_ = scheduler_.after(kDelay, [this, hidden] { check(hidden); });
}

std::string IconVisibilityCheck::logLine(bool visible) {
    return std::string("menu-bar icon visible: ") + (visible ? "true" : "false");
}

void IconVisibilityCheck::check(bool hidden) {
    const bool visible = hooks_.isVisible();
    // No screen here has a camera housing.
    hooks_.print(startedLine(visible, hooks_.iconFrame(), 0, hooks_.hotKey && hooks_.hotKey()));
    checked_ = true;
    followIcon(visible);
    if (!hidden && !hooks_.simpleMode()) hooks_.show();
    hooks_.log(logLine(visible));
    remembered_ = visible;
    watch();
}

void IconVisibilityCheck::changed() {
    if (!checked_) return;
    followIcon(hooks_.isVisible());
    // A running watch is left alone, so frequent changes do not put off its next tick. The log
    // line waits for that tick, as remembered_ is not touched here.
    if (!watch_.active()) watch();
}

// A tick with nothing changed since the last would find the same answer: when changes are
// told, the watch rests after each tick instead of waking the application every 3 s.
void IconVisibilityCheck::watch() {
    watch_ = scheduler_.every(kWatchInterval, [this] {
        const bool now = hooks_.isVisible();
        followIcon(now);
        if (now != remembered_) {
            remembered_ = now;
            hooks_.log(logLine(now));
        }
        if (hooks_.changesAreTold && hooks_.changesAreTold()) watch_.cancel();
    });
}

void IconVisibilityCheck::followIcon(bool visible) {
    if (visible) {
        grace_.cancel();
        if (standInShown_) {
            standInShown_ = false;
            hooks_.withdrawStandIn();
        }
        return;
    }
    // A grace period under way is not started again, so ticks 3 s apart cannot keep pushing back
    // its 5 s end.
    if (standInShown_ || grace_.active()) return;
    grace_ = scheduler_.after(kStandInGrace, [this] {
        if (hooks_.isVisible()) return;
        standInShown_ = true;
        hooks_.showStandIn();
    });
}

}  // namespace omx
