#pragma once

#include "CommandTable.h"

namespace omx::devengine {

// Every command the development engine answers, as the running engine and its fuzz target use.
void addEveryCommand(CommandTable& table);

}  // namespace omx::devengine
