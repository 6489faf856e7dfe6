/*
 * Computes the tab titles and the flat list of entries that a Send or Receive tab shows.
 * directionSection splits the transfers into going and finished, and addGroups sorts each part and
 * breaks it into groups by heading. The result is one vector in display order, in which each entry
 * has a key that stays the same across refreshes as long as its transfer or group stays in its
 * part.
 */
#include "panel/TransferListModel.h"

#include <algorithm>

namespace omx {

std::vector<TabItem> tabItems(const TabBarInput& input) {
    const auto item = [&](TransferTab tab, std::string title, std::size_t count, bool dot,
                          std::string hover) {
        std::string text = std::move(title);
        // A count of zero is left out: "Send" becomes "Send (3)" for three items.
        if (count >= 1) text += " (" + std::to_string(count) + ")";
        if (dot) text += " \u25CF";
        return TabItem{tab, std::move(text), std::move(hover), input.active == tab};
    };
    std::vector<TabItem> items{
        item(TransferTab::send, "Send", input.sendingCount, false, "Sent files and pending sends."),
        item(TransferTab::receive, "Receive", input.receivingCount, false,
             "Received files and pending receives."),
        item(TransferTab::scheduled, "Scheduled", input.scheduledCount, input.askWaiting,
             "Sends set for later. You can send one now or remove it."),
    };
    if (input.showShared) {
        // The fixed zero keeps this title free of a number.
        items.push_back(item(TransferTab::shared, "Shared", 0, false,
                             "Folders you have shared between your own computers."));
    }
    return items;
}

bool isFinalState(const std::string& state) {
    return state == "complete" || state == "cancelled" || state == "failed" || state == "rejected";
}

std::string groupKey(const Transfer& t) {
    if (t.group) return *t.group;
    if (t.peer) return *t.peer;
    return SectionText::unknown;
}

TransferList sortedTransfers(TransferList items, bool newestFirst) {
    // A finished transfer created at 100 and updated at 900 sorts as 900, while one still going
    // sorts as 100 whatever its updates, so progress does not make rows jump.
    const auto key = [](const Transfer& t) { return t.isFinal() ? t.updatedAt : t.createdAt; };
    // Both orders are strict: equal keys, times and ids compare false either way, so that the
    // stable sort keeps such transfers in the store's order.
    const auto before = [&](const TransferRef& a, const TransferRef& b) {
        const double ka = key(*a);
        const double kb = key(*b);
        if (ka != kb) return newestFirst ? ka > kb : ka < kb;
        if (a->createdAt != b->createdAt) {
            return newestFirst ? a->createdAt > b->createdAt : a->createdAt < b->createdAt;
        }
        return newestFirst ? a->id > b->id : a->id < b->id;
    };
    std::stable_sort(items.begin(), items.end(), before);
    return items;
}

namespace {

void addGroups(std::vector<SectionEntry>& out, const TransferList& items, bool newestFirst,
               const std::string& part) {
    const TransferList sorted = sortedTransfers(items, newestFirst);
    // Groups appear in the order of their first transfer after sorting. With sorted groups A, B, A
    // the headings are A then B, and both A rows stand under the first. A set would lose this
    // order.
    std::vector<std::string> keys;
    for (const auto& t : sorted) {
        std::string k = groupKey(*t);
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(std::move(k));
    }
    for (const auto& k : keys) {
        // The same group can occur among both going and finished transfers; the part in front
        // keeps the two heading keys apart. Rows need no such prefix, since a transfer falls in
        // just one part.
        out.push_back({SectionEntry::Kind::heading, part + "h:" + k, k, nullptr, false});
        for (const auto& t : sorted) {
            if (groupKey(*t) != k) continue;
            out.push_back({SectionEntry::Kind::row, "r:" + t->id, t->id, t, false});
            out.push_back({SectionEntry::Kind::divider, "d:" + t->id, t->id, t, false});
        }
    }
}

}  // namespace

std::vector<SectionEntry> directionSection(const TransferList& items, const SectionTexts& texts,
                                           bool newestFirst) {
    std::vector<SectionEntry> out;
    // The empty text appears only when both parts are empty; a single empty part just loses its
    // caption.
    if (items.empty()) {
        out.push_back({SectionEntry::Kind::empty, "empty", texts.emptyBoth, nullptr, false});
        return out;
    }
    TransferList going;
    TransferList finished;
    for (const auto& t : items) {
        (t->isFinal() ? finished : going).push_back(t);
    }
    if (!going.empty()) {
        out.push_back({SectionEntry::Kind::activeCaption, "activeCaption", texts.activeLabel,
                       nullptr, false});
        addGroups(out, going, newestFirst, "active:");
    }
    if (!finished.empty()) {
        // The gap separates this caption from the rows above, so it is dropped when the finished
        // part comes first.
        out.push_back({SectionEntry::Kind::finishedCaption, "doneCaption", texts.doneLabel, nullptr,
                       !going.empty()});
        addGroups(out, finished, newestFirst, "done:");
    }
    return out;
}

}  // namespace omx
