#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"

namespace omx {

// The status icon as the tray shows it: whether any tray takes icons, and where the icon
// sits when the tray says (an XEmbed tray does; a StatusNotifierItem host does not).
struct TrayPresence {
    bool available = false;
    std::optional<Rect> geometry;
};

// No tray, or a known place on no screen, is not visible. A tray that keeps the place to
// itself shows the icon somewhere, so that counts as visible; no screen has a camera housing.
bool statusItemIsVisible(const TrayPresence& tray, const std::vector<ScreenInfo>& screens);

// The shortest decimal that reads back as the same double, with a fractional part ("34.0").
std::string shortestDecimal(double value);

// The line for standard output 0.6 s after launch.
std::string startedLine(bool visible, const Rect& iconFrame, double notchInset);

// The check 0.6 s after launch and the 3 s watch after it.
class IconVisibilityCheck {
public:
    static constexpr Millis kDelay{600};
    static constexpr Millis kWatchInterval{3000};

    struct Hooks {
        std::function<bool()> isVisible;
        std::function<Rect()> iconFrame;  // the empty rectangle when unknown
        std::function<void(const std::string&)> print;
        std::function<void(const std::string&)> log;
        // Makes the application reachable without the icon; called at most once.
        std::function<void()> becomeRegular;
        // Whether simple mode is on (true, not merely undecided).
        std::function<bool()> simpleMode;
        std::function<void()> show;
        // Whether every change the visibility depends on is told through changed(): the watch
        // then rests until one is. None: it tests every 3 s whatever happens.
        std::function<bool()> changesAreTold = nullptr;
    };

    IconVisibilityCheck(Scheduler& scheduler, Hooks hooks);
    ~IconVisibilityCheck();
    IconVisibilityCheck(const IconVisibilityCheck&) = delete;
    IconVisibilityCheck& operator=(const IconVisibilityCheck&) = delete;

    // hidden: the process was started with "--hidden".
    void schedule(bool hidden);
    // The tray or the screens changed: the watch tests again at its next 3 s tick.
    void changed();

private:
    void check(bool hidden);
    void watch();
    static std::string logLine(bool visible);

    Scheduler& scheduler_;
    Hooks hooks_;
    TimerHandle first_;
    TimerHandle watch_;
    bool remembered_ = false;
    bool checked_ = false;
};

}  // namespace omx
