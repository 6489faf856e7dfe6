// The shared folders sheet in the panel, on the fake store: its forms, rows and alerts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QScrollArea>

#include "SharedSheetHost.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextLabel.h"
#include "panel/qt/HeaderView.h"
#include "shared/qt/PairingSection.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

// The sheet is not opened in a SetUp, because each test gives the host its own folders, blocked
// computers and requests first.
class SharedFoldersSheetViewTest : public ::testing::Test {
protected:
    // "+ Share a folder…" and the picker's answer.
    void startAdd(const std::string& path) {
        // Plays the whole pick: the button asks for a folder, the picker is answered, and settling
        // lets the form appear. The ASSERT checks leave only this helper when they fail, so the
        // calling test would still go on.
        host.click(sheet->shareButton());
        ASSERT_EQ(host.harness.dialogs.folders.back().prompt, "Share");
        host.harness.dialogs.answerPicker(std::filesystem::path(path));
        host.harness.settle();
        ASSERT_NE(sheet->addFormView(), nullptr);
    }
    // Looked up by id at the moment of use, so the tests get the row as it stands after a reply
    // has brought a new list.
    SharedFolderRow* row(const std::string& id) const { return sheet->row(id); }

    SharedSheetHost host;
    // A plain pointer to a sheet owned elsewhere. It is no longer usable once the sheet has
    // closed, so tests that close it ask the host again.
    SharedFoldersSheet* sheet = nullptr;
};

TEST_F(SharedFoldersSheetViewTest, SharingAFolderBehindAPin) {
    sheet = host.open();
    ASSERT_NE(sheet, nullptr);
    // Nothing is shared yet, so the sheet explains that instead of showing rows.
    EXPECT_TRUE(sheet->emptyText()->isVisible());
    startAdd("/Users/me/Photos 2024");
    EXPECT_FALSE(sheet->emptyText()->isVisible()) << "hidden while the form is open";
    // The field starts with the last part of the picked path, while the label below it keeps the
    // full path.
    EXPECT_EQ(sheet->nameField()->plainText(), "Photos 2024");
    EXPECT_EQ(sheet->pathLabel()->plainText(), "/Users/me/Photos 2024");
    EXPECT_FALSE(sheet->submitButton()->isEnabled()) << "no PIN accepted yet";
    host.acceptPin(sheet->addSecret(), "135790");
    EXPECT_TRUE(sheet->submitButton()->isEnabled());

    // A cleared name is left to the engine.
    host.type(sheet->nameField(), "");
    host.mark();
    host.click(sheet->submitButton());
    ASSERT_EQ(host.sent("shared_add").size(), 1u);
    // The whole message is compared, so a "name" entry, even an empty one, would fail the test.
    // Leaving the key out is how a cleared name is passed on.
    EXPECT_EQ(host.sent("shared_add")[0], (Json{{"cmd", "shared_add"},
                                                {"path", "/Users/me/Photos 2024"},
                                                {"kind", "pin"},
                                                {"secret", "135790"},
                                                {"mode", "read"}}));
    // While the request runs the button both says so and is disabled, which keeps a second click
    // from sending the folder twice.
    EXPECT_EQ(sheet->submitButton()->label(), "Sharing\u2026");
    EXPECT_FALSE(sheet->submitButton()->isEnabled());

    // The reply carries the full list of folders, and the new row comes from that list.
    host.succeed("shared_add", statusJson(Json::array({folderJson("s1", "Photos 2024")})));
    EXPECT_EQ(sheet->addFormView(), nullptr);
    EXPECT_TRUE(sheet->shareButton()->isVisible());
    ASSERT_NE(row("s1"), nullptr);
    // The form's data is checked as well as its view: closing must not leave the PIN behind.
    EXPECT_EQ(sheet->addForm().secret, "");
}

