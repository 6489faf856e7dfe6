/*
 * Passes each engine control call straight to the launcher, which does the work and is held by
 * reference, so it must outlive this object.
 */
#include "store/DaemonControl.h"

#include "engine/DaemonLauncher.h"

namespace omx {

bool LauncherDaemonControl::listening() {
    return launcher_.listening();
}

void LauncherDaemonControl::start() {
    launcher_.start();
}

void LauncherDaemonControl::kill(std::optional<std::int64_t> pid) {
    launcher_.kill(pid);
}

std::optional<std::string> LauncherDaemonControl::folderProblem() {
    return launcher_.folderProblem();
}

}  // namespace omx
