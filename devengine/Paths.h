#pragma once

#include <filesystem>
#include <string>

namespace omx::devengine {

// Creates the folder with mode 0700 when it is missing; false with a message when the path
// cannot be made or exists as something other than a folder.
bool ensurePrivateFolder(const std::filesystem::path& folder, std::string& error);

// This computer's host name; "This computer" when it has none.
std::string hostName();

// The running executable, from /proc/self/exe; empty when it cannot be read.
std::string ownExecutable();

}  // namespace omx::devengine
