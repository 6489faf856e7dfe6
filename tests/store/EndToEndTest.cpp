// The real client and store against the development engine as a process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "engine/ControlClient.h"
#include "engine/DaemonLauncher.h"
#include "platform/Home.h"
#include "platform/NotificationCenter.h"
#include "records/Fixtures.h"
#include "store/PanelStore.h"
#include "support/ChildProcess.h"
#include "support/FakeStoreServices.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

// The records the engine is seeded with: a fixture file's valid ones and its smallest one.
template <WireRecord R>
std::vector<R> seeded(const std::string& name) {
    // Reads the same fixture files that the engine is started with, so the expected records follow
    // a change to the fixtures without an edit here. The smallest record is added last, after the
    // valid ones, and that order matters where whole lists are compared.
    const auto file = fixtureFile(name);
    auto records = file["valid"];
    records.push_back(file["defaultsOnly"]);
    return decodeEach<R>(records);
}

// The transfers of the snapshot, newest first.
std::vector<std::string> seededTransferIds() {
    auto transfers = seeded<Transfer>("Transfer");
    // Equal times are settled by the smaller id, so the order does not depend on how the fixture
    // file lists them. For example, ids b and a with the same updatedAt come out as a, b. The
    // store's list is compared with this order element by element.
    std::sort(transfers.begin(), transfers.end(), [](const Transfer& a, const Transfer& b) {
        return a.updatedAt != b.updatedAt ? a.updatedAt > b.updatedAt : a.id < b.id;
    });
    std::vector<std::string> ids;
    for (const auto& t : transfers) {
        ids.push_back(t.id);
    }
    return ids;
}

// Client, socket and engine process are real here, while the clock and the services around the
// store are the fakes of the base class. As a base it is destroyed after the members, so the clock
// outlives the client that was created with it.
class EndToEndTest : public ::testing::Test, protected FakeStoreServices {
protected:
    void SetUp() override {
        // The folder comes from the environment of the test run. Without it there is nothing to
        // seed the engine with, so the set-up stops before a client or a store is made.
        const char* fixtures = std::getenv("OMX_TEST_FIXTURES");
        ASSERT_NE(fixtures, nullptr);
        fixturesFolder = fixtures;
        // The client is given the launcher's own socket path, expanded for the current home, and
        // not a path made up for the test. The tests then wait for the engine at
        // home.socketPath(), so both must lead to the same socket.
        client = ControlClient::create(expandTilde(DaemonLauncher::kSocketPath), clock);
        store = PanelStore::create(services(std::make_shared<ClientLink>(client)));
    }
    // Stopped explicitly before the fixture goes away, so the client is no longer at work while
    // its members are being destroyed.
    void TearDown() override { client->stop(); }

    // Keeps the order of the store's list, so comparing the result checks the sorting as well as
    // the contents.
    std::vector<std::string> transferIds() const {
        std::vector<std::string> ids;
        for (const auto& t : store->transfers().list.get()) {
            ids.push_back(t->id);
        }
        return ids;
    }

    // Declared first and so destroyed last: the store and the client are gone before the home
    // folder with the socket is.
    TempHome home;
    std::string fixturesFolder;
    std::shared_ptr<ControlClient> client;
    std::shared_ptr<PanelStore> store;
};