TEST_F(SharedFoldersSheetViewTest, AFailedAddKeepsTheFormAndAStaleOneIsDropped) {
    sheet = host.open();
    startAdd("/data/Music");
    host.acceptPin(sheet->addSecret(), "135790");
    host.click(sheet->submitButton());
    // A failure has to leave the form as the user filled it.
    host.fail("shared_add", "That folder does not exist.");
    EXPECT_TRUE(sheet->addError()->isVisible());
    EXPECT_EQ(sheet->addError()->plainText(), "That folder does not exist.");
    EXPECT_EQ(sheet->nameField()->plainText(), "Music");
    // The PIN stays accepted along with its text, which is why the button below is enabled without
    // another check.
    EXPECT_EQ(sheet->addSecret()->secret(), "135790");
    EXPECT_TRUE(sheet->submitButton()->isEnabled()) << "it can be sent again";

    // Cancelled while the request runs and started again: the old success closes nothing.
    host.click(sheet->submitButton());
    host.click(sheet->addCancelButton());
    EXPECT_EQ(sheet->addFormView(), nullptr);
    startAdd("/data/Video");
    // The answer to the first, cancelled add arrives while the second form is open. It lists
    // Music, so taking it for the new form would close the form for Video.
    host.succeed("shared_add", statusJson(Json::array({folderJson("s1", "Music")})));
    ASSERT_NE(sheet->addFormView(), nullptr);
    // The name tells the two forms apart: an open form alone would not prove that it is the newer
    // one.
    EXPECT_EQ(sheet->nameField()->plainText(), "Video");
}

TEST_F(SharedFoldersSheetViewTest, ChangingASecret) {
    // One folder of each kind, so the button labels and the form's move between rows can be
    // checked on both.
    sheet =
        host.open(Json::array({folderJson("a", "Photos"), folderJson("b", "Taxes", "password")}));
    ASSERT_NE(row("a"), nullptr);
    EXPECT_EQ(row("a")->changeButton()->label(), "Change PIN\u2026");
    EXPECT_EQ(row("b")->changeButton()->label(), "Change password\u2026");
    host.click(row("a")->changeButton());
    ASSERT_NE(row("a")->changeForm(), nullptr);
    // Leaves digits in the first row's form so that the move to the second row has an entry to
    // lose.
    row("a")->currentSecret()->boxes()->setCode("111111");
    host.harness.settle();
    host.click(row("b")->changeButton());
    EXPECT_EQ(row("a")->changeForm(), nullptr) << "the form moves to the other row";
    ASSERT_NE(row("b")->changeForm(), nullptr);
    EXPECT_EQ(row("b")->currentSecret()->text(), "") << "with empty entries";
    host.click(row("b")->changeButton());
    EXPECT_EQ(row("b")->changeForm(), nullptr) << "its own button closes it";

    host.click(row("a")->changeButton());
    // Kept through the failed save, since the checks after it must look at the same open form.
    // After the success the row is looked up again.
    SharedFolderRow* r = row("a");
    EXPECT_FALSE(r->saveButton()->isEnabled());
    // The current PIN is filled in straight away and no check of it is awaited here; the engine
    // judges it when the change is sent.
    r->currentSecret()->boxes()->setCode("111111");
    host.harness.settle();
    EXPECT_FALSE(r->saveButton()->isEnabled()) << "no new PIN accepted";
    host.acceptPin(r->newSecret(), "135790");
    EXPECT_TRUE(r->saveButton()->isEnabled());
    host.mark();
    host.click(r->saveButton());
    EXPECT_FALSE(r->saveButton()->isEnabled()) << "not sent twice while it runs";
    // A direct click on the disabled button. Qt widgets drop mouse presses while disabled, so the
    // count below stays at one.
    QTest::mouseClick(r->saveButton(), Qt::LeftButton);
    host.harness.settle();
    ASSERT_EQ(host.sent("shared_change_secret").size(), 1u);
    // Both secrets travel in one message, with the kind describing the new one.
    EXPECT_EQ(host.sent("shared_change_secret")[0], (Json{{"cmd", "shared_change_secret"},
                                                          {"id", "a"},
                                                          {"oldSecret", "111111"},
                                                          {"kind", "pin"},
                                                          {"secret", "135790"}}));
    // The failure concerns the current PIN, so the new one, which had already been accepted, must
    // survive it.
    host.fail("shared_change_secret", "The current PIN or password is not right.");
    EXPECT_EQ(r->changeError()->plainText(), "The current PIN or password is not right.");
    EXPECT_TRUE(r->changeError()->isVisible());
    EXPECT_EQ(r->currentSecret()->text(), "") << "only the current PIN is typed again";
    EXPECT_EQ(r->newSecret()->secret(), "135790");
    // Typing the current PIN again is all it takes to send once more; the new PIN goes through no
    // second check.
    r->currentSecret()->boxes()->setCode("222333");
    host.harness.settle();
    host.click(r->saveButton());
    host.succeed("shared_change_secret", statusJson(Json::array({folderJson("a", "Photos")})));
    // The successful reply closes the form, while the folder's row stays.
    EXPECT_EQ(row("a")->changeForm(), nullptr);
}

