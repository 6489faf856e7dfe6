// The two roads through the engine, as the application walks them: a send from composing to
// "complete", and an incoming request from acceptance to "complete".

#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineSession.h"
#include "engine/SendIntent.h"
#include "engine/Transfer.h"

namespace omx::test {
namespace {

using nlohmann::json;

// Fixtures make ana@example.com and bo@example.com people with an account, and add nothing
// that moves.
std::vector<std::string> fixtureEnvironment() {
    return {std::string("OMX_DEV_FIXTURES=") + std::getenv("OMX_TEST_FIXTURES")};
}

// Follows one send through its states: the intent goes from "pending" to "claimed" to "sent", and
// the transfer made from it goes from queued to running to complete. Each step uses the id or
// token that an earlier one returned.
TEST(RoadsTest, ASendRunsFromComposingToComplete) {
    EngineSession engine(fixtureEnvironment());
    ASSERT_TRUE(engine.ready()) << engine.log();
    const auto home = engine.home().path();
    // The sizes are chosen so that the totals tell which files were counted: 1000 + 10 + 20 + 24
    // is 1054 for all four files, and 1000 + 24 is 1024 for the two that are not hidden.
    makeFile(home / "Holiday" / "a.jpg", 1000);
    makeFile(home / "Holiday" / ".DS_Store", 10);
    makeFile(home / "Holiday" / "sub" / ".git" / "config", 20);
    makeFile(home / "notes.txt", 24);
    // Only the two top-level paths are handed over, so the summary has two items although it
    // counts four files.
    const json paths = {(home / "Holiday").string(), (home / "notes.txt").string()};

    ASSERT_EQ(engine.result({{"cmd", "compose_send"}, {"paths", paths}, {"source", "finder"}}),
              json());
    const auto announced = engine.waitEvent("send_intent");
    ASSERT_TRUE(announced);
    const auto intent = decode<SendIntent>((*announced)["intent"]);
    ASSERT_TRUE(intent) << announced->dump();
    EXPECT_EQ(intent->state, "pending");
    EXPECT_EQ(intent->source, "finder");
    ASSERT_EQ(intent->summary.items.size(), 2u);
    EXPECT_EQ(intent->summary.items[0].name, "Holiday");
    EXPECT_EQ(intent->summary.items[0].kind, "folder");
    // The summary is made before hidden items are left out, so it still includes ".DS_Store" and
    // "config".
    EXPECT_EQ(intent->summary.totalFiles, 4);
    EXPECT_EQ(intent->summary.totalBytes, 1054);

    const auto claim = engine.result({{"cmd", "claim_intent"}, {"intentId", intent->id}});
    ASSERT_TRUE(claim);
    const auto update = engine.waitEvent("intent_updated");
    ASSERT_TRUE(update);
    EXPECT_EQ((*update)["intent"]["state"], "claimed");
    const auto claimed = decode<SendIntent>(field(*claim, "intent"));
    ASSERT_TRUE(claimed) << claim->dump();
    EXPECT_EQ(claimed->state, "claimed");
    // The token is needed to resolve the intent further down, so an empty one would make the rest
    // of the test meaningless.
    const json token = field(*claim, "claimToken");
    ASSERT_TRUE(token.is_string() && !token.get<std::string>().empty()) << claim->dump();

    const auto hidden = engine.result({{"cmd", "check_hidden"}, {"intentId", intent->id}});
    ASSERT_TRUE(hidden);
    // "config" is hidden only through its folder, so ".git" is the name reported, even two levels
    // below the chosen path.
    EXPECT_EQ(decode<HiddenItems>(*hidden), (HiddenItems{2, {".DS_Store", ".git"}}));

    const json emails = {"ana@example.com"};
    // This engine has sent nothing yet, so there is no earlier send to match and the list is
    // empty.
    EXPECT_EQ(engine.result({{"cmd", "check_duplicates"},
                             {"intentId", intent->id},
                             {"emails", emails},
                             {"separately", false}}),
              json::array());

    json resolve = {
        {"cmd", "resolve_intent"},
        {"intentId", intent->id},
        {"claimToken", "not-the-token"},
        {"recipients", {{{"email", "ana@example.com"}, {"label", "Ana"}, {"group", "Ana"}}}},
        {"priority", "high"},
        {"separately", false},
        {"inviteVia", "own"}};
    // The wrong token must not use up the intent: the same message, with only the token replaced,
    // has to succeed right after.
    EXPECT_EQ(engine.error(resolve), "wrong claim token");
    resolve["claimToken"] = token;
    ASSERT_EQ(engine.result(resolve), json());

    const auto sent = engine.waitEvent("intent_updated");
    ASSERT_TRUE(sent);
    EXPECT_EQ((*sent)["intent"]["state"], "sent");
    const auto added = engine.waitEvent("added");
    ASSERT_TRUE(added);
    const auto transfer = decode<Transfer>((*added)["transfer"]);
    ASSERT_TRUE(transfer) << added->dump();
    EXPECT_EQ(transfer->direction, TransferDirection::send);
    EXPECT_EQ(transfer->state, TransferState::queued);
    EXPECT_EQ(transfer->peer, "ana@example.com");
    EXPECT_EQ(transfer->group, "Ana");
    EXPECT_EQ(transfer->priorityLevel, "high");
    // Hidden items stay behind unless the send includes them.
    EXPECT_EQ(transfer->fileCount, 2);
    // 1000 for "a.jpg" and 24 for "notes.txt", against 1054 in the summary.
    EXPECT_EQ(transfer->totalBytes, 1024);
    EXPECT_EQ(transfer->hiddenCount, 0);
    EXPECT_EQ(transfer->topLevelNames, (std::vector<std::string>{"Holiday", "notes.txt"}));
    // The fixtures give this recipient an account, so the field is present and false.
    EXPECT_EQ(transfer->recipientNoAccount, false);

    // Waiting for "running" first shows that the transfer passes through that state rather than
    // jumping from queued to complete.
    ASSERT_TRUE(engine.waitTransfer(transfer->id, "running"));
    const auto complete = engine.waitTransfer(transfer->id, "complete");
    ASSERT_TRUE(complete);
    const auto done = decode<Transfer>((*complete)["transfer"]);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->bytesDone, done->totalBytes);
    EXPECT_EQ(done->bytesPerSecond, 0);
    // Equal times are allowed, since the steps may fall within the same clock reading.
    EXPECT_GE(done->updatedAt, transfer->updatedAt);

