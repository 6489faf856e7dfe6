// What the send sheet's widgets show and what a click or a key does, on a scripted link.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimeEdit>

#include "SheetHost.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/CopyTextButton.h"
#include "kit/qt/LimitedLabel.h"
#include "kit/qt/PopoverFrame.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/SegmentedPicker.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "send/qt/InviteSection.h"
#include "send/qt/SheetCards.h"
#include "send/qt/SheetRows.h"
#include "send/qt/WhenSection.h"
#include "support/FakeEngineLink.h"

namespace omx::test {
namespace {

// Drives a real PanelStore over a scripted FakeEngineLink on a clock that moves only when told.
// Each helper pushes an event or answers a command and then drains the clock, so the store has
// taken it in before the next line looks. A test claims an intent before it builds its SheetHost,
// because the sheet shows what the store holds.
class SheetViewTest : public ::testing::Test, protected FakeStoreServices {
protected:
    void SetUp() override {
        store = PanelStore::create(services(link));
        link->connection(true);
        clock.drain();
    }
    void event(const Json& e) {
        link->event(e);
        clock.drain();
    }
    void reply(const std::string& command, const CommandResult& result) {
        // ASSERT in a void helper leaves only the helper, so the test runs on after a refused
        // reply. The command name in the message tells which reply found no taker.
        ASSERT_TRUE(link->reply(command, result)) << command;
        clock.drain();
    }
    void signIn() { event({{"type", "snapshot"}, {"hub", signedInHub()}}); }
    void book(const Json& contacts) {
        // The refresh has to come first: it makes the store send the "contacts" command that the
        // next line answers.
        store->refreshContacts();
        reply("contacts", CommandResult::success(contacts));
    }
    // Takes an intent through the whole claim: the event announces it, the store answers with
    // claim_intent, and the reply hands back the same intent, now in state "claimed", with a
    // token.
    void claim(const Json& intent) {
        event({{"type", "send_intent"}, {"intent", intent}});
        Json claimed = intent;
        claimed["state"] = "claimed";
        reply("claim_intent",
              CommandResult::success(Json{{"intent", claimed}, {"claimToken", "t"}}));
    }
    // Taking the names also clears them, so a call whose result is ignored marks a starting point:
    // the next call returns only what was sent since. The full requests stay in link->sent, which
    // tests still read afterwards.
    std::vector<std::string> sentCommands() { return link->takeCommands(); }

    // The link is declared before the store, so the store is released first and the link second.
    std::shared_ptr<FakeEngineLink> link = std::make_shared<FakeEngineLink>(&clock);
    std::shared_ptr<PanelStore> store;
};

TEST_F(SheetViewTest, EngineTextIsShownAsItCameAndEveryControlHasAName) {
    signIn();
    // Four names, the first with markup and an ampersand. Three are spelled out and the rest
    // counted, 4 - 3 = 1 more. The final 2 is matched by the two warnings expected below.
    claim(intentJson("i1", "pending", {"<b>Q&A</b>", "b", "c", "d"}, 2));
    book(Json::array({contactJson("c1", "ann@x.com", "Ann & <i>Co</i>", false),
                      contactJson("me", "me@x.com", "", true, true)}));
    SheetHost host(*store, clock);
    RequestorSheet& sheet = *host.sheet;
    test::render(&sheet);
    // The summary says 3 files although four names were given, so this number is not taken from
    // the length of the name list.
    EXPECT_EQ(sheet.summary()->counts()->plainText(), "3 files · 4.2 MB");
    EXPECT_EQ(sheet.summary()->names()->plainText(), "<b>Q&A</b>, b, c and 1 more");
    ASSERT_EQ(sheet.summary()->warnings().size(), 2u);
    EXPECT_EQ(sheet.summary()->warnings()[0]->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet.summary()->waiting(), nullptr);
    ContactRow* ann = sheet.row("c1");
    ASSERT_NE(ann, nullptr);
    // Both the stored and the displayed text must still hold the tags. If a label read the name as
    // rich text, a contact could style its own row.
    EXPECT_EQ(ann->nameLine()->plainText(), "Ann & <i>Co</i>");
    EXPECT_EQ(ann->nameLine()->shownText(), QStringLiteral("Ann & <i>Co</i>"));
    EXPECT_EQ(ann->addressLine()->plainText(), "ann@x.com · not accepted yet");
    EXPECT_EQ(ann->menuEntries(), std::vector<std::string>{"Remove from list"});
    // The row for the user's own computers has nothing to remove, so its menu is empty. With no
    // name in the book, its address line still says what it is.
    EXPECT_TRUE(sheet.row("me")->menuEntries().empty());
    EXPECT_EQ(sheet.row("me")->addressLine()->plainText(), "me@x.com · your other computers");
    // isVisibleTo asks whether the widget would show if the sheet did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(sheet.hint()->isVisibleTo(&sheet));

    // The form is opened first so that its Add and Cancel buttons are among those counted.
    sheet.addPersonButton()->click();
    int named = 0;
    // findChildren searches the whole tree and returns hidden widgets too, so those are skipped.
    // The exact total then catches a control that vanishes as well as a new one.
    for (auto* button : sheet.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&sheet)) continue;
        EXPECT_FALSE(button->accessibleName().isEmpty());
        ++named;
    }
    // close, two rows, Add, Cancel, Now, Later, three priorities, the footer's two
    EXPECT_EQ(named, 12);
    // There is no visibility test here: a hidden text field needs a name as well.
    for (auto* field : sheet.findChildren<QLineEdit*>()) {
        EXPECT_FALSE(field->accessibleName().isEmpty());
    }
    EXPECT_EQ(sheet.priorityPicker()->accessibleName(), QStringLiteral("PRIORITY"));
    EXPECT_EQ(sheet.whenPicker()->accessibleName(), QStringLiteral("WHEN"));
}

