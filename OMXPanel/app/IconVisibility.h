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

// The line for standard output 0.6 s after launch; hotKey: whether the hot key was set up
// (there is none on Wayland).
std::string startedLine(bool visible, const Rect& iconFrame, double notchInset, bool hotKey);

// The check 0.6 s after launch and the 3 s watch after it. Where no icon can be seen, a
// stand-in window makes the panel reachable; a tray that starts with the session gets a few
// seconds first, and the stand-in goes as soon as the icon is seen.
class IconVisibilityCheck {
public:
    static constexpr Millis kDelay{600};
    static constexpr Millis kWatchInterval{3000};
    static constexpr Millis kStandInGrace{5000};

    struct Hooks {
        std::function<bool()> isVisible;
        std::function<Rect()> iconFrame;  // the empty rectangle when unknown
        std::function<void(const std::string&)> print;
        std::function<void(const std::string&)> log;
        // Makes the application reachable without the icon, and takes that back.
        std::function<void()> showStandIn;
        std::function<void()> withdrawStandIn;
        // Whether simple mode is on (true, not merely undecided).
        std::function<bool()> simpleMode;
        std::function<void()> show;
        // Whether the hot key was set up.
        std::function<bool()> hotKey = nullptr;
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
    // The tray or the screens changed: the stand-in follows at once, and the watch tests
    // again at its next 3 s tick.
    void changed();
    bool standInShown() const { return standInShown_; }

private:
    void check(bool hidden);
    void watch();
    void followIcon(bool visible);
    static std::string logLine(bool visible);

    Scheduler& scheduler_;
    Hooks hooks_;
    TimerHandle first_;
    TimerHandle watch_;
    TimerHandle grace_;
    bool checked_ = false;
    bool remembered_ = false;
    bool standInShown_ = false;
};

}  // namespace omx
