// The Shared tab offscreen on the fake link: the tree and its padlocks, the picker, the
// remote browser's PIN boxes and rows, host and tab switches with replies in flight.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "SharedTabHost.h"
#include "kit/qt/CodeBoxes.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

// Collects the non-empty text of each label below root. Visibility is judged relative to root, so
// a label counts when nothing between it and root hides it, even if root itself is not on screen.
std::vector<std::string> shownTexts(QWidget* root) {
    std::vector<std::string> texts;
    for (auto* label : root->findChildren<TextLabel*>()) {
        if (label->isVisibleTo(root) && !label->plainText().empty())
            texts.push_back(label->plainText());
    }
    return texts;
}

// Every control a person can use says what it is.
void expectNamedControls(QWidget* root) {
    for (auto* button : root->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(root)) {
            // The object name goes into the failure message because a control that fails here has
            // no accessible name to be found by.
            EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
        }
    }
    for (auto* field : root->findChildren<QLineEdit*>()) {
        if (field->isVisibleTo(root)) {
            EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
        }
    }
}

// Matches the whole text of one label, not a part of it: "Photos" is not found in a label reading
// "Enter the PIN for “Photos”".
bool shows(QWidget* root, const std::string& text) {
    for (const auto& t : shownTexts(root)) {
        if (t == text) return true;
    }
    return false;
}

