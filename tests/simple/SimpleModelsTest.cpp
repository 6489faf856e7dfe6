// What the simple send and incoming-file windows show.
#include <gtest/gtest.h>

#include "engine/Text.h"
#include "kit/Fmt.h"
#include "simple/SimpleFromStore.h"
#include "simple/SimpleReceiveModel.h"
#include "simple/SimpleSendModel.h"
#include "store/StoreFixture.h"
#include "support/People.h"

namespace omx::test {
namespace {

using namespace SimpleSend;

// Each name becomes one summary item with only its name filled in, and the id is "i1" every time,
// so a test that needs two different intents can't get them from here. The names are taken by
// value because they are moved into the items.
SendIntent intentOf(std::vector<std::string> names, std::optional<std::string> preselected = {}) {
    SendIntent intent;
    intent.id = "i1";
    intent.preselectedRecipient = std::move(preselected);
    for (auto& name : names) {
        SourceItemSummary item;
        item.name = std::move(name);
        intent.summary.items.push_back(std::move(item));
    }
    return intent;
}

TEST(SimpleSendModel, SummaryNamesTwoItemsAndCountsTheRest) {
    // At most two names are spelled out and the rest become a number: four names give "a, b and 2
    // more", since 4 - 2 = 2. No items at all still gives "Sending " with its trailing blank.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "Sending "},
        {{"a"}, "Sending a"},
        {{"a", "b"}, "Sending a, b"},
        {{"a", "b", "c"}, "Sending a, b and 1 more"},
        {{"a", "b", "c", "d"}, "Sending a, b and 2 more"},
    };
    for (const auto& [names, text] : cases)
        EXPECT_EQ(summary(intentOf(names)), text);
}

TEST(SimpleSendModel, SendTitleNamesOneAndCountsMore) {
    // One recipient is named by label, or by address when the label is empty; from two on only the
    // count appears. The ampersand comes back single, so this is plain text: a Qt button would
    // take a lone & as a shortcut mark.
    EXPECT_EQ(sendTitle({person("1", "ann@x.com", "Ann")}), "Send to Ann");
    EXPECT_EQ(sendTitle({person("1", "ann@x.com", "")}), "Send to ann@x.com");
    EXPECT_EQ(sendTitle({person("1", "a@x"), person("2", "b@x")}), "Send to 2 people");
    EXPECT_EQ(sendTitle({person("1", "t@x", "Tom & Jerry")}), "Send to Tom & Jerry");
}

TEST(SimpleSendModel, ChosenFollowsTheBookAndDropsContactsThatLeft) {
    const std::vector<Contact> book = {person("1", "a@x"), person("2", "b@x"), person("3", "c@x")};
    // The ids are given as 3, 1 and one the book lacks. The result holds 1 then 3, because the
    // order comes from the book and an unknown id is dropped without an error.
    const auto picked = chosen(book, {"3", "1", "gone"});
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].id, "1");
    EXPECT_EQ(picked[1].id, "3");
}

