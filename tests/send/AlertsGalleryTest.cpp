// Renders the alert queue's banners in the panel to PNG files, for a look by eye; checks only
// that nothing runs past the panel's edges.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QScrollArea>

#include "kit/qt/StyledButton.h"
#include "send/qt/AlertQueue.h"
#include "send/qt/IncomingBanner.h"
#include "send/qt/RemoteCollisionBanner.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// Draws a set of queue states in the light and the dark scheme and saves a picture of each. A
// scene fills a fresh panel through link events, store calls and clicks; the test then saves the
// image and walks the visible child widgets to see that they lie within the panel. The scenes
// favour awkward content, such as long paths, ampersands and a long list of clashes. Times are set
// relative to the harness clock, so a scene keeps its meaning on any day.
constexpr std::int64_t kHour = 3600 * 1000;

// Five names are more than the three a banner spells out, so the text ends in "and 2 more". The
// ampersand in one name shows whether it survives in the labels. The size is 700 times 1048576
// bytes.
Json request(const std::string& id, const std::string& from) {
    return {
        {"requestId", id},
        {"fromEmail", from},
        {"entryCount", 12},
        {"totalBytes", 734003200},
        {"topLevelNames", {"Holiday 2026", "Menu & drinks.pdf", "notes.txt", "b.txt", "c.txt"}}};
}

// The fill function gets a panel that is already built, connected and signed in, and needs to add
// just what sets its scene apart.
struct Scene {
    const char* name;
    std::function<void(PanelHarness&)> fill;
};

// Checks whole rectangles, not just corners: in a panel 400 wide, a child at x 390 with width 20
// would fail. A miss is recorded and the walk goes on, so one run lists the widgets that stick
// out.
void expectInside(QWidget& panel, const std::string& name) {
    const QRect bounds = panel.rect();
    for (QWidget* child : panel.findChildren<QWidget*>()) {
        // Hidden children may hold stale positions, and a child that is a window of its own, such
        // as a popup, is not laid out inside the panel.
        if (!child->isVisible() || child->isWindow()) continue;
        // A widget's position is relative to its parent, so nested children are mapped to the
        // panel before they are compared.
        const QRect at(child->mapTo(&panel, QPoint(0, 0)), child->size());
        EXPECT_TRUE(bounds.contains(at))
            << name << ": " << child->metaObject()->className() << " "
            << child->objectName().toStdString() << " at " << at.x() << "," << at.y() << " "
            << at.width() << "x" << at.height() << " in "
            << child->parentWidget()->metaObject()->className();
    }
}

AlertQueue* queueOf(PanelHarness& h) {
    return dynamic_cast<AlertQueue*>(h.view().listWidget("alertQueue"));
}

// Settles before the reply to let pending work run, and again after it so that the banners have
// taken in the two computers.
void devices(PanelHarness& h) {
    h.settle();
    h.link->reply(
        "devices",
        CommandResult::success(Json::array(
            {{{"deviceId", "d1"}, {"name", "Laptop"}, {"platform", "linux"}, {"self", false}},
             {{"deviceId", "d2"},
              {"name", "Studio & Co"},
              {"platform", "linux"},
              {"self", false}}})));
    h.settle();
}

