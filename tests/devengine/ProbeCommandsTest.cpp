// The connection test and the diagnosis as the development engine answers them, read as the
// application reads them.
#include <gtest/gtest.h>

#include "EngineSession.h"
#include "engine/Probe.h"

namespace omx::test {
namespace {

using nlohmann::json;

class ProbeCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine_.ready()) << engine_.log(); }

    EngineSession engine_{{"OMX_DEV_DEMO=1", "OMX_DEV_TICK_MS=60000"}};
};

TEST_F(ProbeCommandsTest, NobodyAsksUntilTheDevelopmentCommandSaysSo) {
    // A request that waits from the start would open the sheet over every demo panel.
    EXPECT_EQ(engine_.result({{"cmd", "probes"}}), json::array());
    const auto asked =
        engine_.result({{"cmd", "dev_probe_request"}, {"testerName", "Dee's laptop"}});
    ASSERT_TRUE(asked);
    const auto event = engine_.waitEvent("probe_incoming");
    ASSERT_TRUE(event);
    const auto ask = ProbeAsk::from((*event)["probe"]);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->requestId, (*asked)["requestId"]);
    EXPECT_EQ(ask->testerName, "Dee's laptop");
    const auto waiting = engine_.result({{"cmd", "probes"}});
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->size(), 1u);

    // Allowing it ends with a report the application reads, and the request is gone.
    ASSERT_TRUE(
        engine_.result({{"cmd", "probe_answer"}, {"requestId", ask->requestId}, {"accept", true}}));
    const auto done = engine_.waitEvent("probe_done");
    ASSERT_TRUE(done);
    const auto report = ProbeResult::from((*done)["report"]);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->testerEmail, "dee@example.com");
    EXPECT_EQ(engine_.result({{"cmd", "probes"}}), json::array());
}

TEST_F(ProbeCommandsTest, ATestAndTheDiagnosisAnswerAtOnce) {
    const auto reply = engine_.result({{"cmd", "probe"}, {"email", "ann@example.com"}});
    ASSERT_TRUE(reply);
    const auto report = ProbeResult::from(*reply);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->ok);
    EXPECT_EQ(report->testedEmail, "ann@example.com");
    const auto diagnosis = engine_.result({{"cmd", "diagnose_self"}});
    ASSERT_TRUE(diagnosis);
    EXPECT_EQ(DiagnoseItem::findings(&(*diagnosis)["items"]).size(), 3u);
}

}  // namespace
}  // namespace omx::test
