/*
 * Checks the small controls' logic as plain values and state, with no widget shown: the waiting
 * dots, the progress fill, the button looks, the copy label and the padlock geometry. Most cases
 * call a free function and compare its result with fixed numbers, so a failure points at a single
 * rule. The copy label is the exception. It holds a timer, so its tests drive a fake scheduler by
 * hand, and the scheduler has to be declared before the state that refers to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/ButtonLook.h"
#include "kit/CopyTextState.h"
#include "kit/PadlockShape.h"
#include "kit/SmallControls.h"
#include "support/FakeScheduler.h"

namespace omx {
namespace {

// Milliseconds since the Unix epoch. It is a whole even number of seconds, so it falls on the
// start of a two-second cycle and the offsets below can be read as phases.
constexpr std::int64_t kReference = 978307200000;  // 2001-01-01

TEST(Dots, CycleEveryHalfSecondAndKeepTheirWidth) {
    // Non-breaking spaces stand in for the missing dots. Dots and spaces add up to three in each
    // text.
    const std::string nbsp = "\u00A0";
    EXPECT_EQ(waitingText(kReference), "waiting" + nbsp + nbsp + nbsp);
    EXPECT_EQ(waitingText(kReference + 500), "waiting." + nbsp + nbsp);
    EXPECT_EQ(waitingText(kReference + 1000), "waiting.." + nbsp);
    EXPECT_EQ(waitingText(kReference + 1500), "waiting...");
    EXPECT_EQ(waitingText(kReference + 2000), "waiting" + nbsp + nbsp + nbsp);
    // The step lasts the full half second: 2499 / 500 is still step 4, and 4 mod 4 gives no dots.
    // The first dot comes back at 2500.
    EXPECT_EQ(waitingText(kReference + 2499), "waiting" + nbsp + nbsp + nbsp);
    EXPECT_EQ(checkingText(kReference + 1500), "Checking for updates...");
    // Unix seconds give the same phase, since 2 x 978307200 is a multiple of 4.
    EXPECT_EQ(dotCount(1500), dotCount(kReference + 1500));
    // A clock before the reference date still counts 0 to 3.
    for (std::int64_t t = kReference - 3000; t < kReference; t += 250) {
        // In C++ the remainder of a negative number is negative or zero, so a count taken from the
        // distance to the reference date needs folding back into 0 to 3. The loop takes 12
        // samples, two in each half second.
        EXPECT_GE(dotCount(t), 0);
        EXPECT_LE(dotCount(t), 3);
    }
}

TEST(ProgressFill, IsTheValuesShareOfTheWidth) {
    EXPECT_EQ(progressFillWidth(0, 200), 0);
    EXPECT_EQ(progressFillWidth(0.5, 200), 100);
    EXPECT_EQ(progressFillWidth(-1, 200), 0);
    // NaN fails every ordered comparison, so it can slip through a clamp. It has to come out as an
    // empty bar, while infinity is clamped to a full one like 1.7.
    EXPECT_EQ(progressFillWidth(std::numeric_limits<double>::quiet_NaN(), 200), 0);
    EXPECT_EQ(progressFillWidth(std::numeric_limits<double>::infinity(), 200), 200);
    EXPECT_EQ(progressFillWidth(1.7, 200), 200);
}

TEST(ButtonLooks, AccentButtonPressedStates) {
    const auto plain = accentLook(false, true);
    EXPECT_EQ(plain.fill, Tokens::panel);
    EXPECT_EQ(plain.tintOpacity, 0.28);
    EXPECT_EQ(plain.outline, Tokens::accent);
    EXPECT_EQ(plain.outlineWidth, 2);
    EXPECT_EQ(plain.scale, 0.97);
    EXPECT_EQ(plain.brightness, 0);

    // A prominent button is already filled with the accent, where an accent tint would not show.
    // Its press is told by darkening (-0.18) with no tint, the reverse of the plain button above.
    const auto prominent = accentLook(true, true);
    EXPECT_EQ(prominent.fill, Tokens::accent);
    EXPECT_EQ(prominent.text, Tokens::accentInk);
    EXPECT_EQ(prominent.tintOpacity, 0);
    EXPECT_EQ(prominent.outline, Tokens::accent);
    EXPECT_EQ(prominent.outlineWidth, 2);
    EXPECT_EQ(prominent.brightness, -0.18);
    EXPECT_EQ(prominent.scale, 0.97);

    const auto idle = accentLook(false, false);
    EXPECT_EQ(idle.text, Tokens::ink);
    EXPECT_EQ(idle.outline, Tokens::line);
    EXPECT_EQ(idle.outlineWidth, 1);
    EXPECT_EQ(idle.scale, 1);
    // The prominent outline is the accent at rest too, so pressing changes its width but not its
    // colour.
    EXPECT_EQ(accentLook(true, false).outline, Tokens::accent);
}

TEST(ButtonLooks, CopiedStyleStates) {
    const auto copied = copiedLook(true, false);
    EXPECT_EQ(copied.fill, Tokens::good);
    EXPECT_EQ(copied.text, kWhite);
    EXPECT_EQ(copied.outline, Tokens::good);
    // Pressing wins over copied for the outline: accent at width 2 instead of good. The press is
    // shown by the tint, not by brightness.
    const auto pressed = copiedLook(true, true);
    EXPECT_EQ(pressed.outline, Tokens::accent);
    EXPECT_EQ(pressed.outlineWidth, 2);
    EXPECT_EQ(pressed.tintOpacity, 0.28);
    EXPECT_EQ(pressed.brightness, 0);
    EXPECT_EQ(copiedLook(false, false).fill, Tokens::panel);
    EXPECT_EQ(copiedLook(false, false).text, Tokens::ink);
    EXPECT_EQ(pressFillOpacity(true), 0.25);
    EXPECT_EQ(pressFillOpacity(false), 0);
}

// With clicks at 0 and 3000 ms the label must hold until 8000. The check at 7999 would fail if the
// first click's timer still ran, as that one ends at 5000.
TEST(CopyText, CopiedUntilFiveSecondsAfterTheLastClick) {
    test::FakeScheduler scheduler;
    CopyTextState state(scheduler);
    int changes = 0;
    state.onChange = [&] { ++changes; };
    EXPECT_EQ(state.label(), "Copy text");
    state.copied();
    scheduler.advance(Millis{3000});
    state.copied();
    EXPECT_EQ(state.label(), "Copied");
    scheduler.advance(Millis{4999});
    EXPECT_EQ(state.label(), "Copied");
    scheduler.advance(Millis{1});
    EXPECT_EQ(state.label(), "Copy text");
    // One change for each of the two clicks and one for the timeout. The second click counts
    // although the label stays the same.
    EXPECT_EQ(changes, 3);
}

// The scheduler outlives the state here, so a timer left behind would call into a destroyed
// object. Advancing 6000 ms goes past the five seconds at which it would have fired.
TEST(CopyText, AStateThatIsGoneLeavesNoTimer) {
    test::FakeScheduler scheduler;
    {
        CopyTextState state(scheduler);
        state.copied();
    }
    EXPECT_EQ(scheduler.activeTimers(), 0u);
    scheduler.advance(Millis{6000});
}

// The expected shackle top is written out for each size instead of being computed, so it checks
// the scaling independently: 2.5 at size 24 is 1.25 at size 12.
struct PadlockCase {
    double size;
    bool open;
    double shackleTop;
};

TEST(Padlock, GridMeasuresFollowTheSize) {
    for (const auto& c : {PadlockCase{24, false, 2.5}, PadlockCase{24, true, 1.5},
                          PadlockCase{12, false, 1.25}, PadlockCase{12, true, 0.75}}) {
        const auto shape = padlockShape(c.open, {0, 0}, c.size);
        // The shape is laid out on a grid of 24 units. At size 12 a unit is 0.5, so the body runs
        // from 1.75 to 10.25 across and from 5 to 11.25 down.
        const double u = c.size / 24;
        EXPECT_DOUBLE_EQ(shape.body.minX(), 3.5 * u);
        EXPECT_DOUBLE_EQ(shape.body.maxX(), 20.5 * u);
        EXPECT_DOUBLE_EQ(shape.body.minY(), 10 * u);
        EXPECT_DOUBLE_EQ(shape.body.maxY(), 22.5 * u);
        EXPECT_DOUBLE_EQ(shape.bodyRadius, 2.6 * u);
        EXPECT_DOUBLE_EQ(shape.shackleTop(), c.shackleTop);
        EXPECT_DOUBLE_EQ(shape.lineWidth, 0.11 * c.size);
        // Both legs of the closed padlock enter the body; the open one's left leg stops above it.
        EXPECT_GT(shape.start.y, shape.body.minY());
        // y grows downwards, so a leg whose end has a smaller y than the body's top edge stops
        // short of it.
        if (c.open) {
            EXPECT_LT(shape.end.y, shape.body.minY());
        } else {
            EXPECT_GT(shape.end.y, shape.body.minY());
        }
    }
    EXPECT_NEAR(padlockShape(false, {0, 0}, 24).lineWidth, 2.64, 1e-12);
    EXPECT_NEAR(padlockShape(false, {0, 0}, 12).lineWidth, 1.32, 1e-12);
    EXPECT_EQ(padlockLabel(true), "Unlocked");
    EXPECT_EQ(padlockLabel(false), "Locked");
}

}  // namespace
}  // namespace omx
