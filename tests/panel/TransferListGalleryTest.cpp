// Renders the Send and Receive tabs with one transfer in each state to PNG files, for a look by
// eye: light and dark, and at the largest text size.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImageReader>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include "panel/qt/DirectionSection.h"
#include "panel/qt/TransferRow.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// Fills the panel with made-up sends and receives, puts it into a chosen look and writes it to PNG
// files. A Shot owns one harness with a loaded panel, and the test changes the store or the rows,
// scrolls and saves. What is checked by code is small: that the lists exist and that the saved
// images have the expected size.
const Json kHub{{"configured", true}, {"online", true}, {"email", "me@example.com"}};

// The defaults describe a running send at 210 of 700 MiB, which is 30 percent. Keys in the last
// argument replace them or are added to them.
Json transfer(const std::string& id, const std::string& label, double at, Json more) {
    Json t{{"id", id},
           {"direction", "send"},
           {"state", "running"},
           {"peer", "ana@example.com"},
           {"label", label},
           {"totalBytes", 734003200},
           {"bytesDone", 220200960},
           {"fileCount", 42},
           {"createdAt", at},
           {"updatedAt", at}};
    t.update(more);
    return t;
}

// The times are offsets from the given clock, so ages stay the same on each run. The three
// finished sends are listed against their time order: s8 is the newest of them and s6 the oldest.
Json sends(double now) {
    return Json::array({
        transfer("s1", "Holiday", now - 1000, {{"bytesPerSecond", 3145728}, {"fileIndex", 12}}),
        transfer(
            "s2", "Archive", now - 2000,
            {{"state", "preparing"}, {"prepare", {{"done", 1288490188}, {"total", 9663676416.0}}}}),
        transfer("s3", "Slides", now - 3000,
                 {{"state", "queued"},
                  {"scheduledFor", now + 5 * 3600000.0},
                  {"scheduleAccepted", true},
                  {"bytesDone", 0}}),
        transfer("s4", "Music", now - 4000,
                 {{"state", "paused"}, {"paused", {{"remote", true}}}, {"priorityLevel", "high"}}),
        transfer("s5", "plan.key", now - 5000,
                 {{"state", "negotiating"},
                  {"peer", "dan@example.com"},
                  {"recipientOnline", false},
                  {"bytesDone", 0}}),
        transfer("s6", "notes.txt", now - 9000,
                 {{"state", "failed"}, {"error", "The recipient's computer went away"}}),
        transfer("s7", "Budget.xlsx", now - 8000,
                 {{"state", "failed"},
                  {"peer", "dan@example.com"},
                  {"error", "dan@example.com has not answered within 7 days"}}),
        transfer("s8", "Invoice.pdf", now - 7000,
                 {{"state", "complete"}, {"bytesDone", 734003200}, {"peer", "bo@example.com"}}),
    });
}

Json receives(double now) {
    const auto receive = [&](const std::string& id, const std::string& label, double at,
                             Json more) {
        // The direction is set after the merge, so it holds whatever the extra keys contain.
        Json t = transfer(id, label, at, std::move(more));
        t["direction"] = "receive";
        t["destRoot"] = "/home/me/Downloads";
        return t;
    };
    Json unknown =
        receive("r4", "readme.md", now - 4000, {{"state", "failed"}, {"resumable", true}});
    // Merging can only add or replace keys, so the default peer has to be erased to get a receive
    // with no known sender.
    unknown.erase("peer");
    return Json::array({
        receive("r1", "report.pdf", now - 1000, {{"bytesPerSecond", 1048576}}),
        receive("r2", "Backup", now - 2000,
                {{"peer", "bo@example.com"}, {"state", "paused"}, {"paused", {{"drive", true}}}}),
        receive("r3", "Recipes", now - 3000, {{"state", "complete"}, {"bytesDone", 734003200}}),
        unknown,
        receive("r5", "Project", now - 5000,
                {{"peer", "bo@example.com"},
                 {"state", "complete"},
                 {"notReceivedTotal", 1},
                 {"notReceived", {{{"path", "Project/cache.db"}, {"reason", "in use"}}}}}),
    });
}

