#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "store/PanelStore.h"

namespace omx {

// What the panel frame reads of the application state, in plain values.
struct PanelInput {
    bool connected = false;
    bool configured = false;
    bool showTextSize = false;
    bool showAddressBook = false;
    bool showShared = false;
    bool sharedEnabled = false;
    bool dragging = false;
    bool hoverTips = false;
    std::optional<std::string> activeIntentId;
    std::optional<std::string> lastError;
    bool transfersEmpty = true;
    TransferTab activeTab = TransferTab::send;
    bool newestFirst = true;
    std::vector<std::string> unlockRequestIds;
    bool modeChoicePending = false;
    bool suggestFinderRestart = false;
    bool finderExtensionOff = false;
    // OtherSignIn ids, in list order.
    std::vector<std::string> otherSignInIds;
    // The e-mails of the standing reviews, in list order.
    std::vector<std::string> standingReviewEmails;
};

enum class Screen { offline, signIn, mainList };
enum class Sheet { none, addressBook, send, sharedFolders };

// The layers of the panel, back to front, and what dims the header and the content.
struct PanelLayers {
    Screen screen = Screen::offline;
    // On the sign-in screen, above the sign-in view.
    bool finderExtensionPrompt = false;
    bool textSizeCard = false;
    // Header and content at 0.4 opacity and disabled.
    bool dimmed = false;
    bool dropOverlay = false;
    Sheet sheet = Sheet::none;
    // A different value builds a fresh sheet (the send sheet takes its intent's id).
    std::string sheetIdentity;
    bool hoverTipOverlay = false;

    bool operator==(const PanelLayers&) const = default;
};

PanelLayers panelLayers(const PanelInput& input);

// The elements of the main list, top to bottom.
enum class ListElement {
    unlockRequestCard,
    modeChoiceCard,
    finderRestartPrompt,
    finderExtensionPrompt,
    updateCard,
    signInRenewalCard,
    otherSignInCard,
    standingReviewCard,
    dropStrip,
    alertQueue,
    errorLine,
    tabBar,
    tabContent,
    hint,
};

struct ListEntry {
    ListElement element;
    // Unique in the list; a widget is kept while its key stays and built afresh for a new one.
    std::string key;
    bool operator==(const ListEntry&) const = default;
};

std::vector<ListEntry> mainList(const PanelInput& input);

// The tab's content; its identity changes on every switch of tab and, for the two direction
// tabs, with the order, so that the content is built afresh with its rows closed.
struct TabContent {
    enum class Kind { direction, scheduled, shared };
    Kind kind = Kind::direction;
    std::string direction;  // "send" or "receive" for a direction
    std::string activeLabel;
    std::string finishedLabel;
    std::string emptyText;
    std::string identity;
    bool operator==(const TabContent&) const = default;
};

TabContent tabContent(TransferTab tab, bool newestFirst);

namespace PanelText {
inline constexpr const char* hint =
    "Nothing transferring. Right-click a file in your file manager and choose Send with Ombrix, or "
    "drop "
    "files here.";
inline constexpr const char* dropStripTip =
    "Drop files here to send. Or right-click any file or folder in your file manager and choose "
    "Send with Ombrix.";
inline constexpr const char* dropStrip = "Drop files here to send";
inline constexpr const char* dropOverlayTitle = "Drop to send";
inline constexpr const char* dropOverlayNote = "You will choose the recipient next.";
}  // namespace PanelText

// The panel's fixed sizes, in logical points.
namespace PanelSizes {
inline constexpr double listSpacing = 14;
inline constexpr double listPadding = 12;
inline constexpr double dimOpacity = 0.4;
}  // namespace PanelSizes

}  // namespace omx
