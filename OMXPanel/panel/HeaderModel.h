#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace omx {

// What the header reads of the application state.
struct HeaderInput {
    bool connected = false;
    bool configured = false;
    bool online = false;
    std::optional<double> bytesPerSecond;
    // The link's upload estimate, bytes per second.
    std::optional<double> uploadEstimate;
    std::size_t sendingCount = 0;
    std::size_t receivingCount = 0;
    bool destRootConfigured = false;
    bool incomingEmpty = true;
    bool pinned = false;
};

struct HeaderModel {
    std::string title;
    std::string subtitle;
    // A request waits while no folder for received files was chosen.
    bool highlightGear = false;
    bool pinned = false;
    std::string pinHelp;
    std::string gearHelp;
    bool operator==(const HeaderModel&) const = default;
};

HeaderModel headerModel(const HeaderInput& input);

namespace HeaderText {
inline constexpr const char* pinTip = "Keep this panel open, or let it close when you click away.";
inline constexpr const char* unpinHelp = "Unpin (closes when you click away)";
inline constexpr const char* pinHelp = "Keep open";
inline constexpr const char* gearTip =
    "Settings: where files are saved, address book, text size, diagnose connection, sign out.";
inline constexpr const char* gearHighlightHelp = "Set where received files are saved";
inline constexpr const char* pinName = "Pin";
inline constexpr const char* gearName = "Settings";

inline constexpr const char* renameMessage = "Name this computer";
inline constexpr const char* renameInformative =
    "Your other computers show this name when you choose where to receive a file.";
inline constexpr const char* save = "Save";
inline constexpr const char* cancel = "Cancel";
inline constexpr const char* signOut = "Sign out";
inline constexpr const char* restartFinderMessage = "Restart Nautilus?";
inline constexpr const char* restartFinderInformative =
    "Use this if \u201cSend with Ombrix\u201d is missing from the right-click menu. Your "
    "Nautilus windows will close; open Nautilus again when you need it.";
inline constexpr const char* restartFinder = "Restart Nautilus";
}  // namespace HeaderText

// What a settings-menu item does.
enum class MenuCommand {
    separator,
    startAtLogin,
    setDestinationFolder,
    addressBook,
    omShare,
    sharedFolders,
    newestFirst,
    oldestFirst,
    textSize,
    helpTips,
    simpleMode,
    restartFinder,
    diagnoseConnection,
    testConnection,
    nameThisComputer,
    signOut,
    checkForUpdates,
    about,
    quit,
};

struct MenuInput {
    // Read afresh each time the menu opens.
    bool loginItemOn = false;
    bool configured = false;
    bool sharedEnabled = false;
    bool newestFirst = true;
    bool hoverTips = false;
    std::optional<bool> simpleMode;
    std::optional<std::string> deviceName;
    std::optional<std::string> email;
};

// The items whose views or operations exist; the others are left out of the menu.
struct MenuFeatures {
    bool addressBook = false;
    bool sharing = false;
    bool textSize = false;
    bool simpleMode = false;
    bool restartFinder = false;
    bool diagnose = false;
    bool connectionTest = false;

    static MenuFeatures all() { return {true, true, true, true, true, true, true}; }
};

struct MenuItem {
    MenuCommand command = MenuCommand::separator;
    // As shown: "&" is a plain character here and must be escaped for a menu.
    std::string label;
    bool checkable = false;
    bool checked = false;
    bool operator==(const MenuItem&) const = default;
};

// The settings menu in order, without separators next to each other or at either end.
std::vector<MenuItem> settingsMenu(const MenuInput& input, const MenuFeatures& features);

// A checkmark item chosen while it shows checked state: the new state it asks for.
bool chosenState(const MenuItem& item);

// The sign-out question.
std::string signOutMessage(const std::optional<std::string>& email);
std::string signOutInformative(std::size_t transfersInProgress);

// The About window's lines, from the application's information keys.
struct AboutText {
    std::string name = "Ombrix";
    std::string version;
    // "CFBundleVersion" and "OMXBuildInfo", those that are text, joined by " · ".
    std::string versionLine;
    bool operator==(const AboutText&) const = default;
};

AboutText aboutText(const nlohmann::json& info);

}  // namespace omx
