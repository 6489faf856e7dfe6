/*
 * Checks how a PanelInput is turned into what the panel shows, without any widgets. panelLayers
 * picks the screen, the sheet and the overlays, mainList gives the elements of the main list in
 * order, and tabContent describes what a tab holds. Each test fills in an input, calls one of
 * these and compares the result. Several tests look at keys and identities, which tell a changed
 * element from a new one.
 */
#include <gtest/gtest.h>

#include "panel/PanelModel.h"

namespace omx {
namespace {

// One row of the table below: an input and the layers expected for it. The three flags at the end
// stand in this order, so "true, false, false" means a drop overlay, no hover tips and no dimming.
struct LayerCase {
    const char* name;
    PanelInput input;
    Screen screen;
    Sheet sheet;
    bool dropOverlay;
    bool hoverTipOverlay;
    bool dimmed;
};

// The starting point for inputs with the main list: connected and configured, with everything else
// at its default.
PanelInput signedIn() {
    PanelInput input;
    input.connected = true;
    input.configured = true;
    return input;
}

TEST(PanelLayersTest, ScreenSheetAndOverlaysFollowTheState) {
    // Takes the input by value and returns the changed copy, so a row can start from a shared base
    // without affecting the others.
    const auto with = [](PanelInput input, auto change) {
        change(input);
        return input;
    };
    // Read together, the rows give the order of the sheets: the address book comes before the send
    // sheet, and that before the shared folders. A drag takes the address book out of this order,
    // and without a signed-in account there is no sheet at all.
    const LayerCase cases[] = {
        {"offline whatever the account says",
         with(PanelInput{}, [](auto& i) { i.configured = true; }), Screen::offline, Sheet::none,
         false, false, false},
        {"connected without an account", with(PanelInput{}, [](auto& i) { i.connected = true; }),
         Screen::signIn, Sheet::none, false, false, false},
        {"signed in", signedIn(), Screen::mainList, Sheet::none, false, false, false},
        {"address book", with(signedIn(), [](auto& i) { i.showAddressBook = true; }),
         Screen::mainList, Sheet::addressBook, false, false, false},
        {"a drag hides the address book",
         with(signedIn(), [](auto& i) { i.showAddressBook = i.dragging = true; }), Screen::mainList,
         Sheet::none, true, false, false},
        {"a drag over the address book shows the send sheet beneath",
         with(signedIn(),
              [](auto& i) {
                  // The drag removes the address book, so the intent behind it gets its sheet, and
                  // the drop overlay is shown at the same time.
                  i.showAddressBook = i.dragging = true;
                  i.activeIntentId = "in-1";
              }),
         Screen::mainList, Sheet::send, true, false, false},
        {"the address book wins over an intent",
         with(signedIn(),
              [](auto& i) {
                  // The same input as the row before but without the drag, so the address book is
                  // back in front.
                  i.showAddressBook = true;
                  i.activeIntentId = "in-1";
              }),
         Screen::mainList, Sheet::addressBook, false, false, false},
        {"an intent without an account shows no sheet",
         with(PanelInput{},
              [](auto& i) {
                  // configured is still false, so the sign-in screen stays and the intent brings
                  // up no sheet over it.
                  i.connected = true;
                  i.activeIntentId = "in-1";
              }),
         Screen::signIn, Sheet::none, false, false, false},
        {"the send sheet wins over shared folders",
         with(signedIn(),
              [](auto& i) {
                  // Sharing is switched on as well, since showShared alone would show no sheet and
                  // the send sheet would have nothing to win against.
                  i.showShared = i.sharedEnabled = true;
                  i.activeIntentId = "in-1";
              }),
         Screen::mainList, Sheet::send, false, false, false},
        {"shared folders", with(signedIn(), [](auto& i) { i.showShared = i.sharedEnabled = true; }),
         Screen::mainList, Sheet::sharedFolders, false, false, false},
        {"shared folders need sharing on", with(signedIn(), [](auto& i) { i.showShared = true; }),
         Screen::mainList, Sheet::none, false, false, false},
        {"no overlay while the text-size card is open",
         with(signedIn(), [](auto& i) { i.dragging = i.showTextSize = true; }), Screen::mainList,
         Sheet::none, false, false, true},
        {"hover tips", with(signedIn(), [](auto& i) { i.hoverTips = true; }), Screen::mainList,
         Sheet::none, false, true, false},
        {"no tips while dragging",
         with(signedIn(), [](auto& i) { i.hoverTips = i.dragging = true; }), Screen::mainList,
         Sheet::none, true, false, false},
        {"no tips over the send sheet",
         with(signedIn(),
              [](auto& i) {
                  // An active intent is enough to suppress the tips. In the next row showShared
                  // does the same, although with sharing off no sheet is shown for it.
                  i.hoverTips = true;
                  i.activeIntentId = "in-1";
              }),
         Screen::mainList, Sheet::send, false, false, false},
        {"no tips over shared folders, even with sharing off",
         with(signedIn(), [](auto& i) { i.hoverTips = i.showShared = true; }), Screen::mainList,
         Sheet::none, false, false, false},
    };
    // The name is printed with each failure, and EXPECT lets the remaining rows run, so one wrong
    // rule shows every row it affects.
    for (const auto& c : cases) {
        const PanelLayers layers = panelLayers(c.input);
        EXPECT_EQ(layers.screen, c.screen) << c.name;
        EXPECT_EQ(layers.sheet, c.sheet) << c.name;
        EXPECT_EQ(layers.dropOverlay, c.dropOverlay) << c.name;
        EXPECT_EQ(layers.hoverTipOverlay, c.hoverTipOverlay) << c.name;
        EXPECT_EQ(layers.dimmed, c.dimmed) << c.name;
        // The text-size card and the dimming belong together, so one column of the table serves as
        // the expectation for both.
        EXPECT_EQ(layers.textSizeCard, c.dimmed) << c.name;
    }
}

TEST(PanelLayersTest, TheFinderCardShowsAboveSignInOnlyAndEachIntentGetsItsOwnSheet) {
    PanelInput input;
    input.connected = true;
    input.finderExtensionOff = true;
    EXPECT_TRUE(panelLayers(input).finderExtensionPrompt);
    // After sign-in the same flag no longer gives this prompt. It appears as the "finderExtension"
    // entry of the main list instead.
    input.configured = true;
    EXPECT_FALSE(panelLayers(input).finderExtensionPrompt);

    // Both inputs show the send sheet, so the kind of sheet alone would not reveal the change from
    // "a" to "b". The identity has to differ.
    input.activeIntentId = "a";
    const auto first = panelLayers(input).sheetIdentity;
    input.activeIntentId = "b";
    EXPECT_NE(panelLayers(input).sheetIdentity, first);
}

// Reduces the list to its keys, so that presence, order and number of the elements can be compared
// in one step.
std::vector<std::string> keys(const PanelInput& input) {
    std::vector<std::string> result;
    for (const auto& entry : mainList(input)) {
        result.push_back(entry.key);
    }
    return result;
}

TEST(MainListTest, EveryElementInItsPlace) {
    PanelInput input = signedIn();
    // Everything optional is switched on together, to fix the order of the whole list. Unlock
    // requests and other sign-ins give one entry for each id, but of the two standing reviews only
    // the first is listed.
    input.unlockRequestIds = {"u1", "u2"};
    input.modeChoicePending = true;
    input.suggestFinderRestart = true;
    input.finderExtensionOff = true;
    input.otherSignInIds = {"dev-2:17", "dev-3:18"};
    input.standingReviewEmails = {"ana@example.com", "bo@example.com"};
    input.lastError = "Could not retry: gone";
    // A key for a repeated element is its kind, a colon and the id. The id may hold a colon
    // itself: "dev-2:17" gives "otherSignIn:dev-2:17".
    EXPECT_EQ(keys(input),
              (std::vector<std::string>{"unlock:u1", "unlock:u2", "modeChoice", "finderRestart",
                                        "finderExtension", "updateCard", "signInRenewal",
                                        "otherSignIn:dev-2:17", "otherSignIn:dev-3:18",
                                        "standingReview:ana@example.com", "dropStrip", "alertQueue",
                                        "error", "tabBar", "tab:send:newest", "hint"}));
    const auto elements = mainList(input);
    EXPECT_EQ(elements.front().element, ListElement::unlockRequestCard);
    EXPECT_EQ(elements.back().element, ListElement::hint);
}

TEST(MainListTest, TheQuietListAndTheHintByTab) {
    PanelInput input = signedIn();
    // updateCard, signInRenewal and alertQueue are listed even when nothing is pending, so finding
    // them in the list does not mean that they have something to tell.
    EXPECT_EQ(keys(input),
              (std::vector<std::string>{"updateCard", "signInRenewal", "dropStrip", "alertQueue",
                                        "tabBar", "tab:send:newest", "hint"}));
    // transfersEmpty is left at its default here, which counts as empty. That is why the hint
    // closes the list on these three tabs.
    for (const auto tab : {TransferTab::send, TransferTab::receive, TransferTab::scheduled}) {
        input.activeTab = tab;
        EXPECT_EQ(keys(input).back(), "hint");
    }
    // The shared tab has no hint, even while there are no transfers.
    input.activeTab = TransferTab::shared;
    EXPECT_EQ(keys(input).back(), "tab:shared");
    input.activeTab = TransferTab::send;
    // With transfers present the hint goes away, and the content of the tab becomes the last
    // entry.
    input.transfersEmpty = false;
    EXPECT_EQ(keys(input).back(), "tab:send:newest");
}

// A review that replaces the one shown is a new card, so it starts unanswered.
TEST(MainListTest, OnlyTheFirstStandingReviewIsOfferedKeyedByItsPerson) {
    PanelInput input = signedIn();
    input.standingReviewEmails = {"ana@example.com", "bo@example.com"};
    const auto before = keys(input);
    // The first review is gone and the second moves up. Its key carries the other address, so it
    // is not taken for the card that was there before.
    input.standingReviewEmails = {"bo@example.com"};
    const auto after = keys(input);
    EXPECT_EQ(std::count(before.begin(), before.end(), "standingReview:ana@example.com"), 1);
    EXPECT_EQ(std::count(before.begin(), before.end(), "standingReview:bo@example.com"), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), "standingReview:bo@example.com"), 1);
}

TEST(TabContentTest, EachTabAndOrderHasItsOwnContent) {
    // The second argument puts the newest first. It appears in the identity, as "send:newest" here
    // and "receive:oldest" below, while the headings and the text for an empty list depend on the
    // direction alone.
    EXPECT_EQ(tabContent(TransferTab::send, true),
              (TabContent{TabContent::Kind::direction, "send", "SENDING", "SENT",
                          "Nothing sent yet.", "send:newest"}));
    EXPECT_EQ(tabContent(TransferTab::receive, false),
              (TabContent{TabContent::Kind::direction, "receive", "RECEIVING", "RECEIVED",
                          "Nothing received yet.", "receive:oldest"}));
    EXPECT_EQ(tabContent(TransferTab::scheduled, true).kind, TabContent::Kind::scheduled);
    EXPECT_EQ(tabContent(TransferTab::shared, true).kind, TabContent::Kind::shared);
    // Flipping the order rebuilds the direction lists only.
    EXPECT_NE(tabContent(TransferTab::send, true).identity,
              tabContent(TransferTab::send, false).identity);
    EXPECT_EQ(tabContent(TransferTab::scheduled, true).identity,
              tabContent(TransferTab::scheduled, false).identity);
}

}  // namespace
}  // namespace omx
