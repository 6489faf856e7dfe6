#include "app/AppDelegate.h"

#include <algorithm>

#include "desktop/InstanceMessage.h"
#include "store/DaemonControl.h"

namespace omx {

namespace {

PanelStore::Services linkedTo(PanelStore::Services services, std::shared_ptr<ShellLink> link) {
    services.shell = std::move(link);
    return services;
}

}  // namespace

AppDelegate::AppDelegate(PanelStore::Services services)
    : scheduler_(services.scheduler)
    , daemon_(services.daemon)
    , store_(PanelStore::create(linkedTo(std::move(services), shellLink_))) {}

// The store may be held a little longer than the delegate: it must no longer reach the shell.
AppDelegate::~AppDelegate() {
    shellLink_->detach();
}

void AppDelegate::launch(LaunchShell& shell, const std::vector<std::string>& arguments,
                         RelocationCheck relocation) {
    std::weak_ptr<bool> alive = alive_;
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
    shell.createPopover();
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
    if (!daemon_.listening()) daemon_.start();
    const bool hidden =
        std::find(arguments.begin(), arguments.end(), InstanceMessage::kHidden) != arguments.end();
    shell.registerHotKey();
    shell.scheduleVisibilityCheck(hidden);
}

}  // namespace omx
