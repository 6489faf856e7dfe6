/*
 * Checks the gate between a wish to quit and the end of the process. A request goes out through a
 * hook together with a reply callback; yes takes a staged update swap, runs it and terminates,
 * while no cancels the pending update. The fixture collects the replies unanswered, so a test
 * decides when, in which order and whether they are called.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/QuitGate.h"

namespace omx {
namespace {

class QuitGateTest : public testing::Test {
protected:
    std::vector<QuitGate::Reply> asked;
    std::vector<QuitGate::Reply> unasked;
    std::function<void()> staged;
    int swaps = 0;
    int cancels = 0;
    int terminations = 0;
    std::function<void(QuitGate::Reply)> onAsk;
    // Optional so that it can be built once the hooks' targets exist and destroyed in the middle
    // of a test.
    std::optional<QuitGate> gate;

    void SetUp() override {
        gate.emplace(QuitGate::Hooks{
            .requestQuit =
                [this](QuitGate::Reply reply) {
                    asked.push_back(reply);
                    if (onAsk) onAsk(reply);
                },
            .quitWithoutAsking = [this](QuitGate::Reply reply) { unasked.push_back(reply); },
            .takeUpdateSwap = [this] { return std::exchange(staged, nullptr); },
            .cancelPendingUpdate = [this] { ++cancels; },
            .terminate = [this] { ++terminations; }});
    }
};

TEST_F(QuitGateTest, YesRunsAStagedSwapOnceAndTerminates) {
    staged = [this] { ++swaps; };
    gate->request();
    ASSERT_EQ(asked.size(), 1u);
    asked[0](true);
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(staged);
}

TEST_F(QuitGateTest, NoCancelsTheUpdateAndKeepsRunning) {
    staged = [this] { ++swaps; };
    gate->request();
    asked[0](false);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(swaps, 0);
    EXPECT_EQ(terminations, 0);
    // The user may quit again afterwards.
    gate->request();
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(QuitGateTest, ARequestWhileTheStoreDecidesIsDropped) {
    onAsk = [this](const QuitGate::Reply&) {
        // Asks again from inside the hook, before the first request has returned. Only the first
        // call does so; otherwise a gate that let it through would recurse without end.
        if (asked.size() == 1) gate->request();
    };
    gate->request();
    EXPECT_EQ(asked.size(), 1u);
    // A parked quit (the store waits for transfers) is asked again.
    gate->request();
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(QuitGateTest, SignalsQuitWithoutAskingAndTerminateOnlyOnce) {
    gate->request();
    gate->requestWithoutAsking();
    ASSERT_EQ(unasked.size(), 1u);
    unasked[0](true);
    // Two replies are outstanding, and the second yes must not terminate again.
    asked[0](true);
    EXPECT_EQ(terminations, 1);
    gate->requestWithoutAsking();
    gate->request();
    EXPECT_EQ(unasked.size(), 1u);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(QuitGateTest, TheAnswerStillTerminatesWhenTheGateIsGone) {
    staged = [this] { ++swaps; };
    gate->request();
    const auto reply = asked[0];
    gate.reset();
    // The reply must not depend on the gate's lifetime: it still terminates, but the staged swap
    // is left untaken.
    reply(true);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(swaps, 0);
}

}  // namespace
}  // namespace omx
