/*
 * Drives the hover caption on a fake clock and checks the geometry that places it. The first suite
 * moves one pointer between named targets and steps the scheduler by hand, so the 400 ms delay is
 * tested to the millisecond without waiting. A caption goes from pending to shown to hidden, and
 * the tests read that through the text, the owner, the pending flag and the observers. The later
 * suites call placeCaption and onScreenPart directly, which turn a location and rectangles into a
 * caption position and a visible area. All coordinates given to placeCaption are logical points.
 */
#include <gtest/gtest.h>

#include "kit/HoverTipPointer.h"
#include "support/FakeScheduler.h"

namespace omx {
namespace {

// Each test gets a fresh fixture, so the clock starts anew and no caption is pending or shown when
// the body begins.
class HoverTip : public ::testing::Test {
protected:
    // Declared before the state, which takes it in its constructor. Members are destroyed in
    // reverse, so the scheduler also outlives the state.
    test::FakeScheduler scheduler;
    HoverTipState state{scheduler, true};
    HoverTipPointer& pointer = state.pointer();

    void advance(int ms) { scheduler.advance(Millis{ms}); }
};

// Checks both sides of the limit: at 399 ms there is no text, at 400 ms there is. B is then left
// after 300 ms, and a further 1000 ms brings nothing, so leaving cancels the wait as well as a
// visible caption. The owner is cleared too.
TEST_F(HoverTip, ShowsAfterTheDelayOnlyWhileThePointerStays) {
    pointer.move("A", {10, 10}, std::nullopt);
    advance(399);
    EXPECT_EQ(pointer.text(), std::nullopt);
    advance(1);
    EXPECT_EQ(pointer.text(), "A");

    pointer.leave("A");
    EXPECT_EQ(pointer.text(), std::nullopt);
    pointer.move("B", {10, 10}, std::nullopt);
    advance(300);
    pointer.leave("B");
    advance(1000);
    EXPECT_EQ(pointer.text(), std::nullopt);
    EXPECT_EQ(pointer.owner(), std::nullopt);
}

// The second target gets its own full delay instead of inheriting the shown state of the first.
TEST_F(HoverTip, MovingToAnotherTargetHidesAtOnceAndShowsTheNewOneLater) {
    pointer.move("A", {10, 10}, std::nullopt);
    advance(400);
    ASSERT_EQ(pointer.text(), "A");
    pointer.move("B", {50, 10}, std::nullopt);
    EXPECT_EQ(pointer.text(), std::nullopt);
    // Moves within B do not restart its delay.
    advance(200);
    // Comes 200 ms into B's wait. The caption appears 200 ms later, at 400 ms from B's first move,
    // while the location is that of this latest move.
    pointer.move("B", {60, 12}, std::nullopt);
    advance(200);
    EXPECT_EQ(pointer.text(), "B");
    EXPECT_EQ(pointer.location(), (Point{60, 12}));
    // A late leave of A does not hide B's caption.
    pointer.leave("A");
    EXPECT_EQ(pointer.text(), "B");
}

// After a dismissal the target still counts as entered, so a further move over it starts no new
// wait, even with 2000 ms to spare. Only the leave ends this, and the next move then counts as a
// fresh entry with the usual 400 ms.
TEST_F(HoverTip, AClickHidesTheCaptionUntilThePointerEntersAgain) {
    pointer.move("A", {10, 10}, std::nullopt);
    advance(400);
    pointer.dismiss();
    EXPECT_EQ(pointer.text(), std::nullopt);
    pointer.move("A", {11, 10}, std::nullopt);
    advance(2000);
    EXPECT_EQ(pointer.text(), std::nullopt);
    pointer.leave("A");
    pointer.move("A", {11, 10}, std::nullopt);
    advance(400);
    EXPECT_EQ(pointer.text(), "A");
}

// The dismissal comes at 100 ms, before anything is visible. It has to drop the pending wait as
// well, or the caption would pop up 300 ms after the click.
TEST_F(HoverTip, DismissBeforeTheDelaySuppressesTheCaption) {
    pointer.move("A", {10, 10}, std::nullopt);
    advance(100);
    pointer.dismiss();
    advance(1000);
    EXPECT_EQ(pointer.text(), std::nullopt);
    EXPECT_FALSE(pointer.isPending());
}

// The third argument of move is the part of the panel that can be seen. It starts as the whole 380
// by 640 panel, and nullopt means unknown, which keeps the last known value rather than going back
// to the start value.
TEST_F(HoverTip, VisiblePartFollowsTheScreenAndKeepsItsValueWithoutOne) {
    EXPECT_EQ(pointer.visible(), (Rect{0, 0, 380, 640}));
    pointer.move("A", {10, 10}, Rect{0, 0, 380, 500});
    EXPECT_EQ(pointer.visible(), (Rect{0, 0, 380, 500}));
    pointer.move("A", {10, 20}, std::nullopt);
    EXPECT_EQ(pointer.visible(), (Rect{0, 0, 380, 500}));
}

// The second state shares the fixture's scheduler and is destroyed with a wait still pending.
// Running the clock past the delay shows that no callback reaches the dead object, and the count
// shows that no timer stays behind.
TEST_F(HoverTip, PendingCaptionOfAPointerThatIsGoneDoesNothing) {
    auto other = std::make_unique<HoverTipState>(scheduler, true);
    other->pointer().move("A", {1, 1}, std::nullopt);
    other.reset();
    advance(1000);
    EXPECT_EQ(scheduler.activeTimers(), 0u);
}

TEST_F(HoverTip, ObserversHearCaptionChanges) {
    // The lambda captures this local by reference, so the subscription must not outlive it. Being
    // declared later, the subscription is destroyed first.
    int changes = 0;
    auto subscription = pointer.observe([&] { ++changes; });
    pointer.move("A", {10, 10}, std::nullopt);
    advance(400);
    // One change only: the move that starts the wait is not reported, since the text is still
    // empty then.
    EXPECT_EQ(changes, 1);
    pointer.leave("A");
    EXPECT_EQ(changes, 2);
    // Giving up the subscription ends the calls. The caption appears once more below, yet the
    // count stays at 2.
    subscription.reset();
    pointer.move("A", {10, 10}, std::nullopt);
    advance(400);
    EXPECT_EQ(changes, 2);
}

// One row of the placement table: the input location and visible part, then the expected result
// field by field.
struct PlacementCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only characters
    // that are valid in a test name.
    const char* name;
    Point location;
    Rect visible;
    CaptionSide side;
    // The widest the caption may get, not its actual width, which is known only once the text is
    // measured.
    double widthLimit;
    // The edge nearest the pointer: the caption's right edge when it goes left, its left edge when
    // it goes right.
    double edgeX;
    CaptionEdge vertical;
    // The caption's bottom when it goes above, its top when it goes below.
    double edgeY;
};

class CaptionPlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CaptionPlacementTable, PlacesBesideThePointerWithinTheVisiblePart) {
    const auto& c = GetParam();
    const auto p = placeCaption(c.location, c.visible);
    EXPECT_EQ(p.side, c.side);
    EXPECT_DOUBLE_EQ(p.widthLimit, c.widthLimit);
    EXPECT_DOUBLE_EQ(p.edgeX, c.edgeX);
    EXPECT_EQ(p.vertical, c.vertical);
    EXPECT_DOUBLE_EQ(p.edgeY, c.edgeY);
}

