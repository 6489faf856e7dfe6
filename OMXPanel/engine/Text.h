#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text helpers shared by the records and the formatters. Numbers are written with
// std::to_chars, so the C locale never changes a digit or a separator; characters are
// user-perceived characters (grapheme clusters) as ICU finds them.
namespace omx {

// d truncated toward zero, with NaN as 0 and values beyond the signed 64-bit range clamped
// to its ends, where a plain cast would be undefined.
std::int64_t clampToInt64(double d);

// n in decimal digits, without grouping.
std::string decimal(std::int64_t n);

// d with exactly `digits` decimals and a point as separator ("%.*f" without the locale).
std::string fixed(double d, int digits);

// The first `count` user-perceived characters of text (all of it when shorter).
std::string firstCharacters(std::string_view text, std::size_t count);

// text in upper case by Unicode's full case mapping ("ß" gives "SS").
std::string upperCased(std::string_view text);

// What trimmed() takes from the ends of a text.
enum class Blanks {
    // Spaces and tabs only: a line break typed or pasted at an end stays.
    SpacesAndTabs,
    // The Unicode white space (line breaks, no-break spaces, the line and paragraph
    // separators among it).
    WhiteSpace,
};

// text without these blanks at either end; the bytes between stay as they are.
std::string trimmed(std::string_view text, Blanks blanks);

// text case-folded by Unicode's full case folding ("Straße" and "STRASSE" both give
// "strasse"): the key under which e-mail addresses compare without regard to case.
std::string caseFolded(std::string_view text);

// The text after the last "/", trailing slashes ignored; a path of slashes only gives "/".
std::string lastPathComponent(std::string_view path);

}  // namespace omx
