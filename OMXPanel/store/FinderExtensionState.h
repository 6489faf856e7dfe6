#pragma once

#include "platform/Published.h"

namespace omx {

// The file-manager menu's state as the panel shows it; the desktop integration keeps it.
struct FinderExtensionState {
    explicit FinderExtensionState(CoalescedSignal& changes)
        : finderExtensionOff(changes), suggestFinderRestart(changes) {}

    // The panel shows the prompt to switch the menu on.
    Published<bool> finderExtensionOff;
    // The user put the prompt off; lasts until the application quits.
    bool finderPromptSnoozed = false;
    // The panel offers to restart the file manager.
    Published<bool> suggestFinderRestart;
};

}  // namespace omx
