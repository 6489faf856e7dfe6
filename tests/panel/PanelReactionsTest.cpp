/*
 * Checks how PanelReactions answers changes in what the panel observes. react() takes the observed
 * values, the panel's state and a time, and returns the new state and whether to scroll to the
 * update card. The object remembers earlier values: its first call only sets the baseline, and
 * later calls react to differences, so the order of calls matters. Between calls the tests edit
 * the state as a user would, by choosing a tab or opening a card.
 */
#include <gtest/gtest.h>

#include "panel/PanelReactions.h"

namespace omx {
namespace {

// The base time in milliseconds. Tests give offsets from it, so 10000 means ten seconds later.
constexpr std::int64_t kStart = 1768471200000;

struct Reacting {
    PanelReactions reactions;
    PanelReactions::Observed observed;
    PanelReactions::State state;
    bool scrolled = false;

    // Runs one round and feeds the returned state into the next. scrolled is overwritten each
    // time, so it speaks of the latest round only.
    void at(std::int64_t offset) {
        auto outcome = reactions.react(observed, state, kStart + offset);
        state = outcome.state;
        scrolled = outcome.scrollToUpdateCard;
    }
};

TEST(PanelReactionsTest, TheFirstValuesSeenChangeNothing) {
    // Sign-in, waiting requests and a clash would each move the tab if they came as changes.
    // Present from the start, they leave the user's tab alone.
    Reacting r;
    r.observed.configured = true;
    r.observed.incomingCount = 2;
    r.observed.pendingCollisionDirection = "receive";
    r.state.activeTab = TransferTab::scheduled;
    r.at(0);
    EXPECT_EQ(r.state.activeTab, TransferTab::scheduled);
    EXPECT_FALSE(r.state.signInPickUntil);
}

TEST(PanelReactionsTest, ARequestWithinTenSecondsOfSignInSwitchesToReceiveOnce) {
    // The end of the window is included: a request at 10000 still switches the tab, and one at
    // 11000 does not.
    for (const auto& [arrival, receive] :
         std::vector<std::pair<std::int64_t, bool>>{{5000, true}, {10000, true}, {11000, false}}) {
        Reacting r;
        // This round sets the baseline with nobody signed in, so that configured turning true
        // afterwards counts as a sign-in.
        r.at(0);
        r.state.activeTab = TransferTab::scheduled;
        r.observed.configured = true;
        r.at(0);
        EXPECT_EQ(r.state.activeTab, TransferTab::send);
        EXPECT_EQ(r.state.signInPickUntil, kStart + 10000);
        r.observed.incomingCount = 1;
        r.at(arrival);
        EXPECT_EQ(r.state.activeTab, receive ? TransferTab::receive : TransferTab::send) << arrival;
        // The late request also clears the deadline, although it did not move the tab.
        EXPECT_FALSE(r.state.signInPickUntil) << arrival;
        // The window is closed either way: a second request moves nothing.
        r.state.activeTab = TransferTab::send;
        r.observed.incomingCount = 2;
        r.at(arrival + 1);
        EXPECT_EQ(r.state.activeTab, TransferTab::send) << arrival;
    }
}

TEST(PanelReactionsTest, SigningInWhileARequestWaitsGoesToReceiveAtOnce) {
    Reacting r;
    r.observed.incomingCount = 1;
    r.at(0);
    r.observed.configured = true;
    r.at(100);
    // The request is already there, so the tab is chosen in the same round and no window is left
    // open.
    EXPECT_EQ(r.state.activeTab, TransferTab::receive);
    EXPECT_FALSE(r.state.signInPickUntil);
}

TEST(PanelReactionsTest, SharingOffLeavesTheSharedTabOnly) {
    for (const auto tab : {TransferTab::shared, TransferTab::receive}) {
        Reacting r;
        // Sharing must be on in the first round, because only the change from on to off triggers
        // the reaction.
        r.observed.sharedEnabled = true;
        r.state.activeTab = tab;
        r.at(0);
        r.observed.sharedEnabled = false;
        r.at(1);
        EXPECT_EQ(r.state.activeTab, tab == TransferTab::shared ? TransferTab::send : tab);
    }
}

// Any direction other than "send" is a receive, as everywhere else the direction is read.
TEST(PanelReactionsTest, AClashSwitchesToItsDirectionOncePerChange) {
    Reacting r;
    r.at(0);
    for (const auto& [direction, tab] :
         std::vector<std::pair<std::string, TransferTab>>{{"receive", TransferTab::receive},
                                                          {"send", TransferTab::send},
                                                          {"incoming", TransferTab::receive}}) {
        // No clash leads to the scheduled tab, so a move away from it is always visible. The same
        // object runs through the loop, which makes each direction a change from the one before.
        r.state.activeTab = TransferTab::scheduled;
        r.observed.pendingCollisionDirection = direction;
        r.at(1);
        EXPECT_EQ(r.state.activeTab, tab) << direction;
        // Still waiting on the same clash: the user's own tab choice stays.
        r.state.activeTab = TransferTab::scheduled;
        r.at(2);
        EXPECT_EQ(r.state.activeTab, TransferTab::scheduled) << direction;
    }
    // The end of a clash is a change too, but it names no direction and leaves the tab as it is.
    r.observed.pendingCollisionDirection.reset();
    r.at(3);
    EXPECT_EQ(r.state.activeTab, TransferTab::scheduled);
}

TEST(PanelReactionsTest, ANewIntentClosesTheCardsAndACheckScrolls) {
    Reacting r;
    r.at(0);
    r.state.showTextSize = r.state.showAddressBook = true;
    r.observed.activeIntentId = "in-1";
    r.at(1);
    EXPECT_FALSE(r.state.showTextSize);
    EXPECT_FALSE(r.state.showAddressBook);
    // The intent going away does not close what was opened since.
    r.state.showAddressBook = true;
    // Only the arrival of an intent closes the cards. If its end did so as well, the address book
    // just reopened would vanish.
    r.observed.activeIntentId.reset();
    r.at(2);
    EXPECT_TRUE(r.state.showAddressBook);
    EXPECT_FALSE(r.scrolled);
    // A changed tick asks for one scroll. In the following round it is still 1, so no second
    // scroll is asked for.
    r.observed.updateCheckTick = 1;
    r.at(3);
    EXPECT_TRUE(r.scrolled);
    r.at(4);
    EXPECT_FALSE(r.scrolled);
}

}  // namespace
}  // namespace omx
