#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace omx {

// The project's one integer rule: a JSON number is an integer when it is whole and within
// the signed 64-bit range, so 3.0 is 3 while 2.5 and 1e30 are not.
std::optional<std::int64_t> jsonInteger(const nlohmann::json& value);

}  // namespace omx
