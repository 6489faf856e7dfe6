#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Contact.h"
#include "engine/Transfer.h"
#include "kit/Tokens.h"

namespace omx {

// What a transfer row keeps of its own across refreshes.
struct RowLocal {
    bool expanded = false;
    bool rescheduling = false;
};

// Everything a transfer row shows for a transfer, in plain values.
struct TransferRowFace {
    std::string otherName;
    std::string name;
    std::string size;
    bool showExpiry = false;
    bool showBar = true;
    double progress = 0;  // in [0, 1]
    DynamicColor barTint = Tokens::accent;
    std::string chipText;
    DynamicColor chipColor = Tokens::muted;
    // Some text: the chip is a button with this tip.
    std::optional<std::string> chipTip;
    bool receiverOffline = false;
    std::string detail;
    bool showPill = false;
    bool failedSendButtons = false;
    std::string retryLabel;  // "Retry" or "Renew"
    bool stopMenu = false;
    bool pauseButton = false;
    // The pause button reads "Continue" (a play symbol), else "Pause".
    bool pauseShowsContinue = false;
    bool rowMenu = false;
    bool expanded = false;
    bool selected = false;
    bool completedReceiveWithFolder = false;
    // The places of the prompts under the row.
    bool collisionPrompt = false;
    bool spacePrompt = false;
    bool missingDrivePrompt = false;
    std::optional<std::string> peerSpaceText;
    std::optional<std::string> programsText;
};

// now: ms since 1970, for the texts of instants.
TransferRowFace transferRowModel(const Transfer& t, const std::vector<Contact>& contacts,
                                 const RowLocal& local,
                                 const std::optional<std::string>& selectedId, std::int64_t now);

// The row's name for the other person: the contact's label, else the address, else "them".
std::string otherName(const Transfer& t, const std::vector<Contact>& contacts);
bool isReceive(const Transfer& t);
bool isPaused(const Transfer& t);
bool completedReceiveWithFolder(const Transfer& t);

enum class RowAction {
    showInFinder,
    togglePause,
    stopKeep,
    stopDiscard,
    retry,
    extend,
    sendNow,
    openReschedule,
    askToSendNow,
    skip,
    priorityHigh,
    priorityDefault,
    priorityLow,
};

struct RowMenuItem {
    std::string title;  // as shown; buttonText() keeps its "&"
    RowAction action = RowAction::stopKeep;
    bool enabled = true;
    bool dividerBefore = false;
    bool operator==(const RowMenuItem&) const = default;
};

// The row's "…" menu; repeating: the transfer is a run of a repeating scheduled send.
std::vector<RowMenuItem> rowMenu(const Transfer& t, const std::string& otherName, bool repeating);
std::vector<RowMenuItem> stopMenu();
std::vector<RowMenuItem> priorityMenu();
// Only a completed receive with a folder has a context menu.
std::vector<RowMenuItem> contextMenu(const Transfer& t);

// The level capitalised, and the other side's when it differs.
std::string priorityText(const Transfer& t);
std::string priorityAccessibleName(const Transfer& t);
bool priorityHigh(const Transfer& t);
// The word the priority command carries for a menu action.
std::string priorityLevel(RowAction action);

struct DetailFieldText {
    std::string key;
    std::string value;
    bool operator==(const DetailFieldText&) const = default;
};

std::vector<DetailFieldText> detailFields(const Transfer& t, const std::vector<Contact>& contacts,
                                          std::int64_t now);
bool detailsFinderButton(const Transfer& t);

// The schedule object of the reschedule form: startAt in ms since 1970; the window as "HH:MM".
nlohmann::json rescheduleSchedule(double startAtMs, bool useWindow, const std::string& start,
                                  const std::string& end);
// "HH:MM" of an hour and minute.
std::string hhmm(int hour, int minute);
// None without a current file.
std::optional<nlohmann::json> skipCommand(const Transfer& t);

namespace RowText {
inline constexpr const char* nameTip =
    "The file or folder, and its size. Click a row to highlight it; right-click for more.";
inline constexpr const char* barTip = "How much has gone so far.";
inline constexpr const char* chipTip = "Where this one stands.";
inline constexpr const char* cancelTip = "Give up on this send.";
inline constexpr const char* retryTip = "Try this send again.";
inline constexpr const char* pauseTip = "Pause or continue this transfer. Nothing is lost.";
inline constexpr const char* moreTip =
    "More choices: stop, skip a file, or send a scheduled one now.";
inline constexpr const char* pillTip = "Which transfers go first. Click to change.";
inline constexpr const char* expandTip =
    "Show the details: speed, route, and any file by file progress.";
inline constexpr const char* showDetails = "Show details";
inline constexpr const char* hideDetails = "Hide details";
inline constexpr const char* showInFinder = "Show in Folder";
inline constexpr const char* renewPhrase = "has not answered within";
}  // namespace RowText

}  // namespace omx
