#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/Tokens.h"

namespace omx {

// The rules of code entry: one box per digit, fed from one hidden text field.
namespace CodeInput {

inline constexpr double boxWidth = 34;
inline constexpr double boxHeight = 44;
inline constexpr double boxSpacing = 8;
inline constexpr double boxRadius = 8;
inline constexpr double dotSize = 10;
inline constexpr FontSpec digitFont{20, FontWeight::semibold, true, 0};

// The ASCII digits of value, in order, at most length of them.
std::string clean(std::string_view value, int length);

// What to do after the field's text changed to value.
struct ChangeOutcome {
    // Put this text in the field instead; it comes back as another change.
    std::optional<std::string> replacement;
    bool complete = false;  // call onComplete
    bool refocus = false;   // focus the field on the next turn
    bool operator==(const ChangeOutcome&) const = default;
};
ChangeOutcome handleChange(std::string_view value, int length);

// Return in the field completes only a full code.
bool completesOnSubmit(std::string_view code, int length);

// The box where the next digit goes, or the last one when full; none without focus.
std::optional<int> currentBox(int filled, int length, bool focused);

enum class BoxContent { empty, dot, digit };

struct BoxLook {
    DynamicColor outline;
    double outlineWidth = 1;
    BoxContent content = BoxContent::empty;
    char digit = 0;
    bool operator==(const BoxLook&) const = default;
};
BoxLook boxLook(int index, std::string_view code, int length, bool focused, bool invalid,
                bool masked);

// The spoken label: "Code, 6 digits" or "PIN, 6 digits".
std::string accessibleLabel(bool masked, int length);

}  // namespace CodeInput
}  // namespace omx
