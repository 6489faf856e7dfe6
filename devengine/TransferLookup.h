#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "CommandTable.h"
#include "Model.h"

namespace omx::devengine {

// The transfer that the request's "id" names; none with the reason.
TransferEntry* namedTransfer(Model& model, const nlohmann::json& request, std::string& error);
// As namedTransfer, and none with the reason when the transfer has reached a final state.
TransferEntry* liveTransfer(Model& model, const nlohmann::json& request, std::string& error);
// Succeeds, reporting the changed transfer and the statistics after the reply.
Reply reportChange(Engine& engine, TransferEntry& entry);

}  // namespace omx::devengine
