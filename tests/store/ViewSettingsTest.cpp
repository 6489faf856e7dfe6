// The text size and the hover-tip clock.
#include "store/StoreFixture.h"

namespace omx::test {
namespace {

// A stored text size, a number of steps and the size expected after them. With written false, the
// stored value has to stay what it was.
struct StepCase {
    std::string name;
    double from = 1;
    int delta = 0;
    double to = 1;
    bool written = false;
};

class TextScaleTest : public StoreFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TextScaleTest, StepsThroughTheLevels) {
    const auto& c = GetParam();
    // Stored before make(), because the store takes its starting size from the defaults.
    defaults.put("omx.textScale", c.from);
    make();
    store->stepTextScale(c.delta);
    EXPECT_EQ(store->view().textScale.get(), c.to);
    if (c.written) {
        EXPECT_EQ(defaults.real("omx.textScale"), c.to);
    } else {
        EXPECT_EQ(defaults.real("omx.textScale"), c.from);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, TextScaleTest,
                         ::testing::Values(StepCase{"UpAtTheLargestStays", 1.75, 1, 1.75, false},
                                           StepCase{"DownAtTheSmallestStays", 0.85, -1, 0.85,
                                                    false},
                                           StepCase{"UpFromBetweenLevels", 1.1, 1, 1.25, true},
                                           StepCase{"DownFromBetweenLevels", 1.1, -1, 0.85, true},
                                           StepCase{"ThreeUpFromNormal", 1.0, 3, 1.75, true},
                                           StepCase{"TenUpStopsAtTheLargest", 0.85, 10, 1.75, true},
                                           StepCase{"TwoDown", 1.5, -2, 1.0, true},
                                           StepCase{"NoStep", 1.25, 0, 1.25, false}),
                         [](const auto& info) { return info.param.name; });

class HoverTipClockTest : public StoreFixture {
protected:
    // Meets the conditions for counting, a visible panel and a configured account, before the
    // clock is started, so each test begins with a clock that counts.
    void SetUp() override {
        make();
        shell->visible = true;
        event({{"type", "hub"}, {"status", {{"configured", true}, {"online", true}}}});
        store->startHoverTipClock();
    }
    void seconds(int n) { clock.advance(Millis{1000} * n); }
    // The times the application is woken over the next minute.
    std::size_t wakeUpsOverAMinute() {
        // Earlier wake-ups are part of the total, so only the difference belongs to this minute.
        const auto before = clock.wakeUps();
        seconds(60);
        return clock.wakeUps() - before;
    }
};

TEST_F(HoverTipClockTest, CountsOnlyWhileTipsAreOnTheAccountIsSetUpAndThePanelIsSeen) {
    EXPECT_TRUE(store->tips().enabled());
    seconds(3);
    EXPECT_EQ(store->view().hoverTipSeconds, 3);
    // The conditions are taken away one at a time: first the panel is hidden, then it is visible
    // again but the account is not configured. The count stays at 3 both times.
    shell->visible = false;
    seconds(3);
    EXPECT_EQ(store->view().hoverTipSeconds, 3);
    shell->visible = true;
    event({{"type", "hub"}, {"status", {{"configured", false}, {"online", false}}}});
    seconds(3);
    EXPECT_EQ(store->view().hoverTipSeconds, 3);
    // Three seconds are below the first save at 10, so nothing has been stored.
    EXPECT_FALSE(defaults.has("omx.hoverTipSeconds"));
}

TEST_F(HoverTipClockTest, StoresTheCountEvery10Seconds) {
    seconds(9);
    EXPECT_FALSE(defaults.has("omx.hoverTipSeconds"));
    seconds(1);
    EXPECT_EQ(defaults.integer("omx.hoverTipSeconds"), 10);
    // At 19 seconds the stored value is still 10, because the next save is due at 20.
    seconds(9);
    EXPECT_EQ(defaults.integer("omx.hoverTipSeconds"), 10);
}

TEST_F(HoverTipClockTest, SwitchesTipsOffForGoodAt600Seconds) {
    seconds(599);
    EXPECT_TRUE(store->view().hoverTips.get());
    // The 600th second switches the tips off and stores both the setting and the count. The
    // further 30 seconds add nothing.
    seconds(1);
    EXPECT_FALSE(store->view().hoverTips.get());
    EXPECT_FALSE(store->tips().enabled());
    EXPECT_EQ(defaults.boolean("omx.hoverTips"), false);
    EXPECT_EQ(defaults.integer("omx.hoverTipSeconds"), 600);
    seconds(30);
    EXPECT_EQ(store->view().hoverTipSeconds, 600);

    // Switching on again starts a new allowance: the stored count goes back to 0 at once, and the
    // live count runs from there.
    store->setHoverTips(true);
    EXPECT_TRUE(store->tips().enabled());
    EXPECT_EQ(defaults.integer("omx.hoverTipSeconds"), 0);
    EXPECT_EQ(defaults.boolean("omx.hoverTips"), true);
    seconds(2);
    EXPECT_EQ(store->view().hoverTipSeconds, 2);
}

TEST_F(HoverTipClockTest, ARestartGoesOnFromTheStoredCount) {
    // 25 seconds leave 20 stored. The new store goes on from 20, so up to 9 seconds can be lost in
    // a restart. The old store is destroyed before the new one reads the defaults.
    seconds(25);
    store.reset();
    make();
    EXPECT_EQ(store->view().hoverTipSeconds, 20);
}

TEST_F(HoverTipClockTest, SwitchingTipsOffRemovesTheShownTipAndTheOneAboutToShow) {
    auto& pointer = store->tips().pointer();
    pointer.move("Shown", {10, 10}, std::nullopt);
    // The tip appears only after the pointer has rested for showDelay, so this step turns a
    // pending tip into a shown one.
    clock.advance(HoverTipPointer::showDelay);
    ASSERT_EQ(pointer.text(), "Shown");
    store->setHoverTips(false);
    EXPECT_FALSE(pointer.text());
    EXPECT_FALSE(store->tips().enabled());
    EXPECT_EQ(defaults.boolean("omx.hoverTips"), false);

    store->setHoverTips(true);
    pointer.leave("Shown");
    // The clock is not moved after this, so the tip is still pending when tips are switched off.
    pointer.move("Next", {20, 20}, std::nullopt);
    ASSERT_TRUE(pointer.isPending());
    store->setHoverTips(false);
    EXPECT_FALSE(pointer.isPending());
    // Waits out the delay to prove that the pending tip was dropped, not merely hidden for the
    // moment.
    clock.advance(HoverTipPointer::showDelay);
    EXPECT_FALSE(pointer.text());
}

// Without an engine the health check is what wakes the application, every 5 s.
TEST_F(HoverTipClockTest, TheClockWakesTheApplicationOnlyWhileItCounts) {
    shell->visible = false;
    // Changing the flag only changes the fake shell. This call tells the store to look at it
    // again.
    store->panelVisibilityChanged();
    // One health check every 5 s gives 60 / 5 = 12.
    EXPECT_EQ(wakeUpsOverAMinute(), 12u);
    shell->visible = true;
    store->panelVisibilityChanged();
    // One tick a second gives 60. The 12 health checks fall on the same moments and add no
    // wake-ups of their own.
    EXPECT_EQ(wakeUpsOverAMinute(), 60u);
    EXPECT_EQ(store->view().hoverTipSeconds, 60);
    store->setHoverTips(false);
    EXPECT_EQ(wakeUpsOverAMinute(), 12u);
    store->setHoverTips(true);
    event({{"type", "hub"}, {"status", {{"configured", false}, {"online", false}}}});
    EXPECT_EQ(wakeUpsOverAMinute(), 12u);
}

// The panel opened between two seconds: its clock's ticks still fall on the health check's.
TEST_F(HoverTipClockTest, PeriodicWorkThatFallsDueTogetherWakesOnce) {
    shell->visible = false;
    store->panelVisibilityChanged();
    // Puts the opening 2.3 s into the health check's rhythm. If ticks were counted from that
    // moment, the two would never meet and a minute would take 60 + 12 = 72 wake-ups instead of
    // 60.
    clock.advance(Millis{2300});
    shell->visible = true;
    store->panelVisibilityChanged();
    EXPECT_EQ(wakeUpsOverAMinute(), 60u);
}

// Settings that cannot be saved are said once where the panel shows errors, not only logged.
TEST_F(StoreFixture, ASettingThatCannotBeSavedIsSaidOnce) {
    make();
    defaults.failSaves = "/home/ann/.config/Ombrix/defaults.json: No space left on device";
    store->stepTextScale(1);
    clock.drain();
    EXPECT_EQ(store->lastError().get(),
              "Your settings could not be saved: /home/ann/.config/Ombrix/defaults.json: No space "
              "left on device");
    // Clearing the message makes a second report visible. The next change fails to save as well
    // but must leave the error empty.
    store->setLastError(std::nullopt);
    store->stepTextScale(1);
    clock.drain();
    EXPECT_EQ(store->lastError().get(), std::nullopt);
}

}  // namespace
}  // namespace omx::test
