/*
 * Turns a JSON number into a signed 64-bit integer without wrapping or rounding, trying each way
 * the library stores numbers in turn.
 */
#include "engine/JsonInteger.h"

#include <cmath>

namespace omx {

std::optional<std::int64_t> jsonInteger(const nlohmann::json& value) {
    // Must come first: is_number_integer() is also true for unsigned values, and reading 2^63 as
    // signed would turn it negative.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // -2^63 is exact as a double; 2^63 is the first value past the range.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 ||
            d >= 9223372036854775808.0) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(d);
    }
    // Text such as "3", booleans and null end here.
    return std::nullopt;
}

}  // namespace omx