TEST_F(SharedFoldersSheetViewTest, LockUnlockStopAndTheLockAllOption) {
    // The last argument makes the folder start out locked.
    sheet = host.open(Json::array({folderJson("a", "Photos", "pin", true)}));
    AccentButton* lock = row("a")->lockButton();
    // The label names the present state and not what a click does: clicking "Locked" sends an
    // unlock. The prominent look goes with the locked state.
    EXPECT_EQ(lock->label(), "Locked");
    EXPECT_TRUE(lock->prominent());
    EXPECT_GE(lock->width(), 96);
    host.mark();
    host.click(lock);
    EXPECT_EQ(host.sent("shared_unlock").size(), 1u);
    // The row is read again after this reply, whose list has the folder unlocked.
    host.succeed("shared_unlock", statusJson(Json::array({folderJson("a", "Photos")})));
    EXPECT_EQ(row("a")->lockButton()->label(), "Unlocked");
    EXPECT_FALSE(row("a")->lockButton()->prominent());
    // The same button now sends the opposite command, because the folder's state has changed.
    host.click(row("a")->lockButton());
    EXPECT_EQ(host.sent("shared_lock").size(), 1u);

    // Stopping asks first, and nothing is sent until the alert is answered.
    host.click(row("a")->stopButton());
    ASSERT_EQ(host.harness.dialogs.alerts.size(), 1u);
    EXPECT_EQ(host.harness.dialogs.alerts[0].message, "Stop sharing \u201cPhotos\u201d?");
    EXPECT_EQ(host.harness.dialogs.alerts[0].buttons,
              (std::vector<std::string>{"Stop sharing", "Cancel"}));
    // The answer is an index into the buttons checked above: 1 is "Cancel" and 0 is "Stop
    // sharing".
    host.harness.dialogs.answerAlert(1);
    host.harness.settle();
    EXPECT_TRUE(host.sent("shared_remove").empty()) << "Cancel removes nothing";
    host.click(row("a")->stopButton());
    host.harness.dialogs.answerAlert(0);
    host.harness.settle();
    // Exactly one message after two alerts, so the cancelled one left nothing waiting to be sent.
    ASSERT_EQ(host.sent("shared_remove").size(), 1u);
    EXPECT_EQ(host.sent("shared_remove")[0]["id"], "a");

    // The option is on in the status the host opens with, so one click has to send false.
    EXPECT_TRUE(sheet->lockAllToggle()->isChecked());
    host.click(sheet->lockAllToggle());
    ASSERT_EQ(host.sent("shared_lock_all").size(), 1u);
    EXPECT_EQ(host.sent("shared_lock_all")[0]["on"], false);
}

TEST_F(SharedFoldersSheetViewTest, LockoutLinesCountDownOnTheVirtualClock) {
    // d1 is locked out twice, of this folder for 900000 ms and of all folders for 5000 ms. Folder
    // a must show its own longer time, while folder b, with no lock-outs of its own, shows the
    // general one.
    Json own = folderJson("a", "Photos");
    own["lockedDevices"] =
        Json::array({{{"deviceId", "d1"}, {"name", "Study Mac"}, {"retryAfterMs", 900000}}});
    sheet =
        host.open(Json::array({own, folderJson("b", "Taxes")}),
                  Json::array({{{"deviceId", "d1"}, {"name", "Study Mac"}, {"retryAfterMs", 5000}},
                               {{"deviceId", "d2"}, {"manual", true}}}));
    // Finds the row and its labels anew on each call, so a reading taken after the clock moves
    // sees the current texts.
    const auto lines = [&](const std::string& id) {
        std::vector<std::string> texts;
        for (TextLabel* label : row(id)->lockoutTexts())
            texts.push_back(label->plainText());
        return texts;
    };
    // d2 has no name and no time, so its line says "Another computer" and carries no countdown. It
    // applies to all folders and so appears under folder a too.
    const std::string manual =
        "Another computer is locked out of all your shared folders until you reset it after too "
        "many wrong tries.";
    EXPECT_EQ(
        lines("a"),
        (std::vector<std::string>{
            "Study Mac is locked out of this folder for 00:00:15:00 after too many wrong tries.",
            manual}));
    // One second passes with no new status, so the lines must count by themselves: 900000 - 1000
    // ms gives 14:59 in row a, and 5000 - 1000 ms gives 00:04 in row b.
    host.harness.clock.advance(Millis(1000));
    host.harness.settle();
    EXPECT_EQ(lines("a")[0],
              "Study Mac is locked out of this folder for 00:00:14:59 after too many wrong tries.");
    EXPECT_EQ(lines("b")[0],
              "Study Mac is locked out of all your shared folders for 00:00:00:04 after too many "
              "wrong tries.");
    // The pointer is tested first, so a row without a hint fails the check instead of crashing the
    // test.
    EXPECT_TRUE(row("b")->resetHint() && row("b")->resetHint()->isVisible())
        << "the hint shows in rows without lock-outs of their own";
    host.mark();
    // The buttons follow the order of the lock-out lines. In row b that is d1 and then d2, so
    // index 1 resets d2.
    host.click(row("b")->resetButtons()[1]);
    ASSERT_EQ(host.sent("shared_reset_device").size(), 1u);
    EXPECT_EQ(host.sent("shared_reset_device")[0]["deviceId"], "d2");
}