const std::vector<Scene> kScenes = {
    {"request-late",
     [](PanelHarness& h) {
         Json r = request("r1", "ana@example.com");
         r["approvalOnly"] = true;
         r["canChooseWhen"] = true;
         // An hour in the past, which gives the late form with "Send now" and "Wait for next
         // window".
         r["dueAt"] = static_cast<double>(h.clock.now() - kHour);
         r["scheduleText"] = "today at 09:00";
         h.event({{"type", "incoming_request"}, {"request", r}});
         devices(h);
     }},
    {"request-approval",
     [](PanelHarness& h) {
         Json r = request("r1", "ana@example.com");
         r["approvalOnly"] = true;
         r["canChooseWhen"] = true;
         // Five hours ahead, so the same flags give "Accept for later" instead.
         r["dueAt"] = static_cast<double>(h.clock.now() + 5 * kHour);
         r["scheduleText"] = "tonight at 23:00";
         r["programs"] = {"setup.sh"};
         r["alreadyHere"] = {"notes.txt"};
         h.event({{"type", "incoming_request"}, {"request", r}});
         h.event({{"type", "incoming_request"}, {"request", request("r2", "bo@example.com")}});
         devices(h);
     }},
    {"request-own",
     [](PanelHarness& h) {
         Json r = request("r1", "me@example.com");
         // An own request is answered by picking one of the other computers, so this scene needs
         // the device list that follows.
         r["fromThisDevice"] = true;
         h.event({{"type", "incoming_request"}, {"request", r}});
         devices(h);
     }},
    {"request-later-picker",
     [](PanelHarness& h) {
         h.event({{"type", "incoming_request"}, {"request", request("r1", "ana@example.com")}});
         devices(h);
         // The path is far longer than the panel is wide, to show how the save line copes: it is
         // shortened in the middle and held to two lines.
         h.store->chooseSaveTo("r1",
                               "/home/ana/Documents/Projects/2026/Very long folder "
                               "name for received things/Incoming from Ana");
         h.settle();
         // The banner is fetched after the settle, once the store's change has reached the view.
         auto* banner = dynamic_cast<IncomingBanner*>(queueOf(h)->banner("r:r1"));
         banner->button("Receive later…")->click();
         h.settle();
     }},
    {"change",
     [](PanelHarness& h) {
         Json r = request("r1", "ana@example.com");
         // The change key switches the banner to its change form, which offers no choice of
         // computer; that is why no device list is given here.
         r["change"] = {{"kind", "now"}};
         r["replacesText"] = "tomorrow at 09:00";
         h.event({{"type", "incoming_request"}, {"request", r}});
     }},
    {"remote-clash",
     [](PanelHarness& h) {
         Json clashes = Json::array();
         // Twenty clashes are listed while clashCount says 57, so the list has 37 left to sum up
         // in its closing line.
         for (int n = 1; n <= 20; ++n) {
             clashes.push_back({{"relativePath", "photos/2024/summer/img-" + std::to_string(n) +
                                                     "-with-a-rather-long-name.jpg"},
                                {"existingSize", 2400000 + n},
                                {"incomingSize", 3100000 + n}});
         }
         h.event({{"type", "remote_collision"},
                  {"collision",
                   {{"key", "k1"},
                    {"deviceName", "Studio"},
                    {"relativePath", "photos/2024/a.jpg"},
                    {"existingSize", 2400000},
                    {"incomingSize", 3100000},
                    {"peer", "ana@example.com"},
                    {"clashes", clashes},
                    {"clashCount", 57}}}});
         h.event({{"type", "incoming_request"}, {"request", request("r1", "bo@example.com")}});
         // Declining the request leaves a settled notice, so the picture holds one next to the
         // clashes.
         h.event({{"type", "incoming_resolved"}, {"requestId", "r1"}, {"decision", "decline"}});
         h.event({{"type", "remote_collision"},
                  {"collision",
                   {{"key", "k2"},
                    {"deviceName", "Studio"},
                    {"relativePath", "photos/2024/a.jpg"},
                    {"existingSize", 2400000},
                    {"incomingSize", 3100000},
                    {"peer", "ana@example.com"},
                    {"clashes", clashes},
                    {"clashCount", 57}}}});
         // k2 arrived last and so leads the queue, which makes it the banner in view while the
         // queue is folded.
         auto* banner = dynamic_cast<RemoteCollisionBanner*>(queueOf(h)->banner("c:k2"));
         banner->applyAllBox()->click();
         h.settle();
     }},
};

TEST(AlertsGallery, Banners) {
    for (const auto& scene : kScenes) {
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            // A new harness for each picture, so that no alert, click or clock change carries over
            // from the scene before.
            PanelHarness h;
            h.build(1.0, scheme);
            h.connect();
            h.snapshot({{"configured", true},
                        {"online", true},
                        {"email", "me@example.com"},
                        {"deviceName", "Desk"}});
            scene.fill(h);
            // The scheme is part of the name; without it the dark picture would replace the light
            // one.
            const std::string name =
                std::string(scene.name) + (scheme == ColorScheme::dark ? "-dark" : "-light");
            // An ASSERT ends the whole test, so the remaining scenes are not drawn after a failure
            // here.
            ASSERT_NE(queueOf(h), nullptr);
            // QStringLiteral works at compile time, so the folder must come from the build as a
            // string literal.
            ASSERT_TRUE(
                h.save(QStringLiteral(OMX_ALERTS_GALLERY_DIR), QString::fromStdString(name)))
                << name;
            // Runs after the save, so a layout that fails the check still has its picture to look
            // at.
            expectInside(h.view(), name);
        }
    }
}

}  // namespace
}  // namespace omx::test
