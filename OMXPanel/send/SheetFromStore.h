#pragma once

#include <functional>

#include "platform/Subscription.h"
#include "send/SheetPort.h"

namespace omx {

class PanelStore;

// The one place where the send sheet reads and writes the application state, so that a change
// in the store's shape is met here alone.
namespace SheetFromStore {

SheetInput input(PanelStore& store);
// The actions hold the store by reference: it outlives every view.
SheetActions actions(PanelStore& store);
// Told once per turn in which the application state changed.
Subscription observe(PanelStore& store, std::function<void()> changed);

}  // namespace SheetFromStore
}  // namespace omx