// Walks one tree through its life: open, list, close, reopen from the cache, lock, and reset. The
// steps build on each other, since the later checks need the listing that the first reply put in
// place.
TEST(SharedTab, TreeOpensFromTheCacheAndThePadlockLocks) {
    SharedTabHost host(
        std::vector<Json>{localFolderJson("s1", "Photos"), localFolderJson("s2", "Taxes", true)});
    SharedSection* section = host.section();
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->sourcePicker()->isVisibleTo(section)) << "no hosts, no picker";
    EXPECT_TRUE(shows(section, "Folders shared on this computer"));
    // A line's key is the folder's id, a bar, and the path inside the folder. "s1|" is therefore
    // the shared folder itself, with an empty path, and "s1|x.txt" is a file directly in it.
    auto* row = dynamic_cast<QAbstractButton*>(section->line("s1|"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->accessibleName(), "Photos");
    host.click(row);
    // The click has sent shared_browse but nothing has answered yet, so the open folder shows a
    // waiting line until the reply below.
    EXPECT_TRUE(shows(section, "Loading…"));
    ASSERT_TRUE(host.reply("shared_browse", listingReply({entryJson("a", "folder"),
                                                          entryJson("x.txt", "file", 2048)})));
    EXPECT_TRUE(shows(section, "2 kB"));
    expectNamedControls(section);
    // The first click closes the folder and the second opens it again. The row is looked up for
    // each click, so no pointer is held across a change of the tree.
    host.click(dynamic_cast<QAbstractButton*>(section->line("s1|")));
    host.click(dynamic_cast<QAbstractButton*>(section->line("s1|")));
    // Still the one request from the first opening: the second opening is served from the listing
    // already held.
    EXPECT_EQ(host.sent("shared_browse"), 1u);
    EXPECT_NE(section->line("s1|x.txt"), nullptr);
    // A file's tap does nothing.
    host.click(dynamic_cast<QAbstractButton*>(section->line("s1|x.txt")));
    EXPECT_EQ(host.sent("shared_browse"), 1u);

    auto* lock = dynamic_cast<QAbstractButton*>(section->padlock("s1"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->accessibleName(), "Lock Photos");
    EXPECT_EQ(lock->toolTip(),
              toolTipText("Click to lock it: other computers cannot open it until you unlock it."));
    auto* unlock = dynamic_cast<QAbstractButton*>(section->padlock("s2"));
    EXPECT_EQ(unlock->accessibleName(), "Unlock Taxes");
    EXPECT_EQ(unlock->toolTip(),
              toolTipText("Locked. Click to unlock it for your other computers."));
    // The padlock sends the command opposite to the folder's state: s1 is unlocked and gets
    // shared_lock, s2 is locked and gets shared_unlock. The tree itself waits for the next status
    // to change.
    host.click(lock);
    EXPECT_EQ(host.last("shared_lock")["id"], "s1");
    host.click(dynamic_cast<QAbstractButton*>(section->padlock("s2")));
    EXPECT_EQ(host.last("shared_unlock")["id"], "s2");

    // The same status again keeps the tree; a locked folder resets it.
    host.status({localFolderJson("s1", "Photos"), localFolderJson("s2", "Taxes", true)});
    EXPECT_NE(section->line("s1|x.txt"), nullptr);
    // Only s1's locked flag differs from the status before, and that is enough to drop the listing
    // and close what was open.
    host.status({localFolderJson("s1", "Photos", true), localFolderJson("s2", "Taxes", true)});
    EXPECT_EQ(section->line("s1|x.txt"), nullptr);
    EXPECT_TRUE(section->tree().open().empty());
}

// With an empty folder list the heading gives way to a hint and a button, and that button opens
// the sharing sheet by setting showShared in the store.
TEST(SharedTab, NoFoldersOffersToShareOne) {
    SharedTabHost host;
    SharedSection* section = host.section();
    EXPECT_TRUE(shows(section, "No folders are shared yet."));
    EXPECT_FALSE(shows(section, "Folders shared on this computer"));
    // Stays null if no button carries the name; click then records the failure instead of
    // dereferencing it.
    QAbstractButton* share = nullptr;
    for (auto* b : section->findChildren<AccentButton*>()) {
        if (b->accessibleName() == "Share a folder…") share = b;
    }
    host.click(share);
    EXPECT_TRUE(host.harness.store->showShared().get());
}

// Starts each test with Desk's remote browser open and its shared_remote_shares request still
// unanswered. A test therefore begins by answering that request, or leaves it waiting on purpose.
class RemoteTab : public ::testing::Test {
protected:
    void SetUp() override {
        // The reply succeeds only if the tab has already asked for the paired computers, so this
        // also checks that showing the tab sends that request.
        ASSERT_TRUE(host.reply(
            "shared_peers", peersReply({hostJson("h1", "Desk"), hostJson("h2", "Laptop", false)})));
        QComboBox* picker = host.section()->sourcePicker();
        ASSERT_TRUE(picker->isVisibleTo(host.section()));
        // This computer comes first and the hosts follow in the order of the reply, so index 1 is
        // Desk and index 2 is Laptop. The pick calls in the tests rely on that.
        ASSERT_EQ(picker->count(), 3);
        EXPECT_EQ(picker->itemText(0), "This computer");
        EXPECT_EQ(picker->itemText(2), "Laptop (not online)");
        EXPECT_EQ(picker->accessibleName(), "Show the folders of");
        host.pick(1);
        ASSERT_NE(host.remote(), nullptr);
    }
    // Finds a button of the remote view by its name. The remote view must exist, as remote() is
    // used without a null check.
    QAbstractButton* button(const QString& name) const { return host.remote()->button(name); }

    // Built before SetUp runs, so the panel already stands on its Shared tab when the peers reply
    // is given.
    SharedTabHost host{std::vector<Json>{localFolderJson("s1", "Photos")}};
};

// Covers the PIN form from the folder list to a refused PIN. There is no submit button to press:
// filling the last box is what sends the request.
TEST_F(RemoteTab, APinIsSentOnItsSixthDigit) {
    EXPECT_TRUE(shows(host.remote(), "Connecting to Desk…"));
    // With the last argument false, a click on the folder leads to the PIN form; the tests that
    // pass true go straight to browsing.
    ASSERT_TRUE(host.reply("shared_remote_shares",
                           sharesReply({shareJson("p", "Photos", "pin", false, false)})));
    EXPECT_TRUE(shows(host.remote(), "Folders on Desk"));
    host.click(button("Photos"));
    EXPECT_TRUE(shows(host.remote(), "Enter the PIN for “Photos”"));
    CodeBoxes* boxes = host.remote()->codeBoxes();
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->accessibleName(), "PIN");
    QTest::keyClicks(boxes->field(), "24681");
    host.harness.settle();
    // Five digits are in and nothing may be sent yet. The next key makes the code 246810, and
    // exactly one request follows.
    EXPECT_EQ(host.sent("shared_remote_unlock"), 0u);
    QTest::keyClicks(boxes->field(), "0");
    host.harness.settle();
    ASSERT_EQ(host.sent("shared_remote_unlock"), 1u);
    EXPECT_EQ(host.last("shared_remote_unlock")["secret"], "246810");
    ASSERT_TRUE(host.fail("shared_remote_unlock", "That PIN is not right."));
    // The boxes are asked for again rather than reusing the pointer from before the answer, so the
    // check looks at what the view shows now.
    EXPECT_TRUE(host.remote()->codeBoxes()->code().empty()) << "the boxes clear after an answer";
    EXPECT_TRUE(host.remote()->codeBoxes()->isInvalid());
    expectNamedControls(host.section());
    EXPECT_TRUE(shows(host.remote(), "That PIN is not right."));
}

