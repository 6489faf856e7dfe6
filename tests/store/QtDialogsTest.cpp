// The Qt dialogs: shown without blocking, answered through the completion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "platform/qt/QtDialogs.h"
#include "support/TempHome.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

// Finds the first visible top-level widget of the given type, or null. Visibility matters because
// a closed dialog can remain in Qt's list until it is deleted. The list covers the whole
// application, so each test has to close what it opened.
template <class Dialog>
Dialog* shownDialog() {
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Compares the text as Qt stores it, with any doubled ampersand still in it. Null when no button
// matches, so callers check before they click.
QPushButton* buttonTitled(QMessageBox* box, const QString& title) {
    for (auto* button : box->buttons()) {
        if (button->text() == title) return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

// escapeButton is an index into buttons: 2 is "Cancel". Answers use the same numbering.
AlertRequest quitAlert() {
    return {.message = "A transfer is still in progress",
            .informativeText = "Quitting now will interrupt it.",
            .buttons = {"Wait", "Quit Anyway", "Cancel"},
            .escapeButton = 2};
}

TEST(QtDialogs, AnAlertReturnsAtOnceAndAnswersWithTheButtonClicked) {
    QtDialogs dialogs;
    std::vector<std::optional<std::size_t>> answers;
    dialogs.alert(quitAlert(), [&](std::optional<std::size_t> a) { answers.push_back(a); });
    // A dialog run in its own event loop would not return from alert() until somebody clicked. No
    // answer may have arrived at this point.
    EXPECT_TRUE(answers.empty());
    auto* box = shownDialog<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "A transfer is still in progress");
    EXPECT_EQ(box->informativeText(), "Quitting now will interrupt it.");
    // With plain text, characters that look like markup in a message are shown as they are.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    ASSERT_EQ(box->buttons().size(), 3);
    // The first title in the request becomes the default button, the one that Return presses.
    EXPECT_EQ(box->defaultButton(), buttonTitled(box, "Wait"));
    auto* quitAnyway = buttonTitled(box, "Quit Anyway");
    ASSERT_NE(quitAnyway, nullptr);
    quitAnyway->click();
    settle();
    // The answer is the position in the request, 1 for "Quit Anyway", whatever order the platform
    // lays the buttons out in. It comes exactly once.
    EXPECT_EQ(answers, (std::vector<std::optional<std::size_t>>{1}));
    EXPECT_EQ(shownDialog<QMessageBox>(), nullptr);
}

TEST(QtDialogs, EscapeAnswersWithTheEscapeButton) {
    QtDialogs dialogs;
    std::vector<std::optional<std::size_t>> answers;
    dialogs.alert(quitAlert(), [&](std::optional<std::size_t> a) { answers.push_back(a); });
    auto* box = shownDialog<QMessageBox>();
    ASSERT_NE(box, nullptr);
    // Escape clicks nothing, yet the completion gets 2, the request's escapeButton, and not an
    // empty answer.
    QTest::keyClick(box, Qt::Key_Escape);
    settle();
    EXPECT_EQ(answers, (std::vector<std::optional<std::size_t>>{2}));
}

TEST(QtDialogs, AmpersandsInButtonTitlesStayCharacters) {
    QtDialogs dialogs;
    dialogs.alert({.message = "m", .buttons = {"Save & Quit"}}, [](std::optional<std::size_t>) {});
    auto* box = shownDialog<QMessageBox>();
    ASSERT_NE(box, nullptr);
    // Qt takes a single ampersand in a button's text as the mark of a shortcut key and draws a
    // doubled one as a character. The title "Save & Quit" must therefore be stored with two.
    EXPECT_NE(buttonTitled(box, "Save && Quit"), nullptr);
    // Closes the box so that a later test does not find it among the top-level widgets.
    box->done(0);
    settle();
}

TEST(QtDialogs, TheFolderPickerAnswersWithTheChosenFolderOrNone) {
    TempHome home;
    const auto start = home.path() / "Received";
    // Creates "Received" as well as "Photos", since the picker needs an existing folder to start
    // in and another to choose.
    std::filesystem::create_directories(start / "Photos");
    QtDialogs dialogs;
    std::vector<std::optional<std::filesystem::path>> answers;
    // Used twice, once to choose and once to cancel, with the answers gathered in one list.
    const auto pick = [&] {
        dialogs.pickFolder(
            {.message = "Where should Ombrix save the files you receive?", .startFolder = start},
            [&](std::optional<std::filesystem::path> folder) { answers.push_back(folder); });
    };
    pick();
    auto* dialog = shownDialog<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Where should Ombrix save the files you receive?");
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Choose");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    // The picker opens in the folder given, not in the working directory.
    EXPECT_EQ(std::filesystem::path(dialog->directory().absolutePath().toStdString()), start);
    dialog->selectFile(QString::fromStdString((start / "Photos").string()));
    // QFileDialog makes accept() protected while QDialog has it public. The call through the base
    // class compiles and, being virtual, still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
    settle();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(*answers[0], start / "Photos");

    pick();
    dialog = shownDialog<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    // Cancelling also calls the completion, with no folder, so a caller is not left waiting.
    static_cast<QDialog*>(dialog)->reject();
    settle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1]);
}

// Modal to the application, so that no second one opens behind it; raised on request.
TEST(QtDialogs, DialogsAreApplicationModalAndRaisedWhileOpen) {
    QtDialogs dialogs;
    dialogs.alert(quitAlert(), [](std::optional<std::size_t>) {});
    auto* box = shownDialog<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    // Raising must leave the open dialog open and shown.
    dialogs.raiseOpen();
    EXPECT_TRUE(box->isVisible());
    box->done(0);
    settle();
    dialogs.pickFolder({.message = "m"}, [](std::optional<std::filesystem::path>) {});
    auto* picker = shownDialog<QFileDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowModality(), Qt::ApplicationModal);
    static_cast<QDialog*>(picker)->reject();
    settle();
    // Both dialogs are closed by now. Raising has to cope with none being open and must not use a
    // pointer to one that is gone.
    dialogs.raiseOpen();
}

}  // namespace
}  // namespace omx::test
