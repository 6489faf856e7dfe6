#include <gtest/gtest.h>

#include <QImage>

#include "kit/Tokens.h"
#include "panel/qt/PanelView.h"
#include "preview/LayoutPreview.h"
#include "preview/qt/PreviewRender.h"

namespace omx {
namespace {

using LayoutPreview::Scene;

// Every visible widget of the panel lies within the picture's width: a text that cannot wrap
// would otherwise widen the list and cut off the right edge of every card.
TEST(PreviewScene, EveryScenarioFitsThePictureAtEveryLevel) {
    for (const auto scenario : LayoutPreview::kScenarios) {
        for (const auto& level : PanelMetrics::levels) {
            Scene scene(scenario, false, level.scale, 900.0);
            const int width = scene.window().width();
            for (QWidget* child : scene.window().findChildren<QWidget*>()) {
                if (!child->isVisible() || child->isWindow()) continue;
                const QPoint at = child->mapTo(&scene.window(), QPoint(0, 0));
                EXPECT_LE(at.x() + child->width(), width)
                    << scenario << " at " << level.scale << ": " << child->metaObject()->className()
                    << " " << child->objectName().toStdString();
            }
        }
    }
}

TEST(PreviewScene, ScreensAndAppearancesShowApart) {
    const auto picture = [](std::string_view scenario, bool dark) {
        Scene scene(scenario, dark, 1.0, 900.0);
        return scene.picture();
    };
    const QImage light = picture("main", false);
    const QImage dark = picture("main", true);
    ASSERT_EQ(light.size(), QSize(380, 640));
    EXPECT_NE(light, dark);
    // The header's corner is the panel's own colour in each appearance.
    EXPECT_EQ(light.pixelColor(1, 1).rgb() & 0xFFFFFF, Tokens::panel.light);
    EXPECT_EQ(dark.pixelColor(1, 1).rgb() & 0xFFFFFF, Tokens::panel.dark);
    EXPECT_NE(light, picture("signin", false));
    EXPECT_NE(light, picture("offline", false));
    EXPECT_NE(picture("signin", false), picture("offline", false));
    EXPECT_NE(light, picture("standingreview", false));
    EXPECT_NE(light, picture("send", false));
    EXPECT_NE(light, picture("textsize", false));
}

TEST(PreviewScene, TheSendScenarioOpensTheSendSheet) {
    Scene scene("send", false, 1.0, 900.0);
    ASSERT_NE(scene.view().sheet(), nullptr);
    EXPECT_TRUE(scene.view().sheet()->isVisible());
}

}  // namespace
}  // namespace omx
