/*
 * Builds the wording of a clash list: a heading for the total, a line for each clash and a closing
 * count of those not listed.
 */
#include "kit/ClashListText.h"

#include "engine/Text.h"
#include "kit/Fmt.h"

namespace omx::ClashListText {

std::string header(std::int64_t total) {
    return "This answer will be used for " + decimal(total) + " file" + (total == 1 ? "" : "s") +
           ":";
}

std::string line(const PendingCollision& clash) {
    return clash.relativePath + sizes(clash);
}

std::string sizes(const PendingCollision& clash) {
    return "  (" + Fmt::bytes(clash.existingSize) + " here, " + Fmt::bytes(clash.incomingSize) +
           " incoming)";
}

std::optional<std::string> more(std::size_t listed, std::int64_t total) {
    const auto shown = static_cast<std::int64_t>(listed);
    // With 3 listed of 40 the text is "and 37 more"; the early return keeps the count above zero.
    if (shown >= total) return std::nullopt;
    return "and " + decimal(total - shown) + " more";
}

}  // namespace omx::ClashListText
