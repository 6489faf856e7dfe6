// The simple send window's wait for the engine and the sign-in, one chain of checks at a time.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "simple/SendReadiness.h"

namespace omx {
namespace {

using Step = SendReadiness::Step;

struct TimelineCase {
    const char* name;
    // The engine's state at each ms since the request.
    std::function<SendReadiness::State(std::int64_t)> state;
    Step end;
    std::int64_t at;  // ms since the request of the check that ended the chain
};

// Runs the chain as the window does, a check every 250 ms from the request on.
std::pair<Step, std::int64_t> run(const TimelineCase& c) {
    std::optional<std::int64_t> connectedAt;
    for (std::int64_t now = 0; now < 120'000; now += SendReadiness::kCheckEvery.count()) {
        const auto outcome = SendReadiness::check(c.state(now), 0, connectedAt, now);
        connectedAt = outcome.connectedAt;
        if (outcome.step != Step::wait) return {outcome.step, now};
    }
    return {Step::wait, -1};
}

class SendReadinessTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(SendReadinessTimeline, EndsAsTheRulesSay) {
    const auto [step, at] = run(GetParam());
    EXPECT_EQ(step, GetParam().end);
    EXPECT_EQ(at, GetParam().at);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SendReadinessTimeline,
    ::testing::Values(TimelineCase{"signedInAtOnce",
                                   [](auto) {
                                       return SendReadiness::State{false, true, true};
                                   },
                                   Step::show, 0},
                      // A stale sign-in shows the window even while the engine is away.
                      TimelineCase{"staleSignInShows",
                                   [](auto) {
                                       return SendReadiness::State{false, true, false};
                                   },
                                   Step::show, 0},
                      TimelineCase{"connectedNeverSignedIn",
                                   [](auto) {
                                       return SendReadiness::State{false, false, true};
                                   },
                                   Step::fallback, 4250},
                      TimelineCase{"neverConnected",
                                   [](auto) {
                                       return SendReadiness::State{false, false, false};
                                   },
                                   Step::fallback, 30250},
                      TimelineCase{"connectsAfterTenSeconds",
                                   [](std::int64_t t) {
                                       return SendReadiness::State{false, false, t >= 10000};
                                   },
                                   Step::fallback, 14250},
                      // Once seen, the four seconds run on even when the connection drops again.
                      TimelineCase{"connectionSeenThenLost",
                                   [](std::int64_t t) {
                                       return SendReadiness::State{false, false, t == 1000};
                                   },
                                   Step::fallback, 5250},
                      TimelineCase{"signsInWhileWaiting",
                                   [](std::int64_t t) {
                                       return SendReadiness::State{false, t >= 2000, true};
                                   },
                                   Step::show, 2000},
                      TimelineCase{"intentGoneMeanwhile",
                                   [](std::int64_t t) {
                                       return SendReadiness::State{t >= 1000, false, false};
                                   },
                                   Step::stop, 1000}),
    [](const auto& info) { return info.param.name; });

TEST(SendReadiness, LimitsAreStrict) {
    EXPECT_EQ(SendReadiness::check({false, false, true}, 0, 0, 4000).step, Step::wait);
    EXPECT_EQ(SendReadiness::check({false, false, true}, 0, 0, 4001).step, Step::fallback);
    EXPECT_EQ(SendReadiness::check({false, false, false}, 0, std::nullopt, 30000).step, Step::wait);
    EXPECT_EQ(SendReadiness::check({false, false, false}, 0, std::nullopt, 30001).step,
              Step::fallback);
}

}  // namespace
}  // namespace omx
