/*
 * Writes and reads the one-line JSON answers that pass between the stage helper and the
 * application. The writers all end in line(); the readers start from onlyObject() and then accept
 * a single known key with a value of the expected type, so any other output reads as none.
 * Refusals travel as text codes from one table that both directions share.
 */
#include "install/StageProtocol.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/JsonParse.h"

namespace omx::StageProtocol {
namespace {

using json = nlohmann::json;

// The code need not resemble the enumerator: notNotarized travels as "not-released". A
// StageRefusal without a row here is sent as null, which readAnswer does not accept.
constexpr std::array<std::pair<StageRefusal, const char*>, 7> kCodes{{
    {StageRefusal::notUnpacked, "not-unpacked"},
    {StageRefusal::noApp, "no-app"},
    {StageRefusal::signatureInvalid, "signature-invalid"},
    {StageRefusal::otherDeveloper, "other-developer"},
    {StageRefusal::notNotarized, "not-released"},
    {StageRefusal::notOmbrix, "not-ombrix"},
    {StageRefusal::notAnnounced, "not-announced"},
}};

std::string line(const json& value) {
    // A path may hold bytes that are not UTF-8; replace substitutes them where dump would
    // otherwise throw. Newlines inside strings are escaped, so the one added here is the only one.
    return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

// The output as one JSON object on a line of its own, or null.
json onlyObject(const std::string& output) {
    // The first newline must be the last character, so a line cut short or followed by a second
    // one is refused. The empty test is needed because size() - 1 would wrap to npos and match a
    // failed find.
    if (output.empty() || output.find('\n') != output.size() - 1) return nullptr;
    auto parsed = parseJson(output);
    return parsed && parsed->is_object() ? std::move(*parsed) : json(nullptr);
}

}  // namespace

std::string answerLine(const Outcome& outcome) {
    if (const auto* app = std::get_if<std::filesystem::path>(&outcome)) {
        return line({{"staged", app->string()}});
    }
    const auto refusal = std::get<StageRefusal>(outcome);
    for (const auto& [value, code] : kCodes) {
        if (value == refusal) return line({{"refused", code}});
    }
    return line({{"refused", nullptr}});
}

std::optional<Outcome> readAnswer(const std::string& output) {
    const json answer = onlyObject(output);
    if (!answer.is_object() || answer.size() != 1) return std::nullopt;
    if (const auto staged = answer.find("staged"); staged != answer.end()) {
        if (!staged->is_string() || staged->get<std::string>().empty()) return std::nullopt;
        return Outcome{std::filesystem::path(staged->get<std::string>())};
    }
    const auto refused = answer.find("refused");
    if (refused == answer.end() || !refused->is_string()) return std::nullopt;
    for (const auto& [value, code] : kCodes) {
        if (refused->get<std::string>() == code) return Outcome{value};
    }
    return std::nullopt;
}

std::string teamLine(const std::optional<std::string>& team) {
    return line({{"team", team ? json(*team) : json(nullptr)}});
}

std::optional<std::optional<std::string>> readTeam(const std::string& output) {
    const json answer = onlyObject(output);
    if (!answer.is_object() || answer.size() != 1) return std::nullopt;
    const auto team = answer.find("team");
    if (team == answer.end()) return std::nullopt;
    // An engaged outer optional around an empty inner one: the answer was well formed.
    if (team->is_null()) return std::optional<std::string>();
    if (!team->is_string()) return std::nullopt;
    return std::optional<std::string>(team->get<std::string>());
}

}  // namespace omx::StageProtocol