TEST_F(SharedFoldersSheetViewTest, UnlockRequestsUnderTheirFolder) {
    // The three lists are the folders, the computers blocked from all folders and the unlock
    // requests. The second request names folder "zz", which is not among the folders.
    sheet = host.open(Json::array({folderJson("a", "Photos")}), Json::array(),
                      Json::array({requestJson("u1", "a", "Photos", "Study Mac"),
                                   requestJson("u2", "zz", "Gone", "Study Mac")}));
    ASSERT_EQ(row("a")->requestTexts().size(), 1u)
        << "a request for an unknown folder is not shown";
    EXPECT_EQ(
        row("a")->requestTexts()[0]->plainText(),
        "Study Mac asked for this folder to be unlocked. It still needs the PIN or password.");
    host.mark();
    host.click(row("a")->unlockButtons()[0]);
    ASSERT_EQ(host.sent("shared_unlock_answer").size(), 1u);
    // The answer names the request, "u1", and not the folder it is about.
    EXPECT_EQ(host.sent("shared_unlock_answer")[0]["id"], "u1");
    // No reply has been given at this point, so the request has to disappear on the click itself.
    EXPECT_TRUE(row("a")->requestTexts().empty()) << "it leaves at once";
}

TEST_F(SharedFoldersSheetViewTest, CloseButtonAndEscapeCloseIt) {
    sheet = host.open();
    EXPECT_EQ(sheet->closeButton()->accessibleName(), "Close");
    host.click(sheet->closeButton());
    // Closing goes through the store's flag, and the sheet is gone once that flag is false. Both
    // ends are checked.
    EXPECT_FALSE(host.harness.store->showShared().get());
    EXPECT_EQ(host.sheet(), nullptr);

    // Opened from the menu, with the focus on the panel under it: Escape closes the sheet.
    // Keys reach widgets only in the active window.
    host.harness.view().hide();
    host.harness.view().setAttribute(Qt::WA_DontShowOnScreen, false);
    // Stops the test if the window did not become active: there would then be no focus widget to
    // send the key to.
    ASSERT_TRUE(activate(&host.harness.view()));
    // Puts the focus outside the sheet, so that Escape has to work even when the sheet was opened
    // without a click inside it.
    host.harness.view().header()->setFocus();
    sheet = host.open();
    ASSERT_NE(sheet, nullptr);
    // The key goes to whatever holds the focus once the sheet is open, as a real key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    host.harness.settle();
    EXPECT_FALSE(host.harness.store->showShared().get());
}

TEST_F(SharedFoldersSheetViewTest, ASheetClosedWhileItsFormsWaitIsLeftAlone) {
    sheet = host.open(Json::array({folderJson("a", "Photos")}));
    startAdd("/data/Music");
    // Entering the PIN starts a check of it, which is left unanswered while the sheet closes.
    sheet->addSecret()->firstBoxes()->setCode("135790");
    host.harness.settle();
    host.click(sheet->closeButton());
    ASSERT_EQ(host.sheet(), nullptr);
    // The check, the picker and the add reply all come after the sheet is gone.
    EXPECT_TRUE(host.succeed("shared_check_secret", {{"ok", true}}));
    // Opens a second sheet through the store. The pointer from the first one is dead and has to be
    // fetched again before use.
    host.harness.store->setShowShared(true);
    host.harness.settle();
    sheet = host.sheet();
    host.click(sheet->shareButton());
    host.click(sheet->closeButton());
    // The picker outlives the sheet that asked for it. Its late answer must neither reach the
    // closed sheet nor bring a new one up.
    host.harness.dialogs.answerPicker(std::filesystem::path("/data/Late"));
    host.harness.settle();
    EXPECT_EQ(host.sheet(), nullptr);
}

