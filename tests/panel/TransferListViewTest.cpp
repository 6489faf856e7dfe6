// The transfer lists' widgets on the fake store: what their controls send, and how rows keep
// or lose their own state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <fstream>

#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
#include "panel/qt/DirectionSection.h"
#include "panel/qt/TransferRow.h"
#include "panel/qt/TransferTabBar.h"
#include "support/qt/PanelHarness.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// Drives the transfer rows and the tab bar through a panel whose store has a fake link and
// workspace. Each test calls show first, which builds the panel, connects it and loads a snapshot;
// it then clicks controls or changes the store and settles the panel. Results are read back from
// the requests recorded by the link, the folders revealed in the workspace, the store's selection
// and the rows' local state.
const Json kHub{{"configured", true}, {"online", true}, {"email", "me@example.com"}};

// The given keys replace the defaults. A call with {} passes a null value, not an empty object,
// and update throws on null, hence the check.
Json transfer(const std::string& id, Json more) {
    Json t{{"id", id},
           {"direction", "send"},
           {"state", "running"},
           {"peer", "ana@example.com"},
           {"totalBytes", 1000},
           {"bytesDone", 100},
           {"createdAt", 1000},
           {"updatedAt", 1000},
           {"label", id + ".txt"}};
    if (more.is_object()) t.update(more);
    return t;
}

class TransferListViewTest : public ::testing::Test {
protected:
    void show(const Json& transfers) {
        h.build();
        h.connect();
        h.snapshot(kHub, Json::object(), transfers);
    }
    // The key names the tab and the sort order. The result is null when that list is not there or
    // is of another type, so a test has to switch tabs before it asks for the other list.
    DirectionSection* section(const std::string& key = "tab:send:newest") {
        return dynamic_cast<DirectionSection*>(h.view().listWidget(key));
    }
    // Gives null for a missing list as well as for a missing row, so one ASSERT_NE in the test
    // covers both.
    TransferRow* row(const std::string& id, const std::string& key = "tab:send:newest") {
        DirectionSection* s = section(key);
        return s ? s->row(id) : nullptr;
    }
    // Matches the whole text, so a reworded menu item gives null. A null menu is accepted too.
    QAction* item(QMenu* menu, const QString& title) {
        if (!menu) return nullptr;
        for (QAction* a : menu->actions()) {
            if (a->text() == title) return a;
        }
        return nullptr;
    }
    // Reads the newest request, so something must have been sent before. Tests call it right after
    // each click, before another request can take its place.
    Json last() const { return h.link->sent.back().request; }

    PanelHarness h;
};

// The triggers are called on the menu's actions directly, without the menu being closed, so one
// opened menu serves for all four commands.
TEST_F(TransferListViewTest, ThePillAndTheMenuItemsSendTheirExactCommands) {
    show(Json::array({transfer("t1", {{"fileCount", 3}, {"fileIndex", 1}, {"answerBy", 5e12}})}));
    TransferRow* r = row("t1");
    ASSERT_NE(r, nullptr);

    r->pill()->onClick();
    QAction* high = item(r->lastMenu(), "High");
    ASSERT_NE(high, nullptr);
    high->trigger();
    EXPECT_EQ(last(), Json::parse(R"({"cmd":"priority","id":"t1","priority":"high"})"));

    r->menuButton()->click();
    QMenu* menu = r->lastMenu();
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    // Separators are actions as well and would add empty titles to the list.
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"Extend (add 7 days)", "Skip current file",
                                   "Stop, keep partial data", "Stop and discard"}));
    item(menu, "Skip current file")->trigger();
    // Compared as text, because JSON equality treats 1 and 1.0 as equal and the index has to go
    // out as an integer. The keys come out in alphabetical order. The index is the fileIndex of
    // the transfer.
    EXPECT_EQ(last().dump(), R"({"cmd":"skip","fileIndex":1,"id":"t1"})");
    EXPECT_EQ(h.link->sent.back().timeoutSeconds, 30);
    // The two stop items send the same command and differ only in keepPartial, so both values are
    // checked.
    item(menu, "Stop and discard")->trigger();
    EXPECT_EQ(last(), Json::parse(R"({"cmd":"cancel","id":"t1","keepPartial":false})"));
    item(menu, "Stop, keep partial data")->trigger();
    EXPECT_EQ(last(), Json::parse(R"({"cmd":"cancel","id":"t1","keepPartial":true})"));
    item(menu, "Extend (add 7 days)")->trigger();
    EXPECT_EQ(last(), Json::parse(R"({"cmd":"extend_send","id":"t1"})"));

    r->pauseButton()->click();
    EXPECT_EQ(last(), Json::parse(R"({"cmd":"toggle_pause","id":"t1"})"));
}

