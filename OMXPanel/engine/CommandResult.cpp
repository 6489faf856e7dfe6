/*
 * Makes and reads the two outcomes kept in one variant. The accessors use std::get, which throws
 * std::bad_variant_access for the alternative not held, so ok() has to be asked first.
 */
#include "engine/CommandResult.h"

namespace omx {

CommandResult CommandResult::success(std::optional<nlohmann::json> value) {
    CommandResult result;
    result.outcome_ = std::move(value);
    return result;
}

CommandResult CommandResult::failure(std::string message) {
    CommandResult result;
    result.outcome_ = CommandError{std::move(message)};
    return result;
}

const std::optional<nlohmann::json>& CommandResult::value() const {
    return std::get<std::optional<nlohmann::json>>(outcome_);
}

const CommandError& CommandResult::error() const {
    return std::get<CommandError>(outcome_);
}

}  // namespace omx
