// The one observable mechanism: signals, published values and the coalesced change signal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Published.h"
#include "support/FakeScheduler.h"

namespace omx::test {
namespace {

TEST(Published, TellsEveryChangeButNotAnEqualAssignmentUntilTheSubscriptionEnds) {
    Published<int> value(1);
    std::vector<int> seen;
    auto subscription = value.sink([&](const int& v) { seen.push_back(v); });
    // Subscribing does not report the current value; only later changes are told.
    EXPECT_TRUE(seen.empty());
    value.set(2);
    value.set(2);
    // modify tells once, after the function has run: 2 + 5 gives 7.
    value.modify([](int& v) { v += 5; });
    subscription.reset();
    // With the subscription ended, 9 is stored but no longer told.
    value.set(9);
    EXPECT_EQ(seen, (std::vector<int>{2, 7}));
    EXPECT_EQ(value.get(), 9);
}

TEST(CoalescedSignal, AnEqualAssignmentMarksNoChange) {
    FakeScheduler clock;
    CoalescedSignal changes(clock);
    Published<std::vector<std::string>> value(changes, {"a"});
    int told = 0;
    auto subscription = changes.observe([&] { ++told; });
    value.set({"a"});
    // Draining gives a wrongly scheduled notification the chance to run, without which the zero
    // below would prove nothing.
    clock.drain();
    EXPECT_EQ(told, 0);
    value.set({"b"});
    clock.drain();
    EXPECT_EQ(told, 1);
}

TEST(Published, ASinkSeesTheStoredValueAndItsOwnAssignmentStays) {
    Published<std::string> value("a");
    std::vector<std::string> read;
    auto first = value.sink([&](const std::string& v) {
        read.push_back(value.get());
        // The condition ends the recursion: the nested round is told "c" and assigns nothing.
        if (v == "b") value.set("c");
    });
    auto second = value.sink([&](const std::string&) { read.push_back(value.get()); });
    value.set("b");
    EXPECT_EQ(value.get(), "c");
    // The first sink reads "b" and assigns "c". The nested round then lets both sinks read "c",
    // and the outer round goes on to the second sink, which also reads "c". The value must be
    // stored before anyone is told and not written again afterwards.
    EXPECT_EQ(read, (std::vector<std::string>{"b", "c", "c", "c"}));
}

TEST(Signal, AnObserverThatEndsAnotherWhileBeingToldStopsIt) {
    Signal<> signal;
    std::vector<std::string> told;
    // Declared ahead of the first observer, whose function refers to it.
    Subscription second;
    auto first = signal.connect([&] {
        told.push_back("first");
        second.reset();
    });
    second = signal.connect([&] { told.push_back("second"); });
    signal.notify();
    signal.notify();
    // Observers are told in the order they connected, so the second is ended before its turn, even
    // in the first round.
    EXPECT_EQ(told, (std::vector<std::string>{"first", "first"}));
}

TEST(Signal, ASubscriptionMayOutliveTheSignal) {
    Subscription subscription;
    {
        Signal<int> signal;
        subscription = signal.connect([](const int&) {});
    }
    // Ending the subscription now must not reach into the destroyed signal.
    subscription.reset();
}

TEST(CoalescedSignal, TellsOncePerTurnOnALaterTurn) {
    FakeScheduler clock;
    CoalescedSignal changes(clock);
    Published<int> a(changes, 0);
    Published<bool> b(changes, false);
    int told = 0;
    auto subscription = changes.observe([&] {
        ++told;
        // Read on the turn after the changes: both are in.
        EXPECT_EQ(a.get(), 2);
        EXPECT_TRUE(b.get());
    });
    a.set(1);
    a.set(2);
    b.set(true);
    // The three assignments have only marked a change; observers wait for a later turn.
    EXPECT_EQ(told, 0);
    clock.drain();
    EXPECT_EQ(told, 1);
    // The mark was used up by the first telling, so another turn brings nothing.
    clock.drain();
    EXPECT_EQ(told, 1);
}

TEST(CoalescedSignal, AChangeMadeWhileObserversAreToldIsToldAgain) {
    FakeScheduler clock;
    CoalescedSignal changes(clock);
    Published<int> value(changes, 0);
    int told = 0;
    auto subscription = changes.observe([&] {
        // Only the first telling assigns, from 5 to 1. Without the condition the test would still
        // end, but a change marked during the telling must not be lost when the mark is cleared.
        if (++told == 1) value.set(1);
    });
    value.set(5);
    clock.drain();
    EXPECT_EQ(told, 2);
}

TEST(CoalescedSignal, NothingIsToldOnceTheOwnerIsGone) {
    FakeScheduler clock;
    int told = 0;
    Subscription subscription;
    {
        CoalescedSignal changes(clock);
        subscription = changes.observe([&] { ++told; });
        // The turn is already scheduled when the signal goes out of scope, so it has to find out
        // that its owner is gone.
        changes.mark();
    }
    clock.drain();
    EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace omx::test