TEST_F(SheetViewTest, HintsFollowTheAccountAndTheAddressBook) {
    claim(intentJson("i1", "pending"));
    {
        // The inner scope destroys the signed-out sheet before the account changes. The second
        // sheet is built from the signed-in state.
        SheetHost host(*store, clock);
        EXPECT_EQ(host.sheet->hint()->plainText(), "Sign in to send to people by email.");
        EXPECT_FALSE(host.sheet->addPersonButton()->isVisibleTo(host.sheet.get()));
    }
    signIn();
    book(Json::array());
    SheetHost host(*store, clock);
    RequestorSheet& sheet = *host.sheet;
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins with"
    // and leaves the rest of the sentence free to change.
    EXPECT_EQ(sheet.hint()->plainText().rfind("No one here yet.", 0), 0u);
    sheet.addPersonButton()->click();
    // The open form takes the place of the hint. Add waits for an address and Send for a chosen
    // person, so both start disabled.
    EXPECT_FALSE(sheet.hint()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.addForm()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.addButton()->isEnabled());
    EXPECT_FALSE(sheet.sendButton()->isEnabled());
}

TEST_F(SheetViewTest, AnAddressInTheBookIsRefusedWithItsTextSelectedForRetyping) {
    signIn();
    claim(intentJson("i1", "pending"));
    book(Json::array({contactJson("c1", "ann@x.com", "Ann")}));
    SheetHost host(*store, clock);
    RequestorSheet& sheet = *host.sheet;
    // A widget reports hasFocus only in an active window, so without this the focus check below
    // could not pass.
    ASSERT_TRUE(test::activate(&sheet));
    sheet.addPersonButton()->click();
    sentCommands();
    QTest::keyClicks(sheet.emailField(), " ANN@x.com ");
    sentCommands();  // the invitation previews of the typed address
    sheet.addButton()->click();
    EXPECT_TRUE(sheet.addError()->isVisibleTo(&sheet));
    // Lets pending events run before focus and selection are read, in case either is set from the
    // event loop.
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_TRUE(sheet.emailField()->hasFocus());
    EXPECT_EQ(sheet.emailField()->selectedText(), QStringLiteral(" ANN@x.com "));
    // The refusal needs no command, since the book is already in the store. It does not choose the
    // existing contact on the user's behalf either.
    EXPECT_TRUE(sentCommands().empty());
    EXPECT_FALSE(sheet.row("c1")->selected());

    // Cancel closes the form and keeps what was typed for the next time.
    sheet.addCancelButton()->click();
    EXPECT_FALSE(sheet.addForm()->isVisibleTo(&sheet));
    sheet.addPersonButton()->click();
    EXPECT_EQ(sheet.emailField()->text(), QStringLiteral(" ANN@x.com "));
    // The text comes back with the form, but the error of the earlier attempt does not.
    EXPECT_FALSE(sheet.addError()->isVisibleTo(&sheet));
}

