#pragma once

#include "CommandTable.h"

namespace omx::devengine {

// "ping", "settings", "shared_status", "subscribe" and "shutdown".
void addCoreCommands(CommandTable& table);

}  // namespace omx::devengine
