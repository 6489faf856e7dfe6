// The connection test sheet's flow, without widgets or a store.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "diagnostics/ConnectionTestFlow.h"

namespace omx {
namespace {

using Page = ConnectionTestPage;

// One turn: the state the sheet is given, and the error it then shows itself.
struct Turn {
    // The page and error go in; the last field is what the flow must show. An empty one means that
    // the sheet shows no error itself, even when an error was handed in.
    Page page;
    std::optional<std::string> error;
    std::optional<std::string> shown;
};

// The turns of a case are played in order on one flow, since what is shown depends on the pages
// and errors that came before.
struct ErrorCase {
    const char* name;
    std::vector<Turn> turns;
};

class SheetError : public testing::TestWithParam<ErrorCase> {};

TEST_P(SheetError, ShowsThePanelsErrorOnlyOnThePageItCameOn) {
    // Made once, outside the loop: a new flow for each turn would forget on which page the error
    // first came. This test starts nothing, so it passes no actions.
    ConnectionTestFlow flow({});
    int turn = 0;
    for (const Turn& t : GetParam().turns) {
        // Adds the turn's index, counted from 0, to a failure message, as the same page and error
        // can occur twice in a case.
        SCOPED_TRACE(turn++);
        ConnectionTestInput input;
        input.page = t.page;
        input.error = t.error;
        flow.update(input);
        EXPECT_EQ(flow.error(), t.shown);
    }
}

// The two texts must differ, because a changed text is how a case hands the flow a new error.
const std::string kNeeds = "Type the email address of the person to test with.";
const std::string kOffline = "Ann's computer is offline.";

// An error belongs to the page where it first appeared. With kNeeds first seen on pick, running
// and result show nothing, while a return to pick with the same text shows it again. When kOffline
// replaces it on pick, the new text belongs to that page. The names become part of the test names,
// so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    ConnectionTestFlow, SheetError,
    testing::Values(
        ErrorCase{"NoneNoLine", {{Page::pick, std::nullopt, std::nullopt}}},
        ErrorCase{"OnePageStaysWhileThePageDoes",
                  {{Page::pick, std::nullopt, std::nullopt},
                   {Page::pick, kNeeds, kNeeds},
                   {Page::pick, kNeeds, kNeeds}}},
        ErrorCase{"TheNextPageLeavesItToThePanel",
                  {{Page::pick, kNeeds, kNeeds},
                   {Page::running, kNeeds, std::nullopt},
                   {Page::result, kNeeds, std::nullopt}}},
        // A failed test comes back to the pick page with its error.
        ErrorCase{"ANewErrorShowsOnThePageItCameOn",
                  {{Page::pick, kNeeds, kNeeds},
                   {Page::running, kNeeds, std::nullopt},
                   {Page::pick, kOffline, kOffline}}},
        // The same failure twice leaves the store's line unchanged; it shows again on its page.
        ErrorCase{"BackOnItsPageItShowsAgain",
                  {{Page::pick, kOffline, kOffline},
                   {Page::running, kOffline, std::nullopt},
                   {Page::pick, kOffline, kOffline}}},
        ErrorCase{"AnErrorOnTheLineBeforeTheSheetShowsOnItsFirstPage",
                  {{Page::running, kOffline, kOffline}, {Page::pick, kOffline, std::nullopt}}},
        ErrorCase{"AClearedErrorGoes",
                  {{Page::pick, kNeeds, kNeeds}, {Page::pick, std::nullopt, std::nullopt}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds a report that fills in just the two parties and an id, which is what the choice of the
// other party is tested with.
ProbeResult report(std::string tester, std::string tested) {
    ProbeResult r;
    r.requestId = "t1";
    r.testerEmail = std::move(tester);
    r.testedEmail = std::move(tested);
    return r;
}

struct AgainCase {
    const char* name;
    std::optional<ProbeResult> result;
    // Compared with the two addresses of the report to find out which side this user was on.
    std::optional<std::string> signedIn;
    // The addresses handed to the store's start.
    std::vector<std::string> started;
};

class TestAgain : public testing::TestWithParam<AgainCase> {};

TEST_P(TestAgain, StartsATestWithTheOtherParty) {
    std::vector<std::string> started;
    ConnectionTestActions actions;
    // Records the addresses in place of starting a test. The lambda holds a reference, so the list
    // must outlive the flow.
    actions.start = [&](const std::string& email) { started.push_back(email); };
    ConnectionTestFlow flow(actions);
    ConnectionTestInput input;
    // A report goes with the result page; without one the flow is placed on the pick page.
    input.page = GetParam().result ? Page::result : Page::pick;
    input.result = GetParam().result;
    input.signedIn = GetParam().signedIn;
    flow.update(input);
    // Needs the update before it, which tells the flow about the report and the signed-in user.
    flow.testAgain();
    EXPECT_EQ(started, GetParam().started);
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionTestFlow, TestAgain,
    testing::Values(AgainCase{"AfterTestingSomeoneTestsThem",
                              report("me@x.com", "ann@x.com"),
                              "me@x.com",
                              {"ann@x.com"}},
                    AgainCase{"AfterBeingTestedTestsTheTester",
                              report("bo@x.com", "me@x.com"),
                              "me@x.com",
                              {"bo@x.com"}},
                    AgainCase{"KnowsTheSignedInAddressInAnyCase",
                              report("me@x.com", "ann@x.com"),
                              "Me@X.com",
                              {"ann@x.com"}},
                    AgainCase{"WithoutAReportStartsNothing", std::nullopt, "me@x.com", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace omx
