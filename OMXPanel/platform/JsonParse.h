#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace omx {

// Far deeper than anything the engine, our files or another instance of ours writes, and
// shallow enough that the recursive parts of the JSON library (copying, comparing, writing)
// stay well within any thread's stack.
inline constexpr std::size_t kMaxJsonDepth = 512;

// The one reader of JSON that comes from outside the process: never throws, and answers none
// for text that is not JSON or whose arrays and objects nest deeper than maxDepth.
std::optional<nlohmann::json> parseJson(std::string_view text,
                                        std::size_t maxDepth = kMaxJsonDepth);

}  // namespace omx
