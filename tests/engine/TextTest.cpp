/*
 * Checks trimmed() row by row: which characters each choice of blanks removes, and that they go
 * only from the two ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Text.h"

namespace omx {
namespace {

TEST(Text, TrimmedTakesOnlyTheChosenBlanksFromTheEnds) {
    struct Case {
        std::string text;
        Blanks blanks;
        std::string trimmed;
    };
    // Most blanks here take several bytes in UTF-8 (U+00A0 is C2 A0), so trimming has to go by
    // whole characters. A text of blanks alone becomes empty.
    const Case cases[] = {
        {" \ta@b.co\t ", Blanks::SpacesAndTabs, "a@b.co"},
        {"\na@b.co\n", Blanks::SpacesAndTabs, "\na@b.co\n"},
        {" \t \t", Blanks::SpacesAndTabs, ""},
        {"", Blanks::SpacesAndTabs, ""},
        {" a \t b ", Blanks::SpacesAndTabs, "a \t b"},
        {"\u00A0a@b.co\u3000", Blanks::SpacesAndTabs, "\u00A0a@b.co\u3000"},
        {" \r\n\u00A0\u2028a@b.co\u202F\u2029\v\f ", Blanks::WhiteSpace, "a@b.co"},
        {"\u0085\u1680\u2000\u200A\u205F", Blanks::WhiteSpace, ""},
        {"a \u00A0 b", Blanks::WhiteSpace, "a \u00A0 b"},
        {" \xFF ", Blanks::WhiteSpace, "\xFF"},                  // a broken byte stays
        {"\u200Ba\u200B", Blanks::WhiteSpace, "\u200Ba\u200B"},  // zero width is not white space
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimmed(c.text, c.blanks), c.trimmed) << c.text;
}

}  // namespace
}  // namespace omx
