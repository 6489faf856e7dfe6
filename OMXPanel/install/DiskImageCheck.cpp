/*
 * Offers to move an application running from mounted media, then starts the moved copy and reports
 * through one callback. run returns false without ever calling done when there is nothing to
 * offer. Once it returns true, the alert's answer leads either to done(false) or to move, which
 * installs, gives up the instance role and starts the copy, in that order. The alert's callback
 * keeps a pointer to this object, so the object must outlive the open alert.
 */
#include "install/DiskImageCheck.h"

#include "platform/MountedMedia.h"

namespace omx {

DiskImageCheck::DiskImageCheck(Bundle running, Installer& installer, Dialogs& dialogs,
                               InstanceHandOver handOver)
    : running_(std::move(running))
    , installer_(installer)
    , dialogs_(dialogs)
    , handOver_(std::move(handOver)) {}

bool DiskImageCheck::run(std::function<void(bool started)> done) {
    if (!isOnMountedMedia(running_.root().string())) return false;
    const auto destination = installer_.installDestination(running_.root().filename().string());
    const auto folder = Installer::destinationFolderName(destination);
    AlertRequest request{Installer::alertTitle(folder),
                         Installer::alertMessage(folder),
                         {Installer::moveButton(folder), Installer::kNotNowButton},
                         1};
    dialogs_.alert(std::move(request), [this, done = std::move(done)](auto answer) {
        // Index 0 is the move button. An empty answer also differs from an optional holding 0, so
        // it counts as declining.
        if (answer != std::optional<std::size_t>(0)) {
            done(false);
            return;
        }
        move(done);
    });
    return true;
}

void DiskImageCheck::move(const std::function<void(bool)>& done) {
    // Asked again: another copy may have been installed while the alert was open.
    const auto destination = installer_.installDestination(running_.root().filename().string());
    auto error = installer_.moveTo(destination);
    // A copy that cannot be started leaves this one running, instead of quitting into nothing.
    if (!error) {
        // A failed moveTo skips this block, so the role is then still held and needs no reclaim.
        // Either hook may be empty, as in the default InstanceHandOver.
        if (handOver_.release) handOver_.release();
        error = installer_.startCopy(destination);
        if (error && handOver_.reclaim) handOver_.reclaim();
    }
    if (!error) {
        done(true);
        return;
    }
    // done is captured by value because the alert may be answered after this call's reference has
    // ended.
    dialogs_.alert({Installer::kErrorTitle, error->message, {kOkButton}, 0},
                   [done](auto) { done(false); });
}

}  // namespace omx
