// The Shared tab against the development engine with its demo: a paired computer whose
// folders show every state, one with sharing switched off, one that shares nothing; a folder
// unlocked with its PIN, browsed, and copied from to the end of the copy.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <thread>

#include "SharedTabHost.h"
#include "kit/qt/CodeBoxes.h"
#include "kit/qt/TextLabel.h"
#include "store/EngineLink.h"
#include "support/qt/DemoSession.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

// The match is on the whole text, so part of a sentence finds nothing. Visibility is judged
// relative to root: a label counts if it would be seen once root is shown, while one on a hidden
// page inside root does not.
bool shows(QWidget* root, const std::string& text) {
    for (auto* label : root->findChildren<TextLabel*>()) {
        if (label->isVisibleTo(root) && label->plainText() == text) return true;
    }
    return false;
}

class RemoteDemo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(demo.start());
        // The demo starts with sharing off, as the settings menu's "OM-Share" switches it.
        ASSERT_TRUE(until([&] { return harness.store->health().connected.get(); }));
        harness.store->setSharedEnabled(true);
        ASSERT_TRUE(until([&] { return harness.store->shared().enabled.get(); }));
        harness.store->setActiveTab(TransferTab::shared);
        // section() is null until the tab's list exists, so it is tested before the picker is
        // read. pick() does not wait for a label to turn up, so the full picker has to be there
        // before a test body starts.
        ASSERT_TRUE(until([&] { return section() && section()->sourcePicker()->count() == 4; }));
    }

    bool until(const std::function<bool()>& predicate) {
        // Virtual time goes on too, so that the once-a-second job refresh runs.
        return harness.clock.runUntil([&] {
            // Settling comes first so that the predicate sees widgets already brought up to date.
            // A failed round moves virtual time by 50 ms, so 20 rounds make one second.
            harness.settle();
            if (predicate()) return true;
            harness.clock.advance(Millis(50));
            return false;
        });
    }
    SharedSection* section() const {
        // A widget that is missing or of another type gives null here, and remote() passes that
        // null on, so a predicate has to test for it before going further.
        return dynamic_cast<SharedSection*>(harness.view().listWidget("tab:shared"));
    }
    RemoteSharedView* remote() const { return section() ? section()->remoteView() : nullptr; }
    void pick(const QString& label) {
        QComboBox* picker = section()->sourcePicker();
        const int index = picker->findText(label);
        ASSERT_GE(index, 0) << label.toStdString();
        picker->setCurrentIndex(index);
        // QComboBox emits activated only when a user chooses an entry, not on setCurrentIndex(),
        // so the signal is raised by hand.
        emit picker->activated(index);
        harness.settle();
    }
    bool waitFor(const std::string& text) {
        return until([&] { return remote() && shows(remote(), text); });
    }
    void press(const QString& name) {
        // A failed assertion leaves only this helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_TRUE(until([&] { return remote() && remote()->button(name); }))
            << name.toStdString();
        remote()->button(name)->click();
        harness.settle();
    }

    DemoSession demo;
    // A reference into demo, which must therefore be declared first: members are initialised in
    // order of declaration.
    PanelHarness& harness = demo.harness;
};

TEST_F(RemoteDemo, EveryStateOfTheHostsFolders) {
    pick("Studio desktop");
    ASSERT_TRUE(waitFor("Folders on Studio desktop"));
    EXPECT_TRUE(shows(remote(), "Not available"));
    EXPECT_FALSE(remote()->button("USB stick")->isEnabled());
    EXPECT_TRUE(until([&] {
        for (auto* label : remote()->findChildren<TextLabel*>()) {
            // rfind with position 0 is a prefix test. The last digit is left open, so "00:00:09"
            // down to "00:00:00" match, while "00:00:10" keeps the wait going.
            if (label->plainText().rfind("Locked · 00:00:0", 0) == 0) return true;
        }
        return false;
    })) << "the countdown of Archive";

    const std::vector<std::pair<QString, std::string>> locks = {
        {"Taxes",
         "Too many wrong tries were made. It stays locked until someone unlocks it on "
         "Studio desktop."},
        {"Private",
         "It was locked on purpose. It stays locked until someone unlocks it on Studio "
         "desktop."},
        {"Music",
         "Too many wrong tries were made. It stays locked until someone unlocks it on "
         "Studio desktop."}};
    // Going back and waiting for the list heading puts the view in the same state before the next
    // folder is pressed.
    for (const auto& [name, explanation] : locks) {
        press(name);
        EXPECT_TRUE(waitFor(explanation)) << name.toStdString();
        press("Folders on Studio desktop");
        ASSERT_TRUE(waitFor("Folders on Studio desktop"));
    }
    press("Music");
    // Music shows this line besides the one checked in the loop, because its lock covers the whole
    // host and not one folder.
    EXPECT_TRUE(waitFor("Studio desktop has locked this computer out of all its shared folders"));
    press("Request access");
    EXPECT_TRUE(waitFor(
        "Asked Studio desktop. Once it is unlocked there, go back and enter the PIN or password."));
    press("Folders on Studio desktop");

    press("Archive");
    EXPECT_TRUE(until([&] {
        for (auto* label : remote()->findChildren<TextLabel*>()) {
            // Only the start is compared, since the time that follows changes as until() moves the
            // clock.
            if (label->plainText().rfind("Too many wrong tries were made. It opens again in ", 0) ==
                0)
                return true;
        }
        return false;
    }));
    press("Folders on Studio desktop");

    // The picker's label carries the note "(not online)", but the message in the view uses the
    // bare host name.
    pick("Old laptop (not online)");
    EXPECT_TRUE(waitFor("Old laptop has OM-Share switched off."));
    ASSERT_NE(remote()->button("Try again"), nullptr);
    press("Check this network");
    EXPECT_TRUE(waitFor("Your computers can connect to each other directly."));
    pick("Spare desktop");
    EXPECT_TRUE(waitFor("Nothing is shared on Spare desktop yet."));
}

