/*
 * Runs the connection test and diagnosis sheets as widgets inside the panel, with a fake link in
 * the engine's place. A test plays both sides: event and link->reply speak for the engine, click
 * and press for the user. It then reads back the visible label texts, the last request sent, the
 * pasteboard and the store. The fixture asks the view for a sheet each time it is needed, because
 * a closed sheet is gone and the view returns null for it. A reply answers a request by its
 * command, so the request must have been sent before.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "DiagnosticsHarness.h"
#include "diagnostics/DiagnosticsText.h"
#include "kit/qt/PressButton.h"
#include "kit/qt/TextField.h"
#include "kit/qt/TextLabel.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

class DiagnosticsViewTest : public DiagnosticsHarness, public testing::Test {
protected:
    ConnectionTestSheet* testSheet() { return view().connectionTestSheet(); }
    DiagnoseSheet* diagnoseSheet() { return view().diagnoseSheet(); }

    // The visible texts of a sheet's labels, top to bottom.
    static std::vector<std::string> texts(QWidget* sheet) {
        std::vector<std::pair<int, std::string>> found;
        for (auto* label : sheet->findChildren<TextLabel*>()) {
            if (!label->isVisible()) continue;
            // Packs the position into one number, y times 10000 plus x, so that labels sort by
            // height and then from left to right: y 40 and x 12 give 400012. This holds while x
            // stays below 10000. Labels at the same place are ordered by their text, the second
            // part of the pair.
            found.emplace_back(label->mapTo(sheet, QPoint(0, 0)).y() * 10000 +
                                   label->mapTo(sheet, QPoint(0, 0)).x(),
                               label->plainText());
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> shown;
        for (auto& [at, text] : found)
            shown.push_back(text);
        return shown;
    }
    static bool shows(QWidget* sheet, const std::string& text) {
        // Compares with a label's whole text, not a part of it; a label of several lines is one
        // entry.
        const auto all = texts(sheet);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Needs at least one request sent. Read the result before anything else is sent, as it refers
    // into the link's own list.
    const FakeEngineLink::Sent& lastSent() { return link->sent.back(); }
    void press(QWidget* target, int key) {
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        settle();
    }
};

TEST_F(DiagnosticsViewTest, TheMenuOffersTheTestOnlySignedInAndTheDiagnosisAlways) {
    build();
    connect();
    // A snapshot that is not configured stands for being signed out. The diagnosis has to stay on
    // offer then, which the check two lines below demands.
    snapshot(hub(false));
    EXPECT_EQ(menuAction(QStringLiteral("Test connection\u2026")), nullptr);
    ASSERT_NE(menuAction(QStringLiteral("Diagnose connection\u2026")), nullptr);
    snapshot(hub(true));
    ASSERT_NE(menuAction(QStringLiteral("Test connection\u2026")), nullptr);

    openTest();
    ASSERT_NE(testSheet(), nullptr);
    EXPECT_TRUE(testSheet()->isVisible());
    // The sheet covers the whole view, header included.
    EXPECT_EQ(testSheet()->geometry(), view().rect());
    openDiagnosis();
    ASSERT_NE(diagnoseSheet(), nullptr);
    // The whole request is compared, so an additional key would fail the test too.
    EXPECT_EQ(lastSent().request, Json({{"cmd", "diagnose_self"}}));
    EXPECT_EQ(lastSent().timeoutSeconds, 40);
    // The diagnosis lies above the connection test.
    EXPECT_GT(view().children().indexOf(diagnoseSheet()), view().children().indexOf(testSheet()));
}

TEST_F(DiagnosticsViewTest, PickPageStandsInForTheRowsWhenSignedOutOrOffline) {
    struct Case {
        bool configured;
        bool online;
        const char* line;
    };
    for (const Case c :
         {Case{false, true, "Sign in first."},
          Case{true, false, "This computer is not connected to the Ombrix service right now."}}) {
        // Each case gets a panel of its own, so nothing carries over from the one before; the
        // fixture's own panel is not built in this test.
        DiagnosticsHarness h;
        h.signIn(1.0, ColorScheme::light, c.configured, c.online);
        // Goes through the store because the menu has no such entry while signed out.
        h.store->openConnectionTest();
        h.settle();
        QWidget* sheet = h.view().connectionTestSheet();
        ASSERT_NE(sheet, nullptr);
        const std::vector<std::string> expected{"Test connection", ConnectionTestText::intro,
                                                c.line};
        // The full list is compared, which also rules out address rows and the line above the
        // typed address.
        EXPECT_EQ(texts(sheet), expected) << c.line;
        // The field exists but is hidden, so findChild still has something to return on these
        // pages.
        EXPECT_FALSE(sheet->findChild<TextField*>()->isVisible());
        EXPECT_EQ(button(sheet, "Test"), nullptr);
    }
}

TEST_F(DiagnosticsViewTest, PickPageRowsStartATestWithTheirAddress) {
    signIn();
    openTest();
    const auto shown = texts(testSheet());
    // Each contact gives a title and an address, in the book's order. c2 without a label and c3
    // with an empty one show the address in both places.
    const std::vector<std::string> expected{
        "Test connection", ConnectionTestText::intro, "Your other computers",     "me@example.com",
        "Ann Lee",         "ann@example.com",         "bo@example.com",           "bo@example.com",
        "cy@example.com",  "cy@example.com",          "Or type an email address:"};
    EXPECT_EQ(shown, expected);
    // A row's spoken name is its title and its address joined by a comma, which tells apart rows
    // with equal titles.
    click(testSheet(), "Your other computers, me@example.com");
    EXPECT_EQ(lastSent().request, Json({{"cmd", "probe"}, {"email", "me@example.com"}}));
    // Ten minutes, against the 40 seconds of a diagnosis; this request stays open for the whole
    // test, the other person's answer included.
    EXPECT_EQ(lastSent().timeoutSeconds, 600);
    EXPECT_TRUE(shows(testSheet(), "Testing the connection with me@example.com"));
    EXPECT_TRUE(shows(testSheet(), "Asking them..."));
}

TEST_F(DiagnosticsViewTest, AnAddressThatIsNoneShowsTheErrorInTheSheetAndKeepsThePage) {
    signIn();
    openTest();
    TextField* field = testSheet()->emailField();
    field->setFocus();
    // Return in the field acts like the Test button. The field is still empty, so the error is set
    // and the mode stays at pick.
    press(field, Qt::Key_Return);
    EXPECT_EQ(store->lastError().get(), ConnectionTest::kNeedsAddress);
    EXPECT_TRUE(shows(testSheet(), ConnectionTest::kNeedsAddress));
    EXPECT_EQ(store->connectionTest().mode.get(), ConnectionTest::Mode::pick);

    // The typed text stays through a rebuild and is what "Test" sends, trimmed.
    QTest::keyClicks(field, " ann@example.com ");
    click(testSheet(), "Test");
    EXPECT_EQ(lastSent().request, Json({{"cmd", "probe"}, {"email", "ann@example.com"}}));
    EXPECT_TRUE(shows(testSheet(), "Testing the connection with Ann Lee (ann@example.com)"));
    // The error belonged to the pick page; the panel's line keeps it.
    EXPECT_FALSE(shows(testSheet(), ConnectionTest::kNeedsAddress));
    EXPECT_EQ(store->lastError().get(), ConnectionTest::kNeedsAddress);

    // A failed test comes back to the pick page with its error.
    link->reply("probe", CommandResult::failure("Ann's computer is offline."));
    settle();
    EXPECT_TRUE(shows(testSheet(), "Ann's computer is offline."));
    // The intro belongs to the pick page, so seeing it shows that the sheet has left the running
    // page.
    EXPECT_TRUE(shows(testSheet(), ConnectionTestText::intro));
}

TEST_F(DiagnosticsViewTest, AskCardsAnswerAndStayAbovePages) {
    signIn();
    event({{"type", "probe_incoming"},
           {"probe", {{"requestId", "q1"}, {"fromEmail", "ann@example.com"}}}});
    event({{"type", "probe_incoming"},
           {"probe",
            {{"requestId", "q2"}, {"fromEmail", "zed@example.com"}, {"testerName", "Zed's Mac"}}}});
    // Nobody opened the sheet here: the incoming question brought it up.
    ASSERT_NE(testSheet(), nullptr);
    const auto shown = texts(testSheet());
    // The title comes first, then two texts for each of the two cards, then the page, so the intro
    // stands at 1 + 2 * 2 = 5. An ASSERT, because the lines below index that far.
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(shown[1],
              "Ann Lee (ann@example.com) wants to test the connection with this computer.");
    EXPECT_EQ(shown[2], ConnectionTestText::askNote);
    EXPECT_EQ(shown[3],
              "zed@example.com on Zed's Mac wants to test the connection with this computer.");
    EXPECT_EQ(shown[5], ConnectionTestText::intro);

    // Both cards have this button, and button returns the first it finds, which is q1's. Its card
    // is gone after the answer, so the next click on Allow reaches q2.
    click(testSheet(), "Don't allow");
    EXPECT_EQ(lastSent().request,
              Json({{"cmd", "probe_answer"}, {"requestId", "q1"}, {"accept", false}}));
    click(testSheet(), "Allow");
    EXPECT_EQ(lastSent().request,
              Json({{"cmd", "probe_answer"}, {"requestId", "q2"}, {"accept", true}}));
    // No card is left, and the page beneath has moved from picking to the test that was just
    // allowed.
    EXPECT_EQ(button(testSheet(), "Allow"), nullptr);
    EXPECT_TRUE(shows(testSheet(), "Testing the connection with zed@example.com"));
    EXPECT_TRUE(shows(testSheet(), "Connecting..."));
}

TEST_F(DiagnosticsViewTest, StopGoesAwayWhileStoppingAndComesBackWithTheNextStep) {
    signIn();
    openTest();
    store->startConnectionTest("ann@example.com");
    // The test was started without an id; this event brings p1, which Stop then sends with the
    // cancel request.
    event({{"type", "probe_progress"},
           {"requestId", "p1"},
           {"step", "waiting for them to allow it"}});
    EXPECT_TRUE(shows(testSheet(), "Waiting for them to allow it..."));
    click(testSheet(), "Stop");
    EXPECT_EQ(lastSent().request, Json({{"cmd", "probe_cancel"}, {"requestId", "p1"}}));
    EXPECT_TRUE(shows(testSheet(), "Stopping..."));
    // Without the button a second cancel cannot be sent while the first is under way.
    EXPECT_EQ(button(testSheet(), "Stop"), nullptr);
    // The engine reports a further step although a stop was asked for, so the page follows the
    // engine and lets the user ask again.
    event({{"type", "probe_progress"}, {"requestId", "p1"}, {"step", "measuring"}});
    EXPECT_TRUE(shows(testSheet(), "Connected. Measuring the connection..."));
    EXPECT_NE(button(testSheet(), "Stop"), nullptr);
}

TEST_F(DiagnosticsViewTest, EscapeClosesWhileRunningAndTheReportOpensTheResultPage) {
    signIn();
    openTest();
    store->startConnectionTest("ann@example.com");
    settle();
    testSheet()->setFocus();
    press(testSheet(), Qt::Key_Escape);
    EXPECT_EQ(testSheet(), nullptr);
    // Closing the sheet does not cancel the test. It goes on in the store, and so the report can
    // open the sheet again later.
    EXPECT_EQ(store->connectionTest().mode.get(), ConnectionTest::Mode::running);

    // This user was the tested party: "Test again" tests with the tester.
    event({{"type", "probe_done"},
           {"report", reportOf("p9", false, "ann@example.com", "me@example.com")}});
    ASSERT_NE(testSheet(), nullptr);
    EXPECT_TRUE(shows(testSheet(), "Could not connect directly with Ann Lee (ann@example.com)"));
    EXPECT_TRUE(shows(testSheet(), "Try: Allow Ombrix in the firewall."));
    EXPECT_TRUE(shows(testSheet(), "direct: blocked\nrelay: ok"));

    click(testSheet(), "Copy details");
    ASSERT_EQ(pasteboard.texts.size(), 1u);
    // Details, a blank line and the raw report, the same join that copiedDetails makes. The raw
    // part is read from the store instead of being spelled out here.
    EXPECT_EQ(pasteboard.texts[0],
              "direct: blocked\nrelay: ok\n\n" + store->connectionTest().result.get()->raw);
    click(testSheet(), "Test again");
    EXPECT_EQ(lastSent().request, Json({{"cmd", "probe"}, {"email", "ann@example.com"}}));

    event({{"type", "probe_done"},
           {"report", reportOf("p10", true, "me@example.com", "ann@example.com")}});
    EXPECT_TRUE(shows(testSheet(), "\u2713 Connected with Ann Lee (ann@example.com)"));
    // The second report has no next step, so the line from the first must not linger on the page.
    EXPECT_FALSE(shows(testSheet(), "Try: Allow Ombrix in the firewall."));
    click(testSheet(), "Done");
    EXPECT_EQ(testSheet(), nullptr);
}

TEST_F(DiagnosticsViewTest, TheDiagnosisShowsTheEnginesFindingsAndItsButtonsWork) {
    signIn();
    openDiagnosis();
    EXPECT_EQ(texts(diagnoseSheet()),
              (std::vector<std::string>{"Diagnose connection", DiagnoseText::checking,
                                        DiagnoseText::checkingNote}));
    link->reply("diagnose_self", CommandResult::success(diagnosis()));
    settle();
    // A finding shows up to three labels: the mark with the title, the detail, and a try line when
    // it has a fix. Internet has none and so shows two. The firewall came without a title and is
    // named by its id.
    EXPECT_EQ(texts(diagnoseSheet()),
              (std::vector<std::string>{
                  "Diagnose connection", "Two things need a look.", "\u2713 Internet", "Reachable.",
                  "! Router", "It changes ports, which slows direct connections.",
                  "Try: Turn on UPnP in the router's settings.", "\u2715 firewall",
                  "Incoming connections are blocked.", "Try: Allow Ombrix in the firewall."}));
    click(diagnoseSheet(), "Copy details");
    // The engine's details are copied as they came, with no raw report behind them, unlike in the
    // connection test. The full list is compared, so exactly one copy was made.
    EXPECT_EQ(pasteboard.texts,
              std::vector<std::string>{"internet: ok\nrouter: port changes\nfirewall: blocked"});
    click(diagnoseSheet(), "Open fix guide");
    EXPECT_EQ(guideOpenings, 1);
    click(diagnoseSheet(), "Run again");
    EXPECT_EQ(lastSent().request, Json({{"cmd", "diagnose_self"}}));
    // The old findings give way to the checking text at once, before the new answer is in.
    EXPECT_TRUE(shows(diagnoseSheet(), DiagnoseText::checking));

    // A failed check closes the sheet and tells the panel's error line.
    link->reply("diagnose_self", CommandResult::failure("The service did not answer."));
    settle();
    EXPECT_EQ(diagnoseSheet(), nullptr);
    // With the sheet gone, the store's error is where the message can still be seen.
    EXPECT_EQ(store->lastError().get(), "The service did not answer.");
}

TEST_F(DiagnosticsViewTest, EscapeAndDoneCloseTheDiagnosis) {
    signIn();
    openDiagnosis();
    diagnoseSheet()->setFocus();
    press(diagnoseSheet(), Qt::Key_Escape);
    EXPECT_EQ(diagnoseSheet(), nullptr);
    // Two diagnose requests are open from here on, the closed sheet's and this one's; the first
    // reply goes to the older.
    openDiagnosis();
    // The first check's late answer counts no more.
    link->reply("diagnose_self", CommandResult::success(diagnosis()));
    settle();
    EXPECT_TRUE(shows(diagnoseSheet(), DiagnoseText::checking));
    // This reply belongs to the sheet that is open and brings up the findings page, where Done is.
    link->reply("diagnose_self", CommandResult::success(diagnosis()));
    settle();
    click(diagnoseSheet(), "Done");
    EXPECT_EQ(diagnoseSheet(), nullptr);
}

TEST_F(DiagnosticsViewTest, EveryControlHasASpokenName) {
    signIn();
    // The question opens the connection test sheet, so both sheets exist at once and the loop can
    // check them together.
    event({{"type", "probe_incoming"},
           {"probe", {{"requestId", "q1"}, {"fromEmail", "ann@example.com"}}}});
    openDiagnosis();
    link->reply("diagnose_self", CommandResult::success(diagnosis()));
    settle();
    for (QWidget* sheet :
         {static_cast<QWidget*>(testSheet()), static_cast<QWidget*>(diagnoseSheet())}) {
        ASSERT_NE(sheet, nullptr);
        EXPECT_FALSE(sheet->accessibleName().isEmpty());
        int controls = 0;
        for (QWidget* w : sheet->findChildren<QWidget*>()) {
            // The connection test is hidden under the diagnosis; its controls are counted as
            // they show once the diagnosis closes.
            if (!w->isVisibleTo(sheet) ||
                !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)))
                continue;
            ++controls;
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
        // Keeps the loop from passing because it found nothing: each sheet must have at least
        // three controls.
        EXPECT_GT(controls, 2);
    }
    EXPECT_EQ(testSheet()->closeButton()->accessibleName(), "Close");
}

}  // namespace
}  // namespace omx::test
