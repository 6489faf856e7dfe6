/*
 * Checks the functions that lead from environment variables to picture files: variables become a
 * request, a request becomes an ordered list of pictures, and a level with a screen height becomes
 * a size in pixels. Nothing is rendered here. The variables and screen heights are handed in as
 * plain values, so the results do not depend on the machine's own environment or screen. Two
 * tables hold the number and size cases, one test instance for each row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "preview/LayoutPreview.h"
#include "preview/Samples.h"
#include "store/PanelStore.h"

namespace omx {
namespace {

struct NumberCase {
    const char* name;
    const char* text;
    // Empty where the text must be refused.
    std::optional<double> value;
};

class StrictNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(StrictNumber, TakesOnlyAWholeFiniteNumber) {
    EXPECT_EQ(LayoutPreview::strictNumber(GetParam().text), GetParam().value);
}

// The standard strtod skips leading spaces and accepts inf, nan and hexadecimal (0x384 is 900), so
// these rows fail a parser that merely passes the text on to it. 1e400 is well formed but beyond
// the range of a double.
INSTANTIATE_TEST_SUITE_P(
    LayoutPreview, StrictNumber,
    testing::Values(NumberCase{"Whole", "900", 900.0}, NumberCase{"Fraction", "900.5", 900.5},
                    NumberCase{"Signed", "+900", 900.0}, NumberCase{"Exponent", "9e2", 900.0},
                    NumberCase{"Negative", "-1", -1.0}, NumberCase{"Absent", nullptr, {}},
                    NumberCase{"Empty", "", {}}, NumberCase{"LeadingSpace", " 900", {}},
                    NumberCase{"TrailingSpace", "900 ", {}}, NumberCase{"Unit", "900pt", {}},
                    NumberCase{"Infinity", "inf", {}}, NumberCase{"SignedInfinity", "-inf", {}},
                    NumberCase{"NotANumber", "nan", {}}, NumberCase{"Hexadecimal", "0x384", {}},
                    NumberCase{"TooLarge", "1e400", {}}, NumberCase{"Word", "tall", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Stands in for getenv: an absent name gives null, while a name set to nothing gives an empty
// text. The static string is shared by all lookups, so a returned pointer holds its value only
// until the next name is found; a caller has to copy each value before asking for another.
std::function<const char*(const char*)> environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        static std::string held;
        const auto it = values.find(name);
        if (it == values.end()) return nullptr;
        held = it->second;
        return held.c_str();
    };
}

// A missing or empty folder means no request, whatever else is set. A bad or empty height, or an
// empty filter, only drops that one field and leaves the request standing.
TEST(LayoutPreview, RunsOnlyWithAFolderAndReadsTheOtherVariablesStrictly) {
    EXPECT_EQ(LayoutPreview::request(environment({})), std::nullopt);
    EXPECT_EQ(LayoutPreview::request(environment({{"OMX_RENDER_ONLY", "send"}})), std::nullopt);
    EXPECT_EQ(LayoutPreview::request(environment({{"OMX_RENDER_DIR", ""}})), std::nullopt);
    EXPECT_EQ(LayoutPreview::request(
                  environment({{"OMX_RENDER_DIR", "out/"}, {"OMX_RENDER_SCREEN_HEIGHT", "nan"}})),
              (LayoutPreview::Request{"out/", std::nullopt, std::nullopt}));
    EXPECT_EQ(LayoutPreview::request(environment({{"OMX_RENDER_DIR", "out"},
                                                  {"OMX_RENDER_SCREEN_HEIGHT", ""},
                                                  {"OMX_RENDER_ONLY", ""}})),
              (LayoutPreview::Request{"out", std::nullopt, std::nullopt}));
    EXPECT_EQ(LayoutPreview::request(environment({{"OMX_RENDER_DIR", "out"},
                                                  {"OMX_RENDER_SCREEN_HEIGHT", "900"},
                                                  {"OMX_RENDER_ONLY", "send"}})),
              (LayoutPreview::Request{"out", 900.0, "send"}));
}

TEST(LayoutPreview, PicturesComeInScenarioAppearanceLevelOrder) {
    const auto all = LayoutPreview::pictures({"out", std::nullopt, std::nullopt});
    // Eight scenarios, two appearances and five levels make 8 x 2 x 5 = 80. The level changes
    // fastest, so index 5 is the first dark picture and index 10 starts the second scenario.
    ASSERT_EQ(all.size(), 80u);
    EXPECT_EQ(all.front(), (LayoutPreview::Picture{"main", false, 0.85, "out/main-light-85.png"}));
    EXPECT_EQ(all[5].path, "out/main-dark-85.png");
    EXPECT_EQ(all[10].path, "out/textsize-light-85.png");
    EXPECT_EQ(all.back().path, "out/standingreview-dark-175.png");
    std::vector<std::string> levels;
    for (int i = 0; i < 5; ++i)
        levels.push_back(all[i].path);
    EXPECT_EQ(levels, (std::vector<std::string>{"out/main-light-85.png", "out/main-light-100.png",
                                                "out/main-light-125.png", "out/main-light-150.png",
                                                "out/main-light-175.png"}));
    // The folder text is used as it is.
    EXPECT_EQ(LayoutPreview::fileName("out/", "send", true, 1.5), "out//send-dark-150.png");

    const auto send = LayoutPreview::pictures({"out", std::nullopt, "send"});
    ASSERT_EQ(send.size(), 10u);
    EXPECT_EQ(send.front().path, "out/send-light-85.png");
    EXPECT_EQ(send.back().path, "out/send-dark-175.png");
    // The filter is case-sensitive, and a name it does not know selects nothing rather than
    // everything.
    EXPECT_TRUE(LayoutPreview::pictures({"out", std::nullopt, "Send"}).empty());
}

struct SizeCase {
    const char* name;
    double level;
    // The imitated height comes first, the real screen's second; either may be absent.
    std::optional<double> screenHeight;
    std::optional<double> mainScreen;
    double scale;
    double logicalHeight;
    LayoutPreview::PixelSize pixels;
};

class PictureSize : public testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, FollowsTheImitatedScreen) {
    const auto& c = GetParam();
    const PanelMetrics m = LayoutPreview::metrics(c.level, c.screenHeight, c.mainScreen);
    // Scales such as 540 / 440 have no exact binary form, so they are compared with a tolerance;
    // the pixel sizes are whole numbers and must match exactly.
    EXPECT_NEAR(m.scale, c.scale, 1e-9);
    EXPECT_NEAR(m.logicalHeight, c.logicalHeight, 1e-9);
    EXPECT_EQ(LayoutPreview::pixelSize(m), c.pixels);
}

// At full height the panel is 380 x 640 before scaling. A 900 screen leaves 900 - 60 = 840 pixels:
// 640 x 1.25 = 800 fits, but at 1.5 the logical height is cut to 840 / 1.5 = 560. On a 600 screen
// 540 / 1.75 is about 309, below 440, so the height stays at 440 and the scale gives way.
INSTANTIATE_TEST_SUITE_P(
    LayoutPreview, PictureSize,
    testing::Values(SizeCase{"Compact", 0.85, 900.0, {}, 0.85, 640, {323, 544}},
                    SizeCase{"Normal", 1.0, 900.0, {}, 1.0, 640, {380, 640}},
                    SizeCase{"Large", 1.25, 900.0, {}, 1.25, 640, {475, 800}},
                    SizeCase{"Larger", 1.5, 900.0, {}, 1.5, 560, {570, 840}},
                    SizeCase{"Largest", 1.75, 900.0, {}, 1.75, 480, {665, 840}},
                    SizeCase{"CompactOnAnyScreen", 0.85, 300.0, {}, 0.85, 640, {323, 544}},
                    // The imitated height wins over the real screen's.
                    SizeCase{"ImitatedOverReal", 1.75, 900.0, 600.0, 1.75, 480, {665, 840}},
                    // 600 - 60 = 540: scale 540 / 440, 466.36 x 540 rounds up to 467.
                    SizeCase{"FractionRoundsUp", 1.75, {}, 600.0, 540.0 / 440, 440, {467, 540}},
                    SizeCase{"NoScreen", 1.75, {}, {}, 1.75, 800 / 1.75, {665, 800}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace omx
