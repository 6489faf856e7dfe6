#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Contact.h"
#include "engine/IncomingRequest.h"
#include "platform/Subscription.h"
#include "send/AlertQueueModel.h"
#include "send/BannerModel.h"

namespace omx {

class PanelStore;

// The one place where the alert queue and its banners read and change the application state.
namespace AlertsFromStore {

struct QueueInput {
    std::vector<alerts::Alert> alerts;
    std::vector<SettledAlert> settled;
};

Subscription observe(PanelStore& store, std::function<void()> changed);
// For a reply or a click that may come after the store is gone.
std::weak_ptr<PanelStore> held(PanelStore& store);
QueueInput queue(PanelStore& store);
void dismissSettled(PanelStore& store, const std::string& id);

banner::Input banner(PanelStore& store, const IncomingRequest& request, std::int64_t now);
// Absent means yes.
bool addSender(PanelStore& store, const std::string& requestId);
void setAddSender(PanelStore& store, const std::string& requestId, bool add);
void refreshDevices(PanelStore& store);

void answer(PanelStore& store, const IncomingRequest& request, banner::Answer answer);
void acceptOn(PanelStore& store, const IncomingRequest& request, const DeviceEntry& device);
// at: ms since 1970.
void acceptLater(PanelStore& store, const IncomingRequest& request, double at);
// Asks for the receive folder first when none is set; nothing is sent when that is cancelled.
void alwaysAccept(PanelStore& store, const IncomingRequest& request);
// The folder for this request alone; kept only while the request still waits when the picker
// returns.
void chooseFolder(PanelStore& store, const IncomingRequest& request);

void answerClash(PanelStore& store, const RemoteCollision& clash, const std::string& decision,
                 bool applyToAll);

}  // namespace AlertsFromStore
}  // namespace omx
