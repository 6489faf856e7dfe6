/*
 * Converts numbers to text and edits UTF-8 strings without depending on the user's locale. Work
 * that needs Unicode rules goes through ICU, mostly by way of a UTF-16 copy that is turned back
 * into UTF-8; number formatting uses to_chars. The functions share no state and return new values.
 */
#include "engine/Text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>
#include <memory>

namespace omx {

// Casting NaN or an out-of-range double to an integer is undefined, so those cases are settled
// before the cast, which drops the fraction: -1.5 gives -1.
std::int64_t clampToInt64(double d) {
    if (std::isnan(d)) return 0;
    // -2^63 is exact as a double; 2^63 is the first value past the range.
    if (d < -9223372036854775808.0) return INT64_MIN;
    if (d >= 9223372036854775808.0) return INT64_MAX;
    return static_cast<std::int64_t>(d);
}

// The longest result, "-9223372036854775808", has 20 characters, so the buffer always suffices.
// to_chars writes no terminator; result.ptr marks the end.
std::string decimal(std::int64_t n) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, result.ptr);
}

std::string fixed(double d, int digits) {
    // Enough for the largest double written out in full with its decimals.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, digits);
    // The largest double has 309 digits before the point, so only a very large digits value
    // overflows the buffer; the result is then empty.
    if (result.ec != std::errc{}) return {};
    return std::string(buffer, result.ptr);
}

// Counts characters as a reader sees them: "e" plus a combining accent is one, and is never split
// by the loop below.
std::string firstCharacters(std::string_view text, std::size_t count) {
    const auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Without a break iterator, count is taken in bytes.
    if (U_FAILURE(status)) return std::string(text.substr(0, count));
    // The iterator refers to unicode rather than owning a copy, so unicode must outlive it
    // unchanged.
    characters->setText(unicode);
    int32_t end = characters->first();
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t next = characters->next();
        // Text shorter than count ends here, and end stays at the last boundary, so the whole text
        // is returned.
        if (next == icu::BreakIterator::DONE) break;
        end = next;
    }
    std::string out;
    unicode.tempSubString(0, end).toUTF8String(out);
    return out;
}

// The result can be longer than the input: "ß" becomes "SS".
std::string upperCased(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toUpper(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::string trimmed(std::string_view text, Blanks blanks) {
    if (blanks == Blanks::SpacesAndTabs) {
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string_view::npos) return "";
        // The first search found a character to keep, so this one cannot fail.
        return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        // Malformed UTF-8 gives a negative c and stops the trimming, so such bytes are kept.
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        // Steps back over one whole code point, never past begin, so blank-only text ends up
        // empty.
        U8_PREV(bytes, begin, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return std::string(
        text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

// Gives a form for comparing without regard to case: "Straße" and "STRASSE" both become "strasse".
std::string caseFolded(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

// Trailing slashes are ignored: "/a/b//" gives "b", while a path of slashes alone gives "/".
std::string lastPathComponent(std::string_view path) {
    const auto end = path.find_last_not_of('/');
    if (end == std::string_view::npos) return path.empty() ? std::string() : std::string("/");
    const auto trimmed = path.substr(0, end + 1);
    const auto slash = trimmed.rfind('/');
    return std::string(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
}

}  // namespace omx
