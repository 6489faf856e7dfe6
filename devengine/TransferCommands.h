#pragma once

#include "CommandTable.h"

namespace omx::devengine {

// What the user does to transfers and scheduled sends: "toggle_pause", "priority",
// "propose_change", "cancel_change", "ask_now", "answer_ask", "retry_transfer",
// "extend_send", "cancel", "clear_finished", "invite_by_hub", "list_jobs", "run_job_now"
// and "delete_job".
void addTransferCommands(CommandTable& table);

}  // namespace omx::devengine
