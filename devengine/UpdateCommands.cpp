/*
 * Registers one handler under both command names, so a check and a status request read the same
 * model state.
 */
#include "UpdateCommands.h"

#include "Engine.h"

namespace omx::devengine {

namespace {

Reply updateStatus(Engine& engine, const Call&) {
    return Reply::success(engine.model().updateStatus());
}

}  // namespace

void addUpdateCommands(CommandTable& table) {
    table.add("update_status", updateStatus);
    table.add("update_check", updateStatus);
}

}  // namespace omx::devengine
