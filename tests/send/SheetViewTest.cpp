// What the send sheet's widgets show and what a click or a key does, on a scripted link.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "SheetHost.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/LimitedLabel.h"
#include "kit/qt/SegmentedPicker.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "send/qt/SheetCards.h"
#include "send/qt/SheetRows.h"
#include "support/FakeEngineLink.h"

namespace omx::test {
namespace {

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
        ASSERT_TRUE(link->reply(command, result)) << command;
        clock.drain();
    }
    void signIn() { event({{"type", "snapshot"}, {"hub", signedInHub()}}); }
    void book(const Json& contacts) {
        store->refreshContacts();
        reply("contacts", CommandResult::success(contacts));
    }
    void claim(const Json& intent) {
        event({{"type", "send_intent"}, {"intent", intent}});
        Json claimed = intent;
        claimed["state"] = "claimed";
        reply("claim_intent",
              CommandResult::success(Json{{"intent", claimed}, {"claimToken", "t"}}));
    }
    std::vector<std::string> sentCommands() { return link->takeCommands(); }

    std::shared_ptr<FakeEngineLink> link = std::make_shared<FakeEngineLink>(&clock);
    std::shared_ptr<PanelStore> store;
};

TEST_F(SheetViewTest, EngineTextIsShownAsItCameAndEveryControlHasAName) {
    signIn();
    claim(intentJson("i1", "pending", {"<b>Q&A</b>", "b", "c", "d"}, 2));
    book(Json::array({contactJson("c1", "ann@x.com", "Ann & <i>Co</i>", false),
                      contactJson("me", "me@x.com", "", true, true)}));
    SheetHost host(*store, clock);
    RequestorSheet& sheet = *host.sheet;
    test::render(&sheet);
    EXPECT_EQ(sheet.summary()->counts()->plainText(), "3 files · 4.2 MB");
    EXPECT_EQ(sheet.summary()->names()->plainText(), "<b>Q&A</b>, b, c and 1 more");
    ASSERT_EQ(sheet.summary()->warnings().size(), 2u);
    EXPECT_EQ(sheet.summary()->warnings()[0]->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet.summary()->waiting(), nullptr);
    ContactRow* ann = sheet.row("c1");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->nameLine()->plainText(), "Ann & <i>Co</i>");
    EXPECT_EQ(ann->nameLine()->textFormat(), Qt::PlainText);
    EXPECT_EQ(ann->addressLine()->plainText(), "ann@x.com · not accepted yet");
    EXPECT_EQ(ann->menuEntries(), std::vector<std::string>{"Remove from list"});
    EXPECT_TRUE(sheet.row("me")->menuEntries().empty());
    EXPECT_EQ(sheet.row("me")->addressLine()->plainText(), "me@x.com · your other computers");
    EXPECT_FALSE(sheet.hint()->isVisibleTo(&sheet));

    sheet.addPersonButton()->click();
    int named = 0;
    for (auto* button : sheet.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&sheet)) continue;
        EXPECT_FALSE(button->accessibleName().isEmpty());
        ++named;
    }
    // close, two rows, Add, Cancel, Now, Later, three priorities, the footer's two
    EXPECT_EQ(named, 12);
    for (auto* field : sheet.findChildren<QLineEdit*>()) {
        EXPECT_FALSE(field->accessibleName().isEmpty());
    }
    EXPECT_EQ(sheet.priorityPicker()->accessibleName(), QStringLiteral("PRIORITY"));
    EXPECT_EQ(sheet.whenPicker()->accessibleName(), QStringLiteral("WHEN"));
}

