/*
 * Ties the panel's store to the shell that shows it and runs the launch sequence. launch first
 * lets an optional relocation check decide whether to go on; launchSteps then builds the shell's
 * parts, attaches the shell to the store's link and subscribes to store changes. Callbacks that
 * may run late hold a weak pointer to alive_ and test it before touching the delegate.
 */
#include "app/AppDelegate.h"

#include <algorithm>

#include "desktop/FinderExtension.h"
#include "desktop/InstanceMessage.h"
#include "platform/Dialogs.h"
#include "store/DaemonControl.h"

namespace omx {

namespace {

PanelStore::Services linkedTo(PanelStore::Services services, std::shared_ptr<ShellLink> link) {
    services.shell = std::move(link);
    return services;
}

}  // namespace

// Members are initialized in declaration order, so those read from services, and shellLink_, must
// be declared before store_, whose initializer moves services away.
AppDelegate::AppDelegate(PanelStore::Services services, std::optional<LoginItem> loginItem)
    : scheduler_(services.scheduler)
    , daemon_(services.daemon)
    , dialogs_(services.dialogs)
    , loginItem_(std::move(loginItem))
    , store_(PanelStore::create(linkedTo(std::move(services), shellLink_))) {}

// The store may be held a little longer than the delegate: it must no longer reach the shell.
AppDelegate::~AppDelegate() {
    shellLink_->detach();
}

bool AppDelegate::startsAtLogin() const {
    return loginItem_ && loginItem_->isOn();
}

void AppDelegate::setStartAtLogin(bool on) {
    // Beeps both when there is no login item and when changing it fails.
    if (!loginItem_ || !loginItem_->set(on)) dialogs_.beep();
}

void AppDelegate::launch(LaunchShell& shell, const std::vector<std::string>& arguments,
                         RelocationCheck relocation) {
    std::weak_ptr<bool> alive = alive_;
    // When the check returns true, this callback decides later: quit if started is true, otherwise
    // continue the launch. When it returns false or there is no check, the steps run at once
    // below. The arguments are captured by copy because the caller's list may be gone by then.
    const auto asked = relocation && relocation([this, alive, &shell, arguments](bool started) {
                           if (alive.expired()) return;
                           if (started) {
                               shell.requestQuit();
                           } else {
                               launchSteps(shell, arguments);
                           }
                       });
    if (!asked) launchSteps(shell, arguments);
}

void AppDelegate::launchSteps(LaunchShell& shell, const std::vector<std::string>& arguments) {
    std::weak_ptr<bool> alive = alive_;
    shell.createStatusItem();
    shell.createPopover(
        {.willShow =
             [this, alive] {
                 if (alive.expired()) return;
                 store_->refreshContacts();
                 if (finder_) finder_->refreshFinderExtension();
             },
         // Told while the window changes; the store reads the new state on a later turn.
         .visibilityChanged =
             [this, alive] {
                 if (alive.expired()) return;
                 // Tested again inside the posted task, since the delegate may be destroyed
                 // between posting and running.
                 scheduler_.post([this, alive] {
                     if (!alive.expired()) store_->panelVisibilityChanged();
                 });
             }});
    // Follows the creation of the status item and popover, so the store reaches a shell that has
    // both; the destructor detaches it.
    shellLink_->attach(shell);
    store_->startHoverTipClock();
    bag_.push_back(store_->view().textScale.sink([this, alive, &shell](const double&) {
        scheduler_.post([alive, &shell] {
            if (!alive.expired()) shell.applyPanelSize();
        });
    }));
    // Told once per turn after the values changed, so the refresh sees them.
    bag_.push_back(store_->observeChanges([&shell] { shell.refreshStatus(); }));
    shell.observePanelRequests();
    shell.observeDesktopsAndActivation();
    if (finder_) finder_->refreshFinderExtension();
    // An engine that already listens is left running, not started a second time.
    if (!daemon_.listening()) store_->startEngine();
    if (finder_) {
        scheduler_.after(FinderExtension::kRestartOfferDelay, [this, alive] {
            if (!alive.expired() && finder_) finder_->offerFinderRestartIfUpdated();
        });
    }
    const bool hidden =
        std::find(arguments.begin(), arguments.end(), InstanceMessage::kHidden) != arguments.end();
    shell.registerHotKey();
    shell.scheduleVisibilityCheck(hidden);
}

}  // namespace omx
