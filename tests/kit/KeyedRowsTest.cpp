/*
 * Checks the list difference that keyed rows are updated from. Each case writes both lists as
 * strings of one-letter keys, keys() expands them, keyedRowUpdates compares them, and describe()
 * turns the result into one line of text to compare. The order of the updates is part of the
 * contract: first the rows of the new list from top to bottom, then the removed ones in their old
 * order.
 */
#include <gtest/gtest.h>

#include "kit/KeyedRows.h"

namespace omx {
namespace {

// One letter per key, so that a case reads as the list it is.
std::vector<std::string> keys(const std::string& letters) {
    std::vector<std::string> out;
    // The count comes first in this string constructor, so each letter becomes a string of length
    // one.
    for (const char letter : letters)
        out.emplace_back(1, letter);
    return out;
}

// "c2>0" moved from 2 to 0, "a0=1" kept, "x+1" inserted at 1, "d3-" removed from 3.
std::string describe(const std::vector<RowUpdate>& updates) {
    std::string out;
    for (const auto& u : updates) {
        if (!out.empty()) out += ' ';
        out += u.key;
        // An inserted row has no old place and a removed one no new place. Leaving out the number
        // shows that the field is kNone, so a stray index would fail the comparison.
        if (u.from != RowUpdate::kNone) out += std::to_string(u.from);
        switch (u.kind) {
            case RowUpdate::Kind::kept:
                out += '=';
                break;
            case RowUpdate::Kind::moved:
                out += '>';
                break;
            case RowUpdate::Kind::inserted:
                out += '+';
                break;
            case RowUpdate::Kind::removed:
                out += '-';
                break;
        }
        if (u.to != RowUpdate::kNone) out += std::to_string(u.to);
    }
    return out;
}

struct RowsCase {
    std::string name;
    std::string before;
    std::string after;
    std::string updates;
};

// Found by googletest through the argument's namespace, so it must stay beside RowsCase. Without
// it a failure would print the case less readably.
void PrintTo(const RowsCase& c, std::ostream* out) {
    *out << c.before << " to " << c.after;
}

class KeyedRowUpdates : public testing::TestWithParam<RowsCase> {};

TEST_P(KeyedRowUpdates, ReportsEachRow) {
    const auto& c = GetParam();
    EXPECT_EQ(describe(keyedRowUpdates(keys(c.before), keys(c.after))), c.updates);
}

// As many rows as possible are kept, and the others move around them. The old places of the kept
// rows rise down the new list. "adcb" has old places 0 3 2 1, where only two can rise together, so
// a and b stay while d and c move. "fxbdcy" has 5 1 3 2 for its known keys: b and c stay. A
// repeated key counts once, so the last b of "baxb" yields no update.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyedRowUpdates,
    testing::Values(
        RowsCase{"BothEmpty", "", "", ""}, RowsCase{"Unchanged", "abc", "abc", "a0=0 b1=1 c2=2"},
        RowsCase{"AllNew", "", "ab", "a+0 b+1"}, RowsCase{"AllGone", "ab", "", "a0- b1-"},
        RowsCase{"InsertedAtTheTop", "abc", "xabc", "x+0 a0=1 b1=2 c2=3"},
        RowsCase{"RemovedFromTheMiddle", "abcd", "abd", "a0=0 b1=1 d3=2 c2-"},
        RowsCase{"LastToTheFront", "abcde", "eabcd", "e4>0 a0=1 b1=2 c2=3 d3=4"},
        RowsCase{"FirstToTheEnd", "abcde", "bcdea", "b1=0 c2=1 d3=2 e4=3 a0>4"},
        RowsCase{"TwoSwapped", "abcd", "adcb", "a0=0 d3>1 c2>2 b1=3"},
        RowsCase{"Reversed", "abcd", "dcba", "d3>0 c2>1 b1>2 a0=3"},
        RowsCase{"ReplacedEverything", "ab", "xy", "x+0 y+1 a0- b1-"},
        RowsCase{"RepeatedKeyCountsAtItsFirstPlace", "ab", "baxb", "b1>0 a0=1 x+2"},
        RowsCase{"AllAtOnce", "abcdef", "fxbdcy", "f5>0 x+1 b1=2 d3>3 c2=4 y+5 a0- e4-"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace omx
