// The questions under a transfer row and the Scheduled tab on the fake store: what each button
// sends, what a cancelled picker leaves alone, the countdown's redraw on the virtual clock.
#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "kit/qt/CheckToggle.h"
#include "kit/qt/ClashList.h"
#include "kit/qt/CopyTextButton.h"
#include "kit/qt/ElidedLabel.h"
#include "kit/qt/LimitedLabel.h"
#include "kit/qt/PopoverFrame.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/StyledButton.h"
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

// A running receive with the fields of more laid over it. update replaces whole top-level keys, so
// a test for a send has to pass its own direction, and a nested object such as change is taken as
// given.
Json transfer(const std::string& id, Json more) {
    Json t{{"id", id},           {"direction", "receive"},
           {"state", "running"}, {"peer", "ana@example.com"},
           {"totalBytes", 1000}, {"bytesDone", 100},
           {"createdAt", 1000},  {"updatedAt", 1000},
           {"label", id},        {"destRoot", "/home/me/Downloads"}};
    t.update(more);
    return t;
}

// The number goes into the file name, so each entry of a list can be told apart. The sizes read 2
// MB and 2.5 MB.
Json clash(int i) {
    return {{"relativePath", "photos/2024/IMG_" + std::to_string(i) + ".jpg"},
            {"existingSize", 2000000},
            {"incomingSize", 2500000}};
}

// Each test gets its own harness. The usual order is show, then receiveTab when the transfer is a
// receive, then row.
class RowQuestionsViewTest : public ::testing::Test {
protected:
    // The panel is built and connected before the snapshot arrives, and the tab is set last.
    // Afterwards the send tab is active, so a test on a receive has to switch first.
    void show(const Json& transfers) {
        h.build();
        h.connect();
        h.snapshot(kHub, Json::object(), transfers);
        // The panel may pick a tab by itself after the sign-in; the tests pick their own.
        h.store->setActiveTab(TransferTab::send);
        h.settle();
    }
    // Looks only in the list of the active tab, so a transfer of the other direction gives null,
    // as does a list that is not there or is of another type.
    TransferRow* row(const std::string& id) {
        const std::string key = h.store->activeTab().get() == TransferTab::send
                                    ? "tab:send:newest"
                                    : "tab:receive:newest";
        auto* section = dynamic_cast<DirectionSection*>(h.view().listWidget(key));
        return section ? section->row(id) : nullptr;
    }
    void receiveTab() {
        h.store->setActiveTab(TransferTab::receive);
        h.settle();
    }
    // Something must have been sent before, since back() on an empty list is undefined.
    Json last() const { return h.link->sent.back().request; }
    // Needed to show that nothing was sent: last() would still return the earlier request and
    // could not tell.
    std::size_t sentCount() const { return h.link->sent.size(); }

    PanelHarness h;
};

