/*
 * Parses JSON through the library's event interface, so that nesting can be limited while the
 * value is being built. Each event stores a value in the innermost open container or opens or
 * closes one. An event that answers false stops the parser, and the partly built root is then
 * discarded.
 */
#include "platform/JsonParse.h"

#include <utility>
#include <vector>

namespace omx {
namespace {

using Json = nlohmann::json;

// Builds the value as the library's own parser does, but refuses to open a container beyond
// the depth limit, which ends the parse at once.
class DepthLimitedBuilder {
public:
    DepthLimitedBuilder(Json& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool value) { return put(value) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return put(value) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value) != nullptr; }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return put(value) != nullptr;
    }
    bool string(Json::string_t& value) { return put(value) != nullptr; }
    bool binary(Json::binary_t& value) { return put(std::move(value)) != nullptr; }

    bool start_object(std::size_t) { return open(Json::value_t::object); }
    // A repeated name yields the same member, so its last value wins. The pointer is used by the
    // value event that follows each key.
    bool key(Json::string_t& name) {
        member_ = &(*open_.back())[name];
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_array() { return close(); }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        return false;
    }

private:
    // Stores a value at the root, at the end of the open array or in the member last named, and
    // returns its address.
    template <class Value>
    Json* put(Value&& value) {
        if (open_.empty()) {
            root_ = Json(std::forward<Value>(value));
            return &root_;
        }
        Json* container = open_.back();
        if (container->is_array()) return &container->emplace_back(std::forward<Value>(value));
        *member_ = Json(std::forward<Value>(value));
        return member_;
    }

    bool open(Json::value_t type) {
        // With a limit of 2, "[[1]]" parses and "[[[1]]]" stops at the third bracket. A limit of 0
        // still admits a bare number or string.
        if (open_.size() >= maxDepth_) return false;
        open_.push_back(put(type));
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    const std::size_t maxDepth_;
    // The path from the root to the innermost open container. The pointers stay valid because only
    // the last container grows; its parents are untouched until it closes.
    std::vector<Json*> open_;
    Json* member_ = nullptr;
};

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, std::size_t maxDepth) {
    Json root;
    DepthLimitedBuilder builder(root, maxDepth);
    try {
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
    return std::optional<Json>(std::move(root));
}

}  // namespace omx