TEST_F(SheetViewTest, ReturnSendsOnceAndEscapeCancels) {
    signIn();
    claim(intentJson("i1", "pending"));
    book(Json::array({contactJson("c1", "ann@x.com", "Ann")}));
    {
        // The scope ends the first sheet before the second intent is claimed, so the Escape below
        // reaches a sheet that shows i2.
        SheetHost host(*store, clock);
        RequestorSheet& sheet = *host.sheet;
        ASSERT_TRUE(test::activate(&sheet));
        sheet.noteField()->setFocus();
        sentCommands();
        QTest::keyClick(sheet.noteField(), Qt::Key_Return);
        EXPECT_TRUE(sentCommands().empty());  // nobody chosen yet
        sheet.row("c1")->click();
        QTest::keyClick(sheet.noteField(), Qt::Key_Return);
        // The second Return arrives while check_duplicates is still unanswered. It must not start
        // another send, so the list below holds the command once.
        QTest::keyClick(sheet.noteField(), Qt::Key_Return);
        EXPECT_EQ(sentCommands(), std::vector<std::string>{"check_duplicates"});
        // An empty array means no earlier send matches, and the flow goes on to resolve_intent by
        // itself, with no further key or click.
        reply("check_duplicates", CommandResult::success(Json::array()));
        EXPECT_EQ(sentCommands(), std::vector<std::string>{"resolve_intent"});
    }
    claim(intentJson("i2", "pending"));
    SheetHost host(*store, clock);
    ASSERT_TRUE(test::activate(host.sheet.get()));
    host.sheet->noteField()->setFocus();
    sentCommands();
    QTest::keyClick(host.sheet->noteField(), Qt::Key_Escape);
    EXPECT_EQ(sentCommands(), std::vector<std::string>{"cancel_intent"});
    // The queue is empty although cancel_intent has not been answered: the sheet's intent leaves
    // at once.
    EXPECT_TRUE(store->intents().queue.get().empty());
}

TEST_F(SheetViewTest, TheNoteStopsAt140Characters) {
    signIn();
    claim(intentJson("i1", "pending"));
    SheetHost host(*store, clock);
    TextField* note = host.sheet->noteField();
    // setText does not emit textEdited, which Qt keeps for edits by the user, so the signal is
    // sent by hand to run the same handler as typing. The 200 characters must be cut to 140 in the
    // field and in the flow's state alike.
    note->setText(QString(200, QLatin1Char('n')));
    emit note->textEdited(note->text());
    EXPECT_EQ(note->text().size(), 140);
    EXPECT_EQ(host.sheet->flow().state().note, std::string(140, 'n'));
}

