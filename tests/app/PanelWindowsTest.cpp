/*
 * Checks where the panel appears and when it opens, closes or moves, with fake screens, a fake
 * scheduler and fake window surfaces. The placement functions are tested first as plain geometry.
 * The fixture then drives one PanelWindows, which opens either the popover it was given or a
 * detached surface it gets from a factory, depending on the tray, the pointer and the screens.
 * Tests change the fixture's fields, call PanelWindows and read the result off the surfaces;
 * delayed corrections run only when the scheduler is advanced.
 */
#include <gtest/gtest.h>

#include "app/PanelPlacement.h"
#include "app/PanelWindows.h"
#include "support/FakeScheduler.h"
#include "support/FakeScreens.h"

namespace omx {
namespace {

struct ClampCase {
    const char* name;
    Rect frame;
    Point expected;
};

class KeepFullyVisible : public testing::TestWithParam<ClampCase> {};

TEST_P(KeepFullyVisible, MovesTheFrameIntoTheVisibleArea) {
    // The area starts at y 24, so a clamp that assumed an origin of zero would fail the vertical
    // cases.
    const Rect visible{0, 24, 1280, 776};
    const Rect moved = PanelPlacement::keepFullyVisible(GetParam().frame, visible);
    EXPECT_EQ((Point{moved.x, moved.y}), GetParam().expected);
    EXPECT_EQ(moved.width, GetParam().frame.width);
    EXPECT_EQ(moved.height, GetParam().frame.height);
}

// The far edges give the limits: x is at most 1280 - 380 = 900 and y at most 24 + 776 - 640 = 160.
// When a frame is larger than the area both edges cannot fit, and the left or top edge wins.
INSTANTIATE_TEST_SUITE_P(
    Table, KeepFullyVisible,
    testing::Values(ClampCase{"inside", {100, 100, 380, 640}, {100, 100}},
                    ClampCase{"past_the_right", {1000, 100, 380, 640}, {900, 100}},
                    ClampCase{"past_the_left", {-50, 100, 380, 640}, {0, 100}},
                    ClampCase{"past_the_bottom", {100, 300, 380, 640}, {100, 160}},
                    ClampCase{"above_the_top", {100, 0, 380, 640}, {100, 24}},
                    ClampCase{"wider_than_the_area", {100, 100, 1400, 640}, {0, 100}},
                    ClampCase{"taller_keeps_its_top_at_the_top", {100, 300, 380, 900}, {100, 24}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelPlacementTest, PopoverHangsUnderTheIconOrAboveItAtTheBottom) {
    const Rect top{0, 24, 1280, 776};
    // The icon's centre is 600 + 11 = 611, less half the panel's width gives 421. The icon ends at
    // y 23, above the visible area, so the panel starts at 24.
    EXPECT_EQ(PanelPlacement::popoverFrame({600, 1, 22, 22}, 380, 640, top),
              (Rect{421, 24, 380, 640}));
    // Near the right edge: kept on screen.
    EXPECT_EQ(PanelPlacement::popoverFrame({1257, 1, 22, 22}, 380, 640, top),
              (Rect{900, 24, 380, 640}));
    // A panel at the bottom: above the icon, resting on the visible area's bottom edge.
    const Rect bottom{0, 0, 1280, 776};
    // The top follows from the bottom edge: 776 - 640 = 136.
    EXPECT_EQ(PanelPlacement::popoverFrame({600, 778, 22, 22}, 380, 640, bottom),
              (Rect{421, 136, 380, 640}));
}

// A window whose screen is the one its centre lies on, as a window system would say.
class FakeSurface final : public PanelSurface {
public:
    FakeSurface(const test::FakeScreens& screens, double titleBar)
        : screens_(screens), titleBar_(titleBar) {}

    bool visible = false;
    bool activeDesktop = true;
    Rect rect;
    int opened = 0;
    std::vector<Point> moves;

    bool isVisible() const override { return visible; }
    bool onActiveDesktop() const override { return activeDesktop; }
    Rect frame() const override { return rect; }
    // Empty when the centre lies on none of the listed screens, which is how the tests without
    // screens reach that branch.
    std::optional<ScreenInfo> screen() const override {
        return PanelPlacement::screenAt(screens_.list,
                                        {rect.x + rect.width / 2, rect.y + rect.height / 2});
    }
    // The size is that of the content, while the frame includes the title bar: a content height of
    // 640 gives a detached frame of 668.
    void setContentSize(double width, double height) override {
        rect.width = width;
        rect.height = height + titleBar_;
    }
    // Moves are recorded as well as applied, so a test can tell a window that was left alone from
    // one moved to where it already was.
    void moveTo(const Point& topLeft) override {
        rect.x = topLeft.x;
        rect.y = topLeft.y;
        moves.push_back(topLeft);
    }
    // Counts calls even when the surface is already visible; bringing an open panel to the current
    // desktop shows up as a second opening.
    void open() override {
        visible = true;
        ++opened;
    }
    void close() override { visible = false; }

private:
    const test::FakeScreens& screens_;
    double titleBar_;
};

// The members that PanelWindows refers to are declared before it, so they exist when it is built
// and outlive it. Its hooks read the fields at call time, which lets a test change the tray or the
// text scale halfway through.
class PanelWindowsTest : public testing::Test {
protected:
    static constexpr double kTitleBar = 28;

    PanelWindowsTest() {
        // The main screen with a top panel, and a second screen to its right.
        screens.list = {{{0, 0, 1280, 800}, {0, 24, 1280, 776}},
                        {{1280, 0, 1920, 1080}, {1280, 0, 1920, 1040}}};
        // The pointer starts on the main screen, the same one as the tray icon, so the popover is
        // the default choice.
        screens.mouse = {1260, 10};
    }

    test::FakeScheduler scheduler;
    test::FakeScreens screens;
    TrayPresence tray{true, Rect{1257, 1, 22, 22}};
    double textScale = 1.0;
    PanelMetrics metrics;
    int willShow = 0;
    FakeSurface popover{screens, 0};
    // Stays null until PanelWindows calls the factory, so it also tells whether a detached panel
    // was ever needed.
    FakeSurface* detached = nullptr;
    PanelWindows windows{
        scheduler,
        screens,
        popover,
        [this] {
            auto surface = std::make_unique<FakeSurface>(screens, kTitleBar);
            // The raw pointer is taken before ownership passes to the caller; it is valid as long
            // as PanelWindows keeps the surface.
            detached = surface.get();
            return surface;
        },
        {[this] { return tray; }, [this] { return textScale; }, [this] { return metrics; },
         [this](const PanelMetrics& value) { metrics = value; }, [this] { ++willShow; }}};
};

TEST_F(PanelWindowsTest, OpensThePopoverUnderTheIcon) {
    windows.show();
    EXPECT_TRUE(popover.visible);
    // Centred under the icon the panel would start at 1257 + 11 - 190 = 1078, so it is clamped to
    // 900.
    EXPECT_EQ(popover.rect, (Rect{900, 24, 380, 640}));
    EXPECT_EQ(detached, nullptr);
    EXPECT_EQ(willShow, 1);
    EXPECT_TRUE(windows.isOpen());
    // Showing a panel that is already open here does not open it a second time.
    windows.show();
    EXPECT_EQ(popover.opened, 1);
}

TEST_F(PanelWindowsTest, PointerOnAnotherScreenOpensTheDetachedPanelThere) {
    screens.mouse = {2000, 500};
    windows.show();
    EXPECT_FALSE(popover.visible);
    ASSERT_NE(detached, nullptr);
    EXPECT_TRUE(detached->visible);
    // 12 points in from the right and the top of the second screen's visible area.
    EXPECT_EQ((Point{detached->rect.x, detached->rect.y}), (Point{1280 + 1920 - 380 - 12, 12}));
}

struct FallbackCase {
    const char* name;
    TrayPresence tray;
};

class PanelWindowsFallback : public PanelWindowsTest,
                             public testing::WithParamInterface<FallbackCase> {};

TEST_P(PanelWindowsFallback, OpensTheDetachedPanelAtTheTopRightOfThePointersScreen) {
    tray = GetParam().tray;
    windows.show();
    EXPECT_FALSE(popover.visible);
    ASSERT_NE(detached, nullptr);
    // That is x 888 and y 36; the height is the content's 640 plus the title bar's 28.
    EXPECT_EQ(detached->rect, (Rect{1280 - 380 - 12, 24 + 12, 380, 640 + kTitleBar}));
}

// Each row leaves the popover without a usable anchor: no tray, a tray that gives no geometry, or
// a geometry outside both screens.
INSTANTIATE_TEST_SUITE_P(
    Table, PanelWindowsFallback,
    testing::Values(FallbackCase{"no_tray", {false, std::nullopt}},
                    FallbackCase{"place_kept_by_the_tray", {true, std::nullopt}},
                    FallbackCase{"icon_on_no_screen", {true, Rect{5000, 5000, 22, 22}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelWindowsTest, WithoutAnyScreenTheDetachedPanelOpensWhereItWas) {
    tray = {true, std::nullopt};
    screens.list.clear();
    windows.show();
    ASSERT_NE(detached, nullptr);
    EXPECT_TRUE(detached->visible);
    EXPECT_TRUE(detached->moves.empty());
    // Without a screen there is no area to clamp to, so the explicit request leaves the frame
    // alone too.
    windows.keepFullyVisible(*detached);
    EXPECT_TRUE(detached->moves.empty());
}

// A reparenting window manager (xfwm4) tells the frame's size only after the window is shown.
TEST_F(PanelWindowsTest, TheDetachedPanelIsPlacedAgainWhenItsFrameArrives) {
    tray = {false, std::nullopt};
    windows.show();
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->rect.maxX(), 1280 - 12);
    // The wider frame would end at 1278; placing it again moves x from 888 to 878, which restores
    // the 12 point margin.
    detached->rect.width += 10;
    windows.detachedFrameChanged();
    EXPECT_EQ(detached->rect.maxX(), 1280 - 12);
    EXPECT_EQ(detached->rect.y, 24 + 12);

    // Moved by the user: left where it is; and once settled, a new frame does not move it.
    detached->moveTo({300, 300});
    windows.detachedFrameChanged();
    EXPECT_EQ(detached->rect.x, 300);
    scheduler.advance(PanelWindows::kFrameSettle);
    detached->rect.width += 4;
    windows.detachedFrameChanged();
    EXPECT_EQ(detached->rect.x, 300);
}

TEST_F(PanelWindowsTest, ToggleClosesWhatIsOpenAndOpensWhatIsClosed) {
    windows.toggle();
    EXPECT_TRUE(popover.visible);
    windows.toggle();
    EXPECT_FALSE(popover.visible);

    // The window is chosen anew at each opening, so losing the tray switches the next toggle to
    // the detached panel.
    tray = {false, std::nullopt};
    windows.toggle();
    ASSERT_NE(detached, nullptr);
    EXPECT_TRUE(detached->visible);
    windows.toggle();
    EXPECT_FALSE(detached->visible);
}

TEST_F(PanelWindowsTest, ToggleOnAnotherDesktopBringsThePanelHere) {
    windows.show();
    popover.activeDesktop = false;
    EXPECT_TRUE(windows.openOnAnotherDesktop());
    // An open panel on another desktop is not closed by the toggle, since the user cannot see it
    // there; it is opened again here.
    windows.toggle();
    EXPECT_TRUE(popover.visible);
    EXPECT_EQ(popover.opened, 2);
}

TEST_F(PanelWindowsTest, UnpinnedPopoverClosesOnDeactivationAndStaysOnItsDesktop) {
    windows.show();
    // Panels start pinned, and a pinned one ignores deactivation.
    windows.applicationDeactivated();
    EXPECT_TRUE(popover.visible);

    windows.setPinned(false);
    popover.activeDesktop = false;
    windows.desktopChanged();
    EXPECT_EQ(popover.opened, 1);
    windows.applicationDeactivated();
    EXPECT_FALSE(popover.visible);
}

TEST_F(PanelWindowsTest, PinnedPanelFollowsADesktopChange) {
    windows.show();
    popover.activeDesktop = false;
    windows.desktopChanged();
    EXPECT_TRUE(popover.visible);
    EXPECT_EQ(popover.opened, 2);
}

TEST_F(PanelWindowsTest, TextSizeResizesTheDetachedPanelDownwardAndKeepsItOnScreen) {
    tray = {false, std::nullopt};
    windows.show();
    ASSERT_NE(detached, nullptr);
    detached->moveTo({500, 100});
    textScale = 1.25;
    windows.applyPanelSize();
    // 800 - 24 visible, less 60, is room for a scale of 1.25 at a logical height of 572.8.
    EXPECT_EQ(metrics.scale, 1.25);
    // The width becomes 475 and the frame's height 572.8 * 1.25 + 28 = 744, so the top ends at 800
    // - 744 = 56.
    EXPECT_EQ(detached->rect.width, 380 * 1.25);
    EXPECT_EQ(detached->rect.x, 500);
    // Grown downward from y 100, it no longer fits: moved up to the bottom of the area.
    EXPECT_EQ(detached->rect.y, 800 - detached->rect.height);
    // The closed popover is resized as well, so both windows share one size.
    EXPECT_EQ(popover.rect.width, 380 * 1.25);
}

TEST_F(PanelWindowsTest, OpenPopoverIsClampedAgainAfterItSettles) {
    windows.show();
    textScale = 1.25;
    windows.applyPanelSize();
    // The fake settles at once, past the right edge of the screen.
    EXPECT_EQ(popover.rect.x, 900);
    scheduler.advance(PanelWindows::kFirstReclamp);
    // At 900 the 475 wide panel would reach 1375; the first delayed clamp moves it to 805.
    EXPECT_EQ(popover.rect.x, 1280 - 380 * 1.25);
    popover.moveTo({1000, 24});
    // Both delays count from the size change, so only their difference is left to wait. The second
    // clamp catches a window that was moved after the first.
    scheduler.advance(PanelWindows::kSecondReclamp - PanelWindows::kFirstReclamp);
    EXPECT_EQ(popover.rect.x, 1280 - 380 * 1.25);
}

TEST_F(PanelWindowsTest, APickerHidesAnOpenPanelAndShowsItAgain) {
    windows.show();
    windows.pickerWillOpen();
    EXPECT_FALSE(windows.isOpen());
    windows.pickerDidClose();
    EXPECT_TRUE(popover.visible);

    // A picker opened over a closed panel must not open one when it ends.
    windows.close();
    windows.pickerWillOpen();
    windows.pickerDidClose();
    EXPECT_FALSE(windows.isOpen());
}

TEST_F(PanelWindowsTest, ReopenOpensOnlyAClosedPanel) {
    windows.reopen();
    windows.reopen();
    EXPECT_EQ(popover.opened, 1);
}

}  // namespace
}  // namespace omx
