#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Transfer.h"
#include "store/PanelStore.h"

namespace omx {

// What the tab bar shows; the panel passes the counts of the lists behind the tabs.
struct TabBarInput {
    TransferTab active = TransferTab::send;
    std::size_t sendingCount = 0;
    std::size_t receivingCount = 0;
    std::size_t scheduledCount = 0;
    bool askWaiting = false;
    bool showShared = false;
};

struct TabItem {
    TransferTab tab = TransferTab::send;
    std::string text;  // the title, the count and the dot
    std::string hover;
    bool active = false;
    bool operator==(const TabItem&) const = default;
};

std::vector<TabItem> tabItems(const TabBarInput& input);

bool isFinalState(const std::string& state);

// One element of a direction section, top to bottom.
struct SectionEntry {
    enum class Kind { empty, activeCaption, finishedCaption, heading, row, divider };
    Kind kind = Kind::row;
    // Unique in the section: the widget for a key is kept across refreshes.
    std::string key;
    // The caption, heading or empty text; the transfer id of a row or divider.
    std::string text;
    // Rows and dividers: the transfer.
    TransferRef transfer;
    // The finished caption: 12 points above it (transfers are still going).
    bool gapAbove = false;
};

struct SectionTexts {
    std::string activeLabel;
    std::string doneLabel;
    std::string emptyBoth;
};

// The group heading of a transfer: its group, else its peer, else "Unknown".
std::string groupKey(const Transfer& t);

// A stable sort: final transfers by their update time, the others by their creation time, then
// by creation time and id; oldest first reverses all three.
TransferList sortedTransfers(TransferList items, bool newestFirst);

// items: the direction's transfers in the store's order.
std::vector<SectionEntry> directionSection(const TransferList& items, const SectionTexts& texts,
                                           bool newestFirst);

namespace SectionText {
inline constexpr const char* activeTip = "These are still going. You can pause or stop them.";
inline constexpr const char* doneTip =
    "Finished. Clear removes them from this list only; your files are not touched.";
inline constexpr const char* clear = "Clear";
inline constexpr const char* clearTip = "Clear this list. Your files are not touched.";
inline constexpr const char* unknown = "Unknown";
}  // namespace SectionText

}  // namespace omx
