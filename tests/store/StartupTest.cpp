// The store's fields at construction, its start-up order, its timers and derived properties.
#include "store/StoreFixture.h"

namespace omx::test {
namespace {

using StartupTest = StoreFixture;

TEST_F(StartupTest, WithoutDefaultsEveryFieldHasItsInitialValue) {
    make();
    EXPECT_FALSE(store->health().connected.get());
    EXPECT_TRUE(store->health().startingService.get());
    EXPECT_TRUE(store->transfers().list.get().empty());
    EXPECT_EQ(store->transfers().stats.get(), ManagerStats{});
    EXPECT_EQ(store->activeTab().get(), TransferTab::send);
    EXPECT_TRUE(store->newestFirst().get());
    EXPECT_EQ(store->view().textScale.get(), 1.0);
    // The 900 is the number the fixture's make() passes to services(). The metrics are expected to
    // follow from that number and the text scale together, so a changed default on either side
    // breaks this line.
    EXPECT_EQ(store->metrics().get(), PanelMetrics::make(1.0, 900));
    EXPECT_TRUE(store->view().hoverTips.get());
    // The hoverTips setting is on, yet the tips object is still disabled right after construction.
    // The two are separate states, and code that wants to know whether tips show must not read the
    // setting alone.
    EXPECT_FALSE(store->tips().enabled());
    EXPECT_EQ(store->view().hoverTipSeconds, 0);
    EXPECT_TRUE(store->invitations().confirmed.get().empty());
    EXPECT_EQ(store->account().hub.get(), HubStatus{});
    EXPECT_FALSE(store->lastError().get());
    EXPECT_FALSE(store->health().daemonPid);
    EXPECT_FALSE(store->health().lastReplace);
}

TEST_F(StartupTest, ReadsTheViewSettingsFromTheDefaults) {
    // The defaults are filled before make(), because the values are expected in the fields as soon
    // as the store exists. Each value differs from the one the store has without defaults, so a
    // setting that was not read shows up as a failure.
    defaults.put("omx.newestFirst", false);
    defaults.put("omx.textScale", 1.25);
    defaults.put("omx.hoverTips", false);
    defaults.put("omx.hoverTipSeconds", 42);
    make();
    EXPECT_FALSE(store->newestFirst().get());
    EXPECT_EQ(store->view().textScale.get(), 1.25);
    // The stored scale must also reach the derived metrics: 1.25 gives make(1.25, 900), not the
    // metrics for 1.0.
    EXPECT_EQ(store->metrics().get(), PanelMetrics::make(1.25, 900));
    EXPECT_FALSE(store->view().hoverTips.get());
    EXPECT_EQ(store->view().hoverTipSeconds, 42);
}

TEST_F(StartupTest, SettingsOfAnotherTypeCountAsAbsent) {
    defaults.put("omx.newestFirst", "no");
    defaults.put("omx.textScale", "large");
    // A number is not taken for a boolean. If 0 were converted it would switch the tips off; as it
    // counts as absent, the field keeps its initial true.
    defaults.put("omx.hoverTips", 0);
    defaults.put("omx.hoverTipSeconds", "many");
    make();
    EXPECT_TRUE(store->newestFirst().get());
    EXPECT_EQ(store->view().textScale.get(), 1.0);
    EXPECT_TRUE(store->view().hoverTips.get());
    EXPECT_EQ(store->view().hoverTipSeconds, 0);
}

// One entry that is not a number must not cost the others: the next write of the table would
// erase every confirmation for good.
TEST_F(StartupTest, AnInviteConfirmationThatIsNotANumberSkipsThatEntryOnly) {
    // The stored numbers are seconds and the field holds milliseconds: 1700000000 becomes
    // 1700000000000. A fraction survives the conversion, so 1700000000.25 becomes 1700000000250;
    // cutting to whole seconds before multiplying would lose the 250. The string and the null are
    // dropped, which leaves two of the four entries.
    defaults.put("inviteConfirmed", {{"ann@example.com", 1700000000},
                                     {"bo@example.com", "yesterday"},
                                     {"cy@example.com", 1700000000.25},
                                     {"di@example.com", nullptr}});
    make();
    EXPECT_EQ(store->invitations().confirmed.get(),
              (std::map<std::string, std::int64_t>{{"ann@example.com", 1700000000000},
                                                   {"cy@example.com", 1700000000250}}));
}

TEST_F(StartupTest, InstallsTheCallbacksAndStartsTheClientOnce) {
    make();
    EXPECT_EQ(link->installs, 1);
    EXPECT_EQ(link->starts, 1);
    EXPECT_TRUE(link->callbacks.onConnection && link->callbacks.onEvent && link->callbacks.onHello);
    // Creating the store starts the client but sends no request; there is no connection yet to
    // carry one.
    EXPECT_TRUE(link->sent.empty());
}

TEST_F(StartupTest, CallbacksRunOnALaterTurnInDeliveryOrder) {
    make();
    // These three deliveries are only queued. The two checks that follow prove that none has
    // touched the store before the clock is drained, so code that calls the link never sees the
    // state change under it.
    link->connection(true);
    link->event({{"type", "added"}, {"transfer", transferJson("t1", 1, "running")}});
    link->connection(false);
    EXPECT_FALSE(store->health().connected.get());
    EXPECT_TRUE(store->transfers().list.get().empty());
    std::vector<bool> seen;
    // The watcher is attached after the deliveries but before they run, so it sees both changes.
    // Had the store kept only the latest state, false would have replaced false and the list would
    // be empty. The expected list also has no leading false, so subscribing does not report the
    // current value.
    auto watch = store->health().connected.sink([&](bool up) { seen.push_back(up); });
    clock.drain();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // The event queued between the two connection changes was applied in its turn, and the
    // disconnection after it did not empty the list.
    EXPECT_EQ(transferIds(), std::vector<std::string>{"t1"});
}

TEST_F(StartupTest, StartingServiceEndsAfter45SecondsWithoutAnEngine) {
    make();
    // The limit is checked on both sides of its edge: at 44999 ms the flag still holds, and one
    // more millisecond makes 45000 and ends it.
    clock.advance(Millis{44999});
    EXPECT_TRUE(store->health().startingService.get());
    clock.advance(Millis{1});
    EXPECT_FALSE(store->health().startingService.get());
    // Running out of time ends only the waiting state. It must not look like a connection.
    EXPECT_FALSE(store->health().connected.get());
}

TEST_F(StartupTest, AConnectionEndsStartingServiceAtOnce) {
    make();
    clock.advance(Millis{3000});
    connect();
    EXPECT_FALSE(store->health().startingService.get());
    disconnect();
    // 3000 + 42000 = 45000 ms, the moment at which the start-up limit would run out. Neither the
    // lost connection nor that moment may turn the flag on again.
    clock.advance(Millis{42000});
    EXPECT_FALSE(store->health().startingService.get());
}

TEST_F(StartupTest, ScheduledSendsAreRefreshedEvery10SecondsWhileConnected) {
    make();
    // The first ten seconds pass without a connection, so neither a ping nor a list request may go
    // out.
    clock.advance(Millis{10000});
    EXPECT_EQ(link->takeCommands(), std::vector<std::string>{});
    connect();
    // Whatever the store sends on connecting is thrown away here, so that the next check sees only
    // what the timers cause. The clock stands at 10 s, and the next advance covers the time up to
    // 20 s.
    link->takeCommands();
    clock.advance(Millis{10000});
    // The health check pings at 15 s and 20 s; the scheduled sends are asked for at 20 s.
    EXPECT_EQ(link->takeCommands(), (std::vector<std::string>{"ping", "list_jobs", "ping"}));
    disconnect();
    clock.advance(Millis{10000});
    EXPECT_EQ(link->takeCommands(), std::vector<std::string>{});
}

TEST_F(StartupTest, AStoreThatIsGoneDoesNothing) {
    make();
    // The weak pointer shows whether the fixture held the last owner. If a link callback or a
    // timer owned the store, it would outlive the reset and expired() would be false.
    std::weak_ptr<PanelStore> weak = store;
    store.reset();
    EXPECT_TRUE(weak.expired());
    // The link outlives the store and can still deliver. Callbacks installed by the store
    // therefore have to cope with its absence.
    link->connection(true);
    link->event({{"type", "incoming_request"}, {"request", requestJson("r1")}});
    // Sixty seconds reach past the 45 s start-up limit and several 10 s refreshes, so a timer left
    // running would have had its chance to fire.
    clock.advance(Millis{60000});
    EXPECT_TRUE(link->sent.empty());
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(clock.activeTimers(), 0u);
}

TEST_F(StartupTest, ChangesInOneTurnAreToldOnce) {
    make();
    int told = 0;
    auto changes = store->observeChanges([&] { ++told; });
    // Three separate events arrive before the clock is drained. The observer hears nothing until
    // then and is called once for all of them, not once for each transfer.
    for (int i = 0; i < 3; ++i) {
        link->event(
            {{"type", "added"}, {"transfer", transferJson("t" + std::to_string(i), i, "queued")}});
    }
    EXPECT_EQ(told, 0);
    clock.drain();
    EXPECT_EQ(told, 1);
    // Changes made through setters are gathered in the same way as those from the link: two
    // different fields change, and the count goes from 1 to 2.
    store->setActiveTab(TransferTab::receive);
    store->setShowTextSize(true);
    clock.drain();
    EXPECT_EQ(told, 2);
}

// The periodic refreshes mostly bring back what is there already: that redraws nothing.
TEST_F(StartupTest, AnUnchangedReplyAnnouncesNoChange) {
    make();
    connect();
    const Json book = Json::array({{{"id", "c1"}, {"email", "ann@x.com"}}});
    const Json jobs = Json::array();
    // The first reply fills the address book before anyone observes. Only the second, identical
    // reply is measured.
    store->refreshContacts();
    reply("contacts", CommandResult::success(book));
    int told = 0;
    auto changes = store->observeChanges([&] { ++told; });
    store->refreshContacts();
    reply("contacts", CommandResult::success(book));
    // The jobs were never loaded, so an empty reply equals the list the store already has and must
    // stay silent as well.
    store->refreshJobs();
    reply("list_jobs", CommandResult::success(jobs));
    EXPECT_EQ(told, 0);
    // An empty book differs from the one held, so this reply has to be announced. It also proves
    // that the observer was working while it counted 0.
    store->refreshContacts();
    reply("contacts", CommandResult::success(Json::array()));
    EXPECT_EQ(told, 1);
}

// One row of the title table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct TitleCase {
    std::string name;
    std::vector<Json> transfers;
    std::string title;
};

class StatusTitleTest : public StoreFixture, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(StatusTitleTest, CountsActiveSendsAndReceipts) {
    make();
    for (const auto& t : GetParam().transfers) {
        event({{"type", "added"}, {"transfer", t}});
    }
    EXPECT_EQ(store->statusTitle(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, StatusTitleTest,
    ::testing::Values(TitleCase{"NoTransfers", {}, ""},
                      TitleCase{"OnlyFinished",
                                {transferJson("a", 1, "complete"),
                                 transferJson("b", 1, "failed", "receive")},
                                ""},
                      TitleCase{"SendsAndAReceipt",
                                {transferJson("a", 1, "running"), transferJson("b", 2, "paused"),
                                 transferJson("c", 3, "queued", "receive")},
                                " 2\u2191 1\u2193"},
                      TitleCase{"OneSend", {transferJson("a", 1, "running")}, " 1\u2191"},
                      TitleCase{"AnyOtherDirectionCountsAsAReceipt",
                                {transferJson("a", 1, "running", "receive"),
                                 transferJson("b", 1, "verifying", "other"),
                                 transferJson("c", 1, "negotiating", "receive")},
                                " 3\u2193"}),
    [](const auto& info) { return info.param.name; });

TEST_F(StartupTest, DirectionListsAndActivity) {
    make();
    event({{"type", "added"}, {"transfer", transferJson("done", 1, "complete")}});
    EXPECT_FALSE(store->hasActiveTransfers());
    // sendingAll() keeps finished transfers, while sending() holds only the active ones, so the
    // complete transfer appears in the first list and not in the second.
    EXPECT_EQ(store->sendingAll().size(), 1u);
    EXPECT_TRUE(store->sending().empty());
    event({{"type", "added"}, {"transfer", transferJson("paused", 2, "paused")}});
    // A rejected receipt is final. The activity reported next therefore comes from the paused send
    // alone.
    event({{"type", "added"}, {"transfer", transferJson("in", 3, "rejected", "receive")}});
    EXPECT_TRUE(store->hasActiveTransfers());
    ASSERT_EQ(store->sending().size(), 1u);
    EXPECT_EQ(store->sending()[0]->id, "paused");
    EXPECT_EQ(store->receivingAll().size(), 1u);
    EXPECT_TRUE(store->receiving().empty());
}

// One row of the attention table. A row that leaves out the last two fields expects no attention
// and no collision direction.
struct AttentionCase {
    std::string name;
    std::vector<Json> events;
    bool attention = false;
    std::optional<std::string> collisionDirection{};
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name.
// Without it, a failure would show the raw bytes of the struct.
void PrintTo(const AttentionCase& c, std::ostream* os) {
    *os << c.name;
}

class AttentionTest : public StoreFixture, public ::testing::WithParamInterface<AttentionCase> {};

TEST_P(AttentionTest, SomethingWaitsForTheUser) {
    make();
    for (const auto& e : GetParam().events) {
        event(e);
    }
    EXPECT_EQ(store->needsAttention(), GetParam().attention);
    // Attention does not imply a direction. A remote clash or an incoming request raises attention
    // while this stays empty.
    EXPECT_EQ(store->pendingCollisionDirection(), GetParam().collisionDirection);
}

// Works on its own copy, so a row can extend a record from transferJson() with a nested field, or
// replace one, in a single expression.
Json withField(Json record, const std::string& key, Json value) {
    record[key] = std::move(value);
    return record;
}

Json added(Json record) {
    return {{"type", "added"}, {"transfer", std::move(record)}};
}

// A collision as it is nested in a transfer. Unlike clashJson() it has no key or device name, but
// it gives the modification values of both sides.
const Json kClash = {{"relativePath", "a.txt"},
                     {"existingSize", 1},
                     {"incomingSize", 2},
                     {"existingModified", 1},
                     {"incomingModified", 2}};

// The rows come in contrasting pairs. A change asked for by "them" counts even on a complete
// transfer, one asked for by "me" does not; a missing drive counts on a paused transfer but not on
// a failed one. In the last row the send has the higher updatedAt and no collision, so "receive"
// can only come from the transfer that holds the collision.
INSTANTIATE_TEST_SUITE_P(
    Attention, AttentionTest,
    ::testing::Values(
        AttentionCase{.name = "Nothing", .events = {added(transferJson("a", 1, "running"))}},
        AttentionCase{.name = "IncomingRequest",
                      .events = {{{"type", "incoming_request"}, {"request", requestJson("r")}}},
                      .attention = true},
        AttentionCase{
            .name = "RemoteClash",
            .events = {{{"type", "remote_collision"}, {"collision", clashJson("k", "Mac", "a")}}},
            .attention = true},
        AttentionCase{.name = "TheyAskForAChangeEvenWhenFinal",
                      .events = {added(withField(transferJson("a", 1, "complete"), "change",
                                                 {{"by", "them"}, {"kind", "now"}}))},
                      .attention = true},
        AttentionCase{.name = "MyOwnChangeRequest",
                      .events = {added(withField(transferJson("a", 1, "running"), "change",
                                                 {{"by", "me"}, {"kind", "now"}}))}},
        AttentionCase{.name = "MissingDriveWhileActive",
                      .events = {added(withField(transferJson("a", 1, "paused"), "paused",
                                                 {{"missingDrive", "USB"}}))},
                      .attention = true},
        AttentionCase{.name = "MissingDriveWhenFinal",
                      .events = {added(withField(transferJson("a", 1, "failed"), "paused",
                                                 {{"missingDrive", "USB"}}))}},
        AttentionCase{.name = "PendingCollisionOfAReceipt",
                      .events = {added(transferJson("s", 5, "running")),
                                 added(withField(transferJson("r", 1, "running", "receive"),
                                                 "pendingCollision", kClash))},
                      .attention = true,
                      .collisionDirection = "receive"}),
    [](const ::testing::TestParamInfo<AttentionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace omx::test
