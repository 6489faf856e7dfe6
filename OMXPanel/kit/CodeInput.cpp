/*
 * Works out how a field for a numeric code reacts to input and how each of its boxes looks,
 * holding no state of its own. A changed value is first cleaned; completion and refocus are
 * decided only for a value that cleaning leaves as it was.
 */
#include "kit/CodeInput.h"

#include <algorithm>

namespace omx::CodeInput {

std::string clean(std::string_view value, int length) {
    // A negative length would become a huge limit in the unsigned cast.
    const auto limit = static_cast<std::size_t>(std::max(length, 0));
    std::string digits;
    for (const char c : value) {
        if (digits.size() >= limit) break;
        // Bytes of other scripts' numerals are never in '0'..'9', so they drop out here.
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    return digits;
}

ChangeOutcome handleChange(std::string_view value, int length) {
    ChangeOutcome outcome;
    std::string cleaned = clean(value, length);
    // With length 4, "12a4" is replaced by "124" and "12345" by "1234"; the latter is not reported
    // complete in this call.
    if (cleaned != value) {
        outcome.replacement = std::move(cleaned);
        return outcome;
    }
    outcome.complete = static_cast<int>(cleaned.size()) == std::max(length, 0);
    outcome.refocus = cleaned.empty();
    return outcome;
}

bool completesOnSubmit(std::string_view code, int length) {
    return static_cast<int>(code.size()) == std::max(length, 0);
}

std::optional<int> currentBox(int filled, int length, bool focused) {
    if (!focused || length <= 0) return std::nullopt;
    // When the code is full, the last box stays current: 4 filled of 4 gives index 3.
    return std::min(length - 1, filled);
}

BoxLook boxLook(int index, std::string_view code, int length, bool focused, bool invalid,
                bool masked) {
    const int filled = static_cast<int>(code.size());
    // Without focus currentBox is none, which equals no index.
    const bool current = currentBox(filled, length, focused) == index;
    BoxLook look;
    if (invalid) {
        look.outline = Tokens::crit;
        // The invalid colour hides the accent, so the width alone still marks the current box.
        look.outlineWidth = current ? 2 : 1;
    } else if (current) {
        look.outline = Tokens::accent;
        look.outlineWidth = 2;
    } else {
        look.outline = Tokens::line;
        look.outlineWidth = 1;
    }
    if (index >= 0 && index < filled) {
        look.content = masked ? BoxContent::dot : BoxContent::digit;
        if (!masked) look.digit = code[static_cast<std::size_t>(index)];
    }
    return look;
}

std::string accessibleLabel(bool masked, int length) {
    return std::string(masked ? "PIN, " : "Code, ") + std::to_string(length) + " digits";
}

}  // namespace omx::CodeInput