const Rect kFull{0, 0, 380, 640};

// The edges lie 14 to the side, 12 above or 16 below: (300, 400) gives 300 - 14 = 286 and 400 - 12
// = 388, and (30, 50) gives 44 and 50 + 16 = 66. The width is the room up to 6 from the visible
// edge, held between 120 and 230. In the tie that is 380 - 204 - 6 = 170; in the narrow part 100 -
// 64 - 6 = 30 is raised to 120. At y 630 the bottom would be 618, so it is pulled up to 600 - 6 =
// 594.
INSTANTIATE_TEST_SUITE_P(Table, CaptionPlacementTable,
                         ::testing::Values(PlacementCase{"RightHalfGoesLeft",
                                                         {300, 400},
                                                         kFull,
                                                         CaptionSide::left,
                                                         230,
                                                         286,
                                                         CaptionEdge::above,
                                                         388},
                                           PlacementCase{"LeftEdgeGoesRight",
                                                         {30, 400},
                                                         kFull,
                                                         CaptionSide::right,
                                                         230,
                                                         44,
                                                         CaptionEdge::above,
                                                         388},
                                           PlacementCase{"TieGoesRight",
                                                         {190, 400},
                                                         kFull,
                                                         CaptionSide::right,
                                                         170,
                                                         204,
                                                         CaptionEdge::above,
                                                         388},
                                           PlacementCase{"NearTopGoesBelow",
                                                         {30, 50},
                                                         kFull,
                                                         CaptionSide::right,
                                                         230,
                                                         44,
                                                         CaptionEdge::below,
                                                         66},
                                           PlacementCase{"NarrowVisiblePartRaisesLimit",
                                                         {50, 400},
                                                         Rect{0, 0, 100, 640},
                                                         CaptionSide::right,
                                                         120,
                                                         64,
                                                         CaptionEdge::above,
                                                         388},
                                           PlacementCase{"KeptInsideTheVisibleEdges",
                                                         {2, 630},
                                                         Rect{0, 0, 380, 600},
                                                         CaptionSide::right,
                                                         230,
                                                         16,
                                                         CaptionEdge::above,
                                                         594},
                                           PlacementCase{"BelowKeptUnderVisibleTop",
                                                         {30, 95},
                                                         Rect{0, 100, 380, 540},
                                                         CaptionSide::right,
                                                         230,
                                                         44,
                                                         CaptionEdge::below,
                                                         111}),
                         [](const auto& info) { return std::string(info.param.name); });