TEST_F(RowQuestionsViewTest, EachClashAnswerSendsItsFourKeysWithTheBoxAsItIsAtTheClick) {
    Json clashes = Json::array();
    for (int i = 0; i < 20; ++i)
        clashes.push_back(clash(i));
    show(Json::array({transfer("t1", {{"pendingCollision", clash(0)},
                                      {"pendingClashes", clashes},
                                      {"pendingClashCount", 57}})}));
    receiveTab();
    ASSERT_NE(row("t1"), nullptr);
    CollisionPrompt* prompt = row("t1")->collisionPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->headline(),
              "\u201CIMG_0.jpg\u201D already exists here (2 MB vs. 2.5 MB incoming)");
    // The list is not there at all until the box is turned on, not just hidden.
    EXPECT_EQ(prompt->clashList(), nullptr);

    const std::vector<std::pair<std::string, std::string>> answers{
        {"Keep Both", "keep_both"}, {"Overwrite", "overwrite"}, {"Decline", "decline"}};
    // Clicks the three answers first with the box off, then with it on. No report arrives in
    // between, so the card stays up and the same prompt can be answered six times.
    for (const bool all : {false, true}) {
        if (all) {
            prompt->applyAllToggle()->click();
            h.settle();
        }
        EXPECT_EQ(prompt->applyAll(), all);
        for (const auto& [label, decision] : answers) {
            ASSERT_NE(prompt->button(label), nullptr) << label;
            EXPECT_EQ(prompt->button(label)->accessibleName().toStdString(), label);
            prompt->button(label)->click();
            // The whole object is compared, so a key too many fails as well, such as the destRoot
            // that belongs to the elsewhere answer.
            EXPECT_EQ(last(), (Json{{"cmd", "resolve_collision"},
                                    {"id", "t1"},
                                    {"decision", decision},
                                    {"applyToAll", all}}));
        }
    }
    // The box is on: the list of what the answer covers, in a box that scrolls.
    ClashList* list = prompt->clashList();
    ASSERT_NE(list, nullptr);
    // isVisibleTo asks whether the widget would show if the given ancestor did, so the answer does
    // not depend on a window being on screen.
    EXPECT_TRUE(list->isVisibleTo(prompt));
    // The box stays at 110 or less while its content wants more height than that, so the 20 lines
    // have to scroll instead of stretching the card.
    EXPECT_LE(list->box()->height(), 110);
    EXPECT_GT(list->box()->widget()->sizeHint().height(), list->box()->height());

    // A refusal goes to the error line; the card stays to be answered again.
    h.link->failWaiting("the clash is gone");
    h.settle();
    EXPECT_EQ(h.store->lastError().get(), "the clash is gone");
    // The same widget, not a new one in its place. That is what keeps the box turned on after the
    // refusal.
    EXPECT_EQ(row("t1")->collisionPrompt(), prompt);
    EXPECT_TRUE(prompt->applyAll());

    // The engine's next report without the clash takes the card away.
    h.event({{"type", "updated"}, {"transfer", transfer("t1", {{"updatedAt", 2000}})}});
    EXPECT_EQ(row("t1")->collisionPrompt(), nullptr);
}

TEST(ClashListLook, TheLinesSitInTheirOwnBoxOnTheCard) {
    ViewStyle style(1.0, ColorScheme::dark, pinnedFonts());
    // Declared after style and therefore destroyed before it, together with the list it owns as
    // its child.
    QWidget card;
    style.setBackground(&card, Tokens::panel2);
    auto* column = new QVBoxLayout(&card);
    auto* list = new ClashList(style, {{"a/b.jpg", 1000, 2000}, {"a/c.jpg", 1000, 2000}}, 5, &card);
    column->addWidget(list);
    card.resize(300, 200);
    const QImage image = render(&card);
    // Three pixels in from the box's left edge and halfway down, mapped to the card because the
    // image is of the card.
    const QPoint inside = list->box()->mapTo(&card, QPoint(3, list->box()->height() / 2));
    // A box that painted nothing of its own would let the card's panel2 show through here.
    EXPECT_EQ(image.pixelColor(inside), style.color(Tokens::panel));
}

TEST(ClashListLook, ANarrowLineShortensThePathAndKeepsTheNameAndTheSizes) {
    ViewStyle style(1.0, ColorScheme::light, pinnedFonts());
    ClashList list(style, {{"Photos 2024/June/Holiday in the mountains/IMG_4012.jpg", 2e6, 3e6}},
                   1);
    // Too narrow for the whole path, so it has to be shortened. The cut must fall in the folders:
    // the shown text holds the ellipsis, 0x2026, yet still ends with the file name.
    list.resize(340, 100);
    render(&list);
    // By name: without Q_OBJECT, findChild would take any widget for an ElidedLabel.
    auto* path = static_cast<ElidedLabel*>(list.findChild<QWidget*>(QStringLiteral("ClashPath")));
    ASSERT_NE(path, nullptr);
    const QString shown = path->shownText();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("IMG_4012.jpg"))) << shown.toStdString();
    QWidget* line = list.findChild<QWidget*>(QStringLiteral("ClashLine"));
    ASSERT_NE(line, nullptr);
    // The accessible name keeps the full path and both sizes, even though the drawn path is cut.
    EXPECT_EQ(line->accessibleName().toStdString(),
              "Photos 2024/June/Holiday in the mountains/IMG_4012.jpg  (2 MB here, 3 MB incoming)");
    // The line's right edge, in the list's coordinates, must not pass the list's own width;
    // otherwise the sizes at its end would be pushed out of view.
    EXPECT_LE(line->mapTo(&list, QPoint(line->width(), 0)).x(), list.width());
}