TEST_F(EndToEndTest, TheStoreFollowsTheEngineThroughItsEndAndANewOne) {
    // Held by pointer because this engine has to end in the middle of the test, before the second
    // one takes over the same socket.
    auto engine = std::make_unique<EngineProcess>(
        std::vector<std::string>{"omx", "daemon"},
        std::vector<std::string>{"OMX_DEV_FIXTURES=" + fixturesFolder});
    ASSERT_TRUE(engine->waitListening(home.socketPath()));

    // Subscribing brings the snapshot.
    ASSERT_TRUE(clock.runUntil([&] {
        // Connection, transfers and pid become known at different moments. Waiting for the
        // connection alone would let the checks below run before the snapshot has been taken in.
        return store->health().connected.get() && !store->transfers().list.get().empty() &&
               store->health().daemonPid;
    }));
    EXPECT_FALSE(store->health().startingService.get());
    EXPECT_EQ(store->health().daemonPid, engine->pid());
    const auto ids = seededTransferIds();
    // With fewer than three transfers the comparison of the order would prove little, so a
    // shrunken fixture file fails here with a clear reason.
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(transferIds(), ids);
    EXPECT_EQ(store->requests().incoming.get(), seeded<IncomingRequest>("IncomingRequest"));
    EXPECT_EQ(store->requests().remoteCollisions.get(), seeded<RemoteCollision>("RemoteCollision"));
    // Hub status and statistics are single values, not lists, so the first valid record of each
    // file is what the engine is expected to report.
    EXPECT_EQ(store->account().hub.get(), decode<HubStatus>(fixture("HubStatus", "/valid/0")));
    EXPECT_EQ(store->transfers().stats.get(),
              decode<ManagerStats>(fixture("ManagerStats", "/valid/0")));

    // The engine ends: the connection goes, what it reported stays.
    ASSERT_TRUE(engine->signal(SIGTERM));
    // The process must have ended before the wait for the lost connection begins; then the
    // connection drops because the engine is gone and not because the client gave up.
    ASSERT_TRUE(engine->waitExit());
    engine.reset();
    ASSERT_TRUE(clock.runUntil([&] { return !store->health().connected.get(); }));
    // Losing the connection does not empty the lists: the user keeps seeing the last known state
    // until another snapshot replaces it.
    EXPECT_EQ(transferIds(), ids);
    EXPECT_FALSE(store->requests().incoming.get().empty());

    // A new engine, with nothing to report: the store subscribes again and takes its snapshot.
    EngineProcess second;
    ASSERT_TRUE(second.waitListening(home.socketPath()));
    ASSERT_TRUE(clock.runUntil([&] {
        // The old transfers are still listed when the new connection comes up, so an empty list is
        // the sign that the new snapshot has been applied. The pid confirms that it is the second
        // engine speaking.
        return store->health().connected.get() && store->transfers().list.get().empty() &&
               store->health().daemonPid == second.pid();
    }));
    EXPECT_TRUE(store->requests().incoming.get().empty());
    EXPECT_TRUE(store->requests().remoteCollisions.get().empty());
    // Both engines were started by the test. An entry here would mean that the store had tried to
    // start or stop one itself during the gap.
    EXPECT_TRUE(daemon.calls.empty());
}

TEST_F(EndToEndTest, TheEnginesOfferedUpdateReachesTheStoreAndItsCheck) {
    // No file is created at this path. The test follows the offer from the engine to the store and
    // does not reach the point of opening the archive.
    const std::string archive = (home.path() / "update.zip").string();
    EngineProcess engine({"omx", "daemon"},
                         {"OMX_DEV_UPDATE_ARCHIVE=" + archive, "OMX_DEV_UPDATE_BUILD=42"});
    ASSERT_TRUE(engine.waitListening(home.socketPath()));
    // The offer arrives without the store being asked to check; the explicit check comes further
    // down. The build is passed as the text "42" and must arrive as a number.
    ASSERT_TRUE(clock.runUntil([&] { return store->updates().info.get().state == "ready"; }));
    EXPECT_EQ(store->updates().info.get().file, archive);
    EXPECT_EQ(store->updates().info.get().build, 42);

    // Deferring first gives the check something to clear: once it has ended with an update ready,
    // the deferral is gone and there is no note for the user.
    store->setUpdateDeferred(true);
    store->checkForUpdates();
    ASSERT_TRUE(clock.runUntil([&] { return !store->updates().checking.get(); }));
    EXPECT_FALSE(store->updates().note.get());
    EXPECT_FALSE(store->updateDeferred().get());
    // Nobody chose to install it when transfers finish.
    EXPECT_EQ(background.queued(), 0u);
}

