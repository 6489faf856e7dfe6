#include <gtest/gtest.h>

#include <QImage>

#include "kit/Tokens.h"
#include "panel/qt/PanelView.h"
#include "preview/LayoutPreview.h"
#include "preview/qt/PreviewRender.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

using LayoutPreview::Scene;

using Json = nlohmann::json;

// The longest texts the engine and the user give: an 80-character address, a 200-character file
// name, a note of one 300-character word and a long error, on top of every scenario's own.
const std::string kLongEmail = std::string(68, 'm') + "@example.org";
const std::string kLongFile = std::string(196, 'f') + ".pdf";
const std::string kLongWord = std::string(300, 'w');
const std::string kLongError = "The receiving computer reported that " + std::string(120, 'e') +
                               " could not be written because the folder /media/" +
                               std::string(90, 'd') + "/incoming is on a drive that went away";

void addLongTexts(Scene& scene) {
    const double now = static_cast<double>(LayoutPreview::kNow);
    auto& link = *scene.world().link;
    const auto added = [&](Json transfer) {
        transfer["createdAt"] = now - 100;
        transfer["updatedAt"] = now;
        link.event({{"type", "added"}, {"transfer", std::move(transfer)}});
    };
    added({{"id", "long-invite"},
           {"direction", "send"},
           {"state", "running"},
           {"label", kLongFile},
           {"peer", kLongEmail},
           {"totalBytes", 2400000000},
           {"bytesDone", 1000},
           {"fileCount", 1},
           {"recipientNoAccount", true},
           {"inviteDraft",
            {{"to", kLongEmail},
             {"subject", "Files for you from " + kLongEmail},
             {"body", "Note: " + kLongWord}}}});
    added({{"id", "long-failed"},
           {"direction", "receive"},
           {"state", "failed"},
           {"label", kLongFile},
           {"peer", kLongEmail},
           {"totalBytes", 4000000},
           {"fileCount", 1},
           {"error", kLongError}});
    added({{"id", "long-scheduled"},
           {"direction", "send"},
           {"state", "scheduled"},
           {"label", kLongWord},
           {"peer", kLongEmail},
           {"totalBytes", 4000000},
           {"fileCount", 1},
           {"scheduledFor", now + 86400000},
           {"scheduleText", kLongError}});
    link.event({{"type", "incoming_request"},
                {"request",
                 {{"requestId", "long-request"},
                  {"fromEmail", kLongEmail},
                  {"entryCount", 2},
                  {"totalBytes", 52000000},
                  {"topLevelNames", {kLongFile, kLongWord}}}}});
    scene.settle();
}

// Every shown widget of the panel lies within the picture's width, with the scenario's texts and
// with the longest ones: a text that cannot wrap would otherwise widen the list and cut off the
// right edge of every card.
TEST(PreviewScene, EveryScenarioFitsThePictureAtEveryLevelWithTheLongestTexts) {
    for (const auto scenario : LayoutPreview::kScenarios) {
        for (const auto& level : PanelMetrics::levels) {
            Scene scene(scenario, false, level.scale, 900.0);
            for (const auto& past : test::pastRightEdge(&scene.window())) {
                ADD_FAILURE() << scenario << " at " << level.scale << ": " << past;
            }
            addLongTexts(scene);
            for (const auto& past : test::pastRightEdge(&scene.window())) {
                ADD_FAILURE() << scenario << " at " << level.scale << " with long texts: " << past;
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
