/*
 * Turns what a file manager hands over, either a list of file URIs or plain arguments, into
 * absolute local paths without trailing slashes. Both ways are all or nothing: one unusable item
 * voids the whole selection, while empty URI input gives an empty list rather than none.
 */
#include "core/Selection.h"

#include "core/SendUrl.h"

namespace omxfinder {
namespace {

// "scheme://..." as RFC 3986 spells a scheme.
bool looksLikeUri(std::string_view text) {
    const auto colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    const auto first = text[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
    for (const char c : text.substr(0, colon)) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a local "file:" URI, its escapes decoded byte for byte.
std::optional<std::string> pathOfFileUri(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (!uri.starts_with(kScheme)) return std::nullopt;
    uri.remove_prefix(kScheme.size());
    if (uri.starts_with("localhost/")) uri.remove_prefix(std::string_view("localhost").size());
    if (!uri.starts_with('/')) return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // A bare "?" or "#" would begin a query or fragment, which is no part of a path; in a file
        // name they come escaped.
        if (uri[i] == '?' || uri[i] == '#') return std::nullopt;
        if (uri[i] != '%') {
            path.push_back(uri[i]);
            continue;
        }
        // Both digits must lie inside the string before they are read. "%41" gives 4 * 16 + 1 =
        // 65, the letter "A"; "%00" is refused because a path cannot hold a null byte.
        const int high = i + 2 < uri.size() ? hexDigit(uri[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(uri[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return withoutTrailingSlash(path);
}

}  // namespace

std::optional<std::vector<std::string>> selectionFromFileUris(std::string_view uris) {
    std::vector<std::string> paths;
    while (!uris.empty()) {
        const auto end = uris.find('\n');
        const std::string_view uri = uris.substr(0, end);
        // Taken off before the empty-line test, so the loop always advances.
        uris = end == std::string_view::npos ? std::string_view() : uris.substr(end + 1);
        if (uri.empty()) continue;
        auto path = pathOfFileUri(uri);
        if (!path) return std::nullopt;
        paths.push_back(std::move(*path));
    }
    return paths;
}

std::optional<std::vector<std::string>> selectionFromArguments(
    const std::vector<std::string>& arguments, std::string_view currentFolder) {
    std::vector<std::string> paths;
    for (const auto& argument : arguments) {
        if (argument.empty() || looksLikeUri(argument)) return std::nullopt;
        if (argument.starts_with('/')) {
            paths.push_back(withoutTrailingSlash(argument));
        } else {
            // A relative name needs an absolute folder; main passes an empty one when the current
            // folder cannot be read.
            if (!currentFolder.starts_with('/')) return std::nullopt;
            std::string folder = withoutTrailingSlash(currentFolder);
            // The root already ends in a slash; another would turn "/" and "a" into "//a".
            if (folder != "/") folder.push_back('/');
            paths.push_back(withoutTrailingSlash(folder + argument));
        }
    }
    return paths;
}

}  // namespace omxfinder
