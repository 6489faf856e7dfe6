/*
 * Turns the URLs of a drop into local file paths. Each URL passes through one strict parser that
 * checks the scheme, cuts off the host and decodes the escapes. A URL that fails a step yields no
 * path, and the list version leaves it out without reporting it, so the result can be shorter than
 * the input or empty.
 */
#include "panel/DropPaths.h"

#include <algorithm>
#include <cctype>

namespace omx {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test must come first: this form of std::equal reads as many characters of text as
    // the prefix has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::optional<std::string> localFilePath(std::string_view url) {
    if (!startsWithNoCase(url, "file:")) return std::nullopt;
    std::string_view rest = url.substr(5);
    // A query or fragment is not part of a file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !startsWithNoCase(host, "localhost")) return std::nullopt;
        // "localhost" has 9 characters, so prefix and length together demand an exact match;
        // "localhost.example" fails here.
        if (!host.empty() && host.size() != 9) return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/')) return std::nullopt;
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '%') {
            // Both digits must exist: "%4" at the end is refused, while "%41" gives 4 * 16 + 1 =
            // 65, "A".
            if (i + 2 >= rest.size()) return std::nullopt;
            const int high = hexValue(rest[i + 1]);
            const int low = hexValue(rest[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        if (c == '\0') return std::nullopt;
        path.push_back(c);
    }
    return path;
}

std::vector<std::string> localFilePaths(const std::vector<std::string>& urls) {
    std::vector<std::string> paths;
    for (const auto& url : urls) {
        if (auto path = localFilePath(url)) paths.push_back(std::move(*path));
    }
    return paths;
}

}  // namespace omx
