#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/IconVisibility.h"
#include "app/PanelWindows.h"
#include "app/QuitGate.h"
#include "app/SendUrl.h"
#include "app/StatusIconState.h"
#include "app/qt/DockIconWindow.h"
#include "app/qt/PanelWindow.h"
#include "app/qt/StatusItem.h"
#include "app/qt/X11Desktops.h"
#include "desktop/InstanceMessage.h"
#include "desktop/qt/HotKey.h"
#include "engine/PanelLog.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "platform/qt/QtScreens.h"

namespace omx {

// The application's presence on the desktop: the status item, the popover and the detached
// panel, the hot key, the check that the icon can be seen, send URLs and quitting. What it
// needs of the application state comes through Hooks; the launch calls its steps in order,
// between its own. Main thread only.
class Shell final : public QObject, public LaunchShell {
public:
    struct Hooks {
        std::function<std::string()> statusTitle;
        std::function<bool()> needsAttention;
        // Whether simple mode is on (true, not merely undecided).
        std::function<bool()> simpleMode;
        std::function<double()> textScale;
        std::function<PanelMetrics()> metrics;
        std::function<void(const PanelMetrics&)> setMetrics;
        // When the application becomes active (the Finder-extension check).
        std::function<void()> becameActive = nullptr;
        // The store's compose of dropped paths, with the source "drop".
        std::function<void(std::vector<std::string>, std::string)> compose;
        // The store's compose once the engine is connected, for send URLs (source "finder").
        std::function<void(std::vector<std::string>, std::string)> composeWhenReady;
        QuitGate::Hooks quit;
        // Puts the panel view into a panel window's root when the window first opens; none
        // leaves it empty.
        std::function<void(PanelRoot&)> buildPanel = nullptr;
        // Shows the user why items of a send URL were left out; true when the rest are sent.
        std::function<void(const std::string&, bool)> tellLeftOut = nullptr;
    };

    static constexpr std::uint32_t kHotKeyCode = HotKeyBinding::kKeyCodeR;
    static constexpr std::uint32_t kHotKeyModifiers = HotKeyBinding::kLaunchModifiers;

    Shell(Scheduler& scheduler, NotificationCenter& notifications, Appearance& appearance,
          PanelLog& log, const Bundle& bundle, Hooks hooks);
    ~Shell() override;

    // Told once the status icon has been handed to the tray.
    std::function<void()> statusItemShown;

    // Launch steps, in the order the launch calls them.
    // The status item, the start line in the log, the icon and the drop view's callbacks.
    void createStatusItem() override;
    // The popover with its content at the current size.
    void createPopover(PanelEvents events) override;
    // "omxWantsPanelOpen" opens the panel.
    void observePanelRequests() override;
    // Desktop changes and the application becoming active or inactive.
    void observeDesktopsAndActivation() override;
    // Alt+Super+R toggles the panel (X11 only).
    void registerHotKey() override;
    // 0.6 s after launch: the line on standard output, the stand-in window when the status
    // icon still cannot be seen a few seconds later, and the panel unless hidden was asked for
    // or simple mode is on.
    void scheduleVisibilityCheck(bool hidden) override;

    bool isPanelVisible() const override;
    // The store changed: the tooltip, and the icon when the attention state flipped.
    void refreshStatus() override;
    // The text size changed.
    void applyPanelSize() override;
    void pickerWillOpen() override;
    void pickerDidClose() override;
    void requestQuit() override;
    // URLs opened with the application.
    void openUrls(const std::vector<std::string>& urls);
    // What a later start of the application handed over.
    void handle(const InstanceMessage& message);
    // Draws both panels at these metrics.
    void showMetrics(const PanelMetrics& metrics);

    bool statusItemIsVisible() const;
    PanelWindows& panel() { return *panel_; }
    QuitGate& quit() { return quit_; }
    StatusItem* statusItem() const { return statusItem_.get(); }
    PanelWindow* popover() const { return popover_.get(); }
    PanelWindow* detached() const;
    DockIconWindow* dockIcon() const { return dockIcon_.get(); }

private:
    std::unique_ptr<PanelWindow> makeWindow(PanelWindow::Kind kind);
    void postToPanel(void (PanelWindows::*operation)());
    void showStandIn();
    void iconMayHaveMoved();
    void watchScreenFrames();
    void applyAppearance();

    Scheduler& scheduler_;
    NotificationCenter& notifications_;
    Appearance& appearance_;
    PanelLog& log_;
    const Bundle& bundle_;
    Hooks hooks_;
    PanelEvents panelEvents_;
    QtScreens screens_;
    X11Desktops desktops_;
    QuitGate quit_;
    SendUrlHandler sendUrls_;
    StatusIconState iconState_;
    std::unique_ptr<StatusItem> statusItem_;
    std::unique_ptr<PanelWindow> popover_;
    std::unique_ptr<PanelWindows> panel_;
    HotKey hotKey_;
    std::optional<IconVisibilityCheck> visibilityCheck_;
    std::unique_ptr<DockIconWindow> dockIcon_;
    Subscription panelRequests_;
    Subscription appearanceChanges_;
};

}  // namespace omx
