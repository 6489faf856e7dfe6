#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/LineFramer.h"

namespace omx::test {
namespace {

using Lines = std::vector<std::string>;

Lines feedAll(LineFramer& framer, const std::vector<std::string>& chunks) {
    Lines lines;
    for (const auto& chunk : chunks) {
        framer.feed(chunk, [&](std::string_view line) { lines.emplace_back(line); });
    }
    return lines;
}

TEST(LineFramer, TheSameLinesWhereverTheStreamIsCut) {
    const std::string stream = "a\r\n\n{\"x\":\"y z\"}\r\nbc\nlast, unfinished";
    const Lines expected{"a\r", "", "{\"x\":\"y z\"}\r", "bc"};
    const std::size_t unfinished = std::string("last, unfinished").size();
    for (std::size_t first = 0; first <= stream.size(); ++first) {
        for (std::size_t second = first; second <= stream.size(); ++second) {
            SCOPED_TRACE(std::to_string(first) + " " + std::to_string(second));
            LineFramer framer;
            EXPECT_EQ(
                feedAll(framer, {stream.substr(0, first), stream.substr(first, second - first),
                                 stream.substr(second)}),
                expected);
            EXPECT_EQ(framer.pendingBytes(), unfinished);
        }
    }
    LineFramer framer;
    std::vector<std::string> bytes;
    for (const char c : stream)
        bytes.emplace_back(1, c);
    EXPECT_EQ(feedAll(framer, bytes), expected);
}

// The limit bounds what waits for a line feed: a line that has grown beyond it when a feed
// ends is dropped, with the rest of it up to its line feed; one that ends within a feed is
// never held.
TEST(LineFramer, AnOverLongLineIsDroppedUpToItsLineFeed) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        Lines expected;
        std::size_t pending;
    };
    const std::vector<Case> cases{
        {"dropped with its end", {"0123456789", "abc\nnext\n"}, {"next"}, 0},
        {"ended within one feed", {"0123456789\n"}, {"0123456789"}, 0},
        {"exactly the limit waits", {"01234567", "\n"}, {"01234567"}, 0},
        {"one beyond", {"012345678", "\n", "ok\n"}, {"ok"}, 0},
        {"still growing while dropped", {"0123456789", "0123456789", "0123", "x\ny\n"}, {"y"}, 0},
        {"after whole lines", {"ab\n0123456789", "\n", "cd\n"}, {"ab", "cd"}, 0},
        {"a new line after the dropped one waits", {"0123456789", "\nhalf"}, {}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineFramer framer(8);
        EXPECT_EQ(feedAll(framer, c.chunks), c.expected);
        EXPECT_EQ(framer.pendingBytes(), c.pending);
    }
}

TEST(LineFramer, TheEndOfTheStreamDropsAnUnfinishedLine) {
    LineFramer framer(8);
    EXPECT_EQ(feedAll(framer, {"abc\npart"}), Lines{"abc"});
    framer.reset();
    EXPECT_EQ(framer.pendingBytes(), 0u);
    EXPECT_EQ(feedAll(framer, {"ial\n"}), Lines{"ial"});

    // Also in the middle of a dropped line: the next stream starts with a line of its own.
    EXPECT_EQ(feedAll(framer, {"0123456789"}), Lines{});
    framer.reset();
    EXPECT_EQ(feedAll(framer, {"x\n"}), Lines{"x"});
}

}  // namespace
}  // namespace omx::test