// The placement fixes one corner and the measured size extends away from it. Left and above: x is
// 286 - 100 = 186 and y is 388 - 30 = 358. Right and below: the corner (44, 66) is the origin
// itself.
TEST(CaptionFrame, GrowsAwayFromThePointer) {
    const auto left = placeCaption({300, 400}, kFull);
    EXPECT_EQ(left.frame(100, 30), (Rect{186, 358, 100, 30}));
    const auto below = placeCaption({30, 50}, kFull);
    EXPECT_EQ(below.frame(100, 30), (Rect{44, 66, 100, 30}));
}

// The scale is the window's width divided by the logical width, here 760 / 380 = 2. The screen
// ends at 1140, so 1140 - 500 = 640 pixels of the panel show, which is 320 points.
TEST(OnScreenPart, ShrinksToTheScreenInLogicalPoints) {
    // A panel at scale 2 (760 wide), its lower half below the screen's visible frame.
    const Rect frame{100, 500, 760, 1280};
    const auto part = onScreenPart(frame, Rect{0, 0, 1920, 1140}, 380);
    ASSERT_TRUE(part);
    EXPECT_EQ(*part, (Rect{0, 0, 380, 320}));
    // Off the left edge of the screen.
    const auto left = onScreenPart(Rect{-190, 0, 380, 640}, Rect{0, 0, 1920, 1080}, 380);
    ASSERT_TRUE(left);
    EXPECT_EQ(*left, (Rect{190, 0, 190, 640}));
    // No screen: the window frame is the area.
    EXPECT_EQ(onScreenPart(Rect{10, 10, 380, 640}, std::nullopt, 380), (Rect{0, 0, 380, 640}));
    // A window without width gives no scale, and one wholly beyond the screen has no visible part.
    // Both return nullopt, which move takes as keep the last value.
    EXPECT_EQ(onScreenPart(Rect{10, 10, 0, 640}, Rect{0, 0, 100, 100}, 380), std::nullopt);
    EXPECT_EQ(onScreenPart(Rect{5000, 0, 380, 640}, Rect{0, 0, 1920, 1080}, 380), std::nullopt);
}

}  // namespace
}  // namespace omx
