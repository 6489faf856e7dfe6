#pragma once

#include "panel/PanelReactions.h"
#include "platform/Subscription.h"

namespace omx {

class PanelStore;
class Scheduler;

// The panel's reactions while no panel view exists yet: a view is built the first time the
// panel opens, and what happened before (a sign-in, a request) must still switch its tab and
// close its cards. The first view built takes over; its reactions start from what is then.
class ReactionsBeforeView final {
public:
    ReactionsBeforeView(PanelStore& store, Scheduler& scheduler);

    // Called just before the first view is built.
    void handOver();

private:
    void react();

    PanelStore& store_;
    Scheduler& scheduler_;
    PanelReactions reactions_;
    Subscription changes_;
};

}  // namespace omx
