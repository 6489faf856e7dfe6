/*
 * Decides whether the incoming-file window shows and composes its texts from an input snapshot,
 * without reading the store. Only the request in front is described; the others merely set
 * moreWaiting.
 */
#include "simple/SimpleReceiveModel.h"

#include "engine/Text.h"
#include "kit/Fmt.h"

namespace omx::SimpleReceive {

bool shows(const Input& input) {
    return input.simpleMode && input.signedIn && !input.waiting.empty();
}

// The slash after the home path is checked, so with home "/home/a" the folder "/home/a/x" becomes
// "~/x" while "/home/ab" stays whole. An empty or root home shortens nothing.
std::string abbreviatedHome(const std::string& folder, const std::string& home) {
    if (home.empty() || home == "/") return folder;
    if (folder == home) return "~";
    if (folder.size() > home.size() && folder.compare(0, home.size(), home) == 0 &&
        folder[home.size()] == '/') {
        return "~" + folder.substr(home.size());
    }
    return folder;
}

std::optional<Content> content(const Input& input, const std::string& home) {
    const auto& list = input.waiting;
    if (list.empty()) return std::nullopt;
    const IncomingRequest& request = list.front();
    const std::string& who = input.firstSender;
    const auto& names = request.topLevelNames;
    const auto n = static_cast<std::int64_t>(names.size());
    Content c;
    // A request without names also reads "a file".
    c.title = who + " wants to send you " + (n >= 2 ? decimal(n) + " files" : "a file");
    // At most three names are listed: five give the first three and " and 2 more", while exactly
    // three get no such ending.
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        if (i > 0) c.names += ", ";
        c.names += names[i];
    }
    if (n >= 4) c.names += " and " + decimal(n - 3) + " more";
    c.names += " \u00b7 " + Fmt::bytes(static_cast<double>(request.totalBytes));
    const auto programs = request.programs.value_or(std::vector<std::string>{});
    c.programsWarning =
        Fmt::programsWarning(programs, static_cast<std::int64_t>(programs.size()), who, true);
    const std::string& folder = input.destFolder;
    c.folder = folder.empty() ? Text::askWhere : abbreviatedHome(folder, home);
    c.folderUnavailable = !input.destFolderUsable;
    c.moreWaiting = list.size() >= 2;
    return c;
}

}  // namespace omx::SimpleReceive
