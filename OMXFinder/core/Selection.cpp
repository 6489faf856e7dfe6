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

}  // namespace

std::optional<std::vector<std::string>> selectionFromArguments(
    const std::vector<std::string>& arguments, std::string_view currentFolder) {
    std::vector<std::string> paths;
    for (const auto& argument : arguments) {
        if (argument.empty() || looksLikeUri(argument)) return std::nullopt;
        if (argument.starts_with('/')) {
            paths.push_back(withoutTrailingSlash(argument));
        } else {
            if (!currentFolder.starts_with('/')) return std::nullopt;
            std::string folder = withoutTrailingSlash(currentFolder);
            if (folder != "/") folder.push_back('/');
            paths.push_back(withoutTrailingSlash(folder + argument));
        }
    }
    return paths;
}

}  // namespace omxfinder