TEST_F(RowQuestionsViewTest, SaveElsewhereSendsTheChosenFolderAndNothingWhenCancelled) {
    show(Json::array({transfer("t1", {{"pendingCollision", clash(3)}})}));
    receiveTab();
    CollisionPrompt* prompt = row("t1")->collisionPrompt();
    ASSERT_NE(prompt, nullptr);
    prompt->button("Save Elsewhere\u2026")->click();
    ASSERT_EQ(h.dialogs.openPickers(), 1u);
    EXPECT_EQ(h.dialogs.folders.back().message,
              "Where should the incoming \"IMG_3.jpg\" be saved instead?");
    // Taken while the picker is open, so that a request sent on cancelling would show as a higher
    // count.
    const std::size_t before = sentCount();
    // An empty answer stands for a cancelled picker.
    h.dialogs.answerPicker(std::nullopt);
    h.settle();
    EXPECT_EQ(sentCount(), before);

    // The card is still up after the cancelled picker. Turning the box on now has to show in the
    // second attempt, which sends applyToAll as true.
    prompt->applyAllToggle()->click();
    prompt->button("Save Elsewhere\u2026")->click();
    h.dialogs.answerPicker(std::filesystem::path("/home/me/Elsewhere"));
    h.settle();
    // Elsewhere is the one answer with a fifth key, the chosen folder.
    EXPECT_EQ(last(), (Json{{"cmd", "resolve_collision"},
                            {"id", "t1"},
                            {"decision", "elsewhere"},
                            {"applyToAll", true},
                            {"destRoot", "/home/me/Elsewhere"}}));
}

TEST_F(RowQuestionsViewTest, TheSpaceButtonsSendRetryElsewhereOrCancel) {
    // A path and no drive, so the prompt is the out-of-space one, with its retry label and its
    // picker message.
    const Json space = {{"relativePath", "Movies/big.mov"}, {"needed", 5e9}, {"destRoot", "/d"}};
    show(Json::array({transfer("t1", {{"pendingSpace", space}})}));
    receiveTab();
    SpacePrompt* prompt = row("t1")->spacePrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->retryButton()->accessibleName(), "I made space, continue");

    prompt->retryButton()->click();
    EXPECT_EQ(last(), (Json{{"cmd", "resolve_space"}, {"id", "t1"}, {"action", "retry"}}));
    // Aborting is not a resolve_space action: it sends the general cancel command, with
    // keepPartial false.
    prompt->abortButton()->click();
    EXPECT_EQ(last(), (Json{{"cmd", "cancel"}, {"id", "t1"}, {"keepPartial", false}}));

    prompt->folderButton()->click();
    ASSERT_EQ(h.dialogs.openPickers(), 1u);
    EXPECT_EQ(h.dialogs.folders.back().message,
              "This computer is out of space. Where should the rest of this send be saved?");
    // As with the clash, a cancelled picker must leave the count of requests as it was.
    const std::size_t before = sentCount();
    h.dialogs.answerPicker(std::nullopt);
    h.settle();
    EXPECT_EQ(sentCount(), before);

    // The picker answers after the question is gone: the transfer it was opened for still gets
    // the answer.
    prompt->folderButton()->click();
    h.event({{"type", "updated"}, {"transfer", transfer("t1", {{"updatedAt", 2000}})}});
    // The row has let go of the prompt, so the pointer from above is not used again. The answer
    // below has to reach the transfer by the id the picker was opened for, not through the prompt.
    EXPECT_EQ(row("t1")->spacePrompt(), nullptr);
    h.dialogs.answerPicker(std::filesystem::path("/mnt/big"));
    h.settle();
    EXPECT_EQ(last(), (Json{{"cmd", "resolve_space"},
                            {"id", "t1"},
                            {"action", "elsewhere"},
                            {"destRoot", "/mnt/big"}}));
}

