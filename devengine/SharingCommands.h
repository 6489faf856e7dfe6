#pragma once

#include "CommandTable.h"

namespace omx::devengine {

// Shared folders ("shared_*"), the connection test ("probe", "probe_cancel", "probe_answer",
// "probes") and "diagnose_self", answered from the model's Sharing; "dev_probe_request"
// ("fromEmail", "testerName", both optional) makes someone ask to test with this computer.
//
// This computer's folders take a PIN of exactly 6 digits or a password of at least 8
// characters. Pairing takes the development code Sharing::kPairingCode and pairs with one
// computer, "Studio desktop", whose folders show every state: open, locked behind the PIN
// Sharing::kRemotePin, locked out with a countdown, locked out until unlocked there, locked
// by its owner, locked out of all, unavailable. Copies move one step at each "shared_remote_jobs".
// The demo also pairs with a computer that has sharing switched off and one that shares nothing.
void addSharingCommands(CommandTable& table);

}  // namespace omx::devengine
