#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

namespace omx {

// The error of a failed engine command; its message is shown to the user unchanged.
struct CommandError {
    std::string message;
    bool operator==(const CommandError&) const = default;
};

// The error of a reply that succeeded but does not decode as its command's result.
inline const std::string kUnexpectedReply = "Unexpected reply from the service";

// The outcome of one engine command: success with the reply's "result" (none when the
// reply has none; a JSON null is a value), or a CommandError.
class CommandResult {
public:
    static CommandResult success(std::optional<nlohmann::json> value);
    static CommandResult failure(std::string message);

    bool ok() const { return std::holds_alternative<std::optional<nlohmann::json>>(outcome_); }
    // Only when ok().
    const std::optional<nlohmann::json>& value() const;
    // Only when !ok().
    const CommandError& error() const;

private:
    std::variant<std::optional<nlohmann::json>, CommandError> outcome_;
};

}  // namespace omx
