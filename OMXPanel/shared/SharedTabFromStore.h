#pragma once

#include <functional>

#include "platform/Subscription.h"
#include "shared/SharedTabPort.h"

namespace omx {

class PanelStore;

// The one place where the Shared tab and the browser of a paired computer read and write the
// application state.
namespace SharedTabFromStore {

SharedTabInput input(const PanelStore& store);
// The actions hold the store by reference: it outlives every view.
SharedTabActions actions(PanelStore& store);
RemoteInput remoteInput(const PanelStore& store);
RemoteActions remoteActions(PanelStore& store);
// Told once per turn in which the application state changed.
Subscription observe(PanelStore& store, std::function<void()> changed);

}  // namespace SharedTabFromStore
}  // namespace omx
