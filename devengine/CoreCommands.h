#pragma once

#include "CommandTable.h"

namespace omx::devengine {

// "ping", "settings", "update_status", "shared_status", "subscribe" and "shutdown".
void addCoreCommands(CommandTable& table);

}  // namespace omx::devengine
