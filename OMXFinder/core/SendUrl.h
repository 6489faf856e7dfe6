#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omxfinder {

inline constexpr const char* kMenuItemTitle = "Send with Ombrix";

// The toolbar item's texts. No file manager we extend has a toolbar item for extensions, so
// nothing shows them; they are kept so that the product's wording stays in one place.
inline constexpr const char* kToolbarItemName = "Ombrix";
inline constexpr const char* kToolbarItemToolTip = "Send the selected items with Ombrix";
inline constexpr const char* kToolbarItemImageDescription = "Ombrix";

// A path without trailing slashes; the root stays "/".
std::string withoutTrailingSlash(std::string_view path);

// A query value: letters, digits and @ - . _ ~ ! $ ' ( ) * , ; : / ? stay literal, every other
// byte becomes %XX. Bytes, not characters: a name that is not UTF-8 survives unchanged.
std::string encodedQueryValue(std::string_view value);

// "ombrix://send?path=...&path=...", one item per path, in order; none without paths.
std::optional<std::string> sendUrl(const std::vector<std::string>& paths);

}  // namespace omxfinder
