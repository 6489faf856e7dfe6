/*
 * Checks what a rounded box actually paints by rendering it to an image and sampling single
 * pixels. Each case gives a look and a scale, together with the colours expected at the left and
 * right edges and in the middle, and the corner must stay clear. A tolerant colour comparison
 * absorbs rounding. The last test swaps looks on one box to show that each new look fully replaces
 * the one before.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "kit/qt/RoundedBox.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

// Compared as painted (premultiplied), where a faint colour's channels are small.
bool near(const QColor& a, const QColor& b) {
    // Allows a difference of 3 on the 0 to 255 range for each channel and for alpha.
    const auto close = [](double x, double y) { return std::abs(x - y) <= 3; };
    // Weighting by alpha keeps rounding in faint colours from counting too much: reds of 200 and
    // 215 at an alpha of 0.12 become 24 and 25.8, which is close. For a fully clear pixel every
    // channel becomes 0, so its hidden colour does not matter.
    const auto pre = [](const QColor& c, int channel) { return channel * c.alphaF(); };
    return close(pre(a, a.red()), pre(b, b.red())) && close(pre(a, a.green()), pre(b, b.green())) &&
           close(pre(a, a.blue()), pre(b, b.blue())) && close(a.alpha(), b.alpha());
}

std::string describe(const QColor& c) {
    return c.name(QColor::HexArgb).toStdString();
}

// What shows at the box's left edge (the outermost pixel column), just inside the outline, and in
// the middle; the top-left corner pixel stays clear wherever the box is rounded.
struct BoxCase {
    // edge and middle name the expected colour with its opacity. Where the colour is absent the
    // pixel must be clear and the opacity beside it is not read.
    std::string name;
    BoxLook look;
    double scale;
    std::optional<DynamicColor> edge;  // none: clear
    double edgeOpacity;
    std::optional<DynamicColor> middle;
    double middleOpacity;
};

class RoundedBoxPaints : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RoundedBoxPaints, TheOutlineInsideTheEdgeAndTheFillWithin) {
    const BoxCase& c = GetParam();
    ViewStyle style{c.scale, ColorScheme::light, test::pinnedFonts()};
    RoundedBox box(style, c.look);
    box.resize(style.px(120), style.px(60));
    const QImage image = test::renderOwnPainting(&box);
    // The middle row keeps the edge samples away from the rounded corners.
    const int y = image.height() / 2;
    const QColor clear(0, 0, 0, 0);
    const QColor edge = c.edge ? style.color(*c.edge, c.edgeOpacity) : clear;
    const QColor middle = c.middle ? style.color(*c.middle, c.middleOpacity) : clear;
    // The whole outline lies inside: its outermost pixels are as strong as its inner ones.
    EXPECT_TRUE(near(image.pixelColor(0, y), edge)) << describe(image.pixelColor(0, y));
    EXPECT_TRUE(near(image.pixelColor(image.width() - 1, y), edge))
        << describe(image.pixelColor(image.width() - 1, y));
    EXPECT_TRUE(near(image.pixelColor(image.width() / 2, y), middle))
        << describe(image.pixelColor(image.width() / 2, y));
    // This holds for cases that name no radius as well, so the default look has to be rounded too.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the corner is rounded";
}

// Fields left out keep BoxLook's defaults, and the expected opacity of 1 in most rows relies on
// those being full strength. With only a fill, edge and middle expect the same colour, since the
// fill then reaches the border. With both, the edge expects the outline's colour alone.
INSTANTIATE_TEST_SUITE_P(
    Looks, RoundedBoxPaints,
    ::testing::Values(
        BoxCase{"OutlineOnly", {.outline = Tokens::line}, 1, Tokens::line, 1, std::nullopt, 0},
        BoxCase{
            "OutlineOnlyLargest", {.outline = Tokens::line}, 2, Tokens::line, 1, std::nullopt, 0},
        BoxCase{"HalfStrengthOutline",
                {.outline = Tokens::accent, .outlineOpacity = 0.5, .radius = 6},
                1,
                Tokens::accent,
                0.5,
                std::nullopt,
                0},
        BoxCase{"WideOutline",
                {.outline = Tokens::dropLine, .outlineWidth = 1.5},
                2,
                Tokens::dropLine,
                1,
                std::nullopt,
                0},
        BoxCase{"FillOnlyReachesTheEdge",
                {.fill = Tokens::panel2},
                1,
                Tokens::panel2,
                1,
                Tokens::panel2,
                1},
        BoxCase{"TintedFill",
                {.fill = Tokens::accent, .fillOpacity = 0.12, .radius = 6},
                2,
                Tokens::accent,
                0.12,
                Tokens::accent,
                0.12},
        BoxCase{"OutlineOverFill",
                {.fill = Tokens::panel, .outline = Tokens::accent, .radius = 10},
                1,
                Tokens::accent,
                1,
                Tokens::panel,
                1}),
    [](const auto& info) { return info.param.name; });

TEST(RoundedBox, ANewLookIsPaintedAndNoLookPaintsNothing) {
    ViewStyle style{1.0, ColorScheme::dark, test::pinnedFonts()};
    RoundedBox box(style, {.fill = Tokens::panel2});
    box.resize(80, 40);
    EXPECT_TRUE(
        near(test::renderOwnPainting(&box).pixelColor(40, 20), style.color(Tokens::panel2)));
    // Only the outline is given here, and the middle pixel turning clear shows that the earlier
    // fill is dropped and not merged in.
    box.setLook({.outline = Tokens::line});
    const QImage outlined = test::renderOwnPainting(&box);
    EXPECT_EQ(outlined.pixelColor(40, 20).alpha(), 0);
    EXPECT_TRUE(near(outlined.pixelColor(0, 20), style.color(Tokens::line)));
    // An empty look must clear the outline as well, so both sample points are checked again.
    box.setLook({});
    const QImage none = test::renderOwnPainting(&box);
    EXPECT_EQ(none.pixelColor(0, 20).alpha(), 0);
    EXPECT_EQ(none.pixelColor(40, 20).alpha(), 0);
}

}  // namespace
}  // namespace omx