    // The token is the right one this time, so the refusal comes from the state of the intent: it
    // can be resolved only once.
    EXPECT_EQ(engine.error(resolve), "that send is no longer open: " + intent->id);
}

// Goes the other way: a request from the fixtures is accepted with a folder and has to turn into a
// receive that carries over its sender, name and size.
TEST(RoadsTest, AnAcceptedRequestBecomesAReceiveThatRunsToComplete) {
    EngineSession engine(fixtureEnvironment());
    ASSERT_TRUE(engine.ready()) << engine.log();
    const auto inbox = (engine.home().path() / "Inbox").string();
    // Checks that the request is waiting before it is accepted, so that a change in the fixtures
    // shows up here and not as a refused command.
    const json listed = engine.snapshot()["incoming"];
    ASSERT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [](const json& r) { return r["requestId"] == "req-2"; }));

    ASSERT_EQ(
        engine.result({{"cmd", "accept_request"}, {"requestId", "req-2"}, {"destRoot", inbox}}),
        json());
    const auto resolved = engine.waitEvent("incoming_resolved");
    ASSERT_TRUE(resolved);
    // The whole event is compared, so an additional field would fail the test as well.
    EXPECT_EQ(
        *resolved,
        json({{"type", "incoming_resolved"}, {"requestId", "req-2"}, {"decision", "accept"}}));
    const auto added = engine.waitEvent("added");
    ASSERT_TRUE(added);
    const auto transfer = decode<Transfer>((*added)["transfer"]);
    ASSERT_TRUE(transfer) << added->dump();
    EXPECT_EQ(transfer->direction, TransferDirection::receive);
    EXPECT_EQ(transfer->peer, "bo@example.com");
    EXPECT_EQ(transfer->destRoot, inbox);
    EXPECT_EQ(transfer->label, "a.txt");
    EXPECT_EQ(transfer->fileCount, 1);
    EXPECT_EQ(transfer->totalBytes, 42);

    const auto complete = engine.waitTransfer(transfer->id, "complete");
    ASSERT_TRUE(complete);
    // All 42 bytes announced when the transfer was added have been received.
    EXPECT_EQ((*complete)["transfer"]["bytesDone"], 42);
    // The request does not come back once its transfer has finished.
    EXPECT_EQ(engine.error({{"cmd", "accept_request"}, {"requestId", "req-2"}}),
              "no such request: req-2");
}

}  // namespace
}  // namespace omx::test
