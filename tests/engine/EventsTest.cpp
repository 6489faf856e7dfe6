// The engine's events as typed values: which messages hold an event at all, which type each
// becomes, and what a part that does not decode leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Events.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

// Wraps an event body in the envelope that event::decode() takes, so {"type": "hub"} goes in as
// {"event": {"type": "hub"}}.
Json message(Json event) {
    return {{"event", std::move(event)}};
}

// No event is a different answer from event::Ignored: here decode() returns an empty optional,
// while a typed event that is unknown or broken still gives a value.
TEST(Events, AMessageWithoutAnEventGivesNone) {
    // The list fails one level deeper at a time: not an object, an object without "event", an
    // "event" that is no object, and last a "type" that is a number or absent. So a "type" that is
    // text is the least a message needs.
    for (const Json& whole : {Json(), Json::array(), Json("snapshot"), Json::object(),
                              Json{{"reqId", 3}}, message(Json::object()), message("snapshot"),
                              message({{"type", 7}}), message({{"kind", "snapshot"}})}) {
        EXPECT_FALSE(event::decode(whole)) << whole.dump();
    }
}

// One row of the table below: an event body and the index of the Event alternative it must decode
// to.
struct Case {
    std::string name;
    Json event;
    std::size_t alternative;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name for a
// failing parameter instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class EventTypes : public ::testing::TestWithParam<Case> {};

// Checks only which alternative was chosen; the tests further down look at the decoded fields.
TEST_P(EventTypes, BecomeTheirValue) {
    const auto decoded = event::decode(message(GetParam().event));
    // The optional must hold a value before the next line dereferences it, so this has to be an
    // ASSERT.
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->index(), GetParam().alternative) << GetParam().event.dump();
}

// Takes the expected index from the variant itself, so the table stays right when alternatives are
// added or reordered. T must be default constructible.
template <class T>
constexpr std::size_t of() {
    return event::Event(T{}).index();
}

// The id is the part a transfer cannot do without: the row "updated without an id" becomes
// Ignored.
const Json kTransfer{{"id", "t1"}, {"state", "running"}};
const Json kRequest{{"requestId", "r1"},
                    {"fromEmail", "a@x.com"},
                    {"entryCount", 1},
                    {"totalBytes", 10},
                    {"topLevelNames", {"a.txt"}}};

// "added" and "updated" share one alternative. A missing or mistyped required part gives Ignored,
// as with "removed" and the id 4, but "devices" without its list and "stats" with an empty object
// still become their own type. The row names contain spaces, which test names may not, so the
// instances run under numbers.
INSTANTIATE_TEST_SUITE_P(
    Events, EventTypes,
    ::testing::Values(
        Case{"snapshot", {{"type", "snapshot"}}, of<event::Snapshot>()},
        Case{"added", {{"type", "added"}, {"transfer", kTransfer}}, of<event::TransferChanged>()},
        Case{"updated",
             {{"type", "updated"}, {"transfer", kTransfer}},
             of<event::TransferChanged>()},
        Case{"updated without an id",
             {{"type", "updated"}, {"transfer", {{"state", "queued"}}}},
             of<event::Ignored>()},
        Case{"removed", {{"type", "removed"}, {"id", "t1"}}, of<event::TransferRemoved>()},
        Case{"removed without an id", {{"type", "removed"}, {"id", 4}}, of<event::Ignored>()},
        Case{"stats", {{"type", "stats"}, {"stats", Json::object()}}, of<event::Stats>()},
        Case{"incoming_request",
             {{"type", "incoming_request"}, {"request", kRequest}},
             of<event::IncomingRequestArrived>()},
        Case{"incoming_request undecodable",
             {{"type", "incoming_request"}, {"request", 1}},
             of<event::Ignored>()},
        Case{"incoming_resolved",
             {{"type", "incoming_resolved"}, {"requestId", "r1"}},
             of<event::IncomingResolved>()},
        Case{"incoming_resolved without an id",
             {{"type", "incoming_resolved"}},
             of<event::Ignored>()},
        Case{"remote_collision_resolved",
             {{"type", "remote_collision_resolved"}, {"key", "k"}},
             of<event::RemoteCollisionResolved>()},
        Case{"contacts_changed", {{"type", "contacts_changed"}}, of<event::ContactsChanged>()},
        Case{"devices without a list", {{"type", "devices"}}, of<event::Devices>()},
        Case{"hub without a status", {{"type", "hub"}}, of<event::Ignored>()},
        Case{"shared_folder_locked",
             {{"type", "shared_folder_locked"}},
             of<event::SharedFolderLocked>()},
        Case{"shared_unlock_request",
             {{"type", "shared_unlock_request"}},
             of<event::SharedUnlockRequest>()},
        Case{"update without a record", {{"type", "update"}}, of<event::Ignored>()},
        Case{"a type the panel does not read", {{"type", "telemetry"}}, of<event::Ignored>()}));

