#include <gtest/gtest.h>

#include <algorithm>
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

TEST(DemoTest, AnnouncesTheAccountsNoticesOnlyWhenAsked) {
    {
        EngineSession engine({"OMX_DEV_DEMO=1", "OMX_DEV_TICK_MS=60000"});
        ASSERT_TRUE(engine.ready()) << engine.log();
        const auto hub = decode<HubStatus>(engine.snapshot()["hub"]);
        ASSERT_TRUE(hub);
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
    ASSERT_EQ(transfers.size(), snapshot["transfers"].size());
    std::vector<std::pair<std::string, std::string>> byState;
    for (const auto& transfer : transfers)
        byState.emplace_back(transfer.state.text(), transfer.direction.text());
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

TEST(DemoTest, RunningTransfersMoveForwardUntilTheyCompleteAndAnotherRequestArrives) {
    EngineSession engine({"OMX_DEV_DEMO=1"});
    ASSERT_TRUE(engine.ready()) << engine.log();
    std::string send;
    for (const auto& transfer : engine.snapshot()["transfers"]) {
        if (transfer["state"] == "running" && transfer["direction"] == "send")
            send = transfer["id"];
    }
    ASSERT_FALSE(send.empty());

    double done = 0;
    std::string state = "running";
    while (state != "complete") {
        const auto event = engine.waitEvent([&](const json& e) {
            return field(e, "type") == "updated" && field(field(e, "transfer"), "id") == send;
        });
        ASSERT_TRUE(event) << "stuck in " << state;
        const auto transfer = decode<Transfer>((*event)["transfer"]);
        ASSERT_TRUE(transfer);
        EXPECT_GE(transfer->bytesDone, done);
        EXPECT_LE(transfer->bytesDone, transfer->totalBytes);
        done = transfer->bytesDone;
        state = transfer->state.text();
        ASSERT_TRUE(state == "running" || state == "verifying" || state == "complete") << state;
    }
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
    EXPECT_NE(request->requestId, engine.snapshot()["incoming"][0]["requestId"]);
}

}  // namespace
}  // namespace omx::test
