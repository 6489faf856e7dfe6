#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ShellLink.h"
#include "desktop/LoginItem.h"
#include "platform/Scheduler.h"
#include "platform/Subscription.h"
#include "store/PanelStore.h"
#include "store/ShellPort.h"

namespace omx {

class DaemonControl;
class FinderExtension;

// What the panel's windows tell the application.
struct PanelEvents {
    // Before the panel opens: the store refreshes what it shows.
    std::function<void()> willShow;
    // The panel appeared or went away.
    std::function<void()> visibilityChanged;
};

// The shell's side of the launch: the steps the delegate calls, between its own, in order,
// and what the store asks of the shell once the launch has linked them.
class LaunchShell : public ShellPort {
public:
    // The status item, the start line in the log, the icon and the drop view's callbacks.
    virtual void createStatusItem() = 0;
    // The popover with its content at the store's current size; the panel's windows tell
    // events.
    virtual void createPopover(PanelEvents events) = 0;
    // "omxWantsPanelOpen" opens the panel.
    virtual void observePanelRequests() = 0;
    // Desktop changes and the application becoming active or inactive.
    virtual void observeDesktopsAndActivation() = 0;
    virtual void registerHotKey() = 0;
    // The check, shortly after launch, that the status icon can be seen.
    virtual void scheduleVisibilityCheck(bool hidden) = 0;

    // The text size changed.
    virtual void applyPanelSize() = 0;
    // The store changed.
    virtual void refreshStatus() = 0;
};

// The offer to move out of mounted media, asked before the status item is made: false when
// launching goes on at once; otherwise it calls done later, with true when the moved copy was
// started.
using RelocationCheck = std::function<bool(std::function<void(bool started)> done)>;

// The application: owns the store and runs the launch, keeping the shell in step with the
// store afterwards. Main thread only.
class AppDelegate {
public:
    // Builds the store on these services, which starts its connection and its timers. The
    // store's shell is the delegate's link to the launched shell, whatever services.shell held.
    // Without a login item, "Start at login" stays off.
    explicit AppDelegate(PanelStore::Services services,
                         std::optional<LoginItem> loginItem = std::nullopt);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The launch sequence, once. The shell must stay while the event loop runs.
    void launch(LaunchShell& shell, const std::vector<std::string>& arguments,
                RelocationCheck relocation = nullptr);

    // The file-manager menu's check at launch and the restart offer after it; none skips both.
    // It must outlive the delegate's scheduled work.
    void setFinderExtension(FinderExtension* finder) { finder_ = finder; }

    PanelStore& store() const { return *store_; }
    // Attached to the shell from the launch steps on, until the delegate goes.
    const ShellLink& shellLink() const { return *shellLink_; }

    // The settings menu's "Start at login": read afresh each time, and set with a beep when
    // that fails (the menu then shows the unchanged state).
    bool startsAtLogin() const;
    void setStartAtLogin(bool on);

private:
    void launchSteps(LaunchShell& shell, const std::vector<std::string>& arguments);

    Scheduler& scheduler_;
    DaemonControl& daemon_;
    Dialogs& dialogs_;
    std::optional<LoginItem> loginItem_;
    std::shared_ptr<ShellLink> shellLink_ = std::make_shared<ShellLink>();
    std::shared_ptr<PanelStore> store_;
    FinderExtension* finder_ = nullptr;
    // Lets posted work know that the delegate is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<Subscription> bag_;
};

}  // namespace omx
