#pragma once

#include <functional>
#include <memory>

#include "engine/ControlClient.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {

// The development engine with its demo, ticking every 20 ms, in a home of its own, and the
// panel on a real control client to it: the road tests against the demo start here.
struct DemoSession {
    // Waits for the engine to listen and builds the panel; false when the engine never listens.
    bool start() {
        if (!engine.waitListening(home.socketPath())) return false;
        harness.build();
        return true;
    }
    ~DemoSession() {
        if (client) client->stop();
    }

    bool until(const std::function<bool()>& predicate) { return harness.until(predicate); }

    TempHome home;
    EngineProcess engine{{"omx", "daemon"}, {"OMX_DEV_DEMO=1", "OMX_DEV_TICK_MS=20"}};
    std::shared_ptr<ControlClient> client;
    PanelHarness harness{PanelHarness::clientLink(home.socketPath(), client)};
};

}  // namespace omx::test
