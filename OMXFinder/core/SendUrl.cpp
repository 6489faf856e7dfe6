/*
 * Builds the send URL from a list of paths: each path loses its trailing slashes, is
 * percent-encoded byte by byte and is joined on as its own "path=" item.
 */
#include "core/SendUrl.h"

namespace omxfinder {

std::string withoutTrailingSlash(std::string_view path) {
    // Stopping at one character keeps the root: "///" becomes "/", and an empty path stays empty.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

namespace {

// "&", "=", "%", "#" and "+" are left out, so a name holding them cannot split or alter the query.
bool literal(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '@':
        case '-':
        case '.':
        case '_':
        case '~':
        case '!':
        case '$':
        case '\'':
        case '(':
        case ')':
        case '*':
        case ',':
        case ';':
        case ':':
        case '/':
        case '?':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string encodedQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        // Without the cast a signed char could give a negative table index. Byte 0xC3 becomes
        // "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (literal(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::optional<std::string> sendUrl(const std::vector<std::string>& paths) {
    if (paths.empty()) return std::nullopt;
    std::string url = "ombrix://send?";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) url.push_back('&');
        url += "path=";
        url += encodedQueryValue(withoutTrailingSlash(paths[i]));
    }
    return url;
}

}  // namespace omxfinder