TEST_F(SharedFoldersSheetViewTest, ItFitsThePanelsWidthAtEveryTextSize) {
    for (double scale : {1.0, 1.75}) {
        // A host of its own for each size, as scale and colour scheme are set when it is made.
        // Dark is chosen so that the colour checks below can tell the panel's colours from light
        // ones.
        SharedSheetHost sized(scale, ColorScheme::dark);
        Json locked = folderJson("a", "Taxes", "password", true);
        // Adds the status text about the owner's lock, giving the row more to fit in.
        locked["lockedByOwner"] = true;
        SharedFoldersSheet* shown = sized.open(Json::array({locked}));
        // The picker for computers has to be opened first, and the reply to "devices" then fills
        // it.
        sized.click(shown->computers()->pairButton());
        sized.succeed("devices", Json::array({{{"deviceId", "d1"},
                                               {"name", "Study Mac"},
                                               {"platform", "macos"},
                                               {"self", false}}}));
        QScrollArea* scroll = shown->scrollArea();
        // Content wider than the viewport would be cut off or need sideways scrolling.
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << scale;
        // The picker is drawn in the panel's colours, not the desktop's light ones.
        QComboBox* picker = shown->computers()->computerPicker();
        // QColor's rgb() carries the alpha value in its top byte. The mask leaves the 24 colour
        // bits, the form in which the tokens are compared.
        EXPECT_EQ(picker->palette().color(QPalette::Button).rgb() & 0xFFFFFF, Tokens::panel2.dark);
        EXPECT_EQ(picker->palette().color(QPalette::ButtonText).rgb() & 0xFFFFFF, Tokens::ink.dark);
    }
}

TEST_F(SharedFoldersSheetViewTest, EveryControlHasASpokenName) {
    Json own = folderJson("a", "Photos");
    // A lock-out and an unlock request are set up so that the row also has its reset and unlock
    // buttons.
    own["lockedDevices"] =
        Json::array({{{"deviceId", "d1"}, {"name", "Study Mac"}, {"retryAfterMs", 9000}}});
    sheet = host.open(Json::array({own}), Json::array(),
                      Json::array({requestJson("u1", "a", "Photos", "Study Mac")}));
    // Both forms and the pairing part are opened before the search, since a closed form's controls
    // would not be looked at.
    startAdd("/data/Music");
    host.click(row("a")->changeButton());
    host.click(sheet->computers()->pairButton());
    // findChildren searches the whole tree below the sheet, so controls inside rows and forms are
    // covered without being listed here.
    for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>()) {
        // Hidden controls are skipped, as a screen reader does not offer them.
        if (!button->isVisible()) continue;
        // The object name is printed because the missing spoken name could not say which control
        // failed.
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    }
    for (QLineEdit* field : sheet->findChildren<QLineEdit*>()) {
        if (!field->isVisible()) continue;
        EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
    }
}

// At every text size nothing in the sheet runs past it, whatever a folder is called.
TEST(SharedFolderRowFit, NothingRunsPastTheSheetAtAnyTextSize) {
    for (const auto& level : PanelMetrics::levels) {
        // Text size belongs to the host, so each level builds the panel anew; this is why the test
        // does without the fixture and its single host.
        SharedSheetHost host(level.scale);
        SharedFoldersSheet* sheet =
            host.open(Json::array({folderJson("s1", "Photos", "password"),
                                   folderJson("s2", std::string(200, 'n'), "pin", true)}));
        ASSERT_NE(sheet, nullptr);
        const std::string where(level.name);
        // Adds a failure per widget that runs over instead of stopping at the first, so one run
        // names them all along with the text size.
        for (const auto& past : pastRightEdge(&host.harness.view()))
            ADD_FAILURE() << where << ": " << past;
    }
}

}  // namespace
}  // namespace omx::test
