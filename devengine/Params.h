#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omx::devengine {

// Named parameters of a request. Each reader gives none, with error naming the key, when a
// required key is missing or a key has another JSON type; an optional key may be absent or
// null.
std::optional<std::string> textParam(const nlohmann::json& request, const char* key,
                                     std::string& error);
std::optional<bool> boolParam(const nlohmann::json& request, const char* key, std::string& error);
std::optional<std::vector<std::string>> textListParam(const nlohmann::json& request,
                                                      const char* key, std::string& error);
bool optionalText(const nlohmann::json& request, const char* key, std::optional<std::string>& out,
                  std::string& error);
bool optionalBool(const nlohmann::json& request, const char* key, std::optional<bool>& out,
                  std::string& error);
// The text under key in a record; empty when it is missing or not a text. Records are read
// this way, never with a non-const operator[], which would add the key.
std::string textField(const nlohmann::json& object, const char* key);

// True only when the key holds the JSON true.
bool isTrue(const nlohmann::json& object, const char* key);
// The number under key; 0 when it is missing or not a number.
double numberField(const nlohmann::json& object, const char* key);

// A present, non-null value of the key, or nullptr.
const nlohmann::json* present(const nlohmann::json& request, const char* key);

// One word of a fixed set; error lists the set.
bool isOneOf(std::string_view word, const std::vector<std::string_view>& words);
std::string expectedOneOf(const char* key, const std::vector<std::string_view>& words);

// Something with one "@" that has text on both sides and no blanks: enough to catch typing
// mistakes, which is all a development engine needs.
bool isEmailAddress(std::string_view text);
std::string lowerCase(std::string_view text);
bool sameAddress(std::string_view a, std::string_view b);

}  // namespace omx::devengine