TEST_F(SheetViewTest, PriorityAndTheCardsActOnTheStore) {
    signIn();
    claim(intentJson("i1", "pending"));
    book(Json::array({contactJson("c1", "ann@x.com", "Ann")}));
    // Claiming the intent made the store ask for hidden items, so this answer can only follow the
    // claim. A total of 1 gives the singular "1 hidden item" on the card.
    reply("check_hidden", CommandResult::success(Json{{"total", 1}, {"names", {".env"}}}));
    SheetHost host(*store, clock);
    RequestorSheet& sheet = *host.sheet;
    ASSERT_TRUE(sheet.hiddenCard()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.hiddenCard()->toggle()->label(), "Include 1 hidden item");
    EXPECT_EQ(sheet.hiddenCard()->explanation()->plainText(),
              "Left out by default: hidden files are often passwords or private settings.");
    sheet.hiddenCard()->toggle()->click();
    // The toggle shows the store's state and not the click. It stays unchecked until the drain
    // delivers the change, which keeps the two from disagreeing.
    EXPECT_FALSE(sheet.hiddenCard()->toggle()->isChecked());  // until the store holds it
    clock.drain();
    EXPECT_TRUE(store->includeHidden().get().count("i1"));
    EXPECT_TRUE(sheet.hiddenCard()->toggle()->isChecked());
    EXPECT_EQ(sheet.hiddenCard()->explanation()->plainText(), "They will be sent with the folder.");

    // Segment 0 is the one that reaches the engine as "high", checked in the resolve request at
    // the end.
    sheet.priorityPicker()->segment(0)->click();
    sheet.row("c1")->click();
    sentCommands();
    sheet.sendButton()->click();
    // A single match stops the send: the card appears and the user has to decide before anything
    // is resolved.
    reply("check_duplicates", CommandResult::success(Json::array({{{"jobId", "j"},
                                                                   {"email", "ann@x.com"},
                                                                   {"files", "a.txt"},
                                                                   {"status", "scheduled"},
                                                                   {"createdAt", 0.0},
                                                                   {"reached", false}}})));
    ASSERT_TRUE(sheet.duplicateCard()->isVisibleTo(&sheet));
    // The reply carries only an email, so the name Ann comes from the address book. The comparison
    // ends before the start time, which follows in the same line.
    EXPECT_EQ(sheet.duplicateCard()->matchLines()[0]->plainText().rfind(
                  "a.txt: scheduled for Ann, started ", 0),
              0u);
    // Back: the card goes, every choice stays, and Send asks again.
    sheet.duplicateCard()->backButton()->click();
    clock.drain();
    EXPECT_FALSE(sheet.duplicateCard()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.row("c1")->selected());
    sentCommands();
    sheet.sendButton()->click();
    EXPECT_EQ(sentCommands(), std::vector<std::string>{"check_duplicates"});
    EXPECT_EQ(link->sent.back().request["emails"], Json{"ann@x.com"});
    reply("check_duplicates", CommandResult::success(Json::array()));
    // The last request shows that the priority and the hidden-items choice made before Back were
    // kept through the second round.
    const Json resolve = link->sent.back().request;
    EXPECT_EQ(resolve["priority"], "high");
    EXPECT_EQ(resolve["includeHidden"], true);
}

// The clock starts at 11:00 in Berlin.
double berlin(unsigned day, int hour, int minute) {
    using namespace std::chrono;
    // Holds for January 2026 only, when Berlin is one hour ahead of UTC: berlin(15, 18, 0) is
    // 17:00 UTC on the 15th. Hour 0 becomes -1 hour, which lands correctly on 23:00 UTC of the day
    // before.
    const auto at =
        sys_days(year(2026) / month(1) / std::chrono::day(day)) + hours(hour - 1) + minutes(minute);
    return static_cast<double>(duration_cast<milliseconds>(at.time_since_epoch()).count());
}

void type(TextField* field, const std::string& text) {
    // Replaces the whole text as one edit, where QTest::keyClicks makes one edit for each
    // character. It needs neither focus nor an active window.
    field->setText(QString::fromStdString(text));
    emit field->textEdited(field->text());
}

// Starts with a signed-in sheet on which one person is already chosen, so that the time alone
// decides whether Send is enabled.
class WhenViewTest : public SheetViewTest {
protected:
    void SetUp() override {
        // Must run first: it creates the store and the connection that signIn and claim rely on.
        SheetViewTest::SetUp();
        signIn();
        claim(intentJson("i1", "pending"));
        Json contacts = Json::array();
        // Eight people, p1 to p8, make the sheet taller than its visible area. The scrolling test
        // asserts this and could prove nothing without it.
        for (int i = 1; i <= 8; ++i) {
            contacts.push_back(contactJson("c" + std::to_string(i),
                                           "p" + std::to_string(i) + "@x.com",
                                           "Person " + std::to_string(i)));
        }
        book(contacts);
        host = std::make_unique<SheetHost>(*store, clock);
        test::render(host->sheet.get());
        sheet().row("c1")->click();
    }
    RequestorSheet& sheet() { return *host->sheet; }
    WhenSection& when() { return *sheet().whenSection(); }
    void later() {
        // Segment 1 is Later and segment 0 is Now. Settling lets the newly shown fields be laid
        // out before a test measures or types.
        when().picker()->segment(1)->click();
        test::settle();
    }
    // Where the later message ends, against the bottom of the visible area.
    int messageBottomInView() {
        QWidget* message = when().problem();
        // The point (0, height) is the message's lower edge, mapped into viewport coordinates. A
        // result equal to the viewport's height means the message ends exactly at the bottom of
        // what is visible.
        return message->mapTo(sheet().scrollArea()->viewport(), QPoint(0, message->height())).y();
    }

