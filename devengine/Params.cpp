/*
 * Reads typed values out of JSON and checks words and addresses. The field readers serve records
 * and fall back to an empty text, false or 0, while the parameter readers serve requests and
 * explain a refusal in error. The latter go through present, so a null is treated like a missing
 * key. They leave error untouched on success, so the result must be tested, not the message.
 */
#include "Params.h"

#include <algorithm>

namespace omx::devengine {

namespace {

std::string missing(const char* key) {
    return std::string("missing \"") + key + "\"";
}

std::string mustBe(const char* key, const char* what) {
    return std::string("\"") + key + "\" must be " + what;
}

}  // namespace

// Returns a copy, which stays usable after the record is changed or erased.
std::string textField(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool isTrue(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return false;
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

// Whole numbers are converted too; a double holds them exactly up to 2^53, far above present times
// in milliseconds.
double numberField(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return 0;
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<double>() : 0;
}

// The pointer leads into the request and lives no longer than that value does.
const nlohmann::json* present(const nlohmann::json& request, const char* key) {
    const auto found = request.find(key);
    if (found == request.end() || found->is_null()) return nullptr;
    return &*found;
}

std::optional<std::string> textParam(const nlohmann::json& request, const char* key,
                                     std::string& error) {
    const nlohmann::json* value = present(request, key);
    if (!value) {
        error = missing(key);
        return std::nullopt;
    }
    if (!value->is_string()) {
        error = mustBe(key, "a text");
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<bool> boolParam(const nlohmann::json& request, const char* key, std::string& error) {
    const nlohmann::json* value = present(request, key);
    if (!value) {
        error = missing(key);
        return std::nullopt;
    }
    if (!value->is_boolean()) {
        error = mustBe(key, "true or false");
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::vector<std::string>> textListParam(const nlohmann::json& request,
                                                      const char* key, std::string& error) {
    const nlohmann::json* value = present(request, key);
    if (!value) {
        error = missing(key);
        return std::nullopt;
    }
    // An empty list passes, since all_of is true for no elements; a caller that needs an entry
    // must check for it.
    const bool texts =
        value->is_array() &&
        std::all_of(value->begin(), value->end(), [](const auto& e) { return e.is_string(); });
    if (!texts) {
        error = mustBe(key, "a list of texts");
        return std::nullopt;
    }
    return value->get<std::vector<std::string>>();
}

// True with out empty means the key was absent, true with a value means it was read, and false
// means it had the wrong type. Clearing out first keeps an earlier value from passing as this
// request's.
bool optionalText(const nlohmann::json& request, const char* key, std::optional<std::string>& out,
                  std::string& error) {
    out.reset();
    if (!present(request, key)) return true;
    out = textParam(request, key, error);
    return out.has_value();
}

// Keeps an absent key apart from an explicit false, which a plain bool could not.
bool optionalBool(const nlohmann::json& request, const char* key, std::optional<bool>& out,
                  std::string& error) {
    out.reset();
    if (!present(request, key)) return true;
    out = boolParam(request, key, error);
    return out.has_value();
}

bool isOneOf(std::string_view word, const std::vector<std::string_view>& words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// For the key "kind" and the words "now" and "at" the text reads: "kind" must be one of "now",
// "at".
std::string expectedOneOf(const char* key, const std::vector<std::string_view>& words) {
    std::string text = std::string("\"") + key + "\" must be one of";
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += i == 0 ? " \"" : ", \"";
        text += words[i];
        text += "\"";
    }
    return text;
}

bool isEmailAddress(std::string_view text) {
    const auto at = text.find('@');
    // Refuses "@b", where the sign is at 0, and "a@", where nothing follows it; "a@b" passes.
    if (at == std::string_view::npos || at == 0 || at + 1 == text.size()) return false;
    if (text.find('@', at + 1) != std::string_view::npos) return false;
    // The cast matters where char is signed: bytes of non-ASCII letters would be negative there
    // and count as blanks.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 letters stay intact.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

bool sameAddress(std::string_view a, std::string_view b) {
    return lowerCase(a) == lowerCase(b);
}

}  // namespace omx::devengine
