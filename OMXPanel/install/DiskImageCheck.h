#pragma once

#include <functional>

#include "install/Installer.h"
#include "platform/Bundle.h"
#include "platform/Dialogs.h"

namespace omx {

// This process's part as the one running instance, given up for the moved copy.
struct InstanceHandOver {
    // Before the copy starts, so that the copy runs instead of handing its start back here.
    std::function<void()> release;
    // The copy could not be started: this one goes on as the running instance.
    std::function<void()> reclaim;
};

// A copy running from mounted media (a disk image, a USB stick, an AppImage mount) offers to
// move itself to an installed place and start from there.
class DiskImageCheck {
public:
    static inline const std::string kOkButton = "OK";

    DiskImageCheck(Bundle running, Installer& installer, Dialogs& dialogs,
                   InstanceHandOver handOver = {});

    // False at once when the application does not run from mounted media; launching goes on.
    // Otherwise asks, and later calls done with true when the moved copy was started (the
    // application then quits) or false when launching goes on from here.
    bool run(std::function<void(bool started)> done);

private:
    void move(const std::function<void(bool)>& done);

    Bundle running_;
    Installer& installer_;
    Dialogs& dialogs_;
    InstanceHandOver handOver_;
};

}  // namespace omx