TEST(SimpleSendModel, PreselectMatchesTheNameOrTheAddressExactly) {
    const std::vector<Contact> book = {person("1", "ann@x.com", "Ann"), person("2", "bo@x.com")};
    // The first three values after the name are the inputs of one call; ticked is the id of the
    // contact it should pick, or nullopt when nothing is to be preselected.
    struct Case {
        const char* name;
        std::set<std::string> selected;
        std::optional<SendIntent> intent;
        std::optional<std::string> ticked;
    };
    // The comparison is exact for both label and address, so "ann" does not find "Ann". A tick
    // that is already there wins: with "2" selected, an intent naming Ann yields nothing, which
    // keeps a preselection from being added to a choice already made.
    const std::vector<Case> cases = {
        {"label", {}, intentOf({"a"}, "Ann"), "1"},
        {"email", {}, intentOf({"a"}, "bo@x.com"), "2"},
        {"caseDiffers", {}, intentOf({"a"}, "ann"), std::nullopt},
        {"emailCaseDiffers", {}, intentOf({"a"}, "BO@x.com"), std::nullopt},
        {"alreadyTicked", {"2"}, intentOf({"a"}, "Ann"), std::nullopt},
        {"noneNamed", {}, intentOf({"a"}), std::nullopt},
        {"noIntent", {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preselected(c.selected, c.intent, book), c.ticked) << c.name;
}

TEST(SimpleSendModel, AddFormTrimsBlanksOnlyAndInvitesTheAddedInAnyCase) {
    // Only spaces and tabs at the ends go in this mode. A line break stays, as the third check
    // shows, and text made of blanks alone becomes empty.
    EXPECT_EQ(trimmed(" \tann@x.com \t", Blanks::SpacesAndTabs), "ann@x.com");
    EXPECT_EQ(trimmed("   ", Blanks::SpacesAndTabs), "");
    EXPECT_EQ(trimmed("\nann\n", Blanks::SpacesAndTabs), "\nann\n");
    const std::vector<Contact> book = {person("1", "Ann@X.com")};
    EXPECT_TRUE(invitesAdded("ANN@x.com", book));
    EXPECT_FALSE(invitesAdded(std::nullopt, book));
    EXPECT_FALSE(invitesAdded("bo@x.com", book));
}

class SimpleReceiveModelTest : public StoreFixture {
protected:
    // Each test starts connected, in simple mode, with a hub that is configured and online. No
    // destination folder is set here; a test that needs one calls folder().
    void SetUp() override {
        make();
        store->showSimpleMode(true);
        connect();
        event({{"type", "hub"}, {"status", {{"configured", true}, {"online", true}}}});
    }
    void arrive(Json request) { event({{"type", "incoming_request"}, {"request", request}}); }
    // The path reaches the store through destRoot in the settings reply. The picker is answered
    // with nullopt, so its answer carries no path.
    void folder(const std::string& path) {
        store->chooseDestFolder();
        dialogs.answerPicker(std::nullopt);
        reply("settings", CommandResult::success(Json{{"destRoot", path}}));
    }
};

TEST_F(SimpleReceiveModelTest, TextsTellWhoWhatHowLargeAndWhere) {
    // The line field is only the part before the size; the loop appends Fmt::bytes, so the wording
    // of the size itself is not fixed by these cases.
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::string title;
        std::string line;
    };
    // Up to three names are listed here, one more than in the send summary: five names give three
    // and "2 more".
    const std::vector<Case> cases = {
        {"oneFolder", {"Photos"}, "ann@example.com wants to send you a file", "Photos \u00b7 "},
        {"two", {"a", "b"}, "ann@example.com wants to send you 2 files", "a, b \u00b7 "},
        {"five",
         {"a", "b", "c", "d", "e"},
         "ann@example.com wants to send you 5 files",
         "a, b, c and 2 more \u00b7 "},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round uses a fresh request id, r1 to r3.
        const std::string id = "r" + std::to_string(++n);
        Json request = requestJson(id);
        request["topLevelNames"] = c.names;
        request["totalBytes"] = 1'200'000;
        arrive(request);
        const auto content = SimpleReceive::content(SimpleFromStore::receive(*store), "/home/u");
        ASSERT_TRUE(content);
        EXPECT_EQ(content->title, c.title);
        EXPECT_EQ(content->names, c.line + Fmt::bytes(1'200'000));
        EXPECT_EQ(content->folder, SimpleReceive::Text::askWhere);
        EXPECT_FALSE(content->moreWaiting);
        // Declining the request at the end of the round leaves the next one alone in the queue.
        // Otherwise the next content would still describe this one and moreWaiting would be true.
        store->decline(store->requests().incoming.get().front());
    }
}

TEST_F(SimpleReceiveModelTest, FolderIsShortenedOnlyForAWholeHomePrefix) {
    // The home path must match up to a path separator or the end. "/home/u2/Downloads" begins with
    // the same characters as "/home/u" but lies outside it, so it stays whole.
    EXPECT_EQ(SimpleReceive::abbreviatedHome("/home/u", "/home/u"), "~");
    EXPECT_EQ(SimpleReceive::abbreviatedHome("/home/u/Downloads", "/home/u"), "~/Downloads");
    EXPECT_EQ(SimpleReceive::abbreviatedHome("/home/u2/Downloads", "/home/u"),
              "/home/u2/Downloads");
    EXPECT_EQ(SimpleReceive::abbreviatedHome("/srv/in", "/home/u"), "/srv/in");
    folder("/home/u/Downloads");
    arrive(requestJson("r1"));
    EXPECT_EQ(SimpleReceive::content(SimpleFromStore::receive(*store), "/home/u")->folder,
              "~/Downloads");
}

TEST_F(SimpleReceiveModelTest, WaitingLeavesOutWhatThePanelAnswersAndWhatWasSentAway) {
    // Of four requests, the one that only asks for approval and the one with a schedule text stay
    // out of waiting. The one with programs stays in.
    Json approval = requestJson("approve");
    approval["approvalOnly"] = true;
    Json scheduled = requestJson("later");
    scheduled["scheduleText"] = "Tonight";
    Json programs = requestJson("prog");
    programs["programs"] = {"setup.sh"};
    arrive(approval);
    arrive(scheduled);
    arrive(requestJson("r1", "ann@example.com"));
    arrive(programs);
    std::vector<std::string> ids;
    for (const auto& r : SimpleFromStore::receive(*store).waiting)
        ids.push_back(r.requestId);
    // What is left keeps the order of arrival. The window describes the first entry, so r1 shows
    // no programs warning although "prog" is already waiting behind it.
    EXPECT_EQ(ids, (std::vector<std::string>{"r1", "prog"}));
    EXPECT_TRUE(SimpleReceive::content(SimpleFromStore::receive(*store), "")->moreWaiting);
    EXPECT_FALSE(SimpleReceive::content(SimpleFromStore::receive(*store), "")->programsWarning);

    // Dismissing r1 moves "prog" to the front: now its warning appears and nothing more waits
    // behind it.
    store->setSimpleDismissedIds({"r1"});
    const auto content = SimpleReceive::content(SimpleFromStore::receive(*store), "");
    EXPECT_FALSE(content->moreWaiting);
    EXPECT_EQ(content->programsWarning,
              Fmt::programsWarning({"setup.sh"}, 1, "ann@example.com", true));
    EXPECT_TRUE(SimpleReceive::shows(SimpleFromStore::receive(*store)));
    // Request "prog" is still unanswered here, so it is the mode alone that stops the window from
    // showing.
    store->showSimpleMode(false);
    EXPECT_FALSE(SimpleReceive::shows(SimpleFromStore::receive(*store)));
}

}  // namespace
}  // namespace omx::test
