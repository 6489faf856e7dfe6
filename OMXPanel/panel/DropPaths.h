#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omx {

// The local path a dropped URL names: "file:" with no host or "localhost" and an absolute,
// percent-decoded path. Every other scheme, a remote host, a malformed escape or a NUL in the
// path gives none.
std::optional<std::string> localFilePath(std::string_view url);

// The paths of the dropped URLs that name local files, in the order they were dropped.
std::vector<std::string> localFilePaths(const std::vector<std::string>& urls);

}  // namespace omx