// The constructor's order matters: the panel is built with its scale and scheme, then connected,
// and only then given the snapshot. Both directions go into one snapshot, so either tab can be
// shown from the same Shot.
struct Shot {
    PanelHarness h;
    double scale;
    ColorScheme scheme;

    Shot(double s, ColorScheme c) : scale(s), scheme(c) {
        h.build(scale, scheme);
        h.connect();
        // Read from the harness's clock, the one the panel is given, so that offsets such as five
        // hours ahead come out as intended.
        const double now = static_cast<double>(h.clock.now());
        Json all = sends(now);
        for (const auto& r : receives(now))
            all.push_back(r);
        h.snapshot(kHub, Json::object(), all);
    }
    DirectionSection* section(const std::string& key) {
        return dynamic_cast<DirectionSection*>(h.view().listWidget(key));
    }
    // The scale is added to the name only when it is not 1, so "send" in light at 1.75 becomes
    // "lists-send-light-1.75" and looks do not overwrite each other. A failed ASSERT leaves this
    // function only; the test goes on to its next picture.
    void save(const QString& name) {
        const QString file = QStringLiteral("lists-%1-%2")
                                 .arg(name, scheme == ColorScheme::dark ? QStringLiteral("dark")
                                                                        : QStringLiteral("light")) +
                             (scale == 1.0 ? QString() : QStringLiteral("-%1").arg(scale));
        ASSERT_TRUE(h.save(QStringLiteral(OMX_PANEL_GALLERY_DIR), file));
        QImageReader reader(QStringLiteral(OMX_PANEL_GALLERY_DIR) + "/" + file + ".png");
        // The base size of 380 by 640 grows with the scale: at 1.75 it is 665 by 1120.
        EXPECT_EQ(reader.size(), QSize(qRound(380 * scale), qRound(640 * scale)));
    }
    // Shows the list from the given widget down.
    void scrollTo(QWidget* widget) {
        // Applies pending layout changes first, or the position read below could be out of date.
        h.view().mainList()->widget()->layout()->activate();
        h.view().mainList()->ensureWidgetVisible(widget, 0, 0);
        const int y = widget->mapTo(h.view().mainList()->widget(), QPoint(0, 0)).y();
        // The scroll bar limits the value to its range, so a widget near the end of the list may
        // stay below the top edge.
        h.view().mainList()->verticalScrollBar()->setValue(y);
    }
};

class TransferListGallery : public ::testing::TestWithParam<std::tuple<double, ColorScheme>> {};

// Each block makes a new Shot, so the tab, selection, expanded rows and scroll position of one do
// not show up in the next. Five pictures are saved for each look.
TEST_P(TransferListGallery, TheSendAndReceiveTabs) {
    const auto [scale, scheme] = GetParam();
    {
        Shot shot(scale, scheme);
        ASSERT_NE(shot.section("tab:send:newest"), nullptr);
        shot.save("send");
        shot.scrollTo(shot.section("tab:send:newest")->row("s5"));
        shot.save("send-more");
    }
    {
        Shot shot(scale, scheme);
        shot.h.store->setActiveTab(TransferTab::receive);
        shot.h.store->selectTransfer("r3");
        // Lets the switch to the receive tab take effect before its list is looked up.
        shot.h.settle();
        DirectionSection* receive = shot.section("tab:receive:newest");
        ASSERT_NE(receive, nullptr);
        receive->row("r1")->setExpanded(true);
        shot.h.settle();
        shot.save("receive");
        shot.scrollTo(receive->row("r2"));
        shot.save("receive-more");
    }
    {
        Shot shot(scale, scheme);
        TransferRow* row = shot.section("tab:send:newest")->row("s3");
        // Opens the form on s3, the queued send with an accepted schedule, and turns on the time
        // window so its fields are in the picture.
        row->setRescheduling(true);
        row->windowToggle()->setChecked(true);
        shot.h.settle();
        shot.scrollTo(row);
        shot.save("reschedule");
    }
}

// Three looks with five pictures each give fifteen files. The large size is taken in light only.
INSTANTIATE_TEST_SUITE_P(Looks, TransferListGallery,
                         ::testing::Values(std::tuple{1.0, ColorScheme::light},
                                           std::tuple{1.0, ColorScheme::dark},
                                           std::tuple{1.75, ColorScheme::light}));

}  // namespace
}  // namespace omx::test
