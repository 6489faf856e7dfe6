// Renders the main list with every notice card to PNG files, for a look by eye; checks that
// nothing runs past the panel's edges.
#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>

#include "kit/qt/StyledButton.h"
#include "panel/qt/HeaderView.h"
#include "panel/qt/UpdateCard.h"
#include "support/qt/PanelHarness.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// Tall enough that the whole list shows without scrolling.
constexpr double kTallHeight = 1150;

// Holds one of each account notice plus a second device, so that both the ending and the ended
// wording get drawn. The device ids, end times and address return in the card keys that the
// gallery looks up, so change them in both places. The names carry quotes, angle brackets and an
// ampersand to show that they are drawn as they are.
Json hubWithNotices() {
    return {{"configured", true},
            {"online", true},
            {"email", "me@example.com"},
            {"deviceName", "Desk"},
            {"signInRenewal",
             {{"renewBy", 1'799'060'400'000.0},
              {"daysLeft", 4},
              {"atRisk", 3},
              {"longestEtaMs", 30 * 3'600'000.0}}},
            {"otherSignIns", Json::array({{{"deviceId", "phone"},
                                           {"name", "Ana's iPhone"},
                                           {"platform", "ios"},
                                           {"endsAt", 1'798'801'200'000.0},
                                           {"daysLeft", 1},
                                           {"ended", false}},
                                          {{"deviceId", "laptop"},
                                           {"name", "Work <Laptop> & Dock"},
                                           {"platform", "linux"},
                                           {"endsAt", 1'798'200'000'000.0},
                                           {"daysLeft", 0},
                                           {"ended", true}}})},
            {"standingReviews", Json::array({{{"email", "bo@example.com"}, {"days", 212}}})}};
}

// The path must not exist: the "failed" and "note" pictures come from an install that cannot find
// its archive.
Json readyUpdate() {
    return {{"state", "ready"},
            {"current", 41},
            {"build", 42},
            {"version", "2.1.0"},
            {"notes", "Faster resumes after sleep.\nFixes <b>names</b> with & in them."},
            {"file", "/nonexistent/Ombrix-2.1.0.zip"}};
}

// The text must match the menu entry exactly, including the single ellipsis character. Without a
// match nothing is triggered and no failure is reported here, so a renamed entry shows up later as
// a missing card or a wrong picture.
void menu(PanelHarness& h, const QString& text) {
    for (QAction* action : h.view().header()->buildMenu()->actions()) {
        if (action->text() == text) action->trigger();
    }
    h.settle();
}

// ASSERT in a helper leaves the helper and not the test that called it. A missing button is
// therefore reported with its label, and the caller goes on with the card as it was.
void press(PanelHarness& h, const std::string& label) {
    auto* card = static_cast<UpdateCard*>(h.view().listWidget("updateCard"));
    ASSERT_NE(card, nullptr) << label;
    ASSERT_NE(card->button(label), nullptr) << label;
    card->button(label)->click();
    h.settle();
}

// Each entry is a part of the file name and the steps that bring the update card into that state.
// The steps run after the ready update has arrived, so the first press finds an offer to act on.
const std::vector<std::pair<QString, std::function<void(PanelHarness&)>>>& variants() {
    static const std::vector<std::pair<QString, std::function<void(PanelHarness&)>>> all = {
        {"offered", [](PanelHarness&) {}},
        {"offered-busy",
         [](PanelHarness& h) {
             h.snapshot(hubWithNotices(), Json::object(),
                        Json::array({{{"id", "t1"},
                                      {"updatedAt", 1},
                                      {"state", "running"},
                                      {"direction", "send"}}}));
         }},
        {"waiting",
         [](PanelHarness& h) {
             // The running transfer has to come first: it is what puts the "When transfers finish"
             // button on the offer that the next step presses.
             h.snapshot(hubWithNotices(), Json::object(),
                        Json::array({{{"id", "t1"},
                                      {"updatedAt", 1},
                                      {"state", "running"},
                                      {"direction", "send"}}}));
             press(h, "When transfers finish");
         }},
        {"installing", [](PanelHarness& h) { press(h, "Update now"); }},
        {"failed",
         [](PanelHarness& h) {
             // The press alone leaves the card at installing, which is the picture of the entry
             // above. Running the background work lets the install fail, and the offer returns
             // with the problem on it.
             press(h, "Update now");
             h.background.runAll();
             h.settle();
         }},
        {"checking",
         [](PanelHarness& h) {
             // The offer would otherwise keep its place in front of the check, so it is put off
             // first. No answer is sent to the check, and the card stays at checking.
             press(h, "Later");
             menu(h, QStringLiteral("Check for updates\u2026"));
         }},
        {"note",
         [](PanelHarness& h) {
             press(h, "Update now");
             h.background.runAll();
             h.settle();
             // Putting off the offer that carries the failure leaves the failure as a note of its
             // own.
             press(h, "Later");
         }},
    };
    return all;
}

