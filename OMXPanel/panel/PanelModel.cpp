/*
 * Turns a plain snapshot of the application state into what the panel draws: the screen, sheet and
 * overlays, and the keyed rows of the main list. The results depend on the input alone, so equal
 * inputs give equal results that can be compared. The list takes the key of its tab row from the
 * tab's identity, which ties the rebuilding of that content to the tab and the sort order.
 */
#include "panel/PanelModel.h"

namespace omx {

PanelLayers panelLayers(const PanelInput& input) {
    PanelLayers layers;
    // The connection is tested first: without it the offline screen shows, whatever the configured
    // flag says.
    if (!input.connected) {
        layers.screen = Screen::offline;
    } else if (!input.configured) {
        layers.screen = Screen::signIn;
        layers.finderExtensionPrompt = input.finderExtensionOff;
    } else {
        layers.screen = Screen::mainList;
    }
    layers.textSizeCard = input.showTextSize;
    layers.dimmed = input.showTextSize;
    // The text size card wins over a drag, so the two are not up together.
    layers.dropOverlay = input.dragging && !input.showTextSize;
    // While a file drag hovers, the address book steps aside for the next rule.
    if (input.showAddressBook && !input.dragging) {
        layers.sheet = Sheet::addressBook;
        layers.sheetIdentity = "addressBook";
    } else if (input.activeIntentId && input.configured) {
        // Needs a configured account: before sign-in an active intent opens no sheet, and the next
        // rule is tried. A new intent id changes the identity, so the sheet starts afresh.
        layers.sheet = Sheet::send;
        layers.sheetIdentity = "intent:" + *input.activeIntentId;
    } else if (input.showShared && input.sharedEnabled) {
        layers.sheet = Sheet::sharedFolders;
        layers.sheetIdentity = "sharedFolders";
    }
    // Reads the input flags, not the sheet chosen above: an intent still waiting for sign-in hides
    // the tips although it has no sheet.
    layers.hoverTipOverlay = input.hoverTips && !input.dragging && !input.activeIntentId &&
                             !input.showAddressBook && !input.showShared;
    return layers;
}

// The order of the pushes is the order on screen. Keys carry a prefix for their kind, so an unlock
// request and another sign-in with the same id still get different keys.
std::vector<ListEntry> mainList(const PanelInput& input) {
    std::vector<ListEntry> list;
    for (const auto& id : input.unlockRequestIds) {
        list.push_back({ListElement::unlockRequestCard, "unlock:" + id});
    }
    if (input.modeChoicePending) list.push_back({ListElement::modeChoiceCard, "modeChoice"});
    if (input.suggestFinderRestart) {
        list.push_back({ListElement::finderRestartPrompt, "finderRestart"});
    }
    if (input.finderExtensionOff) {
        list.push_back({ListElement::finderExtensionPrompt, "finderExtension"});
    }
    list.push_back({ListElement::updateCard, "updateCard"});
    list.push_back({ListElement::signInRenewalCard, "signInRenewal"});
    for (const auto& id : input.otherSignInIds) {
        list.push_back({ListElement::otherSignInCard, "otherSignIn:" + id});
    }
    // Keyed by the person, so that a review replacing another starts unanswered.
    if (!input.standingReviewEmails.empty()) {
        // Only the first review gets a card; the next one appears when it becomes first in the
        // list.
        list.push_back(
            {ListElement::standingReviewCard, "standingReview:" + input.standingReviewEmails[0]});
    }
    list.push_back({ListElement::dropStrip, "dropStrip"});
    list.push_back({ListElement::alertQueue, "alertQueue"});
    if (input.lastError) list.push_back({ListElement::errorLine, "error"});
    list.push_back({ListElement::tabBar, "tabBar"});
    // Newest first on the send tab gives "tab:send:newest"; turning the order round gives
    // "tab:send:oldest", a new key and so fresh content.
    list.push_back({ListElement::tabContent,
                    "tab:" + tabContent(input.activeTab, input.newestFirst).identity});
    if (input.transfersEmpty && input.activeTab != TransferTab::shared) {
        list.push_back({ListElement::hint, "hint"});
    }
    return list;
}

TabContent tabContent(TransferTab tab, bool newestFirst) {
    const std::string order = newestFirst ? ":newest" : ":oldest";
    switch (tab) {
        case TransferTab::send:
            return {TabContent::Kind::direction, "send",        "SENDING", "SENT",
                    "Nothing sent yet.",         "send" + order};
        case TransferTab::receive:
            return {TabContent::Kind::direction, "receive",        "RECEIVING", "RECEIVED",
                    "Nothing received yet.",     "receive" + order};
        case TransferTab::scheduled:
            return {TabContent::Kind::scheduled, "", "", "", "", "scheduled"};
        case TransferTab::shared:
            break;
    }
    return {TabContent::Kind::shared, "", "", "", "", "shared"};
}

}  // namespace omx
