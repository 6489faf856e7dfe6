#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/IconVisibility.h"
#include "app/PanelSurface.h"
#include "kit/PanelMetrics.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"

namespace omx {

// Opens, closes, sizes and places the panel: the popover under the status icon when the
// icon's place is known and on the screen under the pointer, else the detached panel at the
// top right of the pointer's screen. Main thread only.
class PanelWindows {
public:
    static constexpr Millis kFirstReclamp{50};
    static constexpr Millis kSecondReclamp{300};
    // How long a detached panel just placed follows its frame arriving.
    static constexpr Millis kFrameSettle{3000};

    struct Hooks {
        std::function<TrayPresence()> tray;
        std::function<double()> textScale;  // the stored text size
        std::function<PanelMetrics()> metrics;
        std::function<void(const PanelMetrics&)> setMetrics;
        // Before the panel opens: the store's checks that refresh what it shows.
        std::function<void()> willShow;
    };

    // makeDetached is called once, when the detached panel is first needed.
    PanelWindows(Scheduler& scheduler, const Screens& screens, PanelSurface& popover,
                 std::function<std::unique_ptr<PanelSurface>()> makeDetached, Hooks hooks);
    ~PanelWindows();
    PanelWindows(const PanelWindows&) = delete;
    PanelWindows& operator=(const PanelWindows&) = delete;

    void show();
    void toggle();
    void showDetached();
    void applyPanelSize();
    void keepFullyVisible(PanelSurface& surface) const;

    // Whether the popover is shown or the detached panel visible.
    bool isOpen() const;
    bool openOnAnotherDesktop() const;
    void leaveOtherDesktops();

    // The panel's onClose (and the Escape key): closes whichever is open.
    void close();
    // The panel's onPin: an unpinned popover closes when the application loses the focus,
    // and an unpinned panel stays where it is when the desktop changes.
    void setPinned(bool pinned);
    bool pinned() const { return pinned_; }
    void applicationDeactivated();
    void desktopChanged();
    // A start of the application while it runs.
    void reopen();
    // The window manager moved or resized the detached panel: a reparenting one tells the
    // size of its frame only after the panel is shown, so a panel just placed is placed again.
    void detachedFrameChanged();

    // The store's file pickers hide the panel while they are open.
    void pickerWillOpen();
    void pickerDidClose();

    PanelSurface* detached() const { return detached_.get(); }

private:
    bool popoverShown() const { return popover_.isVisible(); }
    bool detachedVisible() const { return detached_ && detached_->isVisible(); }

    Scheduler& scheduler_;
    const Screens& screens_;
    PanelSurface& popover_;
    std::function<std::unique_ptr<PanelSurface>()> makeDetached_;
    Hooks hooks_;
    std::unique_ptr<PanelSurface> detached_;
    bool pinned_ = true;
    bool openBeforePicker_ = false;
    TimerHandle reclamps_[2];
    // The detached panel's place while its frame may still arrive.
    std::optional<ScreenInfo> settlingOn_;
    double settlingWidth_ = 0;
    TimerHandle settled_;
};

}  // namespace omx
