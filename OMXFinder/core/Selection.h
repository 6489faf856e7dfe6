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

// What Nautilus selected, from the list it gives scripts in NAUTILUS_SCRIPT_SELECTED_URIS: one
// URI per line. Its arguments are no help: Nautilus 43 mangles "%xx" in them ("tax%41.txt"
// arrives as "tax1.txt"), and its list of paths cannot hold a name with a line feed. None when any
// item is not a local file ("file:///...") or does not decode to a path.
std::optional<std::vector<std::string>> selectionFromFileUris(std::string_view uris);

}  // namespace omxfinder
