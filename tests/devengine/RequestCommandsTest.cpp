/*
 * Sends the engine the commands that answer waiting questions, namely incoming requests, name
 * clashes, lack of room and the receive folder, and checks both the replies and the events that
 * follow. A command that succeeds here mostly replies with JSON null, so its effect is read from
 * an event or from the next report of the transfer. Refusals are compared by their exact text. An
 * answered question is gone, so tests that need it open again start from a new engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineSession.h"
#include "engine/Transfer.h"

namespace omx::test {
namespace {

using nlohmann::json;

// Given to each engine started in this file, so that they all run with the same tick setting.
const std::string kStill = "OMX_DEV_TICK_MS=60000";

// OMX_TEST_FIXTURES has to be set in the environment before these tests run; its value is passed
// on to the engine unchanged.
std::string fixtures() {
    return std::string("OMX_DEV_FIXTURES=") + std::getenv("OMX_TEST_FIXTURES");
}

// The fixtures hold requests "req-1" (a change of an earlier send), "req-2" and "req-0", the
// transfer "t-3f9a2c71" with a name clash and a lack of room, "t-77" with neither, and the
// name clash "clash-1" on another computer.
class RequestCommandsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so an engine that did not start
    // is reported once, with its log, rather than as a row of failed commands.
    void SetUp() override { ASSERT_TRUE(engine_.ready()) << engine_.log(); }

    // Belongs to one test only, as GoogleTest makes a new fixture object for each. That is why
    // several tests can answer the same request or clash.
    EngineSession engine_{{fixtures(), kStill}};
};

// All rows go to one engine, so a refusal must leave its target as it was: "req-2" is refused
// again and again and has to stay open for the rows after it. One pair of rows also fixes the
// order of checks: "dev-9" alone is an unknown computer, but together with "when" the complaint is
// about the extra field.
TEST_F(RequestCommandsTest, RefusesBadRequestsWithAClearError) {
    const std::vector<std::pair<json, std::string>> cases{
        {command("accept_request"), "missing \"requestId\""},
        {command("accept_request", {{"requestId", "nope"}}), "no such request: nope"},
        {command("accept_request", {{"requestId", "req-2"}, {"when", "later"}}),
         "\"when\" must be one of \"now\", \"next\""},
        {command("accept_request", {{"requestId", "req-2"}, {"startAt", "noon"}}),
         "\"startAt\" must be a number"},
        {command("accept_request", {{"requestId", "req-2"}, {"startAt", 1}, {"when", "now"}}),
         "give \"when\" or \"startAt\", not both"},
        {command("accept_request", {{"requestId", "req-2"}, {"destRoot", "Downloads"}}),
         "\"destRoot\" must be an absolute folder: Downloads"},
        {command("accept_request", {{"requestId", "req-2"}, {"deviceId", "dev-9"}}),
         "no such computer: dev-9"},
        {command("accept_request",
                 {{"requestId", "req-2"}, {"deviceId", "dev-9"}, {"when", "now"}}),
         "a request received on another computer takes only \"deviceId\""},
        {command("decline_request", {{"requestId", "nope"}}), "no such request: nope"},
        {command("keep_request", {{"requestId", "req-2"}}),
         "that request does not change an earlier send"},
        {command("resolve_space", {{"id", "t-77"}, {"action", "retry"}}),
         "that transfer is not waiting for room"},
        {command("resolve_space", {{"id", "t-3f9a2c71"}, {"action", "wait"}}),
         "\"action\" must be one of \"retry\", \"elsewhere\""},
        {command("resolve_space", {{"id", "t-3f9a2c71"}, {"action", "elsewhere"}}),
         "\"elsewhere\" needs \"destRoot\""},
        {command("resolve_collision",
                 {{"id", "t-77"}, {"decision", "overwrite"}, {"applyToAll", false}}),
         "that transfer has no name clash to answer"},
        {command("resolve_collision",
                 {{"id", "t-3f9a2c71"}, {"decision", "skip"}, {"applyToAll", false}}),
         "\"decision\" must be one of \"keep_both\", \"overwrite\", \"decline\", \"elsewhere\""},
        {command("resolve_collision", {{"id", "t-3f9a2c71"}, {"decision", "overwrite"}}),
         "missing \"applyToAll\""},
        {command("resolve_collision",
                 {{"id", "t-3f9a2c71"}, {"decision", "elsewhere"}, {"applyToAll", true}}),
         "\"elsewhere\" needs \"destRoot\""},
        {command("answer_remote_collision",
                 {{"key", "nope"}, {"decision", "decline"}, {"applyToAll", false}}),
         "no such name clash: nope"},
        {command("answer_remote_collision",
                 {{"key", "clash-1"}, {"decision", "elsewhere"}, {"applyToAll", false}}),
         "\"decision\" must be one of \"keep_both\", \"overwrite\", \"decline\""},
        {command("set_settings"), "missing \"destRoot\""},
        {command("set_settings", {{"destRoot", "~/Inbox"}}),
         "\"destRoot\" must be an absolute folder: ~/Inbox"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the dumped request tells which row
    // failed.
    for (const auto& [request, error] : cases)
        EXPECT_EQ(engine_.error(request), error) << request.dump();
}

// Declining suits any open request, while keeping needs one that changes an earlier send, hence
// "req-1" in the second row.
TEST_F(RequestCommandsTest, EachAnswerResolvesItsRequestOnce) {
    const std::vector<std::pair<json, std::string>> cases{
        {command("decline_request", {{"requestId", "req-0"}}), "decline"},
        {command("keep_request", {{"requestId", "req-1"}}), "keep"},
    };
    for (const auto& [request, decision] : cases) {
        const std::string id = request["requestId"];
        ASSERT_EQ(engine_.result(request), json()) << request.dump();
        EXPECT_EQ(engine_.waitEvent("incoming_resolved"),
                  json({{"type", "incoming_resolved"}, {"requestId", id}, {"decision", decision}}));
        // Repeating the very same command must now fail as for an unknown id, which shows that the
        // request was removed and not just marked as answered.
        EXPECT_EQ(engine_.error(request), "no such request: " + id);
    }
}

// Sets a receive folder first, then accepts three requests that differ in which folder and time
// they name.
TEST_F(RequestCommandsTest, AReceiveGoesToTheChosenFolderOrTheReceiveFolderAtItsTime) {
    const std::string inbox = (engine_.home().path() / "Inbox").string();
    // The reply gives the whole settings, not only the changed one: the default folder is still
    // reported next to the chosen one.
    ASSERT_EQ(engine_.result(command("set_settings", {{"destRoot", inbox}})),
              json({{"destRoot", inbox},
                    {"defaultDestRoot", (engine_.home().path() / "Downloads" / "Ombrix").string()},
                    {"destRootConfigured", true}}));
    EXPECT_EQ(engine_.result(command("settings"))->at("destRoot"), inbox);

    // "req-1" comes with the sender's time, "dueAt".
    const std::vector<std::tuple<json, std::string, std::optional<double>>> cases{
        {command("accept_request", {{"requestId", "req-2"}, {"destRoot", "/media/usb"}}),
         "/media/usb", std::nullopt},
        {command("accept_request", {{"requestId", "req-0"}, {"startAt", 4102444800000.5}}), inbox,
         4102444800000.5},
        {command("accept_request", {{"requestId", "req-1"}, {"when", "now"}}), inbox, std::nullopt},
    };
    // The first row's own folder wins over the receive folder. The second names only a time, so it
    // lands in the inbox and keeps its start exactly, including the half. The third shows that
    // "now" overrides the sender's "dueAt", leaving no scheduled time at all.
    for (const auto& [request, folder, at] : cases) {
        ASSERT_EQ(engine_.result(request), json()) << request.dump();
        const auto added = engine_.waitEvent("added");
        ASSERT_TRUE(added);
        const auto receive = decode<Transfer>((*added)["transfer"]);
        ASSERT_TRUE(receive);
        EXPECT_EQ(receive->direction, TransferDirection::receive);
        EXPECT_EQ(receive->destRoot, folder) << request.dump();
        EXPECT_EQ(receive->scheduledFor, at) << request.dump();
        // The flag goes with the time: true when a start is set, absent rather than false when
        // there is none.
        EXPECT_EQ(receive->scheduleAccepted, at ? std::optional(true) : std::nullopt);
    }
}

// Starts its own engine with the demo data instead of using the fixture, since it needs a second
// computer, "dev-laptop", to accept on.
TEST(RequestCommandsDemoTest, ARequestAcceptedOnAnotherComputerMakesNoTransferHere) {
    EngineSession engine({"OMX_DEV_DEMO=1", kStill});
    ASSERT_TRUE(engine.ready()) << engine.log();
    const std::string id = engine.snapshot()["incoming"][0]["requestId"];
    ASSERT_EQ(
        engine.result(command("accept_request", {{"requestId", id}, {"deviceId", "dev-laptop"}})),
        json());
    // The ping adds another full exchange after the acceptance, so the events are collected only
    // once a later command has been answered.
    ASSERT_TRUE(engine.result(command("ping")));
    // Comparing the whole list is what proves that no transfer was made: an "added" event would be
    // a second entry.
    EXPECT_EQ(engine.takeEvents(),
              std::vector<json>(
                  {{{"type", "incoming_resolved"}, {"requestId", id}, {"decision", "accept"}}}));
}

// The transfer starts with two clashes. Answering with "applyToAll" false settles the current one
// and brings up the next, so the same command is sent twice.
TEST_F(RequestCommandsTest, NameClashesAreAnsweredOneAtATimeOrAllTogether) {
    const json answer =
        command("resolve_collision",
                {{"id", "t-3f9a2c71"}, {"decision", "keep_both"}, {"applyToAll", false}});
    ASSERT_EQ(engine_.result(answer), json());
    const auto first = nextReport(engine_, "t-3f9a2c71");
    ASSERT_TRUE(first && first->pendingCollision);
    EXPECT_EQ(first->pendingCollision->relativePath, "Holiday/IMG_0002.jpg");
    // One clash is left, the one now shown as pending, so the count includes it.
    EXPECT_EQ(first->pendingClashCount, 1);
    ASSERT_EQ(engine_.result(answer), json());
    const auto second = nextReport(engine_, "t-3f9a2c71");
    ASSERT_TRUE(second);
    // With nothing left to answer the three fields are absent, not zero or empty.
    EXPECT_FALSE(second->pendingCollision);
    EXPECT_FALSE(second->pendingClashes);
    EXPECT_FALSE(second->pendingClashCount);

    // The first engine has no clashes left for this transfer, so answering all at once needs a new
    // one.
    EngineSession other({fixtures(), kStill});
    ASSERT_TRUE(other.ready());
    // Here a single answer has to clear both clashes. "elsewhere" is accepted because "destRoot"
    // comes with it.
    ASSERT_EQ(other.result(command("resolve_collision", {{"id", "t-3f9a2c71"},
                                                         {"decision", "elsewhere"},
                                                         {"applyToAll", true},
                                                         {"destRoot", "/media/other"}})),
              json());
    const auto all = nextReport(other, "t-3f9a2c71");
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->pendingCollision);
    EXPECT_FALSE(all->pendingClashes);
}

// The same transfer also has name clashes; this test answers only the lack of room and checks that
// the question is gone and the new folder is in place.
TEST_F(RequestCommandsTest, RoomElsewhereMovesTheReceive) {
    ASSERT_EQ(engine_.result(command(
                  "resolve_space",
                  {{"id", "t-3f9a2c71"}, {"action", "elsewhere"}, {"destRoot", "/media/big"}})),
              json());
    const auto moved = nextReport(engine_, "t-3f9a2c71");
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->pendingSpace);
    EXPECT_EQ(moved->destRoot, "/media/big");
}

TEST_F(RequestCommandsTest, AnAnsweredRemoteClashIsResolved) {
    ASSERT_EQ(engine_.result(
                  command("answer_remote_collision",
                          {{"key", "clash-1"}, {"decision", "overwrite"}, {"applyToAll", true}})),
              json());
    EXPECT_EQ(engine_.waitEvent("remote_collision_resolved"),
              json({{"type", "remote_collision_resolved"}, {"key", "clash-1"}}));
    // A different decision is sent this time, and the key is still unknown: the first answer
    // stands.
    EXPECT_EQ(engine_.error(
                  command("answer_remote_collision",
                          {{"key", "clash-1"}, {"decision", "decline"}, {"applyToAll", false}})),
              "no such name clash: clash-1");
}

}  // namespace
}  // namespace omx::test