TEST_F(RemoteDemo, UnlockBrowseCopyAndFollowTheCopyToItsEnd) {
    pick("Studio desktop");
    press("Photos");
    ASSERT_TRUE(waitFor("Enter the PIN for “Photos”"));
    CodeBoxes* boxes = remote()->codeBoxes();
    ASSERT_NE(boxes, nullptr);
    // Six digits are enough to unlock: no button is pressed after them.
    QTest::keyClicks(boxes->field(), "246810");
    ASSERT_TRUE(waitFor("Tick files or folders to bring over."));
    // Rows are found by object name, "entry:" or "tick:" plus the path inside the shared folder,
    // so a row one level down is "entry:Drafts/notes.md". Each new level has to be awaited before
    // its rows can be clicked.
    ASSERT_TRUE(until([&] { return remote()->findChild<QAbstractButton*>("entry:Drafts"); }));
    remote()->findChild<QAbstractButton*>("entry:Drafts")->click();
    ASSERT_TRUE(
        until([&] { return remote()->findChild<QAbstractButton*>("entry:Drafts/notes.md"); }));
    EXPECT_FALSE(remote()->findChild<QAbstractButton*>("tick:Drafts/latest")->isEnabled())
        << "a link cannot be picked";
    // Clicking the row of a file picks it, whereas clicking the row of a folder opens it.
    remote()->findChild<QAbstractButton*>("entry:Drafts/notes.md")->click();
    harness.settle();
    remote()->findChild<QAbstractButton*>("entry:Drafts/Chapter 1")->click();
    ASSERT_TRUE(until([&] {
        return remote()->findChild<QAbstractButton*>("entry:Drafts/Chapter 1/outline.txt");
    }));
    remote()->findChild<QAbstractButton*>("tick:Drafts/Chapter 1/outline.txt")->click();
    harness.settle();
    // One pick came from the row in Drafts and one from the tick in Chapter 1, so 2 also proves
    // that a pick outlives moving to another folder.
    EXPECT_TRUE(shows(remote(), "2 selected"));
    press("Bring to this computer");
    ASSERT_TRUE(waitFor("Copies from Studio desktop"));
    // The lambda runs only when the assertion fails. It puts the labels beside the store's jobs,
    // which tells a view that lags behind from a copy that never ended.
    ASSERT_TRUE(waitFor("2 saved")) << [&] {
        std::string all;
        for (auto* label : remote()->findChildren<TextLabel*>())
            all += label->plainText() + " | ";
        for (const auto& j : harness.store->shared().remoteJobs.get())
            all += j.id + ":" + j.state + ":" + j.hostName + " ";
        return all;
    }();
    press("Show in Folder");
    ASSERT_EQ(harness.workspace.folders.size(), 1u);
    const auto folder = harness.workspace.folders[0];
    EXPECT_EQ(folder.filename(), "From Studio desktop");
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.md"));
    // The file came from Drafts/Chapter 1 but lies directly in the target folder, next to
    // notes.md: the path inside the share is not kept.
    EXPECT_TRUE(std::filesystem::exists(folder / "outline.txt"));

    // The padlock closes the folder again.
    press("Lock this folder");
    EXPECT_TRUE(waitFor("Enter the PIN for “Photos”"));
}

}  // namespace
}  // namespace omx::test
