/*
 * Checks the scenes the engine can start with, chosen by environment variables: a signed-in demo,
 * the account's notices, and a set of transfers and jobs that wait for an answer. Most tests
 * decode the snapshot with the application's own record types and compare what it holds. Those
 * tests set a tick of 60000 ms so the scene stands still while it is examined; the test of moving
 * transfers leaves the tick at its default and follows the events instead. The expected counts
 * depend on one another, so a record added to a scene can change several of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "EngineSession.h"
#include "engine/Contact.h"
#include "engine/HubStatus.h"
#include "engine/IncomingRequest.h"
#include "engine/ManagerStats.h"
#include "engine/ScheduledJob.h"
#include "engine/Transfer.h"

namespace omx::test {
namespace {

using nlohmann::json;

// The same demo is started twice, without and with the notices, so only OMX_DEV_NOTICES can
// account for the difference.
TEST(DemoTest, AnnouncesTheAccountsNoticesOnlyWhenAsked) {
    {
        // The enclosing block destroys this session before the second one is created.
        EngineSession engine({"OMX_DEV_DEMO=1", "OMX_DEV_TICK_MS=60000"});
        ASSERT_TRUE(engine.ready()) << engine.log();
        const auto hub = decode<HubStatus>(engine.snapshot()["hub"]);
        ASSERT_TRUE(hub);
        // All three fields must be absent, not merely empty: an optional holding an empty list
        // would count as true here.
        EXPECT_FALSE(hub->signInRenewal || hub->otherSignIns || hub->standingReviews);
    }
    EngineSession engine({"OMX_DEV_DEMO=1", "OMX_DEV_NOTICES=1", "OMX_DEV_TICK_MS=60000"});
    ASSERT_TRUE(engine.ready()) << engine.log();
    const auto hub = decode<HubStatus>(engine.snapshot()["hub"]);
    ASSERT_TRUE(hub && hub->signInRenewal && hub->otherSignIns && hub->standingReviews);
    EXPECT_EQ(hub->signInRenewal->daysLeft, 4);
    EXPECT_EQ(hub->signInRenewal->atRisk, 1);
    ASSERT_EQ(hub->otherSignIns->size(), 2u);
    EXPECT_EQ(hub->otherSignIns->at(0).platform, "android");
    // One notice of each sort: a sign-in that is still going on and one that has ended.
    EXPECT_FALSE(hub->otherSignIns->at(0).ended);
    EXPECT_TRUE(hub->otherSignIns->at(1).ended);
    EXPECT_EQ(*hub->standingReviews, (std::vector<StandingReview>{{"ana@example.com", 190}}));
}

TEST(DemoTest, StartsSignedInWithSomethingToShow) {
    EngineSession engine({"OMX_DEV_DEMO=1", "OMX_DEV_TICK_MS=60000"});
    ASSERT_TRUE(engine.ready()) << engine.log();
    const json& snapshot = engine.snapshot();

    const auto hub = decode<HubStatus>(snapshot["hub"]);
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->configured && hub->online);
    EXPECT_EQ(hub->email, "me@example.com");

    const auto transfers = decodeEach<Transfer>(snapshot["transfers"]);
    // Equal sizes show that every record in the snapshot decoded; the counts below would otherwise
    // be taken from a shortened list.
    ASSERT_EQ(transfers.size(), snapshot["transfers"].size());
    std::vector<std::pair<std::string, std::string>> byState;
    for (const auto& transfer : transfers)
        byState.emplace_back(transfer.state.text(), transfer.direction.text());
    // Pairs sort by state and then by direction, so the comparison does not depend on the order in
    // which the snapshot lists its transfers. The repeated rows count too: three complete
    // transfers need three entries.
    std::sort(byState.begin(), byState.end());
    // One transfer in each state a row tells apart.
    EXPECT_EQ(byState, (std::vector<std::pair<std::string, std::string>>{{"cancelled", "receive"},
                                                                         {"complete", "receive"},
                                                                         {"complete", "receive"},
                                                                         {"complete", "send"},
                                                                         {"failed", "receive"},
                                                                         {"failed", "send"},
                                                                         {"failed", "send"},
                                                                         {"negotiating", "send"},
                                                                         {"paused", "receive"},
                                                                         {"paused", "send"},
                                                                         {"paused", "send"},
                                                                         {"preparing", "send"},
                                                                         {"queued", "send"},
                                                                         {"queued", "send"},
                                                                         {"queued", "send"},
                                                                         {"rejected", "send"},
                                                                         {"running", "receive"},
                                                                         {"running", "send"}}));

    const auto stats = decode<ManagerStats>(snapshot["stats"]);
    ASSERT_TRUE(stats && stats->sending && stats->receiving);
    // These agree with the rows above. Three sends are negotiating, preparing or running and three
    // are queued; one receive is running and none is queued.
    EXPECT_EQ(*stats->sending, (ManagerStats::Count{3, 3}));
    EXPECT_EQ(*stats->receiving, (ManagerStats::Count{1, 0}));

    const auto incoming = decodeEach<IncomingRequest>(snapshot["incoming"]);
    ASSERT_EQ(incoming.size(), 1u);
    EXPECT_EQ(snapshot["intents"], json::array());
    EXPECT_EQ(snapshot["remoteCollisions"], json::array());

    const auto contacts = decodeEach<Contact>(*engine.result({{"cmd", "contacts"}}));
    EXPECT_EQ(contacts.size(), 3u);
    EXPECT_EQ(decodeEach<ScheduledJob>(*engine.result({{"cmd", "list_jobs"}})).size(), 1u);
    EXPECT_EQ(decodeEach<DeviceEntry>(*engine.result({{"cmd", "devices"}})).size(), 2u);
}

// Follows one send by its events from running to complete, then checks what its end does to the
// totals.
TEST(DemoTest, RunningTransfersMoveForwardUntilTheyCompleteAndAnotherRequestArrives) {
    // No tick is set, so the engine moves at its default pace and the transfer can finish within
    // the test.
    EngineSession engine({"OMX_DEV_DEMO=1"});
    ASSERT_TRUE(engine.ready()) << engine.log();
    std::string send;
    // The demo has a single send in the running state, and its id is what the events are matched
    // against.
    for (const auto& transfer : engine.snapshot()["transfers"]) {
        if (transfer["state"] == "running" && transfer["direction"] == "send")
            send = transfer["id"];
    }
    ASSERT_FALSE(send.empty());

    double done = 0;
    std::string state = "running";
    // Each pass takes one update of this transfer. If none arrives the assertion inside ends the
    // test, so the loop can't spin on a stalled engine.
    while (state != "complete") {
        const auto event = engine.waitEvent([&](const json& e) {
            return field(e, "type") == "updated" && field(field(e, "transfer"), "id") == send;
        });
        ASSERT_TRUE(event) << "stuck in " << state;
        const auto transfer = decode<Transfer>((*event)["transfer"]);
        ASSERT_TRUE(transfer);
        // Progress may stand still between two updates but may not go back, and it may not pass
        // the total.
        EXPECT_GE(transfer->bytesDone, done);
        EXPECT_LE(transfer->bytesDone, transfer->totalBytes);
        done = transfer->bytesDone;
        state = transfer->state.text();
        // A pause, failure or cancellation stops the test here instead of leaving it to wait for a
        // completion that won't come.
        ASSERT_TRUE(state == "running" || state == "verifying" || state == "complete") << state;
    }
    // The demo began with three active sends, so one completing leaves two. A queued send moving
    // up would bring the number back to three.
    EXPECT_EQ(engine
                  .waitEvent([](const json& e) {
                      // The preparing and the waiting sends are held where they are.
                      return field(e, "type") == "stats" && e["stats"]["sending"]["running"] == 2;
                  })
                  .has_value(),
              true);

    const auto arrived = engine.waitEvent("incoming_request");
    ASSERT_TRUE(arrived);
    const auto request = decode<IncomingRequest>((*arrived)["request"]);
    ASSERT_TRUE(request);
    // The snapshot already held one request; a different id proves that a new one arrived and the
    // old one was not announced again.
    EXPECT_NE(request->requestId, engine.snapshot()["incoming"][0]["requestId"]);
}

TEST(DemoTest, PutsATransferAtEachQuestionAndServesJobsInEveryState) {
    EngineSession engine({"OMX_DEV_QUESTIONS=1", "OMX_DEV_TICK_MS=60000"});
    ASSERT_TRUE(engine.ready()) << engine.log();
    const auto hub = decode<HubStatus>(engine.snapshot()["hub"]);
    ASSERT_TRUE(hub && hub->configured);
    const auto transfers = decodeEach<Transfer>(engine.snapshot()["transfers"]);
    ASSERT_EQ(transfers.size(), engine.snapshot()["transfers"].size());
    // Counts the transfers that fit a condition. Comparing with an exact number catches a scene
    // that is doubled as well as one that is missing.
    const auto count = [&](const std::function<bool(const Transfer&)>& asks) {
        return std::count_if(transfers.begin(), transfers.end(), asks);
    };
    // The list of clashes stops at 20 while the count gives all 57, so this transfer covers the
    // case where the two differ.
    EXPECT_EQ(count([](const Transfer& t) {
                  return t.pendingCollision && t.pendingClashes && t.pendingClashes->size() == 20 &&
                         t.pendingClashCount == 57;
              }),
              1);
    // The next three conditions divide the space questions without overlap: one names a drive, one
    // names neither drive nor path, and one names only a path.
    EXPECT_EQ(count([](const Transfer& t) { return t.pendingSpace && t.pendingSpace->drive; }), 1);
    EXPECT_EQ(count([](const Transfer& t) {
                  return t.pendingSpace && !t.pendingSpace->drive &&
                         t.pendingSpace->relativePath.empty();
              }),
              1);
    EXPECT_EQ(count([](const Transfer& t) {
                  return t.pendingSpace && !t.pendingSpace->relativePath.empty() &&
                         !t.pendingSpace->drive;
              }),
              1);
    EXPECT_EQ(count([](const Transfer& t) { return t.missingDrive.has_value(); }), 1);
    // Changes are split by who asked for them, two by this side and two by the other; the rows
    // that show them differ in who has to answer.
    EXPECT_EQ(count([](const Transfer& t) { return t.change && t.change->by == "me"; }), 2);
    EXPECT_EQ(count([](const Transfer& t) { return t.change && t.change->by != "me"; }), 2);
    // Comparing the optional with true leaves out both an absent flag and a false one.
    EXPECT_EQ(count([](const Transfer& t) {
                  return t.recipientNoAccount == true && t.inviteDraft && t.answerBy;
              }),
              1);

    const auto listed = engine.result({{"cmd", "list_jobs"}});
    ASSERT_TRUE(listed);
    const auto jobs = decodeEach<ScheduledJob>(*listed);
    ASSERT_EQ(jobs.size(), 5u);
    const auto has = [&](const std::function<bool(const ScheduledJob&)>& match) {
        return std::any_of(jobs.begin(), jobs.end(), match);
    };
    EXPECT_TRUE(has([](const ScheduledJob& j) { return j.state == "failed" && j.lastError; }));
    // A job can wait for approval without having failed, so the failed one is kept out of this
    // match.
    EXPECT_TRUE(
        has([](const ScheduledJob& j) { return j.state != "failed" && j.awaitingApproval; }));
    // A first run and a retry are both running; only the number of attempts tells them apart.
    EXPECT_TRUE(has([](const ScheduledJob& j) { return j.running && j.attempts == 0; }));
    EXPECT_TRUE(has([](const ScheduledJob& j) { return j.running && j.attempts > 0; }));
    // Neither running nor due again: a job with nothing ahead of it.
    EXPECT_TRUE(has([](const ScheduledJob& j) { return !j.running && !j.nextRunAt; }));
    // The accepted job's run carries the other side's request.
    EXPECT_EQ(count([](const Transfer& t) { return t.jobId && t.change; }), 1);
}

TEST(DemoTest, AnsweringOneOfManyClashesCountsDownTheWholeNumber) {
    EngineSession engine({"OMX_DEV_QUESTIONS=1", "OMX_DEV_TICK_MS=60000"});
    ASSERT_TRUE(engine.ready()) << engine.log();
    std::string id;
    // Only the transfer with more clashes than it lists carries this count, so its presence is
    // enough to find it.
    for (const auto& t : decodeEach<Transfer>(engine.snapshot()["transfers"])) {
        if (t.pendingClashCount) id = t.id;
    }
    ASSERT_FALSE(id.empty());
    // With applyToAll false the answer covers just the clash being asked about, and the others
    // must stay open.
    ASSERT_EQ(engine.result({{"cmd", "resolve_collision"},
                             {"id", id},
                             {"decision", "keep_both"},
                             {"applyToAll", false}}),
              json());
    const auto event = engine.waitEvent([&](const json& e) {
        return field(e, "type") == "updated" && field(field(e, "transfer"), "id") == id;
    });
    ASSERT_TRUE(event);
    const auto next = decode<Transfer>((*event)["transfer"]);
    ASSERT_TRUE(next && next->pendingClashes && next->pendingCollision);
    // The answered clash leaves the list, and no further name is brought in to fill it up to 20
    // again.
    EXPECT_EQ(next->pendingClashes->size(), 19u);
    // 57 in all, of which the list showed 20: 56 are left, not the 19 still listed.
    EXPECT_EQ(next->pendingClashCount, 56);
    // The transfer goes on to the next question at once: pendingCollision is set again, now for
    // another file.
    EXPECT_EQ(next->pendingCollision->relativePath, "Photos 2024/June/IMG_4002.jpg");
}

}  // namespace
}  // namespace omx::test