    // Held by pointer so that a test can destroy the sheet early. As a member of the derived class
    // it also goes before the store that the sheet refers to.
    std::unique_ptr<SheetHost> host;
};

TEST_F(WhenViewTest, LaterAtSixWithTheWindowOnSendsTheExactSchedule) {
    ASSERT_TRUE(test::activate(&sheet()));
    later();
    // The proposed time is ten minutes after the clock's 11:00, so choosing Later never begins
    // with a time in the past.
    EXPECT_EQ(when().timeField()->text(), QStringLiteral("11:10"));
    EXPECT_TRUE(when().timeField()->hasFocus());
    EXPECT_EQ(when().dayLabel()->plainText(), "Jan 15, 2026");
    EXPECT_FALSE(when().windowStart()->isVisibleTo(&sheet()));
    type(when().timeField(), "18:00");
    when().windowToggle()->click();
    ASSERT_TRUE(when().windowStart()->isVisibleTo(&sheet()));
    // The default window crosses midnight: its end, 07:00, is earlier in the day than its start.
    EXPECT_EQ(when().windowStart()->time(), QTime(23, 0));
    EXPECT_EQ(when().windowEnd()->time(), QTime(7, 0));
    EXPECT_EQ(sheet().sendButton()->label(), "Schedule");
    sentCommands();
    sheet().sendButton()->click();
    reply("check_duplicates", CommandResult::success(Json::array()));
    const Json resolve = link->sent.back().request;
    ASSERT_EQ(resolve.value("cmd", ""), "resolve_intent");
    // The comparison covers the whole object, so an extra key would fail too. The start is an
    // instant, 17:00 UTC here, while the window travels as local times of day in text.
    EXPECT_EQ(resolve["schedule"], (Json{{"startAt", berlin(15, 18, 0)},
                                         {"window", {{"start", "23:00"}, {"end", "07:00"}}}}));
}

TEST_F(WhenViewTest, AnUnreadableOrPastTimeBlocksSendShowsWhyAndIsScrolledTo) {
    later();
    when().windowToggle()->click();
    EXPECT_TRUE(sheet().sendButton()->isEnabled());
    EXPECT_FALSE(when().problem()->isVisibleTo(&sheet()));
    QScrollBar* bar = sheet().scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the sheet must scroll for this test";
    const int viewport = sheet().scrollArea()->viewport()->height();
    // The first entry has no colon and cannot be read. The second reads well but lies half an hour
    // before the clock's 11:00.
    for (const auto& [typed, message] : std::vector<std::pair<std::string, std::string>>{
             {"14.30", "Enter a time like 14:30."}, {"10:30", "Can't send to past"}}) {
        // Back to the top each time, so that a value above 0 afterwards can only come from the
        // message being brought into view.
        bar->setValue(0);
        type(when().timeField(), typed);
        test::settle();
        EXPECT_FALSE(sheet().sendButton()->isEnabled()) << typed;
        ASSERT_TRUE(when().problem()->isVisibleTo(&sheet())) << typed;
        EXPECT_EQ(when().problem()->plainText(), message);
        EXPECT_EQ(when().problem()->objectName(), QStringLiteral("laterError"));
        EXPECT_GT(bar->value(), 0) << typed;
        // The sheet scrolls just far enough: the message's lower edge meets the viewport's and no
        // further.
        EXPECT_EQ(messageBottomInView(), viewport) << typed;
    }
    // The same message again does not scroll.
    bar->setValue(0);
    // 10:45 is past as well, so the message stays word for word the same as for 10:30 and the
    // user's scroll position is left alone.
    type(when().timeField(), "10:45");
    test::settle();
    EXPECT_EQ(bar->value(), 0);
    // Sending is refused even when asked for directly.
    sentCommands();
    sheet().sendButton()->click();
    EXPECT_TRUE(sentCommands().empty());
}

