// This computer's sharing against the development engine: switched on from the settings menu, a
// folder shared behind a PIN, locked, unlocked, given a new PIN and stopped, and a computer
// paired with the development code, all from the sheet.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <filesystem>
#include <thread>

#include "kit/qt/CodeBoxes.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "panel/qt/HeaderView.h"
#include "shared/qt/PairingSection.h"
#include "shared/qt/SecretFields.h"
#include "shared/qt/SharedFoldersSheet.h"
#include "store/EngineLink.h"
#include "support/qt/DemoSession.h"

namespace omx::test {
namespace {

TEST(DemoSharing, AFolderBehindAPinFromStartToStopAndAComputerPaired) {
    DemoSession demo;
    ASSERT_TRUE(demo.start());
    const TempHome& home = demo.home;
    PanelHarness& harness = demo.harness;
    const auto until = [&](const std::function<bool()>& predicate) {
        return demo.until(predicate);
    };
    // Asks the header for its menu at every call, so the lookup sees the items of that moment.
    // Null stands for an item that is not there, which is what the waits below poll for.
    const auto menuItem = [&](const QString& text) -> QAction* {
        for (QAction* action : harness.view().header()->buildMenu()->actions()) {
            if (action->text() == text) return action;
        }
        return nullptr;
    };
    // An ASSERT, because the trigger below uses the item without a null check.
    ASSERT_TRUE(until([&] { return menuItem("OM-Share") != nullptr; }));
    EXPECT_EQ(menuItem("Shared Folders\u2026"), nullptr);
    menuItem("OM-Share")->trigger();
    ASSERT_TRUE(until([&] { return menuItem("Shared Folders\u2026") != nullptr; }));
    EXPECT_TRUE(menuItem("OM-Share")->isChecked());
    menuItem("Shared Folders\u2026")->trigger();
    // Looked up anew at each use instead of being kept. The cast gives null while no sheet is open
    // and also when another kind of sheet is, so one wait covers both.
    const auto sheet = [&] { return dynamic_cast<SharedFoldersSheet*>(harness.view().sheet()); };
    ASSERT_TRUE(until([&] { return sheet() != nullptr; }));

    // Shared behind a PIN.
    const std::filesystem::path photos = home.path() / "Photos";
    std::filesystem::create_directories(photos);
    sheet()->shareButton()->click();
    ASSERT_TRUE(harness.dialogs.answerPicker(photos));
    ASSERT_TRUE(until([&] { return sheet()->addSecret() != nullptr; }));
    sheet()->addSecret()->firstBoxes()->setCode("135790");
    // The boxes for typing the PIN again come into being only after the first ones hold a code, so
    // they have to be waited for before they are used.
    ASSERT_TRUE(until([&] { return sheet()->addSecret()->againBoxes() != nullptr; }));
    sheet()->addSecret()->againBoxes()->setCode("135790");
    ASSERT_TRUE(until([&] { return sheet()->submitButton()->isEnabled(); }));
    sheet()->submitButton()->click();
    // A copy of the first shared folder in the store, or nothing when none is shared. The first is
    // enough because this test shares one folder at a time.
    const auto folder = [&]() -> std::optional<SharedFolder> {
        const auto& folders = harness.store->shared().folders.get();
        if (folders.empty()) return std::nullopt;
        return folders.front();
    };
    // Waits for both the store and the sheet to have the folder. The order of the two conditions
    // matters: the id may only be read once there is a folder.
    ASSERT_TRUE(until([&] { return folder() && sheet()->row(folder()->id); }));
    EXPECT_EQ(folder()->name, "Photos");
    EXPECT_EQ(sheet()->addFormView(), nullptr);
    const std::string id = folder()->id;
    // Finds the row by the saved id at each use, so no row pointer is held while the sheet is
    // brought up to date.
    const auto row = [&] { return sheet()->row(id); };

    // Locked and unlocked by hand.
    row()->lockButton()->click();
    // Waits on the lock state in the store, which the label checked next has to match.
    ASSERT_TRUE(until([&] { return folder()->locked; }));
    EXPECT_EQ(row()->lockButton()->label(), "Locked");
    row()->lockButton()->click();
    ASSERT_TRUE(until([&] { return !folder()->locked; }));

    // A new PIN, after a wrong current one.
    row()->changeButton()->click();
    ASSERT_TRUE(until([&] { return row()->changeForm() != nullptr; }));
    // 999999 is wrong on purpose, the folder having been shared with 135790. The new PIN is typed
    // only once: after the refusal just the current one is corrected, so Save can be enabled again
    // only if the form kept the new PIN.
    row()->currentSecret()->boxes()->setCode("999999");
    row()->newSecret()->firstBoxes()->setCode("246813");
    ASSERT_TRUE(until([&] { return row()->newSecret()->againBoxes() != nullptr; }));
    row()->newSecret()->againBoxes()->setCode("246813");
    ASSERT_TRUE(until([&] { return row()->saveButton()->isEnabled(); }));
    row()->saveButton()->click();
    ASSERT_TRUE(until([&] { return row()->changeError()->isVisible(); }));
    EXPECT_EQ(row()->changeError()->plainText(), "The current PIN or password is not right.");
    row()->currentSecret()->boxes()->setCode("135790");
    ASSERT_TRUE(until([&] { return row()->saveButton()->isEnabled(); }));
    row()->saveButton()->click();
    ASSERT_TRUE(until([&] { return row()->changeForm() == nullptr; }));

    // Stopped.
    row()->stopButton()->click();
    // Stopping asks first, and the folder goes from the store only after answer 0.
    ASSERT_TRUE(harness.dialogs.answerAlert(0));
    ASSERT_TRUE(until([&] { return harness.store->shared().folders.get().empty(); }));
    EXPECT_TRUE(std::filesystem::is_directory(photos)) << "nothing in the folder is deleted";

    // Paired with the development code.
    ComputersSection* computers = sheet()->computers();
    computers->pairButton()->click();
    // The first opening is there to get the device list. A computer is chosen only from candidates
    // known as the form opens, so the form is cancelled and opened again once the list has
    // arrived.
    ASSERT_TRUE(until([&] { return !harness.store->account().otherDevices.get().empty(); }));
    computers->cancelButton()->click();
    computers->pairButton()->click();
    harness.settle();
    // Without a chosen computer the submit button would stay disabled, however good the code.
    ASSERT_FALSE(computers->state().deviceId.empty());
    computers->codeField()->setFocus();
    QTest::keyClicks(computers->codeField(), "dev42-pair7");
    ASSERT_TRUE(until([&] { return computers->submitButton()->isEnabled(); }));
    computers->submitButton()->click();
    ASSERT_TRUE(until([&] { return !computers->addForm()->isVisible(); }));
    ASSERT_TRUE(until([&] { return computers->hostRow("host-studio") != nullptr; }));
}

}  // namespace
}  // namespace omx::test
