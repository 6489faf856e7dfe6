/*
 * Builds the sample world of each scenario and checks what its store ends up holding, since the
 * previews are drawn from that state. The tests read the store through its public parts and the
 * link through its recorded commands. Each test makes its own worlds with sample(), so none
 * depends on what another left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "preview/LayoutPreview.h"
#include "preview/Samples.h"
#include "store/PanelStore.h"

namespace omx {
namespace {

// Text scale 1.0 on a 900 screen. The caller owns the world, and references into its store are
// good only while it lives.
std::unique_ptr<Sample::World> sample(std::string_view scenario) {
    return Samples::fixture(scenario, 1.0, 900.0);
}

// Text lengths decide how much room the names take in the pictures. find counts from zero, so the
// user's 47 characters are 27 before the '@' and 19 after it.
TEST(Samples, TheIdentitiesHaveTheirShapes) {
    EXPECT_EQ(std::string(Samples::kUser).size(), 47u);
    EXPECT_EQ(std::string(Samples::kUser).find('@'), 27u);
    EXPECT_EQ(std::string(Samples::kPersonA).size(), 46u);
    EXPECT_EQ(std::string(Samples::kPersonA).find('@'), 26u);
    EXPECT_EQ(std::string(Samples::kPersonALabel).size(), 37u);
    EXPECT_EQ(std::string(Samples::kPersonB).size(), 19u);
    EXPECT_EQ(std::string(Samples::kPersonBLabel).size(), 7u);
    EXPECT_EQ(std::string(Samples::kPersonC).size(), 22u);
    EXPECT_EQ(std::string(Samples::kPersonD).size(), 18u);
    EXPECT_EQ(std::string(Samples::kPersonE).size(), 15u);
}

TEST(Samples, TheListScenariosHoldTheBusyList) {
    for (const auto scenario : LayoutPreview::kScenarios) {
        // These two hold no lists and have their own test below.
        if (scenario == "signin" || scenario == "offline") continue;
        const auto world = sample(scenario);
        const PanelStore& store = *world->store;
        // Names the scenario in any failure inside this pass of the loop.
        SCOPED_TRACE(std::string(scenario));
        EXPECT_TRUE(store.health().connected.get());
        EXPECT_FALSE(store.health().startingService.get());
        EXPECT_TRUE(store.account().hub.get().configured);
        EXPECT_EQ(store.account().hub.get().email, Samples::kUser);
        EXPECT_EQ(store.account().hub.get().deviceName, Samples::kDeviceName);
        EXPECT_EQ(store.transfers().list.get().size(), 5u);
        // Stops the test here if the list is not of size one, because the next check reads its
        // first element.
        ASSERT_EQ(store.requests().incoming.get().size(), 1u);
        EXPECT_EQ(store.requests().incoming.get()[0].alreadyHere,
                  std::vector<std::string>{"notes.txt"});
        const auto& contacts = store.account().contacts.get();
        ASSERT_EQ(contacts.size(), 4u);
        EXPECT_TRUE(contacts[0].isSelf);
        EXPECT_EQ(contacts[1].label, Samples::kPersonALabel);
        // A contact without a label has no value at all, not an empty text.
        EXPECT_EQ(contacts[3].label, std::nullopt);
        // This check and the next three work both ways: the state must be present in its own
        // scenario and absent from the others.
        EXPECT_EQ(store.view().showTextSize.get(), scenario == "textsize");
        EXPECT_EQ(store.account().showAddressBook.get(), scenario == "addressbook");
        EXPECT_EQ(store.activeIntent().has_value(), scenario == "send");
        EXPECT_EQ(store.account().hub.get().standingReviews.has_value(),
                  scenario == "standingreview");
        // The fixed settings, whatever the machine's user chose.
        EXPECT_TRUE(store.transfers().newestFirst.get());
        EXPECT_EQ(store.view().textScale.get(), 1.0);
    }
}

// The two are opposites: sign-in has a connection but no account, offline has an account but no
// connection.
TEST(Samples, SignInAndOfflineHoldNoLists) {
    const auto signin = sample("signin");
    EXPECT_TRUE(signin->store->health().connected.get());
    EXPECT_FALSE(signin->store->account().hub.get().configured);
    const auto offline = sample("offline");
    EXPECT_FALSE(offline->store->health().connected.get());
    EXPECT_TRUE(offline->store->account().hub.get().configured);
    for (const auto* world : {signin.get(), offline.get()}) {
        EXPECT_TRUE(world->store->transfers().list.get().empty());
        EXPECT_TRUE(world->store->requests().incoming.get().empty());
        EXPECT_TRUE(world->store->account().contacts.get().empty());
    }
}

TEST(Samples, TheSendSheetHasTheClaimedIntentAndTheReviewItsDays) {
    const auto send = sample("send");
    const auto intent = send->store->activeIntent();
    // An assertion, because the lines below read through the optional.
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->id, "i1");
    EXPECT_EQ(send->store->claimToken(), Samples::kClaimToken);
    // The total counts files, not items: 49 files under two entries.
    EXPECT_EQ(intent->summary.totalFiles, 49);
    ASSERT_EQ(intent->summary.items.size(), 2u);
    EXPECT_EQ(intent->summary.items[1].name, "Photos");

    const auto review = sample("standingreview");
    const auto& reviews = review->store->account().hub.get().standingReviews;
    // The order matters: first that there is a list, then that it has one entry, and only then is
    // that entry read.
    ASSERT_TRUE(reviews);
    ASSERT_EQ(reviews->size(), 1u);
    EXPECT_EQ((*reviews)[0].email, Samples::kPersonA);
    EXPECT_EQ((*reviews)[0].days, 34);
}

TEST(Samples, NoTimerRunsAndNothingLeavesTheProcess) {
    for (const auto scenario : LayoutPreview::kScenarios) {
        const auto world = sample(scenario);
        // The store asked for its timers; none of them can fire on the still clock.
        EXPECT_GT(world->scheduler.timersAsked(), 0u);
        // Building the world must not move the clock from its fixed moment.
        EXPECT_EQ(world->scheduler.now(), LayoutPreview::kNow);
        const auto& sent = world->link->commands();
        for (const char* never : {"shutdown", "ping"}) {
            // The link records what the store sends, so a count of zero means the command was
            // never given.
            EXPECT_EQ(std::count(sent.begin(), sent.end(), never), 0) << scenario << " " << never;
        }
    }
}

}  // namespace
}  // namespace omx
