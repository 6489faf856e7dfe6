// The development commands that make the engine report requests and name clashes, decoded as
// the application decodes them, and the commands that answer them.
#include <gtest/gtest.h>

#include "EngineSession.h"
#include "engine/Decode.h"
#include "engine/IncomingRequest.h"

namespace omx::test {
namespace {

using nlohmann::json;

// The fixture gives each test an engine of its own, so requests and clashes pushed by one test
// can't turn up in another.
class AlertCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine_.ready()) << engine_.log(); }

    // Pushes one request and returns it as the event carried it, not as the reply described it. A
    // refused command, a missing event and a record that does not decode all come back as nullopt,
    // so callers assert before they read a field.
    std::optional<IncomingRequest> pushed(const json& keys) {
        const auto result = engine_.result(command("dev_incoming_request", keys));
        if (!result) return std::nullopt;
        const auto event = engine_.waitEvent("incoming_request");
        if (!event) return std::nullopt;
        return decode<IncomingRequest>((*event)["request"]);
    }

    // The demo also brings in requests by itself as it ticks. A tick of 60000 ms keeps those out
    // of the way, so the next incoming_request is the one just pushed.
    EngineSession engine_{{"OMX_DEV_DEMO=1", "OMX_DEV_TICK_MS=60000"}};
};

TEST_F(AlertCommandsTest, EachKindOfRequestIsReportedAsTheApplicationReadsIt) {
    // Taken before anything is pushed, in milliseconds since the epoch, so the late request must
    // have been overdue already when it was made.
    const std::int64_t now =
        static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
    auto late = pushed({{"kind", "late"}});
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->isLate(now));
    auto approval = pushed({{"kind", "approval"}});
    ASSERT_TRUE(approval);
    // The flag is optional in the record, and an absent one counts as false.
    EXPECT_TRUE(approval->approvalOnly.value_or(false));
    EXPECT_FALSE(approval->isLate(now));
    auto own = pushed({{"kind", "own"}});
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->fromThisDevice.value_or(false));
    EXPECT_EQ(own->fromEmail, "me@example.com");
    auto mine = pushed({{"kind", "mine"}});
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->fromDeviceId, "dev-laptop");
    auto change = pushed({{"kind", "change"}});
    ASSERT_TRUE(change && change->change);
    EXPECT_EQ(change->change->kind, "now");
    // A sender given in the command replaces the demo's own, and this kind must carry both
    // warnings at once.
    auto warnings = pushed({{"kind", "warnings"}, {"fromEmail", "zed@example.com"}});
    ASSERT_TRUE(warnings);
    EXPECT_EQ(warnings->fromEmail, "zed@example.com");
    EXPECT_TRUE(warnings->programs && warnings->alreadyHere);

    // One command makes three requests and returns all their ids. Their events are not read here,
    // so the later wait has to pick its event by content.
    const auto several = engine_.result(command("dev_incoming_request", {{"count", 3}}));
    ASSERT_TRUE(several);
    EXPECT_EQ((*several)["requestIds"].size(), 3u);

    // Every one of them can be answered: accepting the late one now queues its receive.
    EXPECT_TRUE(engine_.result(
        command("accept_request", {{"requestId", late->requestId}, {"when", "now"}})));
    EXPECT_TRUE(engine_.result(
        command("accept_request", {{"requestId", own->requestId}, {"deviceId", "dev-laptop"}})));
    EXPECT_TRUE(engine_.result(command("keep_request", {{"requestId", change->requestId}})));
    EXPECT_TRUE(engine_.result(command(
        "dev_resolve_request", {{"requestId", approval->requestId}, {"decision", "accept"}})));
    // The type alone would not do, since other requests were answered just before; the id ties the
    // event to the approval.
    const auto resolved = engine_.waitEvent([&](const json& e) {
        return field(e, "type") == "incoming_resolved" &&
               field(e, "requestId") == approval->requestId;
    });
    ASSERT_TRUE(resolved);
    EXPECT_EQ((*resolved)["decision"], "accept");
}

TEST_F(AlertCommandsTest, AClashIsReportedAndLeavesWhenAnsweredHereOrThere) {
    // The clash is made with 57 names but lists only 20 of them, so the list's size and the total
    // are separate numbers and the total can't be had by counting.
    const auto first = engine_.result(command("dev_remote_collision", {{"clashCount", 57}}));
    ASSERT_TRUE(first);
    const auto event = engine_.waitEvent("remote_collision");
    ASSERT_TRUE(event);
    const auto clash = decode<RemoteCollision>((*event)["collision"]);
    ASSERT_TRUE(clash);
    EXPECT_EQ(clash->key, (*first)["key"]);
    EXPECT_EQ(clash->allClashes().size(), 20u);
    EXPECT_EQ(clash->totalClashes(), 57);

    // The key from the event is what names the clash in the answer; the resolved event must then
    // carry the same key.
    EXPECT_TRUE(engine_.result(
        command("answer_remote_collision",
                {{"key", clash->key}, {"decision", "keep_both"}, {"applyToAll", true}})));
    ASSERT_TRUE(engine_.waitEvent([&](const json& e) {
        return field(e, "type") == "remote_collision_resolved" && field(e, "key") == clash->key;
    }));

    // The second clash is settled by the development command instead of an answer, and must be
    // reported by the same kind of event.
    const auto second =
        engine_.result(command("dev_remote_collision", {{"peer", "ana@example.com"}}));
    ASSERT_TRUE(second);
    const std::string key = (*second)["key"];
    EXPECT_TRUE(engine_.result(command("dev_resolve_remote_collision", {{"key", key}})));
    ASSERT_TRUE(engine_.waitEvent([&](const json& e) {
        return field(e, "type") == "remote_collision_resolved" && field(e, "key") == key;
    }));
    // A settled clash is forgotten, so its key is unknown the second time.
    EXPECT_EQ(engine_.error(command("dev_resolve_remote_collision", {{"key", key}})),
              "no such name clash: " + key);
}

TEST_F(AlertCommandsTest, RefusesBadRequestsWithAClearError) {
    // A count of the wrong type gets the same text as one out of range, so 0 and "two" share a
    // message. The unknown request is refused for its id although no decision was given either.
    const std::vector<std::pair<json, std::string>> cases{
        {command("dev_incoming_request", {{"kind", "odd"}}),
         "\"kind\" must be one of \"plain\", \"late\", \"approval\", \"own\", \"mine\", "
         "\"change\", \"warnings\""},
        {command("dev_incoming_request", {{"count", 0}}),
         "\"count\" must be a whole number from 1 to 50"},
        {command("dev_incoming_request", {{"count", "two"}}),
         "\"count\" must be a whole number from 1 to 50"},
        {command("dev_remote_collision", {{"clashCount", -1}}),
         "\"clashCount\" must be a whole number from 1 on"},
        {command("dev_resolve_request", {{"requestId", "nope"}}), "no such request: nope"},
        {command("dev_resolve_remote_collision"), "missing \"key\""},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the dumped request tells which row
    // it was.
    for (const auto& [request, message] : cases) {
        EXPECT_EQ(engine_.error(request), message) << request.dump();
    }
}

}  // namespace
}  // namespace omx::test
