#pragma once

#include "CommandTable.h"

namespace omx::devengine {

// "compose_send", "claim_intent", "check_hidden", "cancel_intent", "check_duplicates",
// "resolve_intent" and "invite_preview".
void addIntentCommands(CommandTable& table);

}  // namespace omx::devengine
