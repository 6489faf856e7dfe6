// The engine's events, as (state before, event) to (state after, commands sent, panel opens).
#include <functional>

#include "store/StoreFixture.h"

namespace omx::test {
namespace {

// Wraps an event in the envelope that the link delivers, so ev({{"type", "hub"}}) gives {"event":
// {"type": "hub"}}. Only an EventCase's message needs it. The entries of before are bare events
// and go through the fixture's event() instead.
Json ev(Json event) {
    return Json{{"event", std::move(event)}};
}

// Serves both as the payload of events and, in summary(), as the way the stored status is written
// back, so the two can be compared directly. Both keys are always present. The case
// HubThatDoesNotDecode writes its status by hand because it needs one without "online".
Json hub(bool configured, bool online) {
    return {{"configured", configured}, {"online", online}};
}

// The name simply repeats the id, since summary() reports nothing but ids. The self flag matters:
// a device with self set is expected to be left out of the other devices, so a list of "me" (self)
// and "d2" ends up as just "d2".
Json device(const std::string& id, bool self) {
    return {{"deviceId", id}, {"name", id}, {"platform", "linux"}, {"self", self}};
}

// Carries only the sending half, which is the part summary() reads back: stats(3) shows up there
// as "running": 3.
Json stats(int running) {
    return {{"sending", {{"running", running}, {"queued", 0}}}};
}

// A resolution that says request id was withdrawn in favour of request by. The second id links the
// notice to a later answer: after withdrawn("r1", "r3"), an accept or decline for "r3" is expected
// to add its outcome to the notice of "r1". The replacing request need not be listed for this, and
// the accept and decline cases never send "r3" as a request.
Json withdrawn(const std::string& id, const std::string& by) {
    return {{"type", "incoming_resolved"},
            {"requestId", id},
            {"decision", "withdrawn"},
            {"replacedBy", by}};
}

// One row of the table below. Rows use designated initializers, so fields must be named in the
// order they are declared here, and those left out take their defaults. The defaults are not all
// neutral: expected is compared key by key, so a missing key is simply not checked, but commands
// and panelOpens are compared in every case. A row that leaves them out therefore claims that the
// message sends no command and opens no panel.
struct EventCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores, as GoogleTest requires.
    std::string name;
    // Events that make the state before.
    std::vector<Json> before{};
    // The whole message, so that broken envelopes can be sent too.
    Json message{};
    // The parts of the state after that the case is about (see summary()).
    Json expected{};
    // The complete list of commands the message causes, in the order they are sent. For a snapshot
    // that is "contacts", "list_jobs", "standing_approvals", "probes"; the same four in another
    // order would fail.
    std::vector<std::string> commands{};
    // Counts what the message alone posts. A request already in before does not add to it, so the
    // case that sends "r1" first and then "r2" still expects 1.
    int panelOpens = 0;
    // Folders chosen by request id, applied after before and ahead of message. The keys are plain
    // ids such as "r1", without the "r:" prefix that alert keys and notices have. An id need not
    // belong to a listed request, and one case relies on that.
    std::map<std::string, std::string> saveTo{};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EventCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest builds a new fixture object for each case, and the test body makes its own store, so
// arrival numbers start again at 1 and no case sees what another left behind.
class EventHandlingTest : public StoreFixture, public ::testing::WithParamInterface<EventCase> {
protected:
    // What the cases compare; "rebuilt" tells whether the transfer list was assigned by the
    // event under test.
    Json summary(bool rebuilt) const {
        // Flattens the store into one JSON object whose keys are the ones a case may use in
        // expected. Every key is filled on each call, whatever the case asks for. The store must
        // already exist, so make() has to come first.
        Json s;
        s["transfers"] = transferIds();
        // Starting from an explicit empty array matters here and for the lists below: with nothing
        // to push the value stays [], which equals the Json::array() that cases expect, while an
        // untouched value would be null. Cases read states by position beside transfers, so {"b",
        // "a"} with {"queued", "running"} means that b is queued and a is running.
        s["states"] = Json::array();
        for (const auto& t : store->transfers().list.get()) {
            s["states"].push_back(t->state.text());
        }
        s["incoming"] = Json::array();
        for (const auto& r : store->requests().incoming.get()) {
            s["incoming"].push_back(r.requestId);
        }
        // Clashes are reported by key in list order, which shows that a replacement goes to the
        // end: with k1 and k2 listed, a k3 at the place of k1 gives {"k2", "k3"}.
        s["clashes"] = Json::array();
        for (const auto& c : store->requests().remoteCollisions.get()) {
            s["clashes"].push_back(c.key);
        }
        // Id and wording are joined into one string, so a case checks both at once. The order
        // counts too, newest notice first. The list is expected to hold four at most: withdrawing
        // a, b, c, d and then e leaves e, d, c, b.
        s["settled"] = Json::array();
        for (const auto& a : store->requests().settled.get()) {
            s["settled"].push_back(a.id + " " + a.text());
        }
        // The whole map is compared, not just the entry of the request in question, so a case can
        // also show that other folders survive: with folders for "r1" and "other", withdrawing
        // "r1" must leave exactly "other".
        s["saveTo"] = store->saveTo().get();
        s["devices"] = Json::array();
        for (const auto& d : store->account().otherDevices.get()) {
            s["devices"].push_back(d.deviceId);
        }
        // Built with the same helper as the events, so the keys always match those in expected.
        s["hub"] = hub(store->account().hub.get().configured, store->account().hub.get().online);
        const auto& sending = store->transfers().stats.get().sending;
        // Null stands for stats without a sending part, which keeps that apart from a running
        // count of 0.
        s["running"] = sending ? Json(sending->running) : Json();
        // The contents cannot tell this, because a list may be assigned again with the same
        // records. The caller has to count the assignments and pass the answer in.
        s["rebuilt"] = rebuilt;
        return s;
    }
};

// Runs one row in three stages: bring the store into the state before, forget everything that this
// caused, then deliver the message and compare. The order is what makes the counts of commands,
// panel opens and rebuilds belong to the message alone.
TEST_P(EventHandlingTest, ChangesTheStateAsTheEventSays) {
    const auto& c = GetParam();
    make();
    connect();
    for (const auto& e : c.before) {
        event(e);
    }
    // Chosen only after the earlier events, so none of them can drop a folder that the case wants
    // in place when the message arrives.
    for (const auto& [id, folder] : c.saveTo)
        store->chooseSaveTo(id, folder);
    // Connecting and the earlier events may have sent commands and opened the panel themselves.
    // Both records are emptied here; otherwise the comparisons at the end would include them.
    link->takeCommands();
    posted.clear();
    // Declared before the subscription that captures it by reference, so it is destroyed after it.
    int rebuilds = 0;
    // Attached after the earlier events so that they are not counted. Each call counts even if the
    // list is equal to the old one: an unknown event type leaves {"t1"} as it was and is still
    // expected to report a rebuild, while a message without an event is expected to report none.
    auto counting = store->transfers().list.sink([&](const TransferList&) { ++rebuilds; });

    // Sent through the link as it stands, not through event(), because some cases need an envelope
    // whose "event" is missing or is not an object.
    link->message(c.message);
    // Must come before anything is read, so that work the message left on the test clock is part
    // of the result.
    clock.drain();

    const Json after = summary(rebuilds > 0);
    // Only the keys named by the case are compared. Each must be "arrival" or a key that summary()
    // writes, since reading a missing key from a const JSON object is not allowed.
    for (const auto& [key, value] : c.expected.items()) {
        // Arrival numbers are looked up one alert at a time in the store, so they are not part of
        // summary(). The key is "r:" and a request id, or "c:" and a clash key, and both kinds
        // share one count: request r1 followed by clash k gives 1 and 2. A number outlives its
        // alert, so a snapshot that drops r1 leaves "r:r1" at 1, and a request that returns keeps
        // its first number.
        if (key == "arrival") {
            for (const auto& [alertKey, number] : value.items()) {
                const auto n = store->arrivalNumber(alertKey);
                // An alert that never arrived has no number and is compared as null, which is how
                // the case with an undecodable request shows that none was given out.
                EXPECT_EQ(n ? Json(*n) : Json(), number) << "arrival of " << alertKey;
            }
            // Skips the comparison below, for which the summary has no "arrival" entry.
            continue;
        }
        // Arrays must match in order as well as content. The key is added to the failure text
        // because one case often checks several.
        EXPECT_EQ(after[key], value) << key;
    }
    EXPECT_EQ(link->takeCommands(), c.commands);
    EXPECT_EQ(static_cast<int>(posted.size()), c.panelOpens);
}

// The usual record to start from, with time 10 and state "running". Other records are placed
// around that time: updating t1 to time 30 moves it ahead of t2 at 20.
const Json kT1 = transferJson("t1", 10, "running");

// Grouped by event type; the function at the end turns each row's name into the test name. The
// first snapshot case packs in several rules: "a" is listed twice, at times 5 and 7, and the later
// entry wins; the record without an id is skipped; and the newest goes first, so "b" at 9 precedes
// "a". Where a field is missing or malformed, rows pin down whether the old value stays or is
// emptied: a snapshot without lists clears them but keeps stats and hub, while a "devices" event
// whose value is not a list empties the devices.
INSTANTIATE_TEST_SUITE_P(
    Events, EventHandlingTest,
    ::testing::Values(
        // Envelopes that carry no usable event change nothing, not even the list.
        EventCase{.name = "NoEvent",
                  .before = {{{"type", "added"}, {"transfer", kT1}}},
                  .message = {{"type", "snapshot"}},
                  .expected = {{"transfers", {"t1"}}, {"rebuilt", false}}},
        EventCase{.name = "EventNotAnObject",
                  .message = {{"event", "snapshot"}},
                  .expected = {{"rebuilt", false}}},
        EventCase{
            .name = "EmptyEvent", .message = ev(Json::object()), .expected = {{"rebuilt", false}}},
        EventCase{.name = "NoType",
                  .message = ev({{"transfer", kT1}}),
                  .expected = {{"transfers", Json::array()}, {"rebuilt", false}}},
        EventCase{.name = "TypeNotText",
                  .message = ev({{"type", 7}, {"transfer", kT1}}),
                  .expected = {{"transfers", Json::array()}, {"rebuilt", false}}},
        EventCase{.name = "UnknownTypeStillRebuilds",
                  .before = {{{"type", "added"}, {"transfer", kT1}}},
                  .message = ev({{"type", "something_new"}}),
                  .expected = {{"transfers", {"t1"}}, {"rebuilt", true}}},

        // Snapshots.
        EventCase{.name = "SnapshotReplacesAndRefreshes",
                  .before = {{{"type", "added"}, {"transfer", kT1}},
                             {{"type", "stats"}, {"stats", stats(3)}},
                             {{"type", "hub"}, {"status", hub(true, false)}},
                             {{"type", "incoming_request"}, {"request", requestJson("r1")}}},
                  .message = ev({{"type", "snapshot"},
                                 {"transfers",
                                  {transferJson("a", 5, "queued"),
                                   {{"state", "running"}},
                                   transferJson("b", 9, "queued"),
                                   transferJson("a", 7, "running")}},
                                 {"stats", stats(1)},
                                 {"hub", hub(true, true)},
                                 {"remoteCollisions", {clashJson("k", "Mac", "x/y")}}}),
                  .expected = {{"transfers", {"b", "a"}},
                               {"states", {"queued", "running"}},
                               {"running", 1},
                               {"hub", hub(true, true)},
                               {"incoming", Json::array()},
                               {"clashes", {"k"}},
                               {"arrival", {{"r:r1", 1}, {"c:k", 2}}}},
                  .commands = {"contacts", "list_jobs", "standing_approvals", "probes"}},
        EventCase{
            .name = "SnapshotWithoutListsEmptiesThemAndKeepsStatsAndHub",
            .before = {{{"type", "added"}, {"transfer", kT1}},
                       {{"type", "stats"}, {"stats", stats(3)}},
                       {{"type", "hub"}, {"status", hub(true, true)}},
                       {{"type", "incoming_request"}, {"request", requestJson("r1")}},
                       {{"type", "remote_collision"}, {"collision", clashJson("k", "Mac", "x")}}},
            .message = ev({{"type", "snapshot"}, {"stats", "broken"}, {"hub", {{"online", 1}}}}),
            .expected = {{"transfers", Json::array()},
                         {"running", 3},
                         {"hub", hub(true, true)},
                         {"incoming", Json::array()},
                         {"clashes", Json::array()}},
            .commands = {"contacts", "list_jobs", "standing_approvals", "probes"}},
        EventCase{
            .name = "SnapshotKeepsFirstArrivalNumbers",
            .before = {{{"type", "incoming_request"}, {"request", requestJson("r1")}},
                       {{"type", "incoming_request"}, {"request", requestJson("r2")}},
                       withdrawn("r2", "r9")},
            .message = ev({{"type", "snapshot"},
                           {"incoming",
                            {requestJson("r3"), requestJson("r1"), requestJson("r2")}}}),
            .expected = {{"incoming", {"r3", "r1", "r2"}},
                         {"settled", {"r:r2 Replaced by a newer request from ann@example.com"}},
                         {"arrival", {{"r:r1", 1}, {"r:r2", 2}, {"r:r3", 3}}}},
            .commands = {"contacts", "list_jobs", "standing_approvals", "probes"},
            .saveTo = {{"r1", "/data"}}},

        // Transfers.
        EventCase{.name = "AddedUnknownIdAdds",
                  .message = ev({{"type", "added"}, {"transfer", kT1}}),
                  .expected = {{"transfers", {"t1"}}, {"states", {"running"}}}},
        EventCase{
            .name = "UpdatedReplacesAndReorders",
            .before = {{{"type", "added"}, {"transfer", kT1}},
                       {{"type", "added"}, {"transfer", transferJson("t2", 20, "queued")}}},
            .message = ev({{"type", "updated"}, {"transfer", transferJson("t1", 30, "complete")}}),
            .expected = {{"transfers", {"t1", "t2"}}, {"states", {"complete", "queued"}}}},
        EventCase{.name = "NewestFirstAndEqualTimesById",
                  .before = {{{"type", "added"}, {"transfer", transferJson("c", 10, "queued")}},
                             {{"type", "added"}, {"transfer", transferJson("z", 20, "queued")}},
                             {{"type", "added"}, {"transfer", transferJson("b", 20, "queued")}}},
                  .message = ev({{"type", "added"}, {"transfer", transferJson("a", 30, "queued")}}),
                  .expected = {{"transfers", {"a", "b", "z", "c"}}}},
        EventCase{.name = "TransferWithoutIdIsSkipped",
                  .before = {{{"type", "added"}, {"transfer", kT1}}},
                  .message = ev({{"type", "updated"}, {"transfer", {{"state", "failed"}}}}),
                  .expected = {{"transfers", {"t1"}}, {"states", {"running"}}, {"rebuilt", true}}},
        EventCase{.name = "RemovedKnownId",
                  .before = {{{"type", "added"}, {"transfer", kT1}}},
                  .message = ev({{"type", "removed"}, {"id", "t1"}}),
                  .expected = {{"transfers", Json::array()}}},
        EventCase{.name = "RemovedUnknownIdStillRebuilds",
                  .before = {{{"type", "added"}, {"transfer", kT1}}},
                  .message = ev({{"type", "removed"}, {"id", "zzz"}}),
                  .expected = {{"transfers", {"t1"}}, {"rebuilt", true}}},
        EventCase{.name = "RemovedIdNotText",
                  .before = {{{"type", "added"}, {"transfer", kT1}}},
                  .message = ev({{"type", "removed"}, {"id", 1}}),
                  .expected = {{"transfers", {"t1"}}}},
        EventCase{.name = "StatsReplaced",
                  .before = {{{"type", "stats"}, {"stats", stats(3)}}},
                  .message = ev({{"type", "stats"}, {"stats", stats(4)}}),
                  .expected = {{"running", 4}}},
        EventCase{.name = "StatsThatDoNotDecodeAreKept",
                  .before = {{{"type", "stats"}, {"stats", stats(3)}}},
                  .message = ev({{"type", "stats"}, {"stats", {{"sending", {{"running", "x"}}}}}}),
                  .expected = {{"running", 3}}},

        // Incoming requests.
        EventCase{.name = "IncomingRequestAppendsAndOpensThePanel",
                  .before = {{{"type", "incoming_request"}, {"request", requestJson("r1")}}},
                  .message = ev({{"type", "incoming_request"}, {"request", requestJson("r2")}}),
                  .expected = {{"incoming", {"r1", "r2"}}, {"arrival", {{"r:r2", 2}}}},
                  .panelOpens = 1},
        EventCase{.name = "RepeatedRequestIsIgnored",
                  .before = {{{"type", "incoming_request"}, {"request", requestJson("r1")}}},
                  .message = ev({{"type", "incoming_request"}, {"request", requestJson("r1")}}),
                  .expected = {{"incoming", {"r1"}}, {"arrival", {{"r:r1", 1}}}}},
        EventCase{.name = "RequestThatDoesNotDecode",
                  .message = ev({{"type", "incoming_request"}, {"request", {{"requestId", "r1"}}}}),
                  .expected = {{"incoming", Json::array()}, {"arrival", {{"r:r1", nullptr}}}}},
        EventCase{
            .name = "WithdrawnAndReplacedLeavesANotice",
            .before = {{{"type", "incoming_request"}, {"request", requestJson("r1", "bo@x.org")}}},
            .message = ev(withdrawn("r1", "r2")),
            .expected = {{"incoming", Json::array()},
                         {"saveTo", {{"other", "/b"}}},
                         {"settled", {"r:r1 Replaced by a newer request from bo@x.org"}}},
            .saveTo = {{"r1", "/a"}, {"other", "/b"}}},
        EventCase{.name = "WithdrawnForAnUnlistedRequestStillDropsItsFolder",
                  .message = ev(withdrawn("r1", "r2")),
                  .expected = {{"settled", Json::array()}, {"saveTo", Json::object()}},
                  .saveTo = {{"r1", "/a"}}},
        EventCase{.name = "AcceptSetsTheOutcomeOnEveryNoticeItReplaced",
                  .before = {{{"type", "incoming_request"}, {"request", requestJson("r1")}},
                             {{"type", "incoming_request"}, {"request", requestJson("r2")}},
                             withdrawn("r1", "r3"),
                             withdrawn("r2", "r3")},
                  .message = ev(
                      {{"type", "incoming_resolved"}, {"requestId", "r3"}, {"decision", "accept"}}),
                  .expected = {{"settled",
                                {"r:r2 Replaced by a newer request from ann@example.com: you "
                                 "accepted it",
                                 "r:r1 Replaced by a newer request from ann@example.com: you "
                                 "accepted it"}}}},
        EventCase{.name = "DeclineSetsItsOutcome",
                  .before = {{{"type", "incoming_request"}, {"request", requestJson("r1")}},
                             withdrawn("r1", "r3")},
                  .message = ev({{"type", "incoming_resolved"},
                                 {"requestId", "r3"},
                                 {"decision", "decline"}}),
                  .expected = {{"settled",
                                {"r:r1 Replaced by a newer request from ann@example.com: you "
                                 "declined it"}}}},
        EventCase{.name = "ResolvedWithoutDecisionOnlyRemoves",
                  .before = {{{"type", "incoming_request"}, {"request", requestJson("r1")}},
                             {{"type", "incoming_request"}, {"request", requestJson("r2")}}},
                  .message = ev({{"type", "incoming_resolved"}, {"requestId", "r1"}}),
                  .expected = {{"incoming", {"r2"}}, {"settled", Json::array()}}},
        EventCase{.name = "ResolvedWithoutRequestIdChangesNothing",
                  .before = {{{"type", "incoming_request"}, {"request", requestJson("r1")}}},
                  .message =
                      ev({{"type", "incoming_resolved"}, {"requestId", 1}, {"decision", "accept"}}),
                  .expected = {{"incoming", {"r1"}}, {"saveTo", {{"1", "/a"}}}},
                  .saveTo = {{"1", "/a"}}},
        EventCase{.name = "AFifthNoticeDropsTheOldest",
                  .before = {{{"type", "incoming_request"}, {"request", requestJson("a")}},
                             {{"type", "incoming_request"}, {"request", requestJson("b")}},
                             {{"type", "incoming_request"}, {"request", requestJson("c")}},
                             {{"type", "incoming_request"}, {"request", requestJson("d")}},
                             {{"type", "incoming_request"}, {"request", requestJson("e")}},
                             withdrawn("a", "n"),
                             withdrawn("b", "n"),
                             withdrawn("c", "n"),
                             withdrawn("d", "n")},
                  .message = ev(withdrawn("e", "n")),
                  .expected = {{"settled",
                                {"r:e Replaced by a newer request from ann@example.com",
                                 "r:d Replaced by a newer request from ann@example.com",
                                 "r:c Replaced by a newer request from ann@example.com",
                                 "r:b Replaced by a newer request from ann@example.com"}}}},
        EventCase{
            .name = "ANoticeWithAKnownIdMovesToTheFront",
            .before = {{{"type", "incoming_request"}, {"request", requestJson("a")}},
                       {{"type", "incoming_request"}, {"request", requestJson("b")}},
                       withdrawn("a", "n"),
                       withdrawn("b", "n"),
                       {{"type", "incoming_request"}, {"request", requestJson("a", "new@x.org")}}},
            .message = ev(withdrawn("a", "m")),
            .expected = {{"settled",
                          {"r:a Replaced by a newer request from new@x.org",
                           "r:b Replaced by a newer request from ann@example.com"}},
                         {"arrival", {{"r:a", 1}}}}},

        // Name clashes on other computers.
        EventCase{.name = "ClashAppendsAndOpensThePanel",
                  .message = ev({{"type", "remote_collision"},
                                 {"collision", clashJson("k1", "Mac", "a/b.txt")}}),
                  .expected = {{"clashes", {"k1"}}, {"arrival", {{"c:k1", 1}}}},
                  .panelOpens = 1},
        EventCase{
            .name = "ClashAtTheSamePlaceReplacesTheOldOne",
            .before = {{{"type", "remote_collision"},
                        {"collision", clashJson("k1", "Mac", "a/b.txt/")}},
                       {{"type", "remote_collision"}, {"collision", clashJson("k2", "Mac", "c")}}},
            .message = ev({{"type", "remote_collision"},
                           {"collision", clashJson("k3", "Mac", "a/b.txt/")}}),
            .expected = {{"clashes", {"k2", "k3"}},
                         {"settled",
                          {"c:k1 A newer name clash over \"b.txt\" on Mac replaced this one"}},
                         {"arrival", {{"c:k1", 1}, {"c:k3", 3}}}},
            .panelOpens = 1},
        EventCase{
            .name = "ClashWithAKnownKeyIsIgnored",
            .before = {{{"type", "remote_collision"}, {"collision", clashJson("k1", "Mac", "a")}}},
            .message = ev({{"type", "remote_collision"},
                           {"collision", clashJson("k1", "PC", "b")}}),
            .expected = {{"clashes", {"k1"}}, {"settled", Json::array()}}},
        EventCase{
            .name = "ClashResolvedLeavesTheOthersInOrder",
            .before = {{{"type", "remote_collision"}, {"collision", clashJson("k1", "Mac", "a")}},
                       {{"type", "remote_collision"}, {"collision", clashJson("k2", "Mac", "b")}},
                       {{"type", "remote_collision"}, {"collision", clashJson("k3", "Mac", "c")}}},
            .message = ev({{"type", "remote_collision_resolved"}, {"key", "k2"}}),
            .expected = {{"clashes", {"k1", "k3"}}}},

        // Account, devices and what only asks the engine again.
        EventCase{.name = "HubComingOnlineAsksForContacts",
                  .before = {{{"type", "hub"}, {"status", hub(true, false)}}},
                  .message = ev({{"type", "hub"}, {"status", hub(true, true)}}),
                  .expected = {{"hub", hub(true, true)}},
                  .commands = {"contacts"}},
        EventCase{.name = "HubStayingOnlineDoesNotAsk",
                  .before = {{{"type", "hub"}, {"status", hub(true, true)}}},
                  .message = ev({{"type", "hub"}, {"status", hub(true, true)}}),
                  .expected = {{"hub", hub(true, true)}}},
        EventCase{.name = "HubThatDoesNotDecode",
                  .before = {{{"type", "hub"}, {"status", hub(true, false)}}},
                  .message = ev({{"type", "hub"}, {"status", {{"configured", true}}}}),
                  .expected = {{"hub", hub(true, false)}}},
        EventCase{.name = "DevicesWithoutThisComputer",
                  .message = ev({{"type", "devices"},
                                 {"devices",
                                  {device("me", true),
                                   device("d2", false),
                                   {{"deviceId", "bad"}},
                                   device("d3", false)}}}),
                  .expected = {{"devices", {"d2", "d3"}}}},
        EventCase{.name = "DevicesHoldingOnlyThisComputer",
                  .before = {{{"type", "devices"}, {"devices", {device("d2", false)}}}},
                  .message = ev({{"type", "devices"}, {"devices", {device("me", true)}}}),
                  .expected = {{"devices", Json::array()}}},
        EventCase{.name = "DevicesThatAreNotAList",
                  .before = {{{"type", "devices"}, {"devices", {device("d2", false)}}}},
                  .message = ev({{"type", "devices"}, {"devices", device("d3", false)}}),
                  .expected = {{"devices", Json::array()}}},
        EventCase{.name = "ContactsChanged",
                  .message = ev({{"type", "contacts_changed"}}),
                  .commands = {"contacts"}},
        EventCase{.name = "SharedFolderLocked",
                  .message = ev({{"type", "shared_folder_locked"}}),
                  .commands = {"shared_status", "shared_unlock_requests"}},
        EventCase{.name = "SharedUnlockRequest",
                  .message = ev({{"type", "shared_unlock_request"}}),
                  .commands = {"shared_unlock_requests"}}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

}  // namespace
}  // namespace omx::test

namespace omx::test {
namespace {

// The list is kept in order as records come and go, so it is checked against a plain sort of
// what the events said, over many updates with equal times.
using TransferOrderTest = StoreFixture;

// Sends random additions, updates, removals and snapshots to the store while a plain map of id to
// time records what should remain. After every step the store's order is compared with a full sort
// of that map.
TEST_F(TransferOrderTest, TheListStaysInOrderThroughManyChanges) {
    make();
    std::map<std::string, double> model;
    // A fixed start makes every run produce the same steps, so a failure can be repeated.
    std::uint32_t seed = 7;
    const auto next = [&seed](std::uint32_t bound) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on each
        // platform. The result comes from the upper 16 bits because the low bits of such a
        // generator repeat after short cycles. From 7 the seed becomes 3429651764, its upper half
        // is 52332, and next(30) gives 12, so the first id is "t12". The bound must not be 0.
        // Adding or moving a call to next() changes all steps after it.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int step = 0; step < 600; ++step) {
        // Just 30 ids over 600 steps, so the same ones are added, changed and removed again and
        // again.
        const std::string id = "t" + std::to_string(next(30));
        // About one step in five removes. The id may not be present, in which case erase() does
        // nothing and the store's list must stay the same too.
        if (next(5) == 0) {
            event({{"type", "removed"}, {"id", id}});
            model.erase(id);
        } else {
            // Only the times 0 to 7 occur, so whenever more than eight records are listed at least
            // two share a time and the order by id is put to use.
            const double at = next(8);
            // The type is picked without regard to whether the id is known, so "added" also hits
            // existing records and "updated" new ones. Both must insert or replace, as the single
            // assignment to the model does.
            event({{"type", next(2) ? "added" : "updated"},
                   {"transfer", transferJson(id, at, "running")}});
            model[id] = at;
        }
        // Roughly one step in fifty also sends everything as a snapshot, so later single changes
        // have to work on a list that was built in one go.
        if (next(50) == 0) {
            // Starts as an array so that an empty model sends an empty list rather than null. The
            // records go out in the map's id order, not by time, which leaves the sorting to the
            // store.
            Json all = Json::array();
            for (const auto& [i, at] : model)
                all.push_back(transferJson(i, at, "queued"));
            event({{"type", "snapshot"}, {"transfers", all}});
        }
        // Negating the time lets the default ascending pair order put the newest first and break
        // ties by ascending id. With t2 and t10 at 5 and t1 at 7, the pairs sort as (-7, t1), (-5,
        // t10), (-5, t2). Ids compare as text, which is why t10 comes before t2.
        std::vector<std::pair<double, std::string>> expected;
        for (const auto& [i, at] : model)
            expected.emplace_back(-at, i);
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> ids;
        for (const auto& [at, i] : expected)
            ids.push_back(i);
        // Stops at the first difference, since the steps after it would start from a list that is
        // already wrong. The step number shows how far the fixed sequence got.
        ASSERT_EQ(transferIds(), ids) << "after step " << step;
    }
}

}  // namespace
}  // namespace omx::test