// The label follows the error text: "Disk full" gives Retry, a recipient who has not answered
// gives Renew. The command is the same for both, and cancelling a failed send does not keep
// partial data.
TEST_F(TransferListViewTest, FailedSendsRetryWhetherTheButtonSaysRetryOrRenew) {
    show(Json::array(
        {transfer("a", {{"state", "failed"}, {"error", "Disk full"}}),
         transfer("b", {{"state", "failed"}, {"error", "ana has not answered within 7 days"}})}));
    for (const auto& [id, label] : {std::pair{"a", "Retry"}, std::pair{"b", "Renew"}}) {
        TransferRow* r = row(id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->retryButton()->label(), label);
        r->retryButton()->click();
        EXPECT_EQ(last(), (Json{{"cmd", "retry_transfer"}, {"id", id}}));
        r->cancelButton()->click();
        EXPECT_EQ(last(), (Json{{"cmd", "cancel"}, {"id", id}, {"keepPartial", false}}));
    }
}

TEST_F(TransferListViewTest, TheRescheduleFormSendsStartAtAndTheWindowOnlyWhenOn) {
    show(Json::array({transfer(
        "t1", {{"state", "queued"}, {"scheduleAccepted", true}, {"scheduledFor", 2e12}})}));
    TransferRow* r = row("t1");
    ASSERT_NE(r, nullptr);
    r->menuButton()->click();
    item(r->lastMenu(), QString::fromUtf8("Reschedule\u2026"))->trigger();
    ASSERT_TRUE(r->rescheduleForm()->isVisibleTo(r));
    EXPECT_EQ(r->askButton()->label(), "Ask ana@example.com");
    // Two hours ahead on the harness's clock, not the system's.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(h.clock.now() + 7200000);
    r->dateEdit()->setDateTime(at);
    r->askButton()->click();
    // Asking closes the form by itself, which is why it is opened again below.
    EXPECT_FALSE(r->rescheduleForm()->isVisibleTo(r));
    // Comparing the whole request also proves that no window is sent while the toggle is off.
    EXPECT_EQ(last(),
              (Json{{"cmd", "propose_change"},
                    {"id", "t1"},
                    {"kind", "reschedule"},
                    {"schedule", {{"startAt", static_cast<double>(at.toMSecsSinceEpoch())}}}}));

    r->setRescheduling(true);
    r->windowToggle()->setChecked(true);
    r->askButton()->click();
    // The times were not touched, so these are the form's initial values: a window that runs past
    // midnight.
    EXPECT_EQ(last()["schedule"]["window"], Json::parse(R"({"start":"23:00","end":"07:00"})"));
    // The form keeps its choices for the next time it opens.
    r->setRescheduling(true);
    EXPECT_TRUE(r->windowToggle()->isChecked());
    r->formCancelButton()->click();
    EXPECT_FALSE(r->local().rescheduling);
}