// Quick progress, so that a send completes within seconds yet an earlier one is still under
// way when the next is checked for duplicates.
class RoadsEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since it fills in fixturesFolder, which the engine's
        // environment below is built from.
        EndToEndTest::SetUp();
        engine = std::make_unique<EngineProcess>(
            std::vector<std::string>{"omx", "daemon"},
            std::vector<std::string>{"OMX_DEV_FIXTURES=" + fixturesFolder, "OMX_DEV_TICK_MS=100"});
        ASSERT_TRUE(engine->waitListening(home.socketPath()));
        ASSERT_TRUE(clock.runUntil([&] { return store->health().connected.get(); }));
    }
    void TearDown() override {
        // The client is stopped before the engine goes, so the end of the engine is not handled as
        // a lost connection during the teardown.
        EndToEndTest::TearDown();
        engine.reset();
    }
    // Null when the list has no such transfer. The test looks up just the ids it has already seen
    // there.
    TransferRef transfer(const std::string& id) const {
        for (const auto& t : store->transfers().list.get()) {
            if (t->id == id) return t;
        }
        return nullptr;
    }
    // The send transfers to this address that are not yet ended, or ended in this state.
    std::vector<TransferRef> sendsTo(const std::string& email) const {
        // Direction and address alone decide; the state is not looked at. A cancelled send is
        // still found, which is why the test below counts two after a replacement: the cancelled
        // one and its successor.
        std::vector<TransferRef> found;
        for (const auto& t : store->transfers().list.get()) {
            if (t->direction == TransferDirection::send && t->peer == email) found.push_back(t);
        }
        return found;
    }
    // Composes, and waits for the claimed intent and its hidden-items check.
    std::string composed(const std::vector<std::string>& paths) {
        // Remembered so that the new intent can be told from one that was active already. With the
        // same folder composed twice, the path alone would also match the earlier intent.
        const auto before = store->activeIntent();
        store->compose(paths, "drop");
        const bool claimed = clock.runUntil([&] {
            const auto active = store->activeIntent();
            // The order of these conditions matters: an intent must exist, be a new one and have
            // items before items[0] may be read. The path then rules out the engine's own intents,
            // and the last condition waits for the count of hidden items.
            return active && (!before || active->id != before->id) &&
                   !active->summary.items.empty() && active->summary.items[0].path == paths[0] &&
                   store->intents().hiddenItems.get().count(active->id);
        });
        // An empty id stands for a time-out. The caller asserts on it, so the failure is reported
        // there together with the store's last error.
        return claimed ? store->activeIntent()->id : std::string();
    }
    // The seeded engine has intents of its own, which the store claims too.
    bool queued(const std::string& intentId) const {
        const auto& queue = store->intents().queue.get();
        return std::any_of(queue.begin(), queue.end(),
                           [&](const auto& q) { return q.intent.id == intentId; });
    }
    std::unique_ptr<EngineProcess> engine;
};

TEST_F(RoadsEndToEndTest, ASendRunsFromComposingToCompleteAndAReplacementAfterIt) {
    const auto folder = home.path() / "Holiday";
    std::filesystem::create_directories(folder / ".git");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the folder is composed.
    std::ofstream(folder / "a.jpg") << std::string(1000, 'x');
    std::ofstream(folder / ".DS_Store") << "hidden";
    std::ofstream(folder / ".git" / "config") << "hidden";
    const std::vector<std::string> paths{folder.string()};

    const std::string first = composed(paths);
    ASSERT_FALSE(first.empty()) << store->lastError().get().value_or("");
    // The visible a.jpg does not count. The .git folder and the config inside it add one between
    // them and not two, which with .DS_Store makes 2.
    EXPECT_EQ(store->intents().hiddenItems.get().at(first).total, 2);
    EXPECT_EQ(store->activeIntent()->summary.items.at(0).name, "Holiday");
    std::optional<Contact> ana;
    store->addContact("ana@example.com", "Ana", [&](std::optional<Contact> c, auto) { ana = c; });
    // The contact comes back through the callback and also has to reach the account's list. Both
    // are awaited, as they need not happen in the same step.
    ASSERT_TRUE(clock.runUntil([&] { return ana && !store->account().contacts.get().empty(); }));
    ASSERT_TRUE(ana);

    // No earlier send: confirmed at once.
    store->requestConfirm({*ana}, "high", false, std::nullopt, " for you ");
    ASSERT_TRUE(clock.runUntil([&] { return sendsTo("ana@example.com").size() == 1; }));
    EXPECT_EQ(store->duplicatePrompt().get(), std::nullopt);
    EXPECT_FALSE(queued(first));
    // Kept to tell the first send from its replacement, since both go to the same address with the
    // same files.
    const std::string earlierId = sendsTo("ana@example.com").front()->id;
    EXPECT_EQ(sendsTo("ana@example.com").front()->priorityLevel, "high");

    // The same files again while the first is under way: the user is asked, and replaces it.
    const std::string second = composed(paths);
    ASSERT_FALSE(second.empty());
    // The first send left the hidden items out. Including them here gives the replacement a mark
    // of its own, the hiddenCount of 2 checked further down.
    store->setIncludeHidden(second, true);
    store->requestConfirm({*ana}, "default", false, std::nullopt, "");
    ASSERT_TRUE(clock.runUntil([&] { return store->duplicatePrompt().get().has_value(); }));
    EXPECT_EQ(store->duplicatePrompt().get()->matches.at(0).email, "ana@example.com");
    // While the question is open the intent must stay active, or the answer would have nothing to
    // send. It leaves the queue once "replace" is given.
    EXPECT_EQ(store->activeIntent()->id, second);
    store->answerDuplicate("replace");
    EXPECT_FALSE(queued(second));
    ASSERT_TRUE(clock.runUntil([&] { return sendsTo("ana@example.com").size() == 2; }));
    TransferRef replacement;
    for (const auto& t : sendsTo("ana@example.com")) {
        if (t->id != earlierId) replacement = t;
    }
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->hiddenCount, 2);
    ASSERT_TRUE(
        clock.runUntil([&] { return transfer(replacement->id)->state == TransferState::complete; },
                       std::chrono::seconds(20)));
    // Replacing ends the earlier send as cancelled and keeps it in the list, and doing so is not
    // reported to the user as an error.
    EXPECT_EQ(transfer(earlierId)->state, TransferState::cancelled);
    EXPECT_EQ(store->lastError().get(), std::nullopt);
}

