// Renders the questions under a transfer row and the Scheduled tab to PNG files, for a look by
// eye, light and dark.
#include <gtest/gtest.h>

#include <QImageReader>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "kit/qt/CheckToggle.h"
#include "kit/qt/ClashList.h"
#include "kit/qt/PopoverFrame.h"
#include "kit/qt/PressButton.h"
#include "panel/qt/DirectionSection.h"
#include "panel/qt/RowQuestions.h"
#include "panel/qt/ScheduledSection.h"
#include "panel/qt/TransferRow.h"
#include "support/qt/PanelHarness.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

const Json kHub{{"configured", true}, {"online", true}, {"email", "me@example.com"}};
// Times are in milliseconds, as are the clock's: a minute is 60,000, an hour 3,600,000 and a day
// 86,400,000. They are doubles, like the times computed from them.
constexpr double kMinute = 60 * 1000.0;
constexpr double kHour = 60 * kMinute;
constexpr double kDay = 24 * kHour;

// One time serves as both creation and update, so the offsets callers subtract from now decide the
// order in the newest-first lists. Progress is half: 644,245,094 of 1,288,490,188 bytes. The extra
// fields are merged last and win over the defaults, as with a state of "paused".
Json transfer(const std::string& id, const std::string& direction, const std::string& label,
              double at, Json more) {
    Json t{{"id", id},
           {"direction", direction},
           {"state", "running"},
           {"peer", "ana@example.com"},
           {"label", label},
           {"totalBytes", 1288490188},
           {"bytesDone", 644245094},
           {"fileCount", 57},
           {"createdAt", at},
           {"updatedAt", at}};
    if (direction == "receive") t["destRoot"] = "/home/me/Downloads";
    t.update(more);
    return t;
}

Json draft() {
    return {{"to", "Erin.Hale@example.com"},
            {"subject", "me@example.com wants to send you files with Ombrix"},
            {"body",
             "Hi Erin,\n\nI'd like to send you \"Wedding photos\" (2.1 GB) with Ombrix. Sign up "
             "with this address and the files are offered to you right away."}};
}

// One transfer for each question, five received and then four sent. The position counts:
// TheQuestionsUnderARow takes element 8, "uninvited", so a new entry has to go after it or that
// index has to change too.
Json transfers(double now) {
    Json clashes = Json::array();
    // Lists 20 clashes while the count given below is 57, so the clash list has to deal with 37
    // that it knows only by number. The first is IMG_4001.jpg with sizes 2,101,000 and 2,401,000.
    for (int i = 1; i <= 20; ++i) {
        clashes.push_back(
            {{"relativePath", "Photos 2024/June/IMG_" + std::to_string(4000 + i) + ".jpg"},
             {"existingSize", 2100000 + i * 1000},
             {"incomingSize", 2400000 + i * 1000}});
    }
    return Json::array({
        transfer("clash", "receive", "Photos 2024", now - 1000,
                 {{"pendingCollision", clashes[0]},
                  {"pendingClashes", clashes},
                  {"pendingClashCount", 57}}),
        transfer(
            "full", "receive", "Movies", now - 2000,
            {{"state", "paused"},
             {"peer", "bo@example.com"},
             {"pendingSpace",
              {{"relativePath", "Movies/big.mov"}, {"needed", 1288490188}, {"destRoot", "/d"}}}}),
        transfer("small", "receive", "Game library", now - 3000,
                 {{"state", "queued"},
                  {"bytesDone", 0},
                  {"pendingSpace",
                   {{"relativePath", ""}, {"needed", 21474836480.0}, {"destRoot", "/d"}}}}),
        transfer("target", "receive", "Raw footage", now - 4000,
                 {{"state", "paused"},
                  {"pendingSpace",
                   {{"drive", "Backup Disk"},
                    {"relativePath", "Raw footage/day1.mxf"},
                    {"needed", 3221225472.0},
                    {"destRoot", "/media/me/Backup Disk"}}}}),
        transfer("mineReceive", "receive", "Invoices", now - 5000,
                 {{"state", "queued"},
                  {"bytesDone", 0},
                  {"scheduledFor", now + 5 * kHour},
                  {"scheduleAccepted", true},
                  {"change", {{"by", "me"}, {"kind", "now"}}}}),
        transfer("unplugged", "send", "Album", now - 1000,
                 {{"state", "paused"},
                  {"peer", "carla@example.com"},
                  {"missingDrive", "Photos SSD"},
                  {"paused", {{"missingDrive", "Photos SSD"}}}}),
        transfer("moving", "send", "Quarterly.pdf", now - 2000,
                 {{"state", "queued"},
                  {"bytesDone", 0},
                  {"scheduledFor", now + 3 * kHour},
                  {"scheduleAccepted", true},
                  {"change", {{"by", "me"}, {"kind", "reschedule"}}},
                  {"changeNote", "You asked for tomorrow at the same time"}}),
        transfer("asked", "send", "Minutes.docx", now - 3000,
                 {{"state", "queued"},
                  {"bytesDone", 0},
                  {"peer", "bo@example.com"},
                  {"scheduledFor", now + 9 * kHour},
                  {"scheduleAccepted", true},
                  {"change", {{"by", "bo@example.com"}, {"kind", "now"}}},
                  {"changeNote", "Bo would like it before the meeting"}}),
        transfer("uninvited", "send", "Wedding photos", now - 4000,
                 {{"state", "negotiating"},
                  {"bytesDone", 0},
                  {"peer", "Erin.Hale@example.com"},
                  {"recipientNoAccount", true},
                  {"recipientOnline", false},
                  {"answerBy", now + 5 * kDay + 4 * kHour + 30 * kMinute},
                  {"inviteDraft", draft()}}),
    });
}