TEST_F(RowQuestionsViewTest, ACardTooNarrowForItsAnswersGivesEveryLineItsRoom) {
    // At 380 points the two answers do not fit side by side, and the text wraps to three lines.
    show(Json::array({transfer(
        "t1", {{"pendingSpace", {{"relativePath", ""}, {"needed", 2e10}, {"destRoot", "/d"}}}})}));
    receiveTab();
    SpacePrompt* prompt = row("t1")->spacePrompt();
    ASSERT_NE(prompt, nullptr);
    // Maps a widget's place into the prompt's coordinates, so that rectangles can be compared even
    // if the widgets sit in different parents.
    const auto box = [&](QWidget* w) { return QRect(w->mapTo(prompt, QPoint(0, 0)), w->size()); };
    const QRect folder = box(prompt->folderButton());
    const QRect retry = box(prompt->retryButton());
    const QRect abort = box(prompt->abortButton());
    EXPECT_LE(folder.right(), prompt->width());
    // Each button starts no higher than the bottom of the one before it, so the answers stand in a
    // column of folder, retry and abort, and the last one still ends inside the card.
    EXPECT_GE(retry.top(), folder.bottom());
    EXPECT_GE(abort.top(), retry.bottom());
    EXPECT_LE(abort.bottom(), prompt->height());
    TextLabel* text = prompt->textLabel();
    ASSERT_NE(text, nullptr);
    // heightForWidth gives the height the wrapped text needs at its present width. With less than
    // that its last line would be cut off.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_LE(box(text).bottom(), folder.top());
}

TEST_F(RowQuestionsViewTest, AMissingTargetDriveAndAnUnpluggedSourceDriveAbortWithoutKeeping) {
    // One transfer for each tab: r1 lacks the drive it is saved to, s1 the drive it is read from.
    // The send tab is active after show, so s1 comes first and r1 needs receiveTab.
    show(Json::array({transfer("r1", {{"pendingSpace",
                                       {{"drive", "Backup"},
                                        {"relativePath", "a/b.mov"},
                                        {"needed", 100},
                                        {"destRoot", "/media/Backup"}}}}),
                      transfer("s1", {{"direction", "send"},
                                      {"state", "paused"},
                                      {"paused", {{"missingDrive", "Photos SSD"}}}})}));
    MissingDrivePrompt* drive = row("s1")->missingDrivePrompt();
    ASSERT_NE(drive, nullptr);
    drive->abortButton()->click();
    EXPECT_EQ(last(), (Json{{"cmd", "cancel"}, {"id", "s1"}, {"keepPartial", false}}));

    receiveTab();
    SpacePrompt* prompt = row("r1")->spacePrompt();
    ASSERT_NE(prompt, nullptr);
    // With a drive named, the abort button has its own label in place of Cancel.
    EXPECT_EQ(prompt->abortButton()->accessibleName(), "Abort transfer");
    prompt->retryButton()->click();
    // Having plugged the drive in sends the same retry as having made space; the command does not
    // tell the two apart.
    EXPECT_EQ(last(), (Json{{"cmd", "resolve_space"}, {"id", "r1"}, {"action", "retry"}}));
    prompt->folderButton()->click();
    EXPECT_EQ(h.dialogs.folders.back().message, "Where should this send be saved instead?");
}

