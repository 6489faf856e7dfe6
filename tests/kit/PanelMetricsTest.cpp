/*
 * Checks how a requested zoom and the screen's visible height turn into the panel's scale, logical
 * height and outer size. Each table row goes through PanelMetrics::make(), and the outer sizes are
 * the logical ones times the scale, with a logical width of 380. A second test pins the list of
 * zoom levels and the lookup that maps a scale to its index. Values outside that list count as the
 * normal level in both tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/PanelMetrics.h"

namespace omx {
namespace {

struct MetricsCase {
    const char* name;
    double requested;
    // Without a value no screen height is known, and the outer height is then limited to 800 when
    // scaled up.
    std::optional<double> visibleHeight;
    double scale;
    double logicalHeight;
    double outerWidth;
    double outerHeight;
};

class PanelMetricsMake : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(PanelMetricsMake, GivesTheScaleAndHeightForTheScreen) {
    const auto& c = GetParam();
    const auto metrics = PanelMetrics::make(c.requested, c.visibleHeight);
    EXPECT_NEAR(metrics.scale, c.scale, 1e-4);
    EXPECT_NEAR(metrics.logicalHeight, c.logicalHeight, 1e-2);
    EXPECT_NEAR(metrics.outerWidth(), c.outerWidth, 1e-2);
    EXPECT_NEAR(metrics.outerHeight(), c.outerHeight, 1e-2);
    // The outer height never exceeds what the screen leaves, once scaled above 1.
    if (metrics.scale > 1) {
        // The slack of 1e-9 absorbs rounding, as the limit divided by the scale and multiplied by
        // it again need not give exactly the same double.
        EXPECT_LE(metrics.outerHeight(), (c.visibleHeight ? *c.visibleHeight - 60 : 800) + 1e-9);
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// With 900 visible, 900 - 60 = 840 is left, and at 1.75 that makes a logical height of 480. With
// 700 visible, 640 is left; 1.5 would push the logical height below 440, so the scale drops to 640
// / 440. With 400 visible the same rule would give less than 1, so the scale stops at 1 and the
// height stays 640.
INSTANTIATE_TEST_SUITE_P(
    Table, PanelMetricsMake,
    ::testing::Values(
        MetricsCase{"NoScreenNormal", 1.0, std::nullopt, 1.0, 640, 380, 640},
        MetricsCase{"NoScreenLargest", 1.75, std::nullopt, 1.75, 800 / 1.75, 665, 800},
        MetricsCase{"Screen900Compact", 0.85, 900, 0.85, 640, 323, 544},
        MetricsCase{"Screen900Large", 1.25, 900, 1.25, 640, 475, 800},
        MetricsCase{"Screen900Largest", 1.75, 900, 1.75, 480, 665, 840},
        MetricsCase{"Screen700LargerIsCapped", 1.5, 700, 640.0 / 440, 440, 380 * 640.0 / 440, 640},
        MetricsCase{"Screen400NoShrinkBelowOne", 1.5, 400, 1.0, 640, 380, 640},
        MetricsCase{"Screen400Normal", 1.0, 400, 1.0, 640, 380, 640},
        MetricsCase{"Screen400CompactHonoured", 0.85, 400, 0.85, 640, 323, 544},
        MetricsCase{"ExactlyOneWithRoomToSpare", 1.0, 1400, 1.0, 640, 380, 640},
        MetricsCase{"ZeroIsNormal", 0, 900, 1.0, 640, 380, 640},
        MetricsCase{"NegativeIsNormal", -1.5, 900, 1.0, 640, 380, 640},
        MetricsCase{"NaNIsNormal", kNaN, 900, 1.0, 640, 380, 640},
        MetricsCase{"UnlistedIsNormal", 3.0, 1400, 1.0, 640, 380, 640}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelMetricsLevels, StepInOrderAndUnknownValuesStandForNormal) {
    // This is an ASSERT because the loop below indexes five entries.
    ASSERT_EQ(PanelMetrics::levels.size(), 5u);
    const char* names[] = {"Compact", "Normal", "Large", "Larger", "Largest"};
    const double scales[] = {0.85, 1.0, 1.25, 1.5, 1.75};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(PanelMetrics::levels[i].name, names[i]);
        EXPECT_EQ(PanelMetrics::levels[i].scale, scales[i]);
        EXPECT_EQ(PanelMetrics::levelIndex(scales[i]), i);
    }
    EXPECT_EQ(PanelMetrics::levelIndex(1.1), 1u);
    // NaN compares unequal to everything, itself included, so it matches no level and must land on
    // index 1 like 1.1 does.
    EXPECT_EQ(PanelMetrics::levelIndex(kNaN), 1u);
}

}  // namespace
}  // namespace omx
