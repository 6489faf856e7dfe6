#pragma once

#include "CommandTable.h"

namespace omx::devengine {

// Answers to what others ask of this computer, and the receive folder: "accept_request",
// "decline_request", "keep_request", "resolve_space", "resolve_collision",
// "answer_remote_collision" and "set_settings".
void addRequestCommands(CommandTable& table);

}  // namespace omx::devengine
