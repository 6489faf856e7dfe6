/*
 * Carries command-line arguments as one line of JSON and interprets them after decoding.
 */
#include "desktop/InstanceMessage.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/JsonParse.h"

namespace omx {

std::string InstanceMessage::encode() const {
    const nlohmann::json message{{"arguments", arguments}};
    // JSON escapes line breaks inside strings, so the final one is the only one. Invalid UTF-8 is
    // replaced, where the default handler would throw.
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<InstanceMessage> InstanceMessage::decode(std::string_view line) {
    if (line.size() > kMaxBytes) return std::nullopt;
    // A failed parse becomes a JSON null, which the object test refuses.
    const auto parsed = parseJson(line).value_or(nlohmann::json());
    if (!parsed.is_object()) return std::nullopt;
    const auto it = parsed.find("arguments");
    if (it == parsed.end() || !it->is_array()) return std::nullopt;
    InstanceMessage message;
    for (const auto& argument : *it) {
        // One argument that is not a string rejects the whole message; an empty array is accepted.
        if (!argument.is_string()) return std::nullopt;
        message.arguments.push_back(argument.get<std::string>());
    }
    return message;
}

std::vector<std::string> InstanceMessage::urls() const {
    std::vector<std::string> result;
    std::copy_if(arguments.begin(), arguments.end(), std::back_inserter(result),
                 [](const std::string& argument) { return !argument.starts_with("--"); });
    return result;
}

bool InstanceMessage::reopens() const {
    // Without any arguments this is true.
    return urls().empty() &&
           std::find(arguments.begin(), arguments.end(), kHidden) == arguments.end();
}

}  // namespace omx
