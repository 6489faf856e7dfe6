#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "Server.h"

namespace omx::devengine {

class Engine;

// The outcome of one command: the reply's "result" (absent when none), or its "error".
struct Reply {
    static Reply success(std::optional<nlohmann::json> result = std::nullopt) {
        return Reply{true, std::move(result), {}};
    }
    static Reply failure(std::string error) { return Reply{false, std::nullopt, std::move(error)}; }

    bool ok;
    std::optional<nlohmann::json> result;
    std::string error;
};

// One request as it arrived: the whole object, so a command reads its named parameters.
struct Call {
    ConnectionId connection;
    const nlohmann::json& request;
};

using Command = Reply (*)(Engine& engine, const Call& call);

// The engine's commands by name; each feature registers its own.
class CommandTable {
public:
    void add(std::string name, Command command) { commands_[std::move(name)] = command; }
    // None for a name that was never added.
    Command find(std::string_view name) const;

private:
    std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace omx::devengine
