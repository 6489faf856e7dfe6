#pragma once

#include "CommandTable.h"

namespace omx::devengine {

// The account, the address book, standing approvals and computers: "auth_request",
// "auth_verify", "sign_out", "dismiss_other_sign_in", "contacts", "add_contact",
// "update_contact", "remove_contact", "standing_approvals", "set_standing_approval",
// "keep_standing_approval", "devices" and "set_device_name".
//
// Signing in: "auth_request" with an "email" sends a code, which is always "123456" here (a
// stand-in, not a secret); "auth_verify" with that "email" and "code" signs in.
void addAccountCommands(CommandTable& table);

}  // namespace omx::devengine
