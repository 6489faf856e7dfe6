#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Contact.h"
#include "engine/IncomingRequest.h"

// What the banners of incoming requests and of name clashes on the user's other computers
// show and offer, as plain values.
namespace omx::banner {

inline constexpr std::int64_t kLaterDefaultMillis = 3600 * 1000;
inline constexpr std::int64_t kLaterFloorMillis = 120 * 1000;

namespace Text {
inline constexpr const char* acceptTip =
    "Accept the files being offered. They are saved to your receive folder.";
inline constexpr const char* declineTip = "Say no. The sender is told.";
inline constexpr const char* addSenderHelp =
    "Saved when you accept, so you can send to them later. You can rename or remove them in the "
    "Address Book.";
inline constexpr const char* alwaysAcceptHelp =
    "Their sends arrive without asking, which suits scheduled ones. You can change this in the "
    "Address Book.";
inline constexpr const char* saveToFolder = "Save to Folder…";
inline constexpr const char* saveToFolderMessage = "Where should this transfer be saved?";
inline constexpr const char* receiveOn = "Receive on…";
inline constexpr const char* thisComputer = "This computer";
inline constexpr const char* noOtherComputer = "No other computer of yours is online.";
inline constexpr const char* receiveThen = "Receive then";
inline constexpr const char* cancel = "Cancel";
inline constexpr const char* applyToAll = "Apply to all duplicates in this transfer";
}  // namespace Text

// "1 file", "2 files".
std::string countPhrase(std::int64_t count);
// The first three names joined by ", ", then " and N more" from four on.
std::string namesPhrase(const std::vector<std::string>& names);
// A name from another computer with its invisible direction and format marks shown as
// "<U+202E>", so that "photo<U+202E>gpj.exe" cannot pass for a picture.
std::string visibleName(std::string_view name);

enum class Style { headline, warn, warnBold, muted };

struct Line {
    std::string name;  // what the line is: "programs", "headline", "saveTo" and so on
    std::string text;
    Style style = Style::muted;
    int maxLines = 0;  // 0: as many as it needs
    bool elideMiddle = false;
    bool operator==(const Line&) const = default;
};

// What a control of the banner does with the request.
enum class Answer {
    acceptNow,   // accept with "now"
    acceptNext,  // accept with "next"
    accept,      // accept without a word
    decline,
    keep,         // keep the time agreed before
    toggleLater,  // opens or closes the receive-later picker
};

struct Button {
    std::string label;
    bool prominent = false;
    Answer answer = Answer::accept;
    std::string tip;  // hover tip, with no help text
    bool operator==(const Button&) const = default;
};

struct MenuEntry {
    std::string label;
    std::optional<DeviceEntry> device;  // none: this computer
    bool divider = false;
    bool operator==(const MenuEntry&) const = default;
};

struct Menu {
    std::vector<MenuEntry> entries;
    double fontSize = 12;
    bool operator==(const Menu&) const = default;
};

struct Input {
    IncomingRequest request;
    std::vector<DeviceEntry> otherDevices;
    std::optional<std::string> hubEmail;
    bool senderIsNew = false;
    std::optional<std::string> saveTo;
    std::int64_t now = 0;  // ms since 1970
};

struct Model {
    bool changeForm = false;
    std::vector<Line> lines;
    // The user's own request: the computers to receive on, or the line saying none is online;
    // shown in the answer row ahead of its buttons.
    std::optional<Menu> ownComputers;
    std::optional<std::string> noComputer;
    std::vector<Button> buttons;
    bool canReceiveLater = false;
    // "Receive on…" under the answers.
    std::optional<Menu> receiveOn;
    std::optional<std::string> addSenderLabel;
    std::optional<std::string> alwaysAcceptLabel;
    // The request form's context menu and device refresh.
    bool offersSaveTo = false;
};

bool canReceiveLater(const IncomingRequest& request);
Model describe(const Input& input);

// When the banner's answers change by the clock alone (a scheduled send falling due); none
// when they never do.
std::optional<std::int64_t> nextChange(const IncomingRequest& request, std::int64_t now);

// The receive-later picker's explanation.
std::string laterText(const IncomingRequest& request);
// The instant sent for "Receive then": the chosen one, but never sooner than the picker's
// floor, however long the banner has been on screen.
double laterStartAt(double chosen, std::int64_t now);

// The remote name-clash banner.
std::string clashHeadline(const RemoteCollision& clash);
std::string clashClosing(const RemoteCollision& clash);

struct ClashAnswer {
    const char* label;
    bool prominent;
    const char* decision;
};
inline constexpr std::array<ClashAnswer, 3> kClashAnswers{{
    {"Keep Both", false, "keep_both"},
    {"Overwrite", true, "overwrite"},
    {"Decline", false, "decline"},
}};

}  // namespace omx::banner