TEST_F(RoadsEndToEndTest, AnAcceptedRequestIsReceivedIntoThePickedFolderAndRevealed) {
    const auto inbox = home.path() / "Inbox";
    ASSERT_TRUE(clock.runUntil([&] {
        const auto& list = store->requests().incoming.get();
        return std::any_of(list.begin(), list.end(),
                           [](const auto& r) { return r.requestId == "req-2"; });
    }));
    // A copy, because accepting takes the request out of the store's list, and a reference into
    // that list would not survive it.
    IncomingRequest request;
    for (const auto& r : store->requests().incoming.get()) {
        if (r.requestId == "req-2") request = r;
    }
    // Accepting depends on the folder settings. The default must have arrived, and no folder may
    // have been chosen yet; otherwise the picker expected next would not open.
    ASSERT_TRUE(clock.runUntil([&] { return !store->requests().defaultDestFolder.get().empty(); }));
    ASSERT_FALSE(store->requests().destRootConfigured.get());

    store->accept(request, "now");
    ASSERT_EQ(dialogs.openPickers(), 1u);
    EXPECT_EQ(dialogs.folders.back().message, "Where should Ombrix save the files you receive?");
    ASSERT_TRUE(dialogs.answerPicker(inbox));
    clock.drain();
    EXPECT_EQ(store->activeTab().get(), TransferTab::receive);
    // The request disappears as soon as the folder is picked, before the transfer has been
    // received.
    EXPECT_FALSE(std::any_of(store->requests().incoming.get().begin(),
                             store->requests().incoming.get().end(),
                             [](const auto& r) { return r.requestId == "req-2"; }));

    TransferRef received;
    ASSERT_TRUE(clock.runUntil(
        [&] {
            for (const auto& t : store->transfers().list.get()) {
                // Direction, sender and state together single out the finished transfer. It is
                // stored from inside the wait, so the checks below use the very one that ended the
                // wait.
                if (t->direction == TransferDirection::receive && t->peer == "bo@example.com" &&
                    t->state == TransferState::complete) {
                    received = t;
                }
            }
            return received != nullptr;
        },
        std::chrono::seconds(20)));
    // One choice has two effects: this transfer goes to the picked folder, and the folder is
    // remembered as configured, so that later requests have a destination.
    EXPECT_EQ(received->destRoot, inbox.string());
    EXPECT_EQ(store->requests().destFolder.get(), inbox.string());
    EXPECT_TRUE(store->requests().destRootConfigured.get());
    EXPECT_EQ(store->lastError().get(), std::nullopt);

    // The engine only pretends to write; the file stands for what it received.
    std::filesystem::create_directories(inbox);
    std::ofstream(inbox / "a.txt") << "received";
    // With the file on disk it is the file itself that gets revealed. The empty list of folders
    // shows that the store did not fall back to opening the folder.
    store->showInFinder(*received);
    EXPECT_EQ(workspace.revealed, std::vector<std::filesystem::path>{inbox / "a.txt"});
    EXPECT_TRUE(workspace.folders.empty());
}

}  // namespace
}  // namespace omx::test
