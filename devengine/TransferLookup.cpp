/*
 * Looks up the transfer a request names and hands the command a pointer to edit it through, then
 * gathers the events of that edit to follow the reply.
 */
#include "TransferLookup.h"

#include "Engine.h"
#include "Params.h"

namespace omx::devengine {

TransferEntry* namedTransfer(Model& model, const nlohmann::json& request, std::string& error) {
    const auto id = textParam(request, "id", error);
    if (!id) return nullptr;
    TransferEntry* entry = model.transfer(*id);
    if (!entry) error = "no such transfer: " + *id;
    return entry;
}

TransferEntry* liveTransfer(Model& model, const nlohmann::json& request, std::string& error) {
    TransferEntry* entry = namedTransfer(model, request, error);
    // A null entry skips the state test, so the reason namedTransfer gave stays in error.
    if (entry && Model::isFinal(Model::stateOf(entry->record))) {
        error = "that transfer has ended";
        return nullptr;
    }
    return entry;
}

Reply reportChange(Engine& engine, TransferEntry& entry) {
    Events events;
    // Both calls fill one batch, handed over in a single push.
    engine.model().changed(entry, events);
    engine.model().refreshStats(events);
    engine.pushAfterReply(std::move(events));
    return Reply::success();
}

}  // namespace omx::devengine
