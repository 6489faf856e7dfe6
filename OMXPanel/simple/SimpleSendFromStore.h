#pragma once

#include <cstddef>
#include <functional>

#include "platform/Subscription.h"
#include "simple/SendReadiness.h"
#include "simple/SimpleSendPort.h"

namespace omx {

class PanelStore;

// The one place where simple mode's send window reads and writes the application state.
namespace SimpleSendFromStore {

SimpleSendInput input(const PanelStore& store);
// The actions hold the store weakly: a click after it is gone does nothing.
SimpleSendActions actions(PanelStore& store);
// Told once per turn in which the application state changed.
Subscription observe(PanelStore& store, std::function<void()> changed);

// What the wait before the window shows looks at.
SendReadiness::State readiness(const PanelStore& store);
std::size_t queued(const PanelStore& store);
void refreshContacts(PanelStore& store);
// Abandons the intent in front of the queue.
void cancelIntent(PanelStore& store);

}  // namespace SimpleSendFromStore
}  // namespace omx
