#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omxfinder {

// The paths a file manager handed over as arguments, made absolute against the folder it ran
// us in (a script gets names relative to the folder shown). None when any of them is a URI
// or empty: a location without a local path is never sent.
std::optional<std::vector<std::string>> selectionFromArguments(
    const std::vector<std::string>& arguments, std::string_view currentFolder);

}  // namespace omxfinder
