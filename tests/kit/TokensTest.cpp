/*
 * Checks the palette's colours for the dark and light schemes, and how a scheme is worked out from
 * the desktop portal's value or from a lightness. An undetermined scheme is passed on as nullopt,
 * and the tokens then resolve to their light value.
 */
#include <gtest/gtest.h>

#include "kit/Tokens.h"
#include "platform/Appearance.h"

namespace omx {
namespace {

TEST(Tokens, ResolveByAppearanceAndUnknownGetsLight) {
    EXPECT_EQ(Tokens::panel.resolve(ColorScheme::dark), 0x151F21u);
    EXPECT_EQ(Tokens::panel.resolve(ColorScheme::light), 0xFBFCFCu);
    EXPECT_EQ(Tokens::accent.resolve(std::nullopt), 0x0D7C74u);
    // Shared values the palette keeps on purpose.
    EXPECT_EQ(Tokens::dropLine.dark, Tokens::good.dark);
    EXPECT_EQ(Tokens::dropLine.light, Tokens::line.light);
    EXPECT_EQ(Tokens::ink.light, Tokens::tipInk.light);
    const auto c = components(Tokens::warn.resolve(ColorScheme::dark));  // #E0A24A
    // Each channel is its byte divided by 255, so full intensity is exactly 1.
    EXPECT_DOUBLE_EQ(c.red, 0xE0 / 255.0);
    EXPECT_DOUBLE_EQ(c.green, 0xA2 / 255.0);
    EXPECT_DOUBLE_EQ(c.blue, 0x4A / 255.0);
    EXPECT_EQ(Tokens::mono.size, 11);
    EXPECT_TRUE(Tokens::mono.monospaced);
}

TEST(Appearance, PortalValuesAndLightnessFallback) {
    EXPECT_EQ(schemeFromPortal(1), ColorScheme::dark);
    EXPECT_EQ(schemeFromPortal(2), ColorScheme::light);
    EXPECT_EQ(schemeFromPortal(0), std::nullopt);
    EXPECT_EQ(schemeFromPortal(7), std::nullopt);
    EXPECT_EQ(schemeFromLightness(30), ColorScheme::dark);
    // The threshold lies between 127 and 128, the middle of the 0 to 255 range.
    EXPECT_EQ(schemeFromLightness(127), ColorScheme::dark);
    EXPECT_EQ(schemeFromLightness(128), ColorScheme::light);
}

}  // namespace
}  // namespace omx
