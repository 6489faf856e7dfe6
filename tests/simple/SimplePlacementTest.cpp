// Where simple mode's windows go on the screens.
#include <gtest/gtest.h>

#include "simple/SimplePlacement.h"
#include "support/FakeScreens.h"

namespace omx {
namespace {

using namespace SimplePlacement;

// 1440 x 900 with a 25-point bar at the top; a second screen to its right.
const ScreenInfo kLeft{{0, 0, 1440, 900}, {0, 25, 1440, 875}};
const ScreenInfo kRight{{1440, 0, 1920, 1080}, {1440, 0, 1920, 1040}};

struct SendCase {
    const char* name;
    Point pointer;
    std::optional<ScreenInfo> screen;
    double width;
    double height;
    Point origin;
};

class SendWindowPlacement : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendWindowPlacement, SitsBelowRightOfThePointerInsideTheScreen) {
    const auto& c = GetParam();
    EXPECT_EQ(sendWindow(c.pointer, c.screen, c.width, c.height), c.origin);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SendWindowPlacement,
    ::testing::Values(SendCase{"midScreen", {500, 300}, kLeft, 320, 428, {512, 312}},
                      SendCase{"bottomRightCorner", {1430, 890}, kLeft, 320, 428, {1100, 452}},
                      SendCase{"topLeftCorner", {0, 0}, kLeft, 320, 428, {20, 45}},
                      SendCase{"secondScreen", {1500, 100}, kRight, 320, 428, {1512, 112}},
                      SendCase{"noScreen", {5000, 5000}, std::nullopt, 320, 428, {5012, 5012}}),
    [](const auto& info) { return info.param.name; });

TEST(SimplePlacement, SecondClampKeepsTheTopLeftInsideForAWindowTooLarge) {
    EXPECT_EQ(reclamped({1200, 600, 320, 428}, kLeft), (Point{1100, 452}));
    EXPECT_EQ(reclamped({300, 300, 320, 428}, kLeft), (Point{300, 300}));
    EXPECT_EQ(reclamped({-50, -50, 2000, 2000}, kLeft), (Point{20, 45}));
    EXPECT_EQ(reclamped({-50, -50, 320, 428}, std::nullopt), (Point{-50, -50}));
}

TEST(SimplePlacement, IncomingWindowIsCentredAcrossAndRaisedByASixth) {
    // Visible 875 high from 25: middle 462.5, raised by 145.83.
    const Point at = receiveWindow(kLeft, 360, 240);
    EXPECT_DOUBLE_EQ(at.x, 540);
    EXPECT_NEAR(at.y, 462.5 - 120 - 875.0 / 6, 1e-9);
    // Too tall to be raised that far: its top stays on the screen.
    EXPECT_EQ(receiveWindow(kLeft, 630, 800), (Point{405, 25}));
}

TEST(SimplePlacement, NoticesSitTwelvePointsFromTheTopRight) {
    EXPECT_EQ(noticeWindow(kLeft, 340, 100), (Rect{1440 - 340 - 12, 37, 340, 100}));
    EXPECT_EQ(noticeWindow(kRight, 340, 250), (Rect{1440 + 1920 - 352, 12, 340, 250}));
    // Drawn at a larger text size, the window is wider and still ends 12 in from the edge.
    EXPECT_EQ(noticeWindow(kLeft, 595, 100), (Rect{1440 - 595 - 12, 37, 595, 100}));
}

TEST(SimplePlacement, ScreenUnderThePointerElseTheMainOneElseNone) {
    test::FakeScreens screens;
    screens.list = {kLeft, kRight};
    screens.mouse = {1500, 10};
    EXPECT_EQ(screenUnderPointer(screens), kRight);
    screens.mouse = {-10, -10};
    EXPECT_EQ(screenUnderPointer(screens), kLeft);
    screens.list.clear();
    EXPECT_EQ(screenUnderPointer(screens), std::nullopt);
}

}  // namespace
}  // namespace omx