// A password has no fixed length, so unlike a PIN it needs an explicit send. Return is used here,
// while the Open button serves to show when sending is possible.
TEST_F(RemoteTab, APasswordIsSentWithOpenOrReturn) {
    ASSERT_TRUE(host.reply("shared_remote_shares",
                           sharesReply({shareJson("w", "Archive", "password", false, false)})));
    host.click(button("Archive"));
    TextField* field = host.remote()->passwordField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    // An empty password cannot be sent; the button becomes usable once text is typed.
    EXPECT_FALSE(button("Open")->isEnabled());
    QTest::keyClicks(field, "secret-pass");
    host.harness.settle();
    EXPECT_TRUE(button("Open")->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    host.harness.settle();
    EXPECT_EQ(host.sent("shared_remote_unlock"), 1u);
    // While the request waits the button carries another name, so it is looked up as "Opening…"
    // and no longer as "Open".
    EXPECT_EQ(button("Opening…")->accessibleName(), "Opening…");
    // An empty object is enough to count as success. The view then goes on to load the folder
    // without another click.
    ASSERT_TRUE(host.reply("shared_remote_unlock", Json::object()));
    EXPECT_TRUE(shows(host.remote(), "Loading…"));
}

// Follows a copy from choosing a file to stopping the job. The selection has to survive opening
// another folder, since the file is ticked at the top level and brought over from within "a".
TEST_F(RemoteTab, BrowsingPickingAndTheJobs) {
    ASSERT_TRUE(host.reply("shared_remote_shares",
                           sharesReply({shareJson("p", "Photos", "pin", false, true)})));
    host.click(button("Photos"));
    ASSERT_TRUE(host.reply("shared_remote_browse",
                           listingReply({entryJson("a", "folder"), entryJson("..", "folder"),
                                         entryJson("x.txt", "file", 10)})));
    RemoteSharedView* view = host.remote();
    // The name ".." would lead out of the folder, so its tick box is there but disabled, and a
    // click on the entry sends no request.
    auto* unsafe = view->findChild<QAbstractButton*>("tick:..");
    ASSERT_NE(unsafe, nullptr);
    EXPECT_FALSE(unsafe->isEnabled());
    host.click(view->findChild<QAbstractButton*>("entry:.."));
    EXPECT_EQ(host.sent("shared_remote_browse"), 1u) << "an unsafe name does not open";
    EXPECT_EQ(view->findChild<QAbstractButton*>("tick:x.txt")->accessibleName(), "Tick x.txt");
    // A click on a file's entry ticks it, where the same click on a folder opens it. The tick
    // box's name turns to "Untick x.txt" to tell what the next click does.
    host.click(view->findChild<QAbstractButton*>("entry:x.txt"));
    EXPECT_TRUE(shows(view, "1 selected"));
    EXPECT_EQ(view->findChild<QAbstractButton*>("tick:x.txt")->accessibleName(), "Untick x.txt");
    host.click(view->findChild<QAbstractButton*>("entry:a"));
    EXPECT_EQ(host.last("shared_remote_browse")["path"], "a");
    ASSERT_NE(button("Up one folder"), nullptr);
    ASSERT_NE(button("Lock this folder"), nullptr);
    // The view is already in "a" and its listing has not come, yet the download still carries
    // x.txt, with a path counted from the shared folder's top.
    host.click(button("Bring to this computer"));
    EXPECT_EQ(host.last("shared_remote_download")["picks"],
              (Json::array({Json{{"rel", "x.txt"}, {"kind", "file"}}})));
    ASSERT_TRUE(host.reply("shared_remote_download", Json::object()));

    // Two jobs are reported but only j1 comes from Desk, the computer being shown. The view
    // filters by host, so j2 must leave no row.
    Json job = jobJson("j1", "Desk", "running");
    job["progress"] = {{"file", "x.txt"},
                       {"doneBytes", 5},
                       {"totalBytes", 10},
                       {"filesDone", 0},
                       {"filesTotal", 1}};
    ASSERT_TRUE(
        host.reply("shared_remote_jobs", Json::array({job, jobJson("j2", "Laptop", "done")})));
    EXPECT_TRUE(shows(view, "Copies from Desk"));
    EXPECT_EQ(view->findChild<QWidget*>("job:j2"), nullptr) << "another host's job";
    expectNamedControls(host.section());
    host.click(button("Stop"));
    EXPECT_EQ(host.last("shared_remote_cancel")["id"], "j1");
    // The tick asks for the jobs while one runs.
    const auto before = host.sent("shared_remote_jobs");
    // The count is taken after the cancel, right before the clock moves, so only requests sent
    // because a second passed can raise it.
    host.harness.clock.advance(Millis(1000));
    EXPECT_GT(host.sent("shared_remote_jobs"), before);
}

// Checks the minimum width at two stages, the list of folders and then the open listing with a job
// row, because one label that refuses to shrink would push the whole panel wider.
TEST_F(RemoteTab, LongNamesShortenInsteadOfWideningThePanel) {
    // A run of 120 wide letters without a space gives word wrapping no place to break the line.
    const std::string longName(120, 'w');
    ASSERT_TRUE(host.reply("shared_remote_shares",
                           sharesReply({shareJson("p", longName, "pin", false, true)})));
    EXPECT_LE(host.remote()->minimumSizeHint().width(), host.section()->width());
    host.click(button(QString::fromStdString(longName)));
    Json job = jobJson("j1", "Desk", "done");
    job["skippedCount"] = 12345;
    job["folder"] = "/x";
    ASSERT_TRUE(host.reply(
        "shared_remote_browse",
        listingReply({entryJson(longName + ".txt", "file", 10), entryJson(longName, "folder")})));
    // Asks for the jobs directly, so that a shared_remote_jobs request is waiting when the reply
    // comes.
    host.harness.store->refreshRemoteJobs();
    ASSERT_TRUE(host.reply("shared_remote_jobs", Json::array({job})));
    // Makes sure the job's row is really there; without it the width check below would pass
    // without having measured the row.
    ASSERT_NE(host.remote()->findChild<QWidget*>("job:j1"), nullptr);
    EXPECT_LE(host.remote()->minimumSizeHint().width(), host.section()->width());
}

// Compares rendered pixels, since isEnabled alone does not tell whether the button looks any
// different.
TEST_F(RemoteTab, ADisabledBringButtonLooksDisabled) {
    ASSERT_TRUE(host.reply("shared_remote_shares",
                           sharesReply({shareJson("p", "Photos", "pin", false, true)})));
    host.click(button("Photos"));
    ASSERT_TRUE(host.reply("shared_remote_browse", listingReply({entryJson("x", "file")})));
    QAbstractButton* bring = button("Bring to this computer");
    ASSERT_FALSE(bring->isEnabled());
    // Samples one point an eighth of the way in and halfway down: for a button 160 wide and 32
    // high that is (20, 16), which is off the middle.
    const QColor off = renderOwnPainting(bring).pixelColor(bring->width() / 8, bring->height() / 2);
    host.click(host.remote()->findChild<QAbstractButton*>("tick:x"));
    // Looked up again after the tick, so the second picture is taken of the button the view holds
    // now.
    bring = button("Bring to this computer");
    ASSERT_TRUE(bring->isEnabled());
    const QColor on = renderOwnPainting(bring).pixelColor(bring->width() / 8, bring->height() / 2);
    // The disabled fill must have less than 60% of the enabled alpha: if the enabled pixel is
    // fully opaque at 255, the disabled one has to stay below 153.
    EXPECT_LT(off.alpha(), on.alpha() * 0.6)
        << "the fill is drawn fainter while it cannot be pressed";
}

// Replies are handed out oldest first, and the test uses that to deliver answers whose asker has
// been replaced or is gone.
TEST_F(RemoteTab, SwitchingHostsAndTabsWithRepliesInFlight) {
    // Laptop's browser starts while Desk's listing still waits.
    host.pick(2);
    ASSERT_NE(host.remote(), nullptr);
    EXPECT_TRUE(shows(host.remote(), "Connecting to Laptop…"));
    // The oldest waiting request is Desk's, sent when SetUp picked it. Its reply must not fill
    // Laptop's view; the next reply of the same command is Laptop's own.
    ASSERT_TRUE(
        host.reply("shared_remote_shares",
                   sharesReply({shareJson("desk-only", "Desk folder", "pin", false, true)})));
    EXPECT_TRUE(shows(host.remote(), "Connecting to Laptop…")) << "Desk's reply went nowhere";
    ASSERT_TRUE(host.reply("shared_remote_shares",
                           sharesReply({shareJson("p", "Photos", "pin", false, true)})));
    host.click(button("Photos"));

    // Leave the tab with the listing in flight, and come back to a fresh section.
    host.harness.store->setActiveTab(TransferTab::receive);
    host.harness.settle();
    EXPECT_EQ(host.section(), nullptr);
    // The request still waits although the section that led to it is gone, so the reply is
    // delivered with no view to show it.
    ASSERT_TRUE(host.reply("shared_remote_browse", listingReply({entryJson("x", "file")})));
    // Lets timers that were left running fire while there is no section.
    host.harness.clock.advance(Millis(5000));
    host.harness.store->setActiveTab(TransferTab::shared);
    host.harness.settle();
    ASSERT_NE(host.section(), nullptr);
    EXPECT_EQ(host.remote(), nullptr) << "back on this computer";
    EXPECT_EQ(host.section()->sourcePicker()->currentIndex(), 0);

    // The chosen host unpaired: this computer's folders again, the picker on no entry.
    host.pick(1);
    // The new list lacks h1, which is the chosen host. The remote view goes away, and the picker
    // shows index -1 rather than 0 because the choice itself matches no entry.
    ASSERT_TRUE(host.reply("shared_peers", peersReply({hostJson("h2", "Laptop")})));
    EXPECT_EQ(host.remote(), nullptr);
    EXPECT_EQ(host.section()->sourcePicker()->currentIndex(), -1);
    // Ends what still waits, such as Desk's folder request from the last pick, with a failure
    // after its view is gone. Getting through this without a crash is the check.
    host.harness.link->failWaiting("gone");
    host.harness.settle();
}

// A computer with a very long name: the open list of computers stays inside the panel.
TEST(SourcePickerFit, TheOpenListIsNoWiderThanThePanel) {
    // Runs once per text size, each with a panel of its own, because the width of the list's text
    // changes with the scale.
    for (const auto& level : PanelMetrics::levels) {
        SharedTabHost host(std::vector<Json>{localFolderJson("s1", "Photos")}, level.scale);
        ASSERT_TRUE(
            host.reply("shared_peers", peersReply({hostJson("h1", "Desk " + std::string(200, 'n')),
                                                   hostJson("h2", "Laptop", false)})));
        QComboBox* picker = host.section()->sourcePicker();
        ASSERT_TRUE(picker->isVisible());
        picker->showPopup();
        host.harness.settle();
        // The open list lives in a window of its own, so its geometry is in screen coordinates.
        // The panel's right edge is mapped to the screen as well before the two are compared.
        QWidget* list = picker->view()->window();
        ASSERT_TRUE(list->isVisible()) << level.name;
        const QWidget& panel = host.harness.view();
        const int panelRight = panel.mapToGlobal(QPoint(panel.width(), 0)).x();
        // QRect::right() is the last column inside the rectangle: a list at x 10 that is 100 wide
        // gives 109, and adding 1 gives the true edge, 110.
        EXPECT_LE(list->geometry().right() + 1, panelRight) << level.name;
        for (const auto& past : pastRightEdge(&host.harness.view()))
            ADD_FAILURE() << level.name << ": " << past;
        // Closed before the host goes out of scope, so no open popup outlives a round of the loop.
        picker->hidePopup();
        host.harness.settle();
    }
}

}  // namespace
}  // namespace omx::test
