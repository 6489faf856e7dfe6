#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/IncomingRequest.h"
#include "engine/Transfer.h"
#include "platform/Subscription.h"
#include "simple/SimpleReceiveModel.h"
#include "store/SimpleMode.h"

namespace omx {

class PanelStore;

// The one place where simple mode's incoming-file window, its notices, the mode-choice card and
// the windows' shell read and write the application state. (The send window has its own.)
namespace SimpleFromStore {

// Told once per turn in which the application state changed.
Subscription observe(PanelStore& store, std::function<void()> changed);
// For a reply or a click that may come after the store is gone.
std::weak_ptr<PanelStore> held(PanelStore& store);

// The name of the notification that asks for the send window.
const std::string& wantsSendNotification();
double textScale(const PanelStore& store);

void setSimpleMode(PanelStore& store, bool on);

const std::vector<SimpleNotice>& notices(const PanelStore& store);
// Shows the received item in the file manager and takes the notice away.
void openNotice(PanelStore& store, const Transfer& transfer, const std::string& noticeId);
void removeNotice(PanelStore& store, const std::string& noticeId);

SimpleReceive::Input receive(const PanelStore& store);
// The incoming-file window's answers: to the request in front, read at the moment of the click.
void declineFirst(PanelStore& store);
void acceptFirst(PanelStore& store);
// The user closed the window: what waits is left to the panel.
void dismissWaiting(PanelStore& store);

}  // namespace SimpleFromStore
}  // namespace omx
