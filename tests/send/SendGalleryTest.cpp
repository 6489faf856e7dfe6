// Renders the send sheet to PNG files under the build folder, for a look by eye: light and dark.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>

#include "SheetHost.h"
#include "kit/PanelMetrics.h"
#include "kit/qt/CheckToggle.h"
#include "kit/qt/PopoverFrame.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/SegmentedPicker.h"
#include "kit/qt/StyledButton.h"
#include "kit/qt/TextField.h"
#include "send/qt/AddressBookSheet.h"
#include "send/qt/InviteSection.h"
#include "send/qt/SheetRows.h"
#include "send/qt/WhenSection.h"
#include "support/FakeEngineLink.h"
#include "support/qt/PanelHarness.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

// The panel built by the shared harness, with the sheet in its slot.
class SendGallery : public ::testing::TestWithParam<ColorScheme> {
protected:
    // The signed-in state is delivered before the panel is built, so the panel starts from it. The
    // test parameter picks the colour scheme, and the scale starts at 1.0 for tests that later
    // call rescale().
    void SetUp() override {
        harness.connect();
        harness.snapshot(signedInHub());
        harness.build(1.0, GetParam());
    }
    void event(const Json& e) { harness.event(e); }
    // Answers a command the panel has already sent, so the step that triggers the command must
    // come first. A failed ASSERT leaves only this helper, and the calling test goes on.
    void reply(const std::string& command, const CommandResult& result) {
        ASSERT_TRUE(harness.link->reply(command, result)) << command;
        harness.settle();
    }
    // Plays the engine's side of a new send: the event announces the intent, then the reply to
    // claim_intent returns the same intent marked as claimed, with a token. The state is changed
    // on a copy, so the announced intent keeps its own.
    void claim(const Json& intent) {
        event({{"type", "send_intent"}, {"intent", intent}});
        Json claimed = intent;
        claimed["state"] = "claimed";
        reply("claim_intent",
              CommandResult::success(Json{{"intent", claimed}, {"claimToken", "t"}}));
    }
    // The rows c1, c2 and me that tests click come from this reply, so it must follow the claim
    // and precede any use of a row. Tom has an empty name, which shows how a contact without one
    // is drawn.
    void book() {
        reply("contacts", CommandResult::success(Json::array(
                              {contactJson("c1", "ana.lima@example.com", "Ana Lima"),
                               contactJson("c2", "tom@example.org", "", false),
                               contactJson("me", "me@example.com", "Me", true, true)})));
    }
    // Call this only while the send sheet is up, which claim() brings about. ASSERT_NE can't be
    // used in a function that returns a value, hence the EXPECT_NE.
    RequestorSheet& sheet() {
        auto* shown = dynamic_cast<RequestorSheet*>(harness.view().sheet());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    // The scheme in the name keeps the light and dark runs from overwriting each other: "one-file"
    // becomes "one-file-dark" or "one-file-light". The extension is left out here, and saveWith()
    // adds its own.
    QString fileName(const std::string& name) const {
        const QString scheme = GetParam() == ColorScheme::dark ? "dark" : "light";
        return QString::fromStdString(name) + "-" + scheme;
    }
    void save(const std::string& name) {
        harness.settle();
        ASSERT_TRUE(harness.save(QStringLiteral(OMX_SEND_GALLERY_DIR), fileName(name)));
    }
    // The panel with a window of its own over it (a popover, a menu), where it opens.
    void saveWith(const std::string& name, QWidget* popup) {
        harness.settle();
        ASSERT_NE(popup, nullptr);
        // The popup is a window of its own, so a render of the panel doesn't contain it. The two
        // are drawn separately and joined below.
        const QImage panel = harness.render();
        const QImage over = popup->grab().toImage();
        // Both positions are on the screen, so their difference is the popup's place relative to
        // the panel's top left corner. It can be negative when the popup opens left of or above
        // the panel.
        const QPoint at = popup->pos() - harness.view().mapToGlobal(QPoint(0, 0));
        // The canvas must hold both pictures. With a 400x600 panel and a 200x400 popup at (-10,
        // 250), the bounds start at (-10, 0) and measure 410x650. Subtracting their top left
        // corner then puts the panel at (10, 0) and the popup at (0, 250).
        const QRect bounds = QRect(QPoint(0, 0), panel.size()).united(QRect(at, over.size()));
        QImage canvas(bounds.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and the areas covered by neither picture would show
        // them.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.drawImage(-bounds.topLeft(), panel);
        painter.drawImage(at - bounds.topLeft(), over);
        painter.end();
        // QImage::save doesn't create folders, so the gallery folder has to exist first.
        QDir().mkpath(QStringLiteral(OMX_SEND_GALLERY_DIR));
        ASSERT_TRUE(
            canvas.save(QStringLiteral(OMX_SEND_GALLERY_DIR) + "/" + fileName(name) + ".png"));
    }
    // In Qt's line edits, setting the text from code doesn't emit textEdited. It is emitted by
    // hand so that the form reacts as it does to a person typing.
    void type(TextField* field, const std::string& text) {
        field->setText(QString::fromStdString(text));
        emit field->textEdited(field->text());
    }
    // The sheet with Later chosen and its section in view.
    WhenSection& later() {
        claim(intentJson("i1", "pending", {"report.pdf"}, 0, 1, 182000));
        book();
        // The time is chosen for a sheet that already has a recipient. Segment 1 is Later.
        sheet().row("c1")->click();
        sheet().whenPicker()->segment(1)->click();
        harness.settle();
        return *sheet().whenSection();
    }
    // Scrolling uses the widget's current geometry, so the content's layout is activated first.
    // Without that, a section that has just appeared or grown could be scrolled to its old place.
    void showInSheet(QWidget* widget) {
        harness.settle();
        sheet().scrollArea()->widget()->layout()->activate();
        sheet().scrollArea()->ensureWidgetVisible(widget, 0, 0);
    }
    void newRecipient(InviteMode mode) {
        claim(intentJson("i1", "pending", {"report.pdf"}, 0, 1, 182000));
        book();
        // The local variable hides the method of the same name, hence the explicit this.
        RequestorSheet& sheet = this->sheet();
        sheet.addPersonButton()->click();
        type(sheet.emailField(), "jo.new@example.net");
        type(sheet.noteField(), "The photos from Saturday");
        // One request for the address and one for the note: the newest reply is shown.
        reply("invite_preview", CommandResult::success(Json::object()));
        reply("invite_preview",
              CommandResult::success(
                  Json{{"to", "jo.new@example.net"},
                       {"subject", "Me (me@example.com) wants to send you report.pdf with Ombrix"},
                       {"body",
                        "Hi,\n\nme@example.com wants to send you report.pdf (182 KB) with Ombrix.\n"
                        "Message: The photos from Saturday\n\nInstall Ombrix and sign in with "
                        "jo.new@example.net to accept it."}}));
        // For email nothing is clicked, so that picture shows the choice the section starts with.
        if (mode != InviteMode::email) sheet.inviteSection()->choice(mode)->click();
        harness.settle();
        showInSheet(sheet.inviteSection());
    }
    AddressBookSheet& addressBook(bool signedIn) {
        // Replaces the signed-in state from SetUp() with one where no service is configured.
        if (!signedIn) harness.snapshot({{"configured", false}, {"online", false}});
        // Both lists are requested before the sheet opens, and the replies below answer those
        // requests. The signed-out case answers them too, with empty lists.
        harness.store->refreshContacts();
        harness.store->refreshTrusted();
        harness.store->setShowAddressBook(true);
        harness.settle();
        if (signedIn) {
            // Ravi's entry has capitals in its address and the characters & and < in its name, to
            // show that the name is drawn as plain text and not read as markup or a shortcut mark.
            reply("contacts", CommandResult::success(Json::array(
                                  {contactJson("c1", "ana.lima@example.com", "Ana Lima"),
                                   contactJson("c2", "tom@example.org", "", false),
                                   contactJson("c3", "Ravi.K@example.in", "Ravi Kumar & <Co>"),
                                   contactJson("me", "me@example.com", "Me", true, true)})));
            // The first approval is Ravi's address in lower case, so it matches his contact only
            // if case is ignored. The second belongs to nobody in the contacts.
            reply("standing_approvals", CommandResult::success(Json::array(
                                            {"ravi.k@example.in", "old.friend@example.com"})));
        } else {
            reply("contacts", CommandResult::success(Json::array()));
            reply("standing_approvals", CommandResult::success(Json::array()));
        }
        auto* shown = dynamic_cast<AddressBookSheet*>(harness.view().sheet());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    PanelHarness harness;
};

TEST_P(SendGallery, OneFile) {
    claim(intentJson("i1", "pending", {"report.pdf"}, 0, 1, 182000));
    book();
    sheet().row("c1")->click();
    save("one-file");
}

TEST_P(SendGallery, FiveItemsSixWarningsAndAQueueOfFive) {
    // Four intents, q5 down to q2, arrive before i1, which makes five. q4 has no item names, to
    // show an entry without any. The contacts are answered once, after the first claim.
    for (int i = 5; i >= 2; --i) {
        claim(intentJson("q" + std::to_string(i), "pending",
                         i == 4 ? std::vector<std::string>{}
                                : std::vector<std::string>{"Batch " + std::to_string(i)}));
        if (i == 5) book();
    }
    claim(intentJson(
        "i1", "pending",
        {"Holiday photos", "Tax return 2025.pdf", "notes & <drafts>.txt", "Music", "Video.mov"}, 6,
        1289, 3.4e9));
    save("five-items-six-warnings-queue-of-five");
}

TEST_P(SendGallery, AddFormWithItsError) {
    claim(intentJson("i1", "pending", {"report.pdf"}, 0, 1, 182000));
    book();
    RequestorSheet& sheet = this->sheet();
    sheet.addPersonButton()->click();
    // This differs from Ana's address in the contacts only in its capitals, so adding it is meant
    // to be refused as a duplicate.
    sheet.emailField()->setText("Ana.Lima@example.com");
    emit sheet.emailField()->textEdited(sheet.emailField()->text());
    sheet.addButton()->click();
    save("add-form-error");
}

TEST_P(SendGallery, HiddenItemsAndDuplicateCards) {
    claim(intentJson("i1", "pending", {"Holiday"}, 0, 14, 2.5e7));
    book();
    std::vector<std::string> names;
    // The ten names alternate between .git/config-0, .git/config-2 and so on, and a repeated
    // .DS_Store. The total in the reply is 12, so two more items are counted than named.
    for (int i = 0; i < 10; ++i)
        names.push_back(i % 2 ? ".DS_Store" : ".git/config-" + std::to_string(i));
    reply("check_hidden", CommandResult::success(Json{{"total", 12}, {"names", names}}));
    RequestorSheet& sheet = this->sheet();
    sheet.row("c1")->click();
    sheet.row("c2")->click();
    sheet.sendButton()->click();
    // The ages are taken back from the harness's clock, in milliseconds: 25 * 60 * 1000 is 25
    // minutes and 3 * 3600 * 1000 is three hours. The two entries cover a send under way and one
    // still scheduled, one for each chosen recipient.
    const double now = static_cast<double>(harness.clock.now());
    reply("check_duplicates",
          CommandResult::success(Json::array({{{"jobId", "j1"},
                                               {"email", "ana.lima@example.com"},
                                               {"files", "Holiday"},
                                               {"status", "sending"},
                                               {"createdAt", now - 25 * 60 * 1000},
                                               {"reached", true}},
                                              {{"jobId", "j2"},
                                               {"email", "tom@example.org"},
                                               {"files", "Holiday"},
                                               {"status", "scheduled"},
                                               {"scheduleText", "Tomorrow 09:00"},
                                               {"createdAt", now - 3 * 3600 * 1000},
                                               {"reached", false}}})));
    save("hidden-and-duplicate-cards");
}

TEST_P(SendGallery, LaterOpen) {
    later();
    showInSheet(sheet().whenSection());
    save("later-open");
}

TEST_P(SendGallery, LaterWithTheWindow) {
    WhenSection& when = later();
    type(when.timeField(), "18:00");
    when.windowToggle()->click();
    showInSheet(sheet().whenSection());
    save("later-window");
}

TEST_P(SendGallery, LaterWithTheWindowAtTheLargestTextSize) {
    WhenSection& when = later();
    type(when.timeField(), "18:00");
    when.windowToggle()->click();
    // The scale changes while the section is open, so this also exercises a live change of size.
    // The section is scrolled to again afterwards, since the larger text moves it.
    harness.rescale(1.75);
    showInSheet(sheet().whenSection());
    save("later-window-largest");
}

TEST_P(SendGallery, AddressBookEditingAtTheLargestTextSize) {
    AddressBookSheet& sheet = addressBook(true);
    // The editor is opened before the scale changes, so the open form has to adapt in place.
    sheet.row("c3")->click();
    harness.rescale(1.75);
    save("address-book-edit-largest");
}

TEST_P(SendGallery, LaterWithAnUnreadableTime) {
    WhenSection& when = later();
    // A dot stands where the other tests type a colon, as in 18:00, so the field can't read it as
    // a time.
    type(when.timeField(), "14.30");
    save("later-error");
}

TEST_P(SendGallery, TheDayPopover) {
    WhenSection& when = later();
    // The section is scrolled into view before the click, so that the popover opens beside a
    // button that is visible in the picture.
    showInSheet(sheet().whenSection());
    when.dayButton()->click();
    saveWith("day-popover", when.dayPopover());
}

TEST_P(SendGallery, InvitationByOwnMail) {
    newRecipient(InviteMode::email);
    save("invite-email");
}

TEST_P(SendGallery, InvitationCopied) {
    newRecipient(InviteMode::copy);
    save("invite-copy");
}

TEST_P(SendGallery, InvitationByTheService) {
    newRecipient(InviteMode::hub);
    save("invite-hub");
}

// A new address of 80 characters and a note of one 300-character word: the preview wraps inside
// them, at every text size.
TEST_P(SendGallery, InvitationWithTheLongestTextsAtEveryTextSize) {
    const std::string email = std::string(68, 'j') + "@example.net";
    const std::string word(300, 'w');
    // The file name is long as well: 196 letters and ".pdf" make 200 characters without a space to
    // break at.
    claim(intentJson("i1", "pending", {std::string(196, 'f') + ".pdf"}, 0, 1, 182000));
    book();
    RequestorSheet& sheet = this->sheet();
    sheet.addPersonButton()->click();
    type(sheet.emailField(), email);
    type(sheet.noteField(), word);
    // The address and the note each caused a request, so the first reply is left empty and the
    // second carries the preview.
    reply("invite_preview", CommandResult::success(Json::object()));
    reply("invite_preview",
          CommandResult::success(Json{{"to", email},
                                      {"subject", "Me (me@example.com) wants to send you a file"},
                                      {"body", "Hi,\n\nMessage: " + word + "\n\nSign in with " +
                                                   email + " to accept it."}}));
    // The sheet stays open through all the sizes. Each widget past the right edge is reported as
    // its own failure with the level's name, and the loop goes on to the next size. The picture
    // saved afterwards shows the last level, so its file name is right only while the levels end
    // with the largest.
    for (const auto& level : PanelMetrics::levels) {
        harness.rescale(level.scale);
        showInSheet(sheet.inviteSection());
        EXPECT_TRUE(sheet.inviteSection()->previewBox()->isVisible()) << level.name;
        for (const auto& past : pastRightEdge(&harness.view()))
            ADD_FAILURE() << level.name << ": " << past;
    }
    save("invite-longest-texts-largest");
}

TEST_P(SendGallery, AddressBookSignedOut) {
    addressBook(false);
    save("address-book-signed-out");
}

TEST_P(SendGallery, AddressBook) {
    addressBook(true);
    save("address-book");
}

TEST_P(SendGallery, AddressBookEditing) {
    AddressBookSheet& sheet = addressBook(true);
    sheet.row("c3")->click();
    save("address-book-edit");
}

TEST_P(SendGallery, AddressBookRowMenu) {
    AddressBookSheet& sheet = addressBook(true);
    BookRow* row = sheet.row("c1");
    QMenu* menu = row->buildMenu(row);
    // popup() returns at once, where exec() would wait until the menu closes, so the picture can
    // be taken while the menu is open. It opens at the middle of the row.
    menu->popup(row->mapToGlobal(QPoint(row->width() / 2, row->height() / 2)));
    saveWith("address-book-menu", menu);
    menu->close();
}

// Runs each test once per scheme, with the scheme's name as the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Schemes, SendGallery,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

}  // namespace
}  // namespace omx::test
