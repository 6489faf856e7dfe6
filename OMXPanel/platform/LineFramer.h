#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace omx {

// Cuts a byte stream into lines, each ended by a line feed; a carriage return before the
// line feed stays part of the line. An unfinished line waits for the bytes that end it, but
// only up to the limit: one that has grown beyond it when a feed ends is dropped, with the
// rest of it up to its line feed, so a peer that never ends a line cannot exhaust memory.
class LineFramer {
public:
    using Line = std::function<void(std::string_view)>;

    static constexpr std::size_t kDefaultMaxLineBytes = 64 * 1024 * 1024;

    explicit LineFramer(std::size_t maxLineBytes = kDefaultMaxLineBytes)
        : maxLineBytes_(maxLineBytes) {}

    // Calls line once for every line these bytes end, in order, without its line feed; empty
    // lines too. The view is valid only during the call.
    void feed(std::string_view bytes, const Line& line);
    // The stream ended: an unfinished line is dropped and the next byte starts a new line.
    void reset();

    // Bytes of the unfinished line held for the next feed.
    std::size_t pendingBytes() const { return pending_.size(); }

private:
    const std::size_t maxLineBytes_;
    std::string pending_;
    bool discarding_ = false;  // inside a line that was dropped
};

}  // namespace omx
