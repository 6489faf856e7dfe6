#pragma once

#include "CommandTable.h"

namespace omx::devengine {

// "update_status" and "update_check". There is no server to ask: a check answers what the
// engine already knows.
void addUpdateCommands(CommandTable& table);

}  // namespace omx::devengine