TEST_F(SheetViewTest, HintsFollowTheAccountAndTheAddressBook) {
    claim(intentJson("i1", "pending"));
    {
        SheetHost host(*store, clock);
        EXPECT_EQ(host.sheet->hint()->plainText(), "Sign in to send to people by email.");
        EXPECT_FALSE(host.sheet->addPersonButton()->isVisibleTo(host.sheet.get()));
    }
    signIn();
    book(Json::array());
    SheetHost host(*store, clock);
    RequestorSheet& sheet = *host.sheet;
    EXPECT_EQ(sheet.hint()->plainText().rfind("No one here yet.", 0), 0u);
    sheet.addPersonButton()->click();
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
    ASSERT_TRUE(test::activate(&sheet));
    sheet.addPersonButton()->click();
    sentCommands();
    QTest::keyClicks(sheet.emailField(), " ANN@x.com ");
    sentCommands();  // the invitation previews of the typed address
    sheet.addButton()->click();
    EXPECT_TRUE(sheet.addError()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.addError()->plainText(), "Error: Already in Address book");
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_TRUE(sheet.emailField()->hasFocus());
    EXPECT_EQ(sheet.emailField()->selectedText(), QStringLiteral(" ANN@x.com "));
    EXPECT_TRUE(sentCommands().empty());
    EXPECT_FALSE(sheet.row("c1")->selected());

    // Cancel closes the form and keeps what was typed for the next time.
    sheet.addCancelButton()->click();
    EXPECT_FALSE(sheet.addForm()->isVisibleTo(&sheet));
    sheet.addPersonButton()->click();
    EXPECT_EQ(sheet.emailField()->text(), QStringLiteral(" ANN@x.com "));
    EXPECT_FALSE(sheet.addError()->isVisibleTo(&sheet));
}

TEST_F(SheetViewTest, ReturnSendsOnceAndEscapeCancels) {
    signIn();
    claim(intentJson("i1", "pending"));
    book(Json::array({contactJson("c1", "ann@x.com", "Ann")}));
    {
        SheetHost host(*store, clock);
        RequestorSheet& sheet = *host.sheet;
        ASSERT_TRUE(test::activate(&sheet));
        sheet.noteField()->setFocus();
        sentCommands();
        QTest::keyClick(sheet.noteField(), Qt::Key_Return);
        EXPECT_TRUE(sentCommands().empty());  // nobody chosen yet
        sheet.row("c1")->click();
        QTest::keyClick(sheet.noteField(), Qt::Key_Return);
        QTest::keyClick(sheet.noteField(), Qt::Key_Return);
        EXPECT_EQ(sentCommands(), std::vector<std::string>{"check_duplicates"});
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
    EXPECT_TRUE(store->intents().queue.get().empty());
}

TEST_F(SheetViewTest, TheNoteStopsAt140Characters) {
    signIn();
    claim(intentJson("i1", "pending"));
    SheetHost host(*store, clock);
    TextField* note = host.sheet->noteField();
    note->setText(QString(200, QLatin1Char('n')));
    emit note->textEdited(note->text());
    EXPECT_EQ(note->text().size(), 140);
    EXPECT_EQ(host.sheet->flow().state().note, std::string(140, 'n'));
}

TEST_F(SheetViewTest, PriorityAndTheCardsActOnTheStore) {
    signIn();
    claim(intentJson("i1", "pending"));
    book(Json::array({contactJson("c1", "ann@x.com", "Ann")}));
    reply("check_hidden", CommandResult::success(Json{{"total", 1}, {"names", {".env"}}}));
    SheetHost host(*store, clock);
    RequestorSheet& sheet = *host.sheet;
    ASSERT_TRUE(sheet.hiddenCard()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.hiddenCard()->toggle()->label(), "Include 1 hidden item");
    EXPECT_EQ(sheet.hiddenCard()->explanation()->plainText(),
              "Left out by default: hidden files are often passwords or private settings.");
    sheet.hiddenCard()->toggle()->click();
    EXPECT_FALSE(sheet.hiddenCard()->toggle()->isChecked());  // until the store holds it
    clock.drain();
    EXPECT_TRUE(store->includeHidden().get().count("i1"));
    EXPECT_TRUE(sheet.hiddenCard()->toggle()->isChecked());
    EXPECT_EQ(sheet.hiddenCard()->explanation()->plainText(), "They will be sent with the folder.");

    sheet.priorityPicker()->segment(0)->click();
    sheet.row("c1")->click();
    sentCommands();
    sheet.sendButton()->click();
    reply("check_duplicates", CommandResult::success(Json::array({{{"jobId", "j"},
                                                                   {"email", "ann@x.com"},
                                                                   {"files", "a.txt"},
                                                                   {"status", "scheduled"},
                                                                   {"createdAt", 0.0},
                                                                   {"reached", false}}})));
    ASSERT_TRUE(sheet.duplicateCard()->isVisibleTo(&sheet));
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
    const Json resolve = link->sent.back().request;
    EXPECT_EQ(resolve["priority"], "high");
    EXPECT_EQ(resolve["includeHidden"], true);
}

}  // namespace
}  // namespace omx::test
