#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/JsonInteger.h"

// Decoding of the engine's records. A record declares its fields once, in a static
// fields() that lists one descriptor per JSON key:
//
//   required(key, &R::member)      missing, null or mistyped fails the record
//   optional(key, &R::member)      missing or null is absent; mistyped fails the record
//   lenient(key, &R::member)       anything unusable keeps the member's initial value
//   lenientWith(key, apply)        reads apply's type leniently and hands it (or none) over
//
// Members are read by their C++ type: std::string is a JSON string, double any number,
// std::int64_t an integer by jsonInteger's rule, bool true or false only, std::vector a
// list whose elements must all decode, a record a nested object decoded by its own fields.
// Descriptors run in the order listed, so a lenient default may depend on an earlier field.
namespace omx {

using Json = nlohmann::json;

template <class R>
concept WireRecord = requires {
    R::fields();
};

template <WireRecord R>
bool decodeInto(const Json& value, R& record);

namespace wire {

template <class T>
struct Reader;

template <>
struct Reader<std::string> {
    static bool read(const Json& value, std::string& out) {
        if (!value.is_string()) return false;
        out = value.get_ref<const std::string&>();
        return true;
    }
};

template <>
struct Reader<double> {
    static bool read(const Json& value, double& out) {
        if (!value.is_number()) return false;
        out = value.get<double>();
        return true;
    }
};

template <>
struct Reader<std::int64_t> {
    static bool read(const Json& value, std::int64_t& out) {
        const auto n = jsonInteger(value);
        if (!n) return false;
        out = *n;
        return true;
    }
};

template <>
struct Reader<bool> {
    static bool read(const Json& value, bool& out) {
        if (!value.is_boolean()) return false;
        out = value.get<bool>();
        return true;
    }
};

template <class U>
struct Reader<std::vector<U>> {
    static bool read(const Json& value, std::vector<U>& out) {
        if (!value.is_array()) return false;
        out.clear();
        out.reserve(value.size());
        for (const auto& element : value) {
            if (!Reader<U>::read(element, out.emplace_back())) return false;
        }
        return true;
    }
};

template <WireRecord R>
struct Reader<R> {
    static bool read(const Json& value, R& out) { return decodeInto(value, out); }
};

// The value under key, or none when it is missing or null.
inline const Json* member(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Reads the value under key as M; none when it is missing, null or unusable.
template <class M>
std::optional<M> readLeniently(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    M read{};
    if (!Reader<M>::read(*value, read)) return std::nullopt;
    return read;
}

template <class R, class M>
struct Required {
    const char* key;
    M R::*target;

    bool apply(const Json& object, R& record) const {
        const Json* value = member(object, key);
        return value && Reader<M>::read(*value, record.*target);
    }
};

template <class R, class M>
struct Optional {
    const char* key;
    std::optional<M> R::*target;

    bool apply(const Json& object, R& record) const {
        const Json* value = member(object, key);
        if (!value) return true;
        return Reader<M>::read(*value, (record.*target).emplace());
    }
};

template <class R, class M>
struct Lenient {
    const char* key;
    M R::*target;

    bool apply(const Json& object, R& record) const {
        if (auto read = readLeniently<M>(object, key)) record.*target = std::move(*read);
        return true;
    }
};

template <class R, class M>
struct LenientOptional {
    const char* key;
    std::optional<M> R::*target;

    bool apply(const Json& object, R& record) const {
        record.*target = readLeniently<M>(object, key);
        return true;
    }
};

template <class R, class M>
struct LenientWith {
    const char* key;
    void (*with)(R&, std::optional<M>);

    bool apply(const Json& object, R& record) const {
        with(record, readLeniently<M>(object, key));
        return true;
    }
};

template <class R, class M>
constexpr Required<R, M> required(const char* key, M R::*target) {
    return {key, target};
}

template <class R, class M>
constexpr Optional<R, M> optional(const char* key, std::optional<M> R::*target) {
    return {key, target};
}

template <class R, class M>
constexpr Lenient<R, M> lenient(const char* key, M R::*target) {
    return {key, target};
}

template <class R, class M>
constexpr LenientOptional<R, M> lenient(const char* key, std::optional<M> R::*target) {
    return {key, target};
}

// apply runs whether or not the key could be read, with none when it could not.
template <class M, class R>
constexpr LenientWith<R, M> lenientWith(const char* key, void (*apply)(R&, std::optional<M>)) {
    return {key, apply};
}

}  // namespace wire

// Decodes value into record by R's fields; false when the record fails. A failed record
// may be partly written.
template <WireRecord R>
bool decodeInto(const Json& value, R& record) {
    if (!value.is_object()) return false;
    return std::apply([&](const auto&... field) { return (field.apply(value, record) && ...); },
                      R::fields());
}

// One record from one JSON value, or none when it fails.
template <WireRecord R>
std::optional<R> decode(const Json& value) {
    std::optional<R> record(std::in_place);
    if (!decodeInto(value, *record)) return std::nullopt;
    return record;
}

// A list at the top of an event or a reply: the elements that decode, in order; failing
// elements are skipped, and a value that is not a list gives none.
template <WireRecord R>
std::vector<R> decodeEach(const Json& value) {
    std::vector<R> records;
    if (!value.is_array()) return records;
    records.reserve(value.size());
    for (const auto& element : value) {
        R record;
        if (decodeInto(element, record)) records.push_back(std::move(record));
    }
    return records;
}

// A record's identity: its field id, or what its id() answers.
template <class R>
decltype(auto) idOf(const R& record) {
    if constexpr (requires { record.id(); }) {
        return record.id();
    } else {
        return (record.id);
    }
}

}  // namespace omx