TEST(Events, ASnapshotKeepsWhatDecodesAndLeavesTheRestOut) {
    // Each bad part is dropped alone: the second transfer has no id, "incoming" is text instead of
    // a list and "stats" is a number. None of them turns the whole snapshot into Ignored.
    const auto decoded = event::decode(message({{"type", "snapshot"},
                                                {"transfers", {kTransfer, {{"state", "queued"}}}},
                                                {"incoming", "none"},
                                                {"stats", 5}}));
    ASSERT_TRUE(decoded);
    // std::get throws if another alternative was decoded, which GoogleTest reports as a failure of
    // this test.
    const auto& snapshot = std::get<event::Snapshot>(*decoded);
    // One of the two transfers sent is left. Stop here otherwise, since the next lines read
    // element 0.
    ASSERT_EQ(snapshot.transfers.size(), 1u);
    EXPECT_EQ(snapshot.transfers[0].id, "t1");
    EXPECT_EQ(snapshot.transfers[0].state, TransferState::running);
    EXPECT_TRUE(snapshot.incoming.empty());
    EXPECT_FALSE(snapshot.stats);
    // "hub" was not sent at all, and it ends up empty just like "stats", which was sent but did
    // not decode.
    EXPECT_FALSE(snapshot.hub);
}

TEST(Events, AResolvedRequestCarriesItsDecisionOnlyWhenItIsText) {
    // The decision is the number 1, so it is left empty, while the fields around it are kept. Only
    // a missing requestId makes this event Ignored, as the table above shows.
    const auto decoded = event::decode(message({{"type", "incoming_resolved"},
                                                {"requestId", "r1"},
                                                {"decision", 1},
                                                {"replacedBy", "r2"}}));
    ASSERT_TRUE(decoded);
    const auto& resolved = std::get<event::IncomingResolved>(*decoded);
    EXPECT_EQ(resolved.requestId, "r1");
    EXPECT_FALSE(resolved.decision);
    EXPECT_EQ(resolved.replacedBy, "r2");
}

// A state or direction this panel does not know stays as the engine sent it.
TEST(Events, UnknownTransferStatesAndDirectionsKeepTheirText) {
    // Unlike a missing id, an unknown state or direction does not cost the event: the transfer
    // still arrives as TransferChanged.
    const auto decoded = event::decode(
        message({{"type", "added"},
                 {"transfer", {{"id", "t1"}, {"state", "on_hold"}, {"direction", "relay"}}}}));
    ASSERT_TRUE(decoded);
    const Transfer& t = std::get<event::TransferChanged>(*decoded).transfer;
    EXPECT_EQ(t.state, TransferState::other);
    EXPECT_EQ(t.state.text(), "on_hold");
    // An unknown state does not count as final, and below an unknown direction does not count as
    // sending.
    EXPECT_FALSE(t.isFinal());
    EXPECT_EQ(t.direction, TransferDirection::other);
    EXPECT_EQ(t.direction.text(), "relay");
    EXPECT_FALSE(t.isSend());
    // A state that fell back to other does not equal one made from a different text.
    EXPECT_NE(t.state, WireEnum<TransferState>::fromText("paused"));
    // A known text goes both ways: "complete" becomes the enumerator, and text() gives the same
    // word back.
    EXPECT_EQ(WireEnum<TransferState>::fromText("complete"), TransferState::complete);
    EXPECT_EQ(WireEnum<TransferState>::fromText("complete").text(), "complete");
}

}  // namespace
}  // namespace omx::test
