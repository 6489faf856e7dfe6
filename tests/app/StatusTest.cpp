#include <gtest/gtest.h>

#include "app/IconVisibility.h"
#include "app/StatusDropView.h"
#include "app/StatusIconState.h"
#include "support/FakeScheduler.h"

namespace omx {
namespace {

// One of the two blanks comes from the title, which starts with one itself; the other follows the
// colon. An empty title gets neither colon nor blank.
TEST(StatusIconStateTest, ToolTipNamesTheCountsAfterTwoBlanks) {
    EXPECT_EQ(StatusIconState::toolTip(""), "Ombrix");
    EXPECT_EQ(StatusIconState::toolTip(" 2\u2191 1\u2193"), "Ombrix:  2\u2191 1\u2193");
}

// The optional holds the new attention state, and is empty when nothing needs drawing. The first
// refresh with false gives no redraw, so the icon counts as already drawn without attention; only
// the third, sixth and eighth calls flip it.
TEST(StatusIconStateTest, RedrawsOnlyWhenAttentionFlips) {
    StatusIconState state;
    std::vector<std::optional<bool>> redraws;
    for (const bool attention : {false, false, true, true, true, false, false, true}) {
        redraws.push_back(state.refresh(" 1\u2191", attention).redraw);
    }
    EXPECT_EQ(redraws,
              (std::vector<std::optional<bool>>{std::nullopt, std::nullopt, true, std::nullopt,
                                                std::nullopt, false, std::nullopt, true}));
    EXPECT_TRUE(state.shownAttention());
}

// Unlike the redraw, the first refresh does report a tooltip even for an empty title, because none
// has been set yet. Going back to the empty title later is a change again.
TEST(StatusIconStateTest, SetsTheToolTipOnlyWhenItChanges) {
    StatusIconState state;
    std::vector<std::optional<std::string>> tips;
    for (const char* title : {"", "", " 1\u2191", " 1\u2191", ""}) {
        tips.push_back(state.refresh(title, false).toolTip);
    }
    EXPECT_EQ(tips, (std::vector<std::optional<std::string>>{
                        "Ombrix", std::nullopt, "Ombrix:  1\u2191", std::nullopt, "Ombrix"}));
}

TEST(StatusDropViewTest, ClicksAndDropsReachTheirCallbacks) {
    StatusDropView view;
    // No callback is set yet, so these calls also check that an unset one is not invoked. The
    // result of a drop depends on whether there are paths, not on whether somebody handles them.
    EXPECT_FALSE(view.performDrop({}));
    EXPECT_TRUE(view.performDrop({"/a"}));  // answered even without a callback
    view.mouseDown();

    int clicks = 0;
    int enters = 0;
    std::vector<std::vector<std::string>> drops;
    view.onClick = [&] { ++clicks; };
    view.onEnter = [&] { ++enters; };
    view.onDrop = [&](std::vector<std::string> paths) { drops.push_back(std::move(paths)); };
    view.mouseDown();
    view.draggingEntered();
    EXPECT_TRUE(view.performDrop({"/a", "/b"}));
    // A drop without paths is refused before the callback, which is why only one entry is expected
    // in the list below.
    EXPECT_FALSE(view.performDrop({}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(drops, (std::vector<std::vector<std::string>>{{"/a", "/b"}}));
}

struct VisibilityCase {
    const char* name;
    TrayPresence tray;
    bool visible;
};

class IconVisibilityRules : public testing::TestWithParam<VisibilityCase> {};

TEST_P(IconVisibilityRules, FollowTheTrayAndTheScreens) {
    // Two screens side by side, the second to the left of the first.
    const std::vector<ScreenInfo> screens{{{0, 0, 1280, 800}, {0, 24, 1280, 776}},
                                          {{-1024, 0, 1024, 768}, {-1024, 0, 1024, 768}}};
    EXPECT_EQ(statusItemIsVisible(GetParam().tray, screens), GetParam().visible);
}

// The centre of the icon decides, not its edges: at x 1250 it lies at 1261, inside the first
// screen, and at -30 it lies at -19, inside the second. At 1270 the icon still starts on the
// screen, but its centre at 1281 is past the edge at 1280. With a tray present, an unknown or
// empty place counts as visible, while without a tray no place helps. The case name becomes part
// of the test name, so it must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, IconVisibilityRules,
    testing::Values(VisibilityCase{"no_tray", {false, Rect{10, 1, 22, 22}}, false},
                    VisibilityCase{"no_tray_no_place", {false, std::nullopt}, false},
                    VisibilityCase{"place_not_given", {true, std::nullopt}, true},
                    VisibilityCase{"empty_place", {true, Rect{0, 0, 0, 0}}, true},
                    VisibilityCase{"on_first_screen", {true, Rect{1250, 1, 22, 22}}, true},
                    VisibilityCase{"on_second_screen", {true, Rect{-30, 1, 22, 22}}, true},
                    VisibilityCase{
                        "centre_past_the_right_edge", {true, Rect{1270, 1, 22, 22}}, false},
                    VisibilityCase{"below_every_screen", {true, Rect{100, 900, 22, 22}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartedLineTest, WritesEveryNumberWithAFractionAndTheHotKeyThatExists) {
    EXPECT_EQ(startedLine(true, Rect{1257, 1, 22, 22}, 0, true),
              "OMXPanel: started. Menu-bar icon visible: true (icon frame (1257.0, 1.0, 22.0, "
              "22.0), notch inset 0.0). Alt+Super+R toggles the panel.");
    EXPECT_EQ(startedLine(false, Rect{}, 0, false),
              "OMXPanel: started. Menu-bar icon visible: false (icon frame (0.0, 0.0, 0.0, 0.0), "
              "notch inset 0.0). No hot key toggles the panel here.");
    // Whole numbers gain a ".0" in the line above, fractions keep their shortest form, and a value
    // written with an exponent gets no ".0" added.
    EXPECT_EQ(shortestDecimal(-12.5), "-12.5");
    EXPECT_EQ(shortestDecimal(0.1), "0.1");
    EXPECT_EQ(shortestDecimal(1e21), "1e+21");
}

class IconVisibilityCheckTest : public testing::Test {
protected:
    test::FakeScheduler scheduler;
    bool visible = true;
    bool simpleMode = false;
    std::vector<std::string> printed;
    std::vector<std::string> logged;
    int standIns = 0;
    int withdrawn = 0;
    int shown = 0;
    // Declared last, so it is destroyed first, while the scheduler and the counters its callbacks
    // use still exist. The callbacks are given by position, in the order that IconWatchTest below
    // spells out by name. Visibility is read through the reference to the fixture at each call, so
    // a test changes it by assigning the member. The final true says that changes are told, so the
    // tests announce them with changed().
    IconVisibilityCheck check{
        scheduler,
        {[this] { return visible; },
         [] {
             return Rect{1257, 1, 22, 22};
         },
         [this](const std::string& line) { printed.push_back(line); },
         [this](const std::string& line) { logged.push_back(line); }, [this] { ++standIns; },
         [this] { ++withdrawn; }, [this] { return simpleMode; }, [this] { ++shown; },
         [] { return true; }}};
};

TEST_F(IconVisibilityCheckTest, ChecksOnceAfterSixTenthsOfASecond) {
    check.schedule(false);
    scheduler.advance(Millis(599));
    EXPECT_TRUE(printed.empty());
    scheduler.advance(Millis(1));
    EXPECT_EQ(printed,
              (std::vector<std::string>{startedLine(true, Rect{1257, 1, 22, 22}, 0, true)}));
    EXPECT_EQ(logged, (std::vector<std::string>{"menu-bar icon visible: true"}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(standIns, 0);
}

TEST_F(IconVisibilityCheckTest, HiddenOrSimpleModeKeepsThePanelClosedButStillReports) {
    check.schedule(true);
    scheduler.advance(IconVisibilityCheck::kDelay);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(logged.size(), 1u);

    // The first check stayed closed because of the argument to schedule; this one passes false and
    // is held back by simple mode alone. It adds to the same counter, so zero at the end covers
    // both.
    IconVisibilityCheck second{
        scheduler,
        {[] { return true; }, [] { return Rect{}; }, [](auto&) {}, [](auto&) {}, [] {}, [] {},
         [] { return true; }, [this] { ++shown; }}};
    second.schedule(false);
    scheduler.advance(IconVisibilityCheck::kDelay);
    EXPECT_EQ(shown, 0);
}

TEST_F(IconVisibilityCheckTest, AHiddenIconShowsTheStandInAfterAGraceAndTheWatchLogsChanges) {
    visible = false;
    check.schedule(false);
    scheduler.advance(IconVisibilityCheck::kDelay);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(standIns, 0);
    scheduler.advance(IconVisibilityCheck::kStandInGrace);
    EXPECT_EQ(standIns, 1);
    scheduler.advance(Millis(9000));
    EXPECT_EQ(standIns, 1);
    EXPECT_EQ(logged, (std::vector<std::string>{"menu-bar icon visible: false"}));
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(shown, 1);
}

// A tray that starts after the application (autostart and panel at login).
TEST_F(IconVisibilityCheckTest, ATrayThatComesWithinTheGraceMeansNoStandIn) {
    visible = false;
    check.schedule(false);
    scheduler.advance(IconVisibilityCheck::kDelay + Millis(2400));
    visible = true;
    check.changed();
    scheduler.advance(Millis(20000));
    EXPECT_EQ(standIns, 0);
    EXPECT_EQ(withdrawn, 0);
    EXPECT_EQ(logged, (std::vector<std::string>{"menu-bar icon visible: false",
                                                "menu-bar icon visible: true"}));
}

TEST_F(IconVisibilityCheckTest, TheStandInGoesAsSoonAsTheIconIsSeenAndComesBackWithoutIt) {
    visible = false;
    check.schedule(false);
    scheduler.advance(IconVisibilityCheck::kDelay + IconVisibilityCheck::kStandInGrace);
    ASSERT_EQ(standIns, 1);
    // Told by the tray, between two watch ticks.
    scheduler.advance(Millis(100));
    visible = true;
    check.changed();
    EXPECT_EQ(withdrawn, 1);
    EXPECT_FALSE(check.standInShown());

    // The tray goes away for good: the stand-in comes back after the grace, once.
    visible = false;
    check.changed();
    scheduler.advance(IconVisibilityCheck::kStandInGrace);
    EXPECT_EQ(standIns, 2);
    scheduler.advance(Millis(30000));
    EXPECT_EQ(standIns, 2);
    EXPECT_EQ(withdrawn, 1);
    EXPECT_EQ(printed.size(), 1u);
}

// Told of every change, the watch rests between them and still tests at its 3 s ticks after one.
TEST(IconWatchTest, RestsBetweenToldChangesAndLogsAtTheNextTick) {
    for (const bool told : {false, true}) {
        test::FakeScheduler scheduler;
        bool visible = true;
        std::vector<std::string> logged;
        IconVisibilityCheck check{scheduler,
                                  {.isVisible = [&] { return visible; },
                                   .iconFrame = [] { return Rect{}; },
                                   .print = [](const std::string&) {},
                                   .log = [&](const std::string& line) { logged.push_back(line); },
                                   .showStandIn = [] {},
                                   .withdrawStandIn = [] {},
                                   .simpleMode = [] { return false; },
                                   .show = [] {},
                                   .changesAreTold = [told] { return told; }}};
        check.schedule(true);
        scheduler.advance(IconVisibilityCheck::kDelay);
        // Taken after the first check so that its wake-up is not counted. Over the next 30 s,
        // polling every 3 s wakes 10 times, while a watch that is told of changes wakes once more
        // and then rests.
        const std::size_t before = scheduler.wakeUps();
        scheduler.advance(Millis(30000));
        EXPECT_EQ(scheduler.wakeUps() - before, told ? 1u : 10u) << told;

        visible = false;
        check.changed();
        // One interval is enough in both modes: a polling watch has a tick due within it, and a
        // resting one is started again by changed().
        scheduler.advance(IconVisibilityCheck::kWatchInterval);
        EXPECT_EQ(logged.back(), "menu-bar icon visible: false") << told;
        // Told twice before a tick: still one test, one line.
        visible = true;
        check.changed();
        check.changed();
        scheduler.advance(IconVisibilityCheck::kWatchInterval);
        EXPECT_EQ(logged, (std::vector<std::string>{"menu-bar icon visible: true",
                                                    "menu-bar icon visible: false",
                                                    "menu-bar icon visible: true"}))
            << told;
        // Once the change has been logged, the told watch leaves no timer running, whereas the
        // polling one keeps its next tick pending.
        EXPECT_EQ(scheduler.activeTimers(), told ? 0u : 1u) << told;
    }
}

}  // namespace
}  // namespace omx