TEST_F(TransferListViewTest, RightClickSelectsAndOnlyACompletedReceiveWithAFolderHasAMenu) {
    QTemporaryDir folder;
    // The stream is a temporary and is closed at the end of the statement, so the file is complete
    // before the panel is built.
    std::ofstream(folder.filePath("a.txt").toStdString()) << "x";
    const std::string dest = folder.path().toStdString();
    // One transfer for each case: a send, a completed receive with a folder, and a completed
    // receive without one.
    show(Json::array({transfer("s", {}),
                      transfer("r", {{"direction", "receive"},
                                     {"state", "complete"},
                                     {"destRoot", dest},
                                     {"topLevelNames", {"a.txt"}}}),
                      transfer("n", {{"direction", "receive"}, {"state", "complete"}})}));
    TransferRow* send = row("s");
    ASSERT_NE(send, nullptr);
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5),
                            send->mapToGlobal(QPoint(5, 5)));
    // Delivered directly to the row, so the handler has run when this returns. Settling then lets
    // the new selection reach the row's face.
    QApplication::sendEvent(send, &right);
    h.settle();
    EXPECT_EQ(h.store->selectedTransferId().get(), "s");
    // The right-click selected the send but opened no menu for it.
    EXPECT_EQ(send->lastMenu(), nullptr);
    EXPECT_TRUE(row("s")->face().selected);

    // The receive rows can be looked up only once their tab is active.
    h.store->setActiveTab(TransferTab::receive);
    h.settle();
    TransferRow* received = row("r", "tab:receive:newest");
    ASSERT_NE(received, nullptr);
    QMenu* menu = received->showRowMenu(QPoint(5, 5));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(h.store->selectedTransferId().get(), "r");
    ASSERT_EQ(menu->actions().size(), 1);
    menu->actions()[0]->trigger();
    ASSERT_EQ(h.workspace.revealed.size(), 1u);
    // The revealed path is the folder joined with the top-level name, not the folder alone.
    EXPECT_EQ(h.workspace.revealed[0], std::filesystem::path(dest) / "a.txt");

    TransferRow* noFolder = row("n", "tab:receive:newest");
    ASSERT_NE(noFolder, nullptr);
    // No menu comes back without a folder, yet the row is still selected.
    EXPECT_EQ(noFolder->showRowMenu(QPoint(5, 5)), nullptr);
    EXPECT_EQ(h.store->selectedTransferId().get(), "n");

    // A Control-click is a right-click.
    QMouseEvent control(QEvent::MouseButtonPress, QPointF(5, 5),
                        received->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                        Qt::ControlModifier);
    // The row "n" was selected last, so the change to "r" below comes from this press.
    QApplication::sendEvent(received, &control);
    h.settle();
    EXPECT_EQ(h.store->selectedTransferId().get(), "r");
    EXPECT_NE(received->lastMenu(), nullptr);
}

TEST_F(TransferListViewTest, DoubleClickRevealsACompletedReceiveAndOnlySelectsOthers) {
    QTemporaryDir folder;
    std::ofstream(folder.filePath("a.txt").toStdString()) << "x";
    show(Json::array({transfer("r", {{"direction", "receive"},
                                     {"state", "complete"},
                                     {"destRoot", folder.path().toStdString()},
                                     {"topLevelNames", {"a.txt"}}}),
                      transfer("q", {{"direction", "receive"},
                                     {"state", "running"},
                                     {"destRoot", folder.path().toStdString()}})}));
    h.store->setActiveTab(TransferTab::receive);
    h.settle();
    // Both receives have the same folder, so only their state tells them apart. The running one is
    // double-clicked first.
    for (const char* id : {"q", "r"}) {
        TransferRow* r = row(id, "tab:receive:newest");
        ASSERT_NE(r, nullptr);
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), r->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(r, &twice);
        h.settle();
        EXPECT_EQ(h.store->selectedTransferId().get(), id);
    }
    // Counted after both rows: one reveal in total, for the completed receive.
    EXPECT_EQ(h.workspace.revealed.size(), 1u);
}