TEST_F(RowQuestionsViewTest, TheChangeCardsButtonsAnswerOrTakeBackTheRequest) {
    // Both are queued sends, so both rows are in the tab that show leaves active. They differ in
    // who made the request, "me" or "ana", and that decides which part of the card appears.
    show(Json::array({transfer("mine", {{"direction", "send"},
                                        {"state", "queued"},
                                        {"change", {{"by", "me"}, {"kind", "reschedule"}}}}),
                      transfer("theirs", {{"direction", "send"},
                                          {"state", "queued"},
                                          {"updatedAt", 900},
                                          {"change", {{"by", "ana"}, {"kind", "now"}}}})}));
    ChangeCard* mine = row("mine")->changeCard();
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isVisibleTo(row("mine")));
    // These records carry only the peer's address, so the address takes the place of a name in the
    // text.
    EXPECT_EQ(mine->mineText()->plainText(), "Asked ana@example.com to move it\u2026");
    mine->takeBackButton()->click();
    EXPECT_EQ(last(), (Json{{"cmd", "cancel_change"}, {"id", "mine"}}));

    ChangeCard* theirs = row("theirs")->changeCard();
    EXPECT_TRUE(theirs->theirsCard()->isVisibleTo(theirs));
    // Both answers send answer_ask and differ only in accept. No report comes in between, so the
    // card is still there for the second click.
    theirs->sendNowButton()->click();
    EXPECT_EQ(last(), (Json{{"cmd", "answer_ask"}, {"id", "theirs"}, {"accept", true}}));
    theirs->keepButton()->click();
    EXPECT_EQ(last(), (Json{{"cmd", "answer_ask"}, {"id", "theirs"}, {"accept", false}}));

    // Nothing to show: the card takes no place.
    h.event({{"type", "updated"}, {"transfer", transfer("mine", {{"direction", "send"}})}});
    // Unlike the clash and space prompts, which become null, the change card stays in the row and
    // is hidden when it has nothing to show.
    EXPECT_FALSE(row("mine")->changeCard()->isVisibleTo(row("mine")));
}