// Two schemes, two sizes and seven variants make 28 pictures.
TEST(CardsGallery, TheMainListWithEveryCardAtTheSmallestAndLargestSize) {
    const QString folder = QStringLiteral(OMX_PANEL_GALLERY_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const double scale : {0.85, 1.75}) {
            for (const auto& [name, setUp] : variants()) {
                // A new harness for each picture, since a put-off offer or a failed install would
                // otherwise carry over into the next variant.
                PanelHarness h;
                h.build(scale, scheme, kTallHeight);
                h.connect();
                h.snapshot(hubWithNotices());
                h.event({{"type", "update"}, {"update", readyUpdate()}});
                setUp(h);
                h.settle();
                const QString file = QStringLiteral("cards-%1-%2-%3")
                                         .arg(name, scheme == ColorScheme::dark ? "dark" : "light",
                                              scale < 1 ? "smallest" : "largest");
                // Saved before the edges are checked, so a picture that fails the checks is there
                // to look at.
                ASSERT_TRUE(h.save(folder, file)) << file.toStdString();
                // Every variant leaves some update card in the list, so all five keys must be
                // found each time. A sign-in key joins the device id and its end time.
                for (const char* key :
                     {"updateCard", "signInRenewal", "otherSignIn:phone:1798801200000",
                      "otherSignIn:laptop:1798200000000", "standingReview:bo@example.com"}) {
                    QWidget* card = h.view().listWidget(key);
                    ASSERT_NE(card, nullptr) << file.toStdString() << " " << key;
                    // The card's corner is turned into panel coordinates first, because its own
                    // position is relative to its parent. A card that merely touches the edge
                    // still counts as inside.
                    const QRect at(card->mapTo(&h.view(), QPoint(0, 0)), card->size());
                    EXPECT_TRUE(h.view().rect().contains(at)) << file.toStdString() << " " << key;
                    // Every line and button within the card.
                    for (QWidget* child : card->findChildren<QWidget*>()) {
                        // Hidden children are skipped, as their geometry need not fit the current
                        // layout. The search goes through all depths, which is why positions are
                        // mapped to the card and not read from the child.
                        if (!child->isVisible()) continue;
                        const QRect inner(child->mapTo(card, QPoint(0, 0)), child->size());
                        EXPECT_TRUE(card->rect().contains(inner))
                            << file.toStdString() << " " << key << " "
                            << child->objectName().toStdString();
                    }
                }
            }
        }
    }
}

TEST(CardsGallery, TheTextSizeCardAtBothEnds) {
    const QString folder = QStringLiteral(OMX_PANEL_GALLERY_DIR);
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const double scale : {0.85, 1.75}) {
            PanelHarness h;
            // The card reads its level from the store, while build() takes the scale to draw at,
            // so the two have to agree. From the starting 1.0, one step down gives 0.85, and three
            // up pass 1.25 and 1.5 to reach 1.75.
            h.store->stepTextScale(scale < 1 ? -1 : +3);
            h.build(scale, scheme);
            h.connect();
            h.snapshot(hubWithNotices());
            menu(h, QStringLiteral("Text size\u2026"));
            const QString file = QStringLiteral("cards-textsize-%1-%2")
                                     .arg(scheme == ColorScheme::dark ? "dark" : "light",
                                          scale < 1 ? "smallest" : "largest");
            ASSERT_TRUE(h.save(folder, file)) << file.toStdString();
        }
    }
}

}  // namespace
}  // namespace omx::test
