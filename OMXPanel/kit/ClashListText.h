#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/PendingCollision.h"

namespace omx::ClashListText {

// "This answer will be used for 3 files:"
std::string header(std::int64_t total);
// The clash's full path and both sizes.
std::string line(const PendingCollision& clash);
// The end of the line: "  (2 MB here, 3 MB incoming)".
std::string sizes(const PendingCollision& clash);
// "and 37 more" when the list shows fewer clashes than the answer covers.
std::optional<std::string> more(std::size_t listed, std::int64_t total);

}  // namespace omx::ClashListText
