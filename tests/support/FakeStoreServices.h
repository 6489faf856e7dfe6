/*
 * Bundles the fakes a PanelStore needs and hands them over as one Services value. The test keeps
 * this object and drives the store through its members: it moves the clock, runs the background
 * queue, answers dialogs and reads what was recorded.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "install/SelfUpdateInstaller.h"
#include "platform/NotificationCenter.h"
#include "store/PanelStore.h"
#include "support/FakeDaemonControl.h"
#include "support/FakeDialogs.h"
#include "support/FakePasteboard.h"
#include "support/FakeProcesses.h"
#include "support/FakeScheduler.h"
#include "support/FakeShellPort.h"
#include "support/FakeWorkspace.h"
#include "support/ManualBackground.h"
#include "support/MemoryDefaults.h"

namespace omx::test {

// Everything a store needs of the platform, as fakes on the virtual clock. Updates are staged
// for real; the swap script starts on the fake processes.
struct FakeStoreServices {
    // The workspace and pasteboard go in as addresses of members, so this object must stay in
    // place and outlive whatever uses the result.
    PanelStore::Services services(std::shared_ptr<EngineLink> client,
                                  std::filesystem::path applicationPath = "/opt/Ombrix",
                                  std::optional<double> mainScreenHeight = std::nullopt,
                                  PanelLog* log = nullptr) {
        return {.client = std::move(client),
                .scheduler = clock,
                .defaults = defaults,
                .notifications = notifications,
                .daemon = daemon,
                .background = background,
                .dialogs = dialogs,
                .updates = updates,
                .applicationPath = std::move(applicationPath),
                .mainScreenHeight = mainScreenHeight,
                .shell = shell,
                .workspace = &workspace,
                .pasteboard = &pasteboard,
                .log = log};
    }

    FakeScheduler clock;
    MemoryDefaults defaults;
    NotificationCenter notifications;
    FakeDaemonControl daemon;
    ManualBackground background;
    FakeDialogs dialogs;
    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    FakeProcesses processes;
    // Built from processes, which must therefore be declared above it: members are constructed in
    // declaration order and destroyed in reverse.
    SelfUpdateInstaller updates{processes};
    // Each call of services() passes this same shell, so a test can change visible or read the
    // counters here afterwards.
    std::shared_ptr<FakeShellPort> shell = std::make_shared<FakeShellPort>();
};

}  // namespace omx::test
