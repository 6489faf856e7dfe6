/*
 * Checks the rules behind the code field without a widget: cleaning the input, deciding on
 * completion and refocus, and choosing the look of each box. Field plays the part of the widget
 * and feeds every replacement back in until the rules accept the value, as setting a line edit's
 * text would. Two tables then run input cases through Field and box cases through boxLook, and
 * single tests cover odd lengths, Return and labels.
 */
#include <gtest/gtest.h>

#include "kit/CodeInput.h"

namespace omx {
namespace {

using CodeInput::BoxContent;
using CodeInput::ChangeOutcome;

// Runs a change through the rules as the field does: a replacement comes back as a change.
struct Field {
    int length = 6;
    std::string code;
    int completions = 0;
    int refocuses = 0;

    void type(std::string value) {
        // The loop ends only when a value needs no replacement, so cleaning must leave an already
        // clean value alone. For 1234567 the first pass returns 123456 and the second accepts it
        // as complete. Flags are counted on the accepting pass only, which is why one input counts
        // as one completion.
        for (;;) {
            const auto outcome = CodeInput::handleChange(value, length);
            if (outcome.replacement) {
                value = *outcome.replacement;
                continue;
            }
            code = value;
            completions += outcome.complete;
            refocuses += outcome.refocus;
            return;
        }
    }
};

struct InputCase {
    // The input is the field's whole text after the edit, not just the keys typed: a seventh digit
    // after 123456 is given as 1234567.
    const char* name;
    std::string before;
    std::string input;
    std::string code;
    int completions;
    int refocuses;
};

class CodeInputTable : public ::testing::TestWithParam<InputCase> {};

TEST_P(CodeInputTable, KeepsOnlyDigitsUpToTheLength) {
    const auto& c = GetParam();
    Field field;
    field.code = c.before;
    field.type(c.input);
    EXPECT_EQ(field.code, c.code);
    EXPECT_EQ(field.completions, c.completions);
    EXPECT_EQ(field.refocuses, c.refocuses);
}

// Only ASCII digits count, so full-width and Arabic-Indic digits are removed. A refocus is
// expected when nothing is left, whether the owner cleared the code or cleaning removed
// everything; 12 followed by foreign digits keeps 12 and asks for none.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeInputTable,
    ::testing::Values(InputCase{"PasteWithHyphenAndSpace", "", "12-34 56", "123456", 1, 0},
                      InputCase{"PasteTenDigits", "", "1234567890", "123456", 1, 0},
                      InputCase{"SeventhDigitIsDroppedAndCompletesAgain", "123456", "1234567",
                                "123456", 1, 0},
                      InputCase{"OnlyLetters", "", "abc", "", 0, 1},
                      InputCase{"FullWidthDigits", "", "\uFF11\uFF12\uFF13", "", 0, 1},
                      InputCase{"ArabicIndicDigits", "12", "12\u0663\u0664", "12", 0, 0},
                      InputCase{"LineBreaksAndTabs", "", "12\n34\t5", "12345", 0, 0},
                      InputCase{"OwnerClears", "123456", "", "", 0, 1},
                      InputCase{"PartialIsNotComplete", "", "123", "123", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodeInput, CleaningIsSafeForOddLengths) {
    // A negative length behaves like zero. With length 0 the digit is replaced by an empty string,
    // which is not the same as having no replacement, and the empty code must not count as
    // complete although its size equals the length.
    EXPECT_EQ(CodeInput::clean("123", -2), "");
    EXPECT_EQ(CodeInput::clean("123", 0), "");
    EXPECT_EQ(CodeInput::handleChange("1", 0), (ChangeOutcome{std::string(), false, false}));
}

TEST(CodeInput, ReturnCompletesOnlyAFullCode) {
    EXPECT_FALSE(CodeInput::completesOnSubmit("123", 6));
    EXPECT_TRUE(CodeInput::completesOnSubmit("123456", 6));
}

// Boxes are counted from zero, so with four digits entered the current box is index 4, the fifth.
struct BoxCase {
    const char* name;
    std::string code;
    bool focused;
    bool invalid;
    int index;
    DynamicColor outline;
    double width;
};

class CodeBoxLook : public ::testing::TestWithParam<BoxCase> {};

TEST_P(CodeBoxLook, OutlinesTheCurrentBox) {
    const auto& c = GetParam();
    const auto look = CodeInput::boxLook(c.index, c.code, 6, c.focused, c.invalid, false);
    EXPECT_EQ(look.outline, c.outline);
    EXPECT_EQ(look.outlineWidth, c.width);
}

// The current box is the next one to fill, or the last one once the code is full: with six digits
// it is index 5, since there is no index 6. An invalid code changes the colour of every box but
// widens only the current one.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeBoxLook,
    ::testing::Values(
        BoxCase{"FourOfSixFocusedFifthIsCurrent", "1234", true, false, 4, Tokens::accent, 2},
        BoxCase{"FourOfSixFocusedOthersPlain", "1234", true, false, 3, Tokens::line, 1},
        BoxCase{"UnfocusedHasNoCurrentBox", "1234", false, false, 4, Tokens::line, 1},
        BoxCase{"FullFocusedLastIsCurrent", "123456", true, false, 5, Tokens::accent, 2},
        BoxCase{"InvalidCurrentIsWide", "1234", true, true, 4, Tokens::crit, 2},
        BoxCase{"InvalidOthersThin", "1234", true, true, 0, Tokens::crit, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodeInput, BoxContentAndSpokenLabel) {
    // Index 1 of the code 12 is the digit 2, and index 2 is still empty. When masked, the look
    // carries a dot and the value 0, not the character 0, so the real digit never reaches the
    // drawing.
    EXPECT_EQ(CodeInput::boxLook(1, "12", 6, true, false, false).content, BoxContent::digit);
    EXPECT_EQ(CodeInput::boxLook(1, "12", 6, true, false, false).digit, '2');
    EXPECT_EQ(CodeInput::boxLook(1, "12", 6, true, false, true).content, BoxContent::dot);
    EXPECT_EQ(CodeInput::boxLook(1, "12", 6, true, false, true).digit, 0);
    EXPECT_EQ(CodeInput::boxLook(2, "12", 6, true, false, false).content, BoxContent::empty);
    EXPECT_EQ(CodeInput::accessibleLabel(true, 6), "PIN, 6 digits");
    EXPECT_EQ(CodeInput::accessibleLabel(false, 8), "Code, 8 digits");
}

}  // namespace
}  // namespace omx
