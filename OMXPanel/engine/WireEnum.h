#pragma once

#include <string>
#include <string_view>

#include "engine/Decode.h"

namespace omx {

// One of a closed set of names the engine sends as text. E lists the known names and ends
// with `other`; wireNames(E) (found by argument-dependent lookup) gives their texts in the
// same order. A name outside the set is kept as `other` with its text, so that it is shown as
// the engine sent it and compares unequal to every known name.
template <class E>
class WireEnum {
public:
    // Implicit: a known value stands for itself.
    WireEnum(E known = E{}) : value_(known) {}  // NOLINT(google-explicit-constructor)

    static WireEnum fromText(std::string_view text) {
        const auto& names = wireNames(E{});
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) return WireEnum(static_cast<E>(i));
        }
        WireEnum unknown(E::other);
        unknown.otherText_ = std::string(text);
        return unknown;
    }

    E value() const { return value_; }
    // The engine's text: the known name, or the text kept for `other`.
    std::string text() const {
        if (value_ == E::other) return otherText_;
        return std::string(wireNames(E{})[static_cast<std::size_t>(value_)]);
    }

    bool operator==(E known) const { return value_ == known; }
    bool operator==(const WireEnum&) const = default;

private:
    E value_;
    std::string otherText_;
};

namespace wire {

// Any text decodes: a name the set does not know becomes `other`.
template <class E>
struct Reader<WireEnum<E>> {
    static bool read(const Json& value, WireEnum<E>& out) {
        if (!value.is_string()) return false;
        out = WireEnum<E>::fromText(value.get_ref<const std::string&>());
        return true;
    }
};

}  // namespace wire

}  // namespace omx
