/*
 * Picks the message that blocks a later send, testing for a missing date before comparing it,
 * since an empty optional must not be read.
 */
#include "send/WhenModel.h"

namespace omx::WhenModel {

std::optional<std::string> laterProblem(bool later, std::optional<double> laterDate,
                                        std::int64_t now) {
    if (!later) return std::nullopt;
    if (!laterDate) return Text::unreadable;
    if (*laterDate <= static_cast<double>(now)) return Text::past;
    return std::nullopt;
}

}  // namespace omx::WhenModel