TEST_F(RowQuestionsViewTest, TheInvitationHelpMovesThroughItsStagesFromTheStore) {
    // The spaces and the ampersand in the body are there for the mailto link: a bare ampersand
    // would end the body and begin another field.
    const Json draft = {{"to", "Erin@Example.com"}, {"subject", "Files"}, {"body", "Hi & welcome"}};
    show(Json::array({transfer(
        "t1", {{"direction", "send"}, {"recipientNoAccount", true}, {"inviteDraft", draft}})}));
    InviteButtons* invite = row("t1")->changeCard()->invite();
    ASSERT_TRUE(invite->isVisibleTo(row("t1")));
    EXPECT_EQ(invite->face().stage, InviteHelpFace::Stage::notStarted);
    EXPECT_TRUE(invite->emailButton()->prominent());
    // The button that confirms the email appears only once something has been started.
    EXPECT_FALSE(invite->sentButton()->isVisibleTo(invite));

    // Copying alone counts as started.
    invite->copyButton()->click();
    h.settle();
    // Only the draft's body is copied, without its address or subject.
    EXPECT_EQ(h.pasteboard.texts, std::vector<std::string>{"Hi & welcome"});
    EXPECT_TRUE(invite->copyButton()->isCopied());
    EXPECT_EQ(invite->face().stage, InviteHelpFace::Stage::started);
    EXPECT_FALSE(invite->emailButton()->prominent());
    EXPECT_TRUE(invite->sentButton()->isVisibleTo(invite));

    invite->emailButton()->click();
    ASSERT_EQ(h.workspace.opened.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the link begins with
    // mailto:.
    EXPECT_EQ(h.workspace.opened[0].rfind("mailto:", 0), 0u);
    // In the link a space is written %20 and an ampersand %26, which turns "Hi & welcome" into
    // this text.
    EXPECT_NE(h.workspace.opened[0].find("Hi%20%26%20welcome"), std::string::npos);

    invite->hubButton()->click();
    EXPECT_EQ(last(), (Json{{"cmd", "invite_by_hub"}, {"id", "t1"}}));

    // The confirmation goes into the store and the stage follows from there; no reply from the
    // link is given for it.
    invite->sentButton()->click();
    h.settle();
    EXPECT_EQ(invite->face().stage, InviteHelpFace::Stage::confirmed);
    EXPECT_TRUE(invite->line()->isVisibleTo(invite));
    // Just the beginning is compared, because the rest of the line holds the date of the
    // confirmation.
    EXPECT_EQ(invite->line()->plainText().rfind("You emailed Erin@Example.com an invitation", 0),
              0u);
    // Stored under the lower-cased address, although the draft writes it with capitals.
    EXPECT_TRUE(h.store->invitations().confirmed.get().contains("erin@example.com"));
}

TEST_F(RowQuestionsViewTest, TheCountdownRedrawsEveryTwentySecondsFromWhenItWasBuilt) {
    // 130 seconds from now, which reads as 2 minutes. After 15 seconds 115 are left, which would
    // already read 1, but the label keeps its 2 until the redraw at 20 seconds, when 110 are left.
    const double deadline = static_cast<double>(h.clock.now()) + 2 * 60 * 1000.0 + 10000;
    show(Json::array({transfer("t1", {{"direction", "send"}, {"answerBy", deadline}})}));
    ExpiryButton* expiry = row("t1")->expiryButton();
    ASSERT_NE(expiry, nullptr);
    EXPECT_EQ(expiry->label(), "Expires in 00:00:02");
    EXPECT_EQ(expiry->button()->accessibleName(), "Expires in 00:00:02");
    // 15 s on, a minute has passed, but the drawing waits for the timeline.
    h.clock.advance(Millis(15000));
    h.settle();
    EXPECT_EQ(expiry->label(), "Expires in 00:00:02");
    h.clock.advance(Millis(5000));
    h.settle();
    EXPECT_EQ(expiry->label(), "Expires in 00:00:01");
}

TEST_F(RowQuestionsViewTest, ExtendClosesThePopoverBeforeItsActionRuns) {
    ViewStyle style(1.0, ColorScheme::light, pinnedFonts());
    // A button of its own instead of a row's, so that the test can pass in an action that looks at
    // the popover while it runs.
    ExpiryButton expiry(style, h.clock);
    // Starts out true, so an action that never ran would fail the check below as well.
    bool visibleDuringAction = true;
    int extended = 0;
    // Becomes null by itself when the popover is deleted. The action can therefore look at it
    // without a dangling pointer, and the end of the test can tell that it is gone.
    QPointer<PopoverFrame> opened;
    expiry.set(static_cast<double>(h.clock.now()) + 86400000.0, "Ana", [&] {
        ++extended;
        // A null pointer counts as visible here. To end up false, the popover must still exist
        // when the action runs, be hidden already, and the button must no longer report itself
        // open.
        visibleDuringAction = !opened || opened->isVisible() || expiry.isOpen();
    });
    // Has to be set before show: Qt then treats the widget as shown without putting a window on
    // the screen.
    expiry.setAttribute(Qt::WA_DontShowOnScreen);
    expiry.show();
    expiry.button()->click();
    ASSERT_TRUE(expiry.isOpen());
    PopoverFrame* popover = expiry.popover();
    // Filled in before Extend is clicked. The action captured the variable by reference, so it
    // sees this value.
    opened = popover;
    // A second click does not close it.
    expiry.button()->click();
    EXPECT_EQ(expiry.popover(), popover);
    EXPECT_EQ(expiry.popoverBody()->plainText(),
              "This request ends in 01:00:00 (days:hours:minutes). Extend adds 7 days to that.");

    expiry.extendButton()->click();
    EXPECT_EQ(extended, 1);
    EXPECT_FALSE(visibleDuringAction);
    // Closed as soon as the click returns. That the popover is also deleted is checked only after
    // the pending events have run.
    EXPECT_FALSE(expiry.isOpen());
    settle();
    EXPECT_EQ(opened, nullptr);
}

TEST_F(RowQuestionsViewTest, TheRowsExtendActionSendsExtend) {
    show(Json::array({transfer("t1", {{"direction", "send"}, {"answerBy", 5e12}})}));
    ExpiryButton* expiry = row("t1")->expiryButton();
    ASSERT_NE(expiry, nullptr);
    // Opened directly, because the click on the button is covered above. This test is about what
    // the row puts behind Extend: one command with the transfer's id.
    expiry->open();
    expiry->extendButton()->click();
    EXPECT_EQ(last(), (Json{{"cmd", "extend_send"}, {"id", "t1"}}));
    settle();
    EXPECT_FALSE(expiry->isOpen());
}

// Like the fixture above, but jobs are not part of the snapshot: they come as the reply to
// list_jobs.
class ScheduledTabTest : public ::testing::Test {
protected:
    void show(const Json& jobs, const Json& transfers = Json::array()) {
        h.build();
        h.connect();
        h.snapshot(kHub, Json::object(), transfers);
        // A failed assertion in a helper leaves only the helper, not the test that called it, so
        // the tab would then not be set.
        ASSERT_TRUE(h.link->reply("list_jobs", CommandResult::success(jobs)));
        h.store->setActiveTab(TransferTab::scheduled);
        h.settle();
    }
    // Null when the tab's list is not there or is of another type.
    ScheduledSection* section() {
        return dynamic_cast<ScheduledSection*>(h.view().listWidget("tab:scheduled"));
    }
    Json last() const { return h.link->sent.back().request; }

    PanelHarness h;
};

// A job that repeats daily at 18:00. The schedule is what brings it into this tab. more replaces
// whole top-level keys, as in transfer.
Json jobRecord(const std::string& id, Json more) {
    Json job{{"id", id},
             {"email", "ana@example.com"},
             {"files", "report.ods"},
             {"schedule", {{"repeat", {{"every", "day"}, {"at", "18:00"}}}}}};
    job.update(more);
    return job;
}

TEST_F(ScheduledTabTest, WithoutScheduledJobsOnlyTheHint) {
    // A job without a schedule is not the tab's.
    show(Json::array({{{"id", "job-0"}, {"email", "a@b.c"}}}));
    ASSERT_NE(section(), nullptr);
    EXPECT_TRUE(section()->emptyText()->isVisibleTo(section()));
    EXPECT_EQ(section()->emptyText()->plainText(),
              "Nothing scheduled. When you send, choose Later under WHEN.");
    // The job without a schedule gets no row, and it does not keep the hint away either.
    EXPECT_EQ(section()->row("job-0"), nullptr);
}

TEST_F(ScheduledTabTest, SendNowAndRemoveSendTheJobAndRefreshTheList) {
    show(Json::array({jobRecord("job-1", Json::object()),
                      jobRecord("job-2", {{"running", true}, {"attempts", 2}})}));
    ASSERT_NE(section(), nullptr);
    EXPECT_FALSE(section()->emptyText()->isVisibleTo(section()));
    ScheduledRow* waiting = section()->row("job-1");
    ScheduledRow* running = section()->row("job-2");
    ASSERT_TRUE(waiting && running);
    // A running job cannot be sent now, so that button is hidden, while Remove stays. Running with
    // 2 attempts reads as reconnecting.
    EXPECT_FALSE(running->sendNowButton()->isVisibleTo(running));
    EXPECT_EQ(running->statusLabel()->plainText(), "Reconnecting\u2026");
    EXPECT_EQ(running->removeButton()->accessibleName(), "Remove");

    // Takes away the commands sent while setting up, so that the comparisons below hold only what
    // follows from each click.
    h.link->takeCommands();
    waiting->sendNowButton()->click();
    EXPECT_EQ(last(), (Json{{"cmd", "run_job_now"}, {"id", "job-1"}}));
    // On any reply, a failure too, the list is asked for again.
    ASSERT_TRUE(h.link->reply("run_job_now", CommandResult::failure("busy")));
    h.settle();
    EXPECT_EQ(h.link->takeCommands(), (std::vector<std::string>{"run_job_now", "list_jobs"}));
    // The new list swaps the two: job-1 now runs and job-2 does not.
    ASSERT_TRUE(h.link->reply(
        "list_jobs", CommandResult::success(Json::array({jobRecord("job-1", {{"running", true}}),
                                                         jobRecord("job-2", Json::object())}))));
    h.settle();
    // The row is found by its id and updated in place, so the pointers taken at the start stay
    // good for the rest of the test.
    EXPECT_EQ(section()->row("job-1"), waiting);
    EXPECT_FALSE(waiting->sendNowButton()->isVisibleTo(waiting));

    // The variable keeps its name, but job-2 is no longer running at this point.
    running->removeButton()->click();
    EXPECT_EQ(last(), (Json{{"cmd", "delete_job"}, {"id", "job-2"}}));
    // A success without any data is enough to have the list asked for again.
    ASSERT_TRUE(h.link->reply("delete_job", CommandResult::success(std::nullopt)));
    h.settle();
    EXPECT_EQ(h.link->takeCommands(), (std::vector<std::string>{"delete_job", "list_jobs"}));
    ASSERT_TRUE(h.link->reply(
        "list_jobs", CommandResult::success(Json::array({jobRecord("job-1", Json::object())}))));
    h.settle();
    // The row is gone once the refreshed list no longer has the job.
    EXPECT_EQ(section()->row("job-2"), nullptr);
}

TEST_F(ScheduledTabTest, ARowKeepsItsDetailsOpenAndATapSelectsIt) {
    show(Json::array({jobRecord("job-1", Json::object()), jobRecord("job-2", Json::object())}));
    ScheduledRow* first = section()->row("job-1");
    first->expandButton()->click();
    EXPECT_TRUE(first->details()->isVisibleTo(first));
    EXPECT_EQ(first->expandButton()->accessibleName(), "Hide details");
    // The id comes last among the details.
    EXPECT_EQ(first->details()->fields().back(), (DetailFieldText{"ID", "job-1"}));
    // Each row opens on its own: expanding job-1 leaves job-2 closed.
    EXPECT_FALSE(section()->row("job-2")->details()->isVisibleTo(section()->row("job-2")));

    QTest::mouseClick(section()->row("job-2"), Qt::LeftButton, {}, QPoint(2, 2));
    h.settle();
    // Jobs share the store's selection with the transfers, so the job's id is found in
    // selectedTransferId.
    EXPECT_EQ(h.store->selectedTransferId().get(), "job-2");
    EXPECT_TRUE(section()->row("job-2")->face().selected);
    EXPECT_FALSE(first->face().selected);
    // A refresh of the list keeps the open details.
    h.store->refreshJobs();
    // The list comes back in reverse order and job-1 has a changed field. A row matched by
    // position, or rebuilt on a change, would lose its open details.
    ASSERT_TRUE(h.link->reply(
        "list_jobs", CommandResult::success(Json::array({jobRecord("job-2", Json::object()),
                                                         jobRecord("job-1", {{"runs", 1}})}))));
    h.settle();
    EXPECT_EQ(section()->row("job-1"), first);
    EXPECT_TRUE(first->expanded());
}

TEST_F(ScheduledTabTest, TheCurrentRunsRequestShowsAsTheRowsChangeCard) {
    // The transfer is tied to the job by its jobId. Its request from "ana" is what the job's row
    // has to show.
    show(Json::array({jobRecord("job-1", {{"running", true}})}),
         Json::array({transfer("run", {{"direction", "send"},
                                       {"state", "queued"},
                                       {"jobId", "job-1"},
                                       {"change", {{"by", "ana"}, {"kind", "now"}}}})}));
    ScheduledRow* row = section()->row("job-1");
    ASSERT_TRUE(row->changeCard()->isVisibleTo(row));
    row->changeCard()->sendNowButton()->click();
    // The answer goes to the transfer, with the id "run", and not to the job, whose id is job-1.
    EXPECT_EQ(last(), (Json{{"cmd", "answer_ask"}, {"id", "run"}, {"accept", true}}));
}

}  // namespace
}  // namespace omx::test
