/*
 * Checks the functions that turn contacts, probe reports and diagnosis items into the words and
 * colours of the diagnostics sheets, without building a widget. Four of the checks are tables: a
 * case struct holds the input and the expected result, a parameterised test compares them, and the
 * name field becomes the suffix of the test's name. The address checks share one book, so a change
 * to an entry there shifts the expectations of several tests. The last test differs in that it
 * writes a file into a temporary home and looks at the URL that reaches a fake workspace.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "diagnostics/DiagnosticsText.h"
#include "support/FakeWorkspace.h"
#include "support/TempHome.h"

namespace omx {
namespace {

// The label is optional so that the book can hold both a missing label (c3) and an empty one (c4).
Contact contact(std::string id, std::string email, std::optional<std::string> label,
                bool isSelf = false) {
    Contact c;
    c.id = std::move(id);
    c.email = std::move(email);
    c.label = std::move(label);
    c.isSelf = isSelf;
    return c;
}

// Tests pick entries by index, so the order counts. c2 has its own address as its label, and c3 is
// spelled in mixed case to show which comparisons heed case.
const std::vector<Contact> kBook{
    contact("c0", "me@example.com", "Self", true),
    contact("c1", "ann@example.com", "Ann Lee"),
    contact("c2", "bo@example.com", "bo@example.com"),
    contact("c3", "Cy@Example.com", std::nullopt),
    contact("c4", "dee@example.com", ""),
};

struct WhoCase {
    const char* name;
    std::string email;
    std::string shown;
};

class Who : public testing::TestWithParam<WhoCase> {};

TEST_P(Who, NamesAnAddress) {
    EXPECT_EQ(ConnectionTestView::who(kBook, GetParam().email), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionTest, Who,
    testing::Values(WhoCase{"Labelled", "ann@example.com", "Ann Lee (ann@example.com)"},
                    WhoCase{"LabelledOtherCase", "ANN@example.com", "Ann Lee (ANN@example.com)"},
                    WhoCase{"OwnEntry", "me@example.com", "me@example.com"},
                    WhoCase{"LabelIsTheAddress", "bo@example.com", "bo@example.com"},
                    WhoCase{"Unknown", "zed@example.com", "zed@example.com"},
                    WhoCase{"NoLabelOtherCase", "cy@example.com",
                            "Cy@Example.com (cy@example.com)"},
                    WhoCase{"NoLabelSameText", "Cy@Example.com", "Cy@Example.com"},
                    WhoCase{"EmptyLabel", "dee@example.com", "dee@example.com"},
                    WhoCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
    const char* name;
    std::string step;
    std::string line;
};

class StepWords : public testing::TestWithParam<StepCase> {};

TEST_P(StepWords, SaysTheStep) {
    EXPECT_EQ(ConnectionTestView::stepWords(GetParam().step), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionTest, StepWords,
    testing::Values(StepCase{"Asking", "asking", "Asking them..."},
                    StepCase{"Waiting", "waiting for them to allow it",
                             "Waiting for them to allow it..."},
                    StepCase{"Connecting", "connecting", "Connecting..."},
                    StepCase{"Measuring", "measuring", "Connected. Measuring the connection..."},
                    StepCase{"Stopping", "stopping", "Stopping..."},
                    StepCase{"CaseMatters", "Asking", "Asking..."},
                    StepCase{"Other", "relaying data", "Relaying data..."},
                    StepCase{"FullUpperCasing", "\u00dfig", "SSig..."},
                    StepCase{"AccentedFirst", "\u00e9tape deux", "\u00c9tape deux..."},
                    StepCase{"Empty", "", "Working..."}),
    [](const auto& info) { return std::string(info.param.name); });

// Fills every report alike except for the verdict, the two addresses and the next step. The raw
// text has line feeds and indentation, which the copied details must reproduce exactly.
ProbeResult report(bool ok, std::string tester, std::string tested,
                   std::optional<std::string> next = std::nullopt) {
    ProbeResult r;
    r.requestId = "p1";
    r.ok = ok;
    r.summary = "Direct.";
    r.nextStep = std::move(next);
    r.details = "line one";
    r.testerEmail = std::move(tester);
    r.testedEmail = std::move(tested);
    r.raw = "{\n  \"requestId\": \"p1\"\n}";
    return r;
}

struct PartyCase {
    const char* name;
    ProbeResult report;
    std::optional<std::string> signedIn;
    std::string other;
};

class OtherParty : public testing::TestWithParam<PartyCase> {};

TEST_P(OtherParty, IsTheOneThisUserWasNot) {
    EXPECT_EQ(ConnectionTestView::otherParty(GetParam().report, GetParam().signedIn),
              GetParam().other);
}

// When the tester's address equals the signed-in one, case aside, the other party is the tested
// one; otherwise it is the tester. With nobody signed in, tester ann and tested me therefore give
// ann. A test between a user's own computers has the same address on both sides and yields that
// address.
INSTANTIATE_TEST_SUITE_P(
    ConnectionTest, OtherParty,
    testing::Values(PartyCase{"Tester", report(true, "me@example.com", "ann@example.com"),
                              "me@example.com", "ann@example.com"},
                    PartyCase{"TesterOtherCase", report(true, "ME@example.com", "ann@example.com"),
                              "me@Example.com", "ann@example.com"},
                    PartyCase{"Tested", report(true, "ann@example.com", "me@example.com"),
                              "me@example.com", "ann@example.com"},
                    PartyCase{"NotSignedIn", report(true, "ann@example.com", "me@example.com"),
                              std::nullopt, "ann@example.com"},
                    PartyCase{"OwnComputers", report(true, "me@example.com", "me@example.com"),
                              "me@example.com", "me@example.com"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectionTestResult, HeadlineColourAndTryLineFollowTheReport) {
    const auto good = ConnectionTestView::resultCard(
        report(true, "me@example.com", "ann@example.com"), kBook, std::string("me@example.com"));
    // A report without a next step leaves the last field empty; the check mark is part of the
    // headline's text.
    EXPECT_EQ(good, (ConnectionTestView::ResultCard{
                        Tokens::good, "\u2713 Connected with Ann Lee (ann@example.com)", {}}));
    const auto bad = ConnectionTestView::resultCard(
        report(false, "ann@example.com", "me@example.com", "Open the router's ports."), kBook,
        std::string("me@example.com"));
    // Here the user was the tested party, and the headline still names Ann. A failed connection is
    // coloured warn, not crit, and the next step gets the prefix "Try: ".
    EXPECT_EQ(bad, (ConnectionTestView::ResultCard{
                       Tokens::warn, "Could not connect directly with Ann Lee (ann@example.com)",
                       "Try: Open the router's ports."}));
}

TEST(ConnectionTestResult, CopiedDetailsAreTheDetailsThenTheWholeReport) {
    auto r = report(true, "a@x.org", "b@x.org");
    EXPECT_EQ(ConnectionTestView::copiedDetails(r), "line one\n\n{\n  \"requestId\": \"p1\"\n}");
    r.details.clear();
    // The separator does not depend on there being details: without them the copied text starts
    // with its two line feeds.
    EXPECT_EQ(ConnectionTestView::copiedDetails(r), "\n\n{\n  \"requestId\": \"p1\"\n}");
}

TEST(ConnectionTestPick, RowsOnlyWhenSignedInAndOnline) {
    using ConnectionTestView::PickPage;
    EXPECT_EQ(ConnectionTestView::pickPage(true, true), PickPage::addresses);
    EXPECT_EQ(ConnectionTestView::pickPage(true, false), PickPage::offline);
    EXPECT_EQ(ConnectionTestView::pickPage(false, true), PickPage::signInFirst);
    // With both conditions false the sign-in page wins, so being signed in is decided before being
    // online.
    EXPECT_EQ(ConnectionTestView::pickPage(false, false), PickPage::signInFirst);
    // The user's own entry gets a fixed title whatever its label says, here Self. The others show
    // the label, or the book's spelling of the address when the label is missing or empty.
    EXPECT_EQ(ConnectionTestView::rowTitle(kBook[0]), "Your other computers");
    EXPECT_EQ(ConnectionTestView::rowTitle(kBook[1]), "Ann Lee");
    EXPECT_EQ(ConnectionTestView::rowTitle(kBook[3]), "Cy@Example.com");
    EXPECT_EQ(ConnectionTestView::rowTitle(kBook[4]), "dee@example.com");
}

TEST(ConnectionTestAsk, HeadlineNamesTheAskerAndTheirComputer) {
    EXPECT_EQ(ConnectionTestView::askHeadline(kBook, {"r1", "ann@example.com", std::nullopt}),
              "Ann Lee (ann@example.com) wants to test the connection with this computer.");
    // This asker is not in the book, so the bare address stands in for a name; the words "on Zed's
    // Mac" come from the computer name, which the first ask lacks.
    EXPECT_EQ(ConnectionTestView::askHeadline(kBook, {"r1", "zed@example.com", "Zed's Mac"}),
              "zed@example.com on Zed's Mac wants to test the connection with this computer.");
}

struct MarkCase {
    const char* name;
    std::string status;
    std::string firstLine;
    DynamicColor line;
    DynamicColor outline;
};

class FindingMark : public testing::TestWithParam<MarkCase> {};

TEST_P(FindingMark, FollowsTheStatusWordExactly) {
    // The title is fixed, so the first line differs between the cases by its mark alone.
    const DiagnoseItem item{"router", GetParam().status, "Router", "", std::nullopt};
    EXPECT_EQ(
        DiagnoseView::findingLook(item),
        (DiagnoseView::FindingLook{GetParam().firstLine, GetParam().line, GetParam().outline}));
}

// Status words match exactly. "OK" in capitals and an empty word both take the look of a failure,
// so a word that is not understood does not pass for a good finding. The outline keeps the plain
// line colour for ok alone; warn and fail colour it like the first line.
INSTANTIATE_TEST_SUITE_P(
    Diagnose, FindingMark,
    testing::Values(MarkCase{"Ok", "ok", "\u2713 Router", Tokens::good, Tokens::line},
                    MarkCase{"Warn", "warn", "! Router", Tokens::warn, Tokens::warn},
                    MarkCase{"Fail", "fail", "\u2715 Router", Tokens::crit, Tokens::crit},
                    MarkCase{"UpperCaseOk", "OK", "\u2715 Router", Tokens::crit, Tokens::crit},
                    MarkCase{"Empty", "", "\u2715 Router", Tokens::crit, Tokens::crit}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Diagnose, TryLineOnlyWithAFixAndSummaryColourByVerdict) {
    EXPECT_EQ(DiagnoseView::tryLine({"a", "ok", "A", "", std::nullopt}), std::nullopt);
    // The line depends on a fix being present, not on its having text: an empty fix still gives
    // "Try: " with nothing behind it. The status has no say either, as these items are all ok.
    EXPECT_EQ(DiagnoseView::tryLine({"a", "ok", "A", "", ""}), "Try: ");
    EXPECT_EQ(DiagnoseView::tryLine({"a", "ok", "A", "", "Restart"}), "Try: Restart");
    EXPECT_EQ(DiagnoseView::summaryColour(true), Tokens::good);
    EXPECT_EQ(DiagnoseView::summaryColour(false), Tokens::warn);
}

TEST(FixGuide, OpensTheInstalledFileByAnEncodedUrlAndNothingWithout) {
    test::TempHome home;
    // The folder's name has a space and a hash sign, which a URL cannot carry as they are: a bare
    // # would start the fragment and cut the path off after "Om brix". They have to come out as
    // %20 and %23.
    const auto resources = home.path() / "Om brix#1" / "Resources";
    test::FakeWorkspace workspace;
    // Neither call may open anything: the folder does not exist yet, and the second path is empty.
    FixGuide::open(resources, workspace);
    FixGuide::open("", workspace);
    EXPECT_TRUE(workspace.opened.empty());

    std::filesystem::create_directories(resources);
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before open looks for it.
    std::ofstream(resources / FixGuide::kFileName) << "guide";
    FixGuide::open(resources, workspace);
    ASSERT_EQ(workspace.opened.size(), 1u);
    EXPECT_EQ(workspace.opened[0], "file://" + (home.path() / "Om%20brix%231").string() +
                                       "/Resources/fixing-connection-problems.txt");
}

}  // namespace
}  // namespace omx
