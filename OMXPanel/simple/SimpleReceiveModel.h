#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/IncomingRequest.h"

namespace omx {

// What the incoming-file window shows, without Qt.
namespace SimpleReceive {

namespace Text {
inline constexpr const char* windowTitle = "Ombrix \u2013 Incoming file";
inline constexpr const char* savedIn = "It will be saved in:";
inline constexpr const char* askWhere = "You will be asked where to keep it.";
inline constexpr const char* folderUnavailable =
    "That folder isn't available right now (a drive that isn't plugged in?). You will be asked "
    "to choose another.";
inline constexpr const char* moreWaiting = "More are waiting after this one.";
inline constexpr const char* cancel = "Cancel";
inline constexpr const char* accept = "Accept";
}  // namespace Text

namespace Sizes {
inline constexpr double width = 360;
inline constexpr double maxHeight = 400;
inline constexpr double padding = 16;
inline constexpr double spacing = 10;
}  // namespace Sizes

// What the window reads of the application state.
struct Input {
    bool simpleMode = false;
    bool signedIn = false;
    // The requests the window may present, in arrival order, less those the user sent away.
    std::vector<IncomingRequest> waiting;
    // How the sender of the first waiting request is named.
    std::string firstSender;
    // Empty: none chosen.
    std::string destFolder;
    bool destFolderUsable = true;
};

// Simple mode on, signed in and something waiting.
bool shows(const Input& input);

struct Content {
    std::string title;
    std::string names;
    std::optional<std::string> programsWarning;
    std::string folder;
    bool folderUnavailable = false;
    bool moreWaiting = false;
    bool operator==(const Content&) const = default;
};

// For the first waiting request; none when nothing waits. home: abbreviated to "~".
std::optional<Content> content(const Input& input, const std::string& home);

// The folder with a whole home prefix written as "~".
std::string abbreviatedHome(const std::string& folder, const std::string& home);

}  // namespace SimpleReceive
}  // namespace omx
