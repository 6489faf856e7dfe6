// Sends the selected items with Ombrix; run by the file managers' user actions, and by the
// Nautilus script with "--nautilus-script" first.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/OpenPlan.h"
#include "core/Selection.h"
#include "core/SendUrl.h"
#include "core/SpawnOpener.h"

namespace {

constexpr std::string_view kNautilusScript = "--nautilus-script";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::optional<std::vector<std::string>> paths;
    if (!arguments.empty() && arguments.front() == kNautilusScript) {
        // The arguments Nautilus gives a script are not the selected names; its variable is.
        const char* uris = std::getenv("NAUTILUS_SCRIPT_SELECTED_URIS");
        if (!uris) {
            std::fprintf(stderr, "OMXFinder: NAUTILUS_SCRIPT_SELECTED_URIS is not set\n");
            return 64;
        }
        paths = omxfinder::selectionFromFileUris(uris);
    } else {
        if (arguments.empty()) {
            std::fprintf(stderr, "usage: OMXFinder PATH...\n");
            return 64;
        }
        std::error_code error;
        const auto current = std::filesystem::current_path(error);
        paths = omxfinder::selectionFromArguments(arguments, error ? "" : current.string());
    }
    if (!paths) {
        std::fprintf(stderr, "OMXFinder: only items with a local path can be sent\n");
        return 2;
    }
    const auto url = omxfinder::sendUrl(*paths);
    if (!url) return 64;
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    omxfinder::SpawnOpener opener;
    omxfinder::openSendUrl(opener, error ? std::nullopt : omxfinder::containingApplication(self),
                           *url);
    return 0;
}
