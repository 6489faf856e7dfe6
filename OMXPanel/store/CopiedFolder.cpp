// Showing the folder a copy from another computer went into.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Workspace.h"
#include "store/PanelStore.h"

namespace omx {

namespace fs = std::filesystem;

namespace {

// Whether path lies at or below root; both are resolved, links included.
bool inside(const fs::path& path, const std::string& root) {
    if (root.empty()) return false;
    std::error_code error;
    const fs::path base = fs::canonical(root, error);
    if (error) return false;
    auto mismatch = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
    return mismatch.first == base.end();
}

}  // namespace

bool PanelStore::openCopiedFolder(const std::string& folder) {
    if (folder.empty() || !workspace_) return false;
    std::error_code error;
    const fs::path resolved = fs::canonical(folder, error);
    if (error || !fs::is_directory(resolved, error) || error) return false;
    if (!inside(resolved, requests_.destFolder.get()) &&
        !inside(resolved, requests_.defaultDestFolder.get())) {
        return false;
    }
    workspace_->openFolder(resolved);
    return true;
}

}  // namespace omx