// Five jobs, each in a different condition: failed, awaiting approval, accepted, reconnecting and
// waiting. The reconnecting one has a next run 10 minutes in the past, and its long path tests how
// the row shortens or wraps text.
Json jobs(double now) {
    const Json daily = {{"repeat", {{"every", "day"}, {"at", "18:00"}}}};
    // The window runs from 22:00 to 06:00, so it spans midnight. The days are given as numbers, 1
    // and 4.
    const Json weekly = {
        {"repeat", {{"every", "week"}, {"at", "09:30"}, {"days", Json::array({1, 4})}}},
        {"window", {{"start", "22:00"}, {"end", "06:00"}}}};
    // Merges the job's own fields over the common ones. The merge needs an object, which is why
    // the waiting job passes an empty one and not null.
    const auto job = [](const std::string& id, const std::string& email, const std::string& files,
                        const Json& schedule, Json more) {
        Json j{{"id", id}, {"email", email}, {"files", files}, {"schedule", schedule}};
        j.update(more);
        return j;
    };
    return Json::array({
        job("job-failed", "carla@example.com", "Timesheets.xlsx", daily,
            {{"state", "failed"},
             {"runs", 4},
             {"lastRunAt", now - 20 * kHour},
             {"lastError", "carla@example.com's computer did not answer"}}),
        job("job-approval", "dan@example.com", "Newsletter.pdf", daily,
            {{"running", true}, {"awaitingApproval", true}, {"nextRunAt", now + 2 * kHour}}),
        job("job-accepted", "ana@example.com", "Backups", weekly,
            {{"running", true}, {"runs", 12}, {"nextRunAt", now + kHour}}),
        job("job-reconnecting", "bo@example.com",
            "Site export/2025/December/final-final-v3/everything.zip", daily,
            {{"running", true},
             {"runs", 1},
             {"attempts", 2},
             {"nextRunAt", now - 10 * kMinute},
             {"lastError", "The connection dropped"}}),
        job("job-waiting", "bo@example.com", "Photos/Archive/2019", weekly, Json::object()),
    });
}

// A panel with everything loaded, in one colour scheme. Each has its own harness, so what one
// picture changes does not show in the next Shot.
struct Shot {
    PanelHarness h;
    ColorScheme scheme;