TEST_F(WhenViewTest, ATimePassingWhileTheSheetIsOpenTurnsIntoThePastWithinASecond) {
    later();
    // 11:02 is 120 seconds after the clock's start. After 119 seconds it is still one second
    // ahead; at 120 it equals the current time, and that already counts as past.
    type(when().timeField(), "11:02");
    EXPECT_TRUE(sheet().sendButton()->isEnabled());
    clock.advance(std::chrono::seconds(119));
    test::settle();
    EXPECT_FALSE(when().problem()->isVisibleTo(&sheet()));
    EXPECT_TRUE(sheet().sendButton()->isEnabled());
    clock.advance(std::chrono::seconds(1));
    test::settle();
    ASSERT_TRUE(when().problem()->isVisibleTo(&sheet()));
    EXPECT_EQ(when().problem()->plainText(), "Can't send to past");
    EXPECT_FALSE(sheet().sendButton()->isEnabled());
    // Back to Now: the tick stops.
    const auto timers = clock.activeTimers();
    // Other timers may be running, so the count is compared with the one taken just before: one
    // fewer means that only the tick ended. With Now chosen, the expired time no longer blocks
    // Send.
    when().picker()->segment(0)->click();
    EXPECT_EQ(clock.activeTimers(), timers - 1);
    EXPECT_TRUE(sheet().sendButton()->isEnabled());
}

TEST_F(WhenViewTest, TheDayPopoverOffersTodayOnAndClosesOnAPick) {
    later();
    when().dayButton()->click();
    PopoverFrame* popover = when().dayPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    QCalendarWidget* calendar = when().calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 1, 15));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 1, 15));
    // A day before today cannot be picked: nothing changes, the popover stays.
    emit calendar->clicked(QDate(2026, 1, 14));
    EXPECT_TRUE(popover->isVisible());
    emit calendar->clicked(QDate(2026, 1, 20));
    test::settle();
    // The section forgets the popover once it has closed, so the pointer taken above must not be
    // used from here on.
    EXPECT_EQ(when().dayPopover(), nullptr);
    EXPECT_EQ(when().dayLabel()->plainText(), "Jan 20, 2026");
    // Picking a day keeps the time: 11:10 moves from the 15th to the 20th. The window is off, so
    // the object has no "window" key.
    EXPECT_EQ(sheet().flow().scheduleDict(), (Json{{"startAt", berlin(20, 11, 10)}}));
    // The button opens and closes it again.
    when().dayButton()->click();
    ASSERT_NE(when().dayPopover(), nullptr);
    EXPECT_EQ(when().calendar()->selectedDate(), QDate(2026, 1, 20));
    when().dayButton()->click();
    test::settle();
    EXPECT_EQ(when().dayPopover(), nullptr);
    // The sheet may go while the popover is open (the intent was sent elsewhere).
    when().dayButton()->click();
    ASSERT_NE(when().dayPopover(), nullptr);
    // Destroys the sheet under an open popover. There is nothing to compare afterwards; the test
    // passes if the events still pending run without touching the destroyed widgets.
    host.reset();
    test::settle();
}

TEST_F(WhenViewTest, QtsOwnPickersFollowAnAppearanceChange) {
    later();
    // These steps bring up the widgets checked below before the colours change: the window's time
    // editors, the invitation choices and the calendar.
    when().windowToggle()->click();
    sheet().addPersonButton()->click();
    type(sheet().emailField(), "new@y.org");
    when().dayButton()->click();
    ASSERT_NE(when().calendar(), nullptr);
    const auto base = [](QWidget* w) { return w->palette().color(QPalette::Base); };
    EXPECT_EQ(base(when().windowStart()), host->style.color(Tokens::panel2));
    // Only the scheme changes, the scale stays 1.0. The widgets already exist, so they must take
    // new palettes and not merely be created with the right ones.
    host->style.apply(&sheet(), 1.0, ColorScheme::dark);
    test::settle();
    const ViewStyle dark(1.0, ColorScheme::dark);
    EXPECT_EQ(base(when().windowStart()), dark.color(Tokens::panel2));
    EXPECT_EQ(base(when().windowEnd()), dark.color(Tokens::panel2));
    EXPECT_EQ(base(when().calendar()), QColor(0x2B, 0x2B, 0x2E));
    EXPECT_EQ(
        sheet().inviteSection()->choice(InviteMode::copy)->palette().color(QPalette::WindowText),
        dark.color(Tokens::ink));
}

