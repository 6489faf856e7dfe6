// Sends the paths given as arguments with Ombrix; run by the file managers' user actions.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/OpenPlan.h"
#include "core/Selection.h"
#include "core/SendUrl.h"
#include "core/SpawnOpener.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: OMXFinder PATH...\n");
        return 64;
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    const auto paths = omxfinder::selectionFromArguments(arguments, error ? "" : current.string());
    if (!paths) {
        std::fprintf(stderr, "OMXFinder: only items with a local path can be sent\n");
        return 2;
    }
    const auto url = omxfinder::sendUrl(*paths);
    if (!url) return 64;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    omxfinder::SpawnOpener opener;
    omxfinder::openSendUrl(opener, error ? std::nullopt : omxfinder::containingApplication(self),
                           *url);
    return 0;
}