    explicit Shot(ColorScheme c) : scheme(c) {
        h.build(1.0, scheme);
        h.connect();
        // Read from the harness's clock, so that remaining times in the pictures follow the test's
        // time and not the hour of the run.
        const double now = static_cast<double>(h.clock.now());
        Json all = transfers(now);
        // A run of the job "job-accepted", tied to it by jobId, with a change asked for by the
        // recipient. That gives the Scheduled tab a job whose run carries a question.
        all.push_back(transfer("run", "send", "Backups", now - 9000,
                               {{"state", "queued"},
                                {"jobId", "job-accepted"},
                                {"scheduledFor", now + kHour},
                                {"scheduleAccepted", true},
                                {"change", {{"by", "ana@example.com"}, {"kind", "now"}}}}));
        h.snapshot(kHub, Json::object(), all);
        // The jobs are not part of the snapshot; they come as the reply to list_jobs, so the panel
        // must have asked by now. EXPECT is used because gtest's fatal assertions cannot stand in
        // a constructor.
        EXPECT_TRUE(h.link->reply("list_jobs", CommandResult::success(jobs(now))));
        h.settle();
    }
    // Picks the list by the active tab, so tab() has to come first. A row of the other direction
    // gives null, and on the Scheduled tab, where the receive list is looked for, so does any id.
    TransferRow* row(const std::string& id) {
        const bool send = h.store->activeTab().get() == TransferTab::send;
        auto* section = dynamic_cast<DirectionSection*>(
            h.view().listWidget(send ? "tab:send:newest" : "tab:receive:newest"));
        return section ? section->row(id) : nullptr;
    }
    void tab(TransferTab tab) {
        h.store->setActiveTab(tab);
        h.settle();
    }
    // Name without extension: "clash-off" in the light scheme gives "questions-clash-off-light".
    QString file(const QString& name) const {
        return QStringLiteral("questions-%1-%2")
            .arg(name,
                 scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light"));
    }
    // Reads the written file back to check its size, which also shows that it is a valid image. A
    // failed ASSERT leaves this method only; the test goes on with its next picture.
    void save(const QString& name) {
        ASSERT_TRUE(h.save(QStringLiteral(OMX_PANEL_GALLERY_DIR), file(name)));
        QImageReader reader(QStringLiteral(OMX_PANEL_GALLERY_DIR) + "/" + file(name) + ".png");
        EXPECT_EQ(reader.size(), QSize(380, 640));
    }
    // The panel with a popup drawn where it hangs.
    void saveWithPopup(const QString& name, QWidget* popup) {
        // The popup is rendered apart from the panel and painted over its picture. Its place is
        // the difference of the two global positions, so a popup 20 pixels right of the view's
        // left edge is drawn at x = 20.
        QImage image = h.render();
        const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - h.view().mapToGlobal(QPoint(0, 0));
        QPainter painter(&image);
        painter.drawImage(at, render(popup));
        // The painter has to let go of the image before it is saved.
        painter.end();
        ASSERT_TRUE(image.save(QStringLiteral(OMX_PANEL_GALLERY_DIR) + "/" + file(name) + ".png"));
    }
    void scrollTo(QWidget* widget, int above = 28) {
        // Applies pending layout changes first, since the position measured next would otherwise
        // be an old one.
        h.view().mainList()->widget()->layout()->activate();
        const int y = widget->mapTo(h.view().mainList()->widget(), QPoint(0, 0)).y();
        // Leaves some pixels visible above the widget: at y = 300 the default gives 272. A value
        // outside the range is clamped by the scroll bar, so y = 10 scrolls to the top and a
        // widget near the end may sit lower.
        h.view().mainList()->verticalScrollBar()->setValue(y - above);
        h.settle();
    }
};

class RowQuestionsGallery : public ::testing::TestWithParam<ColorScheme> {};

// Three blocks, each with a fresh Shot: the received questions, the sent ones and a change to a
// received transfer. Within a block the order matters, as later pictures build on earlier clicks.
TEST_P(RowQuestionsGallery, TheQuestionsUnderARow) {
    {
        Shot shot(GetParam());
        shot.tab(TransferTab::receive);
        TransferRow* clash = shot.row("clash");
        ASSERT_TRUE(clash && clash->collisionPrompt());
        shot.scrollTo(clash);
        shot.save("clash-off");
        clash->collisionPrompt()->applyAllToggle()->click();
        shot.h.settle();
        // Taken after the toggle is on and the layout has settled, because the list belongs to
        // that state. The pictures then show its middle and its end.
        ClashList* list = clash->collisionPrompt()->clashList();
        ASSERT_NE(list, nullptr);
        list->box()->verticalScrollBar()->setValue(list->box()->verticalScrollBar()->maximum() / 2);
        shot.save("clash-on");
        list->box()->verticalScrollBar()->setValue(list->box()->verticalScrollBar()->maximum());
        shot.save("clash-on-end");
        shot.scrollTo(shot.row("full"));
        shot.save("space");
        shot.scrollTo(shot.row("target"));
        shot.save("space-drive");
    }
    {
        Shot shot(GetParam());
        shot.tab(TransferTab::send);
        ASSERT_NE(shot.row("moving"), nullptr);
        // Saved without scrolling: "unplugged" is the most recent of the sent transfers, so it
        // stands at the top.
        shot.save("missing-drive");
        shot.scrollTo(shot.row("moving"));
        shot.save("change");
        shot.scrollTo(shot.row("uninvited"));
        shot.save("invite");
        ExpiryButton* expiry = shot.row("uninvited")->expiryButton();
        ASSERT_NE(expiry, nullptr);
        expiry->open();
        shot.h.settle();
        ASSERT_TRUE(expiry->isOpen());
        shot.saveWithPopup("expiry-popover", expiry->popover());
        // Closed before the next picture, so the popover does not affect the steps that follow.
        expiry->popover()->close();
        shot.h.settle();
        // From here the invitation moves through its stages by calls on the store: the text
        // copied, then the address confirmed, then an engine update saying that the hub has sent
        // it.
        shot.h.store->copyInviteText(*shot.row("uninvited")->transfer().inviteDraft);
        shot.h.settle();
        shot.scrollTo(shot.row("uninvited")->changeCard()->invite(), 40);
        shot.save("invite-started");
        shot.h.store->inviteConfirm("erin.hale@example.com");
        shot.h.settle();
        shot.scrollTo(shot.row("uninvited"));
        shot.save("invite-confirmed");
        // Element 8 is "uninvited". Since the id is the same, the event updates the existing row
        // and adds no new one.
        Json sent = transfers(static_cast<double>(shot.h.clock.now()))[8];
        sent["inviteSentByHub"] = true;
        shot.h.event({{"type", "updated"}, {"transfer", sent}});
        shot.scrollTo(shot.row("uninvited"));
        shot.save("invite-hub");
    }
    {
        Shot shot(GetParam());
        shot.tab(TransferTab::receive);
        shot.scrollTo(shot.row("mineReceive"));
        shot.save("change-receive");
    }
}

TEST_P(RowQuestionsGallery, TheScheduledTab) {
    Shot shot(GetParam());
    shot.tab(TransferTab::scheduled);
    auto* section = dynamic_cast<ScheduledSection*>(shot.h.view().listWidget("tab:scheduled"));
    ASSERT_NE(section, nullptr);
    // The selection takes a job's id here, though the method speaks of transfers.
    shot.h.store->selectTransfer("job-approval");
    shot.h.settle();
    shot.save("scheduled");
    shot.scrollTo(section->row("job-reconnecting"));
    shot.save("scheduled-more");
    // Expanding changes the height of the row, so the layout settles before scrollTo measures
    // where it stands.
    section->row("job-failed")->setExpanded(true);
    shot.h.settle();
    shot.scrollTo(section->row("job-failed"));
    shot.save("scheduled-details");
}

INSTANTIATE_TEST_SUITE_P(Looks, RowQuestionsGallery,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             // Names the cases by scheme, giving for instance
                             // Looks/RowQuestionsGallery.TheScheduledTab/Dark. gtest needs these
                             // names to be unique and made of letters, digits or underscores.
                             return info.param == ColorScheme::dark ? std::string("Dark")
                                                                    : std::string("Light");
                         });

}  // namespace
}  // namespace omx::test