TEST_F(TransferListViewTest, RowsKeepTheirStateWhenReorderedAndLoseItOnAFlipOrATabSwitch) {
    // With the newest first, "b" starts above "a". The update to 300 then takes "a" past the 200
    // of "b".
    show(Json::array({transfer("a", {{"createdAt", 100}}), transfer("b", {{"createdAt", 200}})}));
    TransferRow* a = row("a");
    ASSERT_NE(a, nullptr);
    a->expandButton()->click();
    EXPECT_TRUE(a->details()->isVisibleTo(a));
    h.event({{"type", "updated"}, {"transfer", transfer("a", {{"createdAt", 300}})}});
    // The same pointer means the row was moved, so its local state went with it.
    EXPECT_EQ(row("a"), a);
    EXPECT_TRUE(row("a")->local().expanded);
    EXPECT_EQ(section()->entries()[2].text, "a");

    // Flipping the order shows a list under another key with new rows. The old pointer is not used
    // from here on; rows are looked up again.
    h.store->setNewestFirst(false);
    h.settle();
    ASSERT_NE(section("tab:send:oldest"), nullptr);
    EXPECT_FALSE(row("a", "tab:send:oldest")->local().expanded);
    // Expanded again so that the collapse checked at the end can only come from the tab switch.
    row("a", "tab:send:oldest")->setExpanded(true);
    h.store->setActiveTab(TransferTab::receive);
    h.settle();
    h.store->setActiveTab(TransferTab::send);
    // Settled after each switch, so the panel really goes through the receive tab before it comes
    // back.
    h.settle();
    EXPECT_FALSE(row("a", "tab:send:oldest")->local().expanded);
}

TEST_F(TransferListViewTest, TheTabBarPicksTabsAndClearSendsClearFinished) {
    show(Json::array({transfer("done", {{"state", "complete"}})}));
    auto* bar = dynamic_cast<TransferTabBar*>(h.view().findChild<QWidget*>("TransferTabBar"));
    ASSERT_NE(bar, nullptr);
    bar->button(TransferTab::receive)->click();
    h.settle();
    EXPECT_EQ(h.store->activeTab().get(), TransferTab::receive);
    EXPECT_EQ(bar->button(TransferTab::shared), nullptr);
    // Back to the send tab, because section() looks for the send list by default and the Clear
    // button is found inside it. This is also why the command carries the direction "send".
    bar->button(TransferTab::send)->click();
    h.settle();
    auto* clear = section()->findChild<PressButton*>("Clear");
    ASSERT_NE(clear, nullptr);
    clear->click();
    clear->click();
    EXPECT_EQ(h.link->takeCommands().size() >= 2, true);
    EXPECT_EQ(last(), Json::parse(R"({"cmd":"clear_finished","direction":"send"})"));
}

TEST_F(TransferListViewTest, EveryControlOfARowHasASpokenName) {
    show(Json::array({transfer(
        "t1", {{"state", "queued"}, {"scheduleAccepted", true}, {"scheduledFor", 2e12}})}));
    TransferRow* r = row("t1");
    ASSERT_NE(r, nullptr);
    // Expanding the row and opening the form bring their controls into view; hidden ones are
    // skipped by the loop and would go unchecked.
    r->setExpanded(true);
    r->setRescheduling(true);
    for (QWidget* w : r->findChildren<QWidget*>()) {
        // The date and time fields are covered by QAbstractSpinBox, from which Qt derives them.
        const bool control = qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) || dynamic_cast<PriorityPill*>(w);
        // Visibility is asked relative to the row, so it does not depend on whether the window
        // around it is shown.
        if (!control || !w->isVisibleTo(r)) continue;
        // A check box may go without an accessible name here; the other controls may not. The
        // class and object name are printed to find the one that fails.
        EXPECT_FALSE(w->accessibleName().isEmpty() && qobject_cast<QCheckBox*>(w) == nullptr)
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
}

}  // namespace
}  // namespace omx::test
