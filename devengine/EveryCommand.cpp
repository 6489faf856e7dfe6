/*
 * Fills one command table by passing it to each group's add function in turn; a further group of
 * commands joins the engine through a call here.
 */
#include "EveryCommand.h"

#include "AccountCommands.h"
#include "AlertCommands.h"
#include "CoreCommands.h"
#include "IntentCommands.h"
#include "RequestCommands.h"
#include "SharingCommands.h"
#include "TransferCommands.h"
#include "UpdateCommands.h"

namespace omx::devengine {

void addEveryCommand(CommandTable& table) {
    addCoreCommands(table);
    addIntentCommands(table);
    addTransferCommands(table);
    addRequestCommands(table);
    addAlertCommands(table);
    addAccountCommands(table);
    addUpdateCommands(table);
    addSharingCommands(table);
}

}  // namespace omx::devengine
