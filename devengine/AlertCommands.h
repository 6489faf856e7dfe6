#pragma once

#include "CommandTable.h"

namespace omx::devengine {

// Development commands that make the engine report what others ask of this computer, so
// that the alert queue can be tried: "dev_incoming_request" (of a kind: "plain", "late",
// "approval", "own", "mine", "change", "warnings"; "count" of them), "dev_remote_collision",
// and their settling elsewhere, "dev_resolve_request" and "dev_resolve_remote_collision".
void addAlertCommands(CommandTable& table);

}  // namespace omx::devengine