TEST_F(SheetViewTest, TypingANewAddressAsksForTheInvitationAndShowsOnlyTheNewestReply) {
    signIn();
    claim(intentJson("i1", "pending"));
    book(Json::array({contactJson("c1", "ann@x.com", "Ann")}));
    SheetHost host(*store, clock, 1.0, ColorScheme::light, &pasteboard);
    RequestorSheet& sheet = *host.sheet;
    InviteSection* invite = sheet.inviteSection();
    sheet.addPersonButton()->click();
    sentCommands();
    QTest::keyClicks(sheet.emailField(), "new@y.org");
    // One request for each change that leaves a usable address: "new@y.o", "new@y.or", "new@y.org".
    EXPECT_EQ(sentCommands(), std::vector<std::string>(3, "invite_preview"));
    EXPECT_EQ(
        link->sent.back().request,
        (Json{
            {"cmd", "invite_preview"}, {"intentId", "i1"}, {"email", "new@y.org"}, {"note", ""}}));
    ASSERT_TRUE(invite->isVisibleTo(&sheet));
    EXPECT_TRUE(invite->choice(InviteMode::email)->isChecked());
    EXPECT_FALSE(invite->previewBox()->isVisibleTo(&sheet));
    // The address appears inside the body, so each check can tell which reply is on show, and the
    // tags reveal whether the body is shown as plain text.
    const auto draft = [](const std::string& to) {
        return CommandResult::success(
            Json{{"to", to}, {"subject", "Ann sent you files"}, {"body", "Hi <b>" + to + "</b>"}});
    };
    reply("invite_preview", draft("new@y.o"));
    reply("invite_preview", draft("new@y.or"));
    EXPECT_FALSE(invite->previewBox()->isVisibleTo(&sheet)) << "earlier replies are dropped";
    reply("invite_preview", draft("new@y.org"));
    ASSERT_TRUE(invite->previewBox()->isVisibleTo(&sheet));
    EXPECT_EQ(invite->previewTo()->plainText(), "To: new@y.org");
    EXPECT_EQ(invite->previewSubject()->plainText(), "Subject: Ann sent you files");
    EXPECT_EQ(invite->previewBody()->plainText(), "Hi <b>new@y.org</b>");
    EXPECT_EQ(invite->previewBody()->textFormat(), Qt::PlainText);
    EXPECT_EQ(invite->explanation()->plainText(),
              "When you press the button, your email app opens with this message ready: just "
              "press Send there. Preview:");
    EXPECT_EQ(sheet.sendButton()->label(), "Email them from my account");

    // Another mode asks for nothing; copy names the address and copies exactly the body.
    invite->choice(InviteMode::copy)->click();
    // The choice goes through the store, so the drain comes before the mode and the button's label
    // are read.
    clock.drain();
    EXPECT_TRUE(sentCommands().empty());
    EXPECT_EQ(store->inviteMode().get(), InviteMode::copy);
    EXPECT_EQ(sheet.sendButton()->label(), "Copy text");
    EXPECT_TRUE(
        invite->explanation()->plainText().ends_with("put new@y.org in the To box. Preview:"));
    // The draft fetched for the email mode is used again here. Only its body is copied, without
    // the recipient or subject, and its tags are kept as they are.
    invite->copyButton()->click();
    EXPECT_EQ(pasteboard.texts, std::vector<std::string>{"Hi <b>new@y.org</b>"});

    invite->choice(InviteMode::hub)->click();
    clock.drain();
    EXPECT_EQ(invite->choice(InviteMode::hub)->text(),
              QStringLiteral("Ombrix emails them from invitations@ombrix.invalid"));
    EXPECT_EQ(invite->explanation()->plainText().rfind(
                  "As soon as you send, Ombrix emails new@y.org an invitation from "
                  "invitations@ombrix.invalid. ",
                  0),
              0u);
    EXPECT_FALSE(invite->previewBox()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.sendButton()->label(), "Send");

    // A failed request keeps the preview; the note asks again.
    invite->choice(InviteMode::email)->click();
    clock.drain();
    // The blanks around the note are dropped in the request. The note is part of what the preview
    // is made from, so changing it needs a new draft.
    type(sheet.noteField(), " Photos ");
    EXPECT_EQ(sentCommands(), std::vector<std::string>{"invite_preview"});
    EXPECT_EQ(link->sent.back().request["note"], "Photos");
    reply("invite_preview", CommandResult::failure("no"));
    EXPECT_TRUE(invite->previewBox()->isVisibleTo(&sheet));
    // Closing the form removes the section.
    sheet.addCancelButton()->click();
    EXPECT_FALSE(invite->isVisibleTo(&sheet));
}

}  // namespace
}  // namespace omx::test
