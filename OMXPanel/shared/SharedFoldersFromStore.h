#pragma once

#include <functional>

#include "platform/Subscription.h"
#include "shared/SharedFoldersPort.h"

namespace omx {

class PanelStore;

// The one place where the shared folders sheet, its pairing section and the unlock cards read
// and write the application state.
namespace SharedFoldersFromStore {

SharedFoldersInput input(const PanelStore& store);
// The actions hold the store by reference, as it outlives every view, except the two asked
// after a dialog, which hold it weakly.
SharedFoldersActions actions(PanelStore& store);
// Told once per turn in which the application state changed.
Subscription observe(PanelStore& store, std::function<void()> changed);

}  // namespace SharedFoldersFromStore
}  // namespace omx
