/*
 * Answers "ping", "settings" and "shared_status" from the engine's options and model, and passes
 * "subscribe" and "shutdown" on to the engine.
 */
#include "CoreCommands.h"

#include "Engine.h"

namespace omx::devengine {

namespace {

Reply ping(Engine& engine, const Call&) {
    return Reply::success(nlohmann::json{{"serviceLevel", engine.options().serviceLevel}});
}

Reply settings(Engine& engine, const Call&) {
    return Reply::success(engine.model().settingsJson());
}

Reply sharedStatus(Engine& engine, const Call&) {
    return Reply::success(engine.model().sharedStatus());
}

Reply subscribe(Engine& engine, const Call& call) {
    const ConnectionId id = call.connection;
    engine.subscribe(id);
    // The snapshot is taken when this runs, after the reply, so it shows the state of that moment.
    // The id is captured by value because the call is over by then.
    engine.afterReply([&engine, id] { engine.sendEvent(id, engine.model().snapshot()); });
    return Reply::success();
}

Reply shutdown(Engine& engine, const Call&) {
    engine.shutdown();
    return Reply::success();
}

}  // namespace

void addCoreCommands(CommandTable& table) {
    table.add("ping", ping);
    table.add("settings", settings);
    table.add("shared_status", sharedStatus);
    table.add("subscribe", subscribe);
    table.add("shutdown", shutdown);
}

}  // namespace omx::devengine
