#pragma once

#include <functional>

#include "platform/Subscription.h"
#include "send/AddressBookFlow.h"

namespace omx {

class PanelStore;

// The one place where the address book reads and writes the application state.
namespace AddressBookFromStore {

AddressBookInput input(PanelStore& store);
// The actions hold the store by reference: it outlives every view.
AddressBookActions actions(PanelStore& store);
// Told once per turn in which the application state changed.
Subscription observe(PanelStore& store, std::function<void()> changed);

}  // namespace AddressBookFromStore
}  // namespace omx
