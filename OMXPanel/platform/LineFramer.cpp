/*
 * Splits incoming bytes at line feeds, carrying an unfinished tail over to the next feed: "ab\ncd"
 * then "e\n" yields "ab" and "cde".
 */
#include "platform/LineFramer.h"

#include <cstring>

namespace omx {

void LineFramer::feed(std::string_view bytes, const Line& line) {
    const char* next = bytes.data();
    const char* const end = next + bytes.size();
    while (next != end) {
        const auto* feed =
            static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
        if (!feed) break;
        // This line feed ends the dropped line, so normal delivery resumes after it.
        if (discarding_) {
            discarding_ = false;
        } else if (pending_.empty()) {
            // A line wholly inside this input is passed on without a copy.
            line(std::string_view(next, static_cast<std::size_t>(feed - next)));
        } else {
            pending_.append(next, feed);
            line(pending_);
            pending_.clear();
        }
        next = feed + 1;
    }
    if (!discarding_) pending_.append(next, end);
    if (pending_.size() > maxLineBytes_) {
        pending_.clear();
        // clear alone would keep the large allocation.
        pending_.shrink_to_fit();
        discarding_ = true;
    }
}

void LineFramer::reset() {
    pending_.clear();
    discarding_ = false;
}

}  // namespace omx
