// The real client and store against the development engine as a process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "engine/ControlClient.h"
#include "engine/DaemonLauncher.h"
#include "platform/Home.h"
#include "platform/NotificationCenter.h"
#include "records/Fixtures.h"
#include "store/PanelStore.h"
#include "support/ChildProcess.h"
#include "support/FakeDaemonControl.h"
#include "support/FakeDialogs.h"
#include "support/FakeScheduler.h"
#include "support/ManualBackground.h"
#include "support/MemoryDefaults.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

// The records the engine is seeded with: a fixture file's valid ones and its smallest one.
template <WireRecord R>
std::vector<R> seeded(const std::string& name) {
    const auto file = fixtureFile(name);
    auto records = file["valid"];
    records.push_back(file["defaultsOnly"]);
    return decodeEach<R>(records);
}

// The transfers of the snapshot, newest first.
std::vector<std::string> seededTransferIds() {
    auto transfers = seeded<Transfer>("Transfer");
    std::sort(transfers.begin(), transfers.end(), [](const Transfer& a, const Transfer& b) {
        return a.updatedAt != b.updatedAt ? a.updatedAt > b.updatedAt : a.id < b.id;
    });
    std::vector<std::string> ids;
    for (const auto& t : transfers) {
        ids.push_back(t.id);
    }
    return ids;
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* fixtures = std::getenv("OMX_TEST_FIXTURES");
        ASSERT_NE(fixtures, nullptr);
        fixturesFolder = fixtures;
        client = ControlClient::create(expandTilde(DaemonLauncher::kSocketPath), clock);
        store = PanelStore::create({.client = std::make_shared<ClientLink>(client),
                                    .scheduler = clock,
                                    .defaults = defaults,
                                    .notifications = notifications,
                                    .daemon = daemon,
                                    .background = background,
                                    .dialogs = dialogs,
                                    .applicationPath = "/opt/Ombrix",
                                    .mainScreenHeight = std::nullopt});
    }
    void TearDown() override { client->stop(); }

    std::vector<std::string> transferIds() const {
        std::vector<std::string> ids;
        for (const auto& t : store->transfers().get()) {
            ids.push_back(t->id);
        }
        return ids;
    }

    TempHome home;
    std::string fixturesFolder;
    FakeScheduler clock;
    MemoryDefaults defaults;
    NotificationCenter notifications;
    FakeDaemonControl daemon;
    ManualBackground background;
    FakeDialogs dialogs;
    std::shared_ptr<ControlClient> client;
    std::shared_ptr<PanelStore> store;
};

TEST_F(EndToEndTest, TheStoreFollowsTheEngineThroughItsEndAndANewOne) {
    auto engine = std::make_unique<EngineProcess>(
        std::vector<std::string>{"omx", "daemon"},
        std::vector<std::string>{"OMX_DEV_FIXTURES=" + fixturesFolder});
    ASSERT_TRUE(engine->waitListening(home.socketPath()));

    // Subscribing brings the snapshot.
    ASSERT_TRUE(clock.runUntil([&] {
        return store->connected().get() && !store->transfers().get().empty() && store->daemonPid();
    }));
    EXPECT_FALSE(store->startingService().get());
    EXPECT_EQ(store->daemonPid(), engine->pid());
    const auto ids = seededTransferIds();
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(transferIds(), ids);
    EXPECT_EQ(store->incoming().get(), seeded<IncomingRequest>("IncomingRequest"));
    EXPECT_EQ(store->remoteCollisions().get(), seeded<RemoteCollision>("RemoteCollision"));
    EXPECT_EQ(store->hub().get(), decode<HubStatus>(fixture("HubStatus", "/valid/0")));
    EXPECT_EQ(store->stats().get(), decode<ManagerStats>(fixture("ManagerStats", "/valid/0")));

    // The engine ends: the connection goes, what it reported stays.
    ASSERT_TRUE(engine->signal(SIGTERM));
    ASSERT_TRUE(engine->waitExit());
    engine.reset();
    ASSERT_TRUE(clock.runUntil([&] { return !store->connected().get(); }));
    EXPECT_EQ(transferIds(), ids);
    EXPECT_FALSE(store->incoming().get().empty());

    // A new engine, with nothing to report: the store subscribes again and takes its snapshot.
    EngineProcess second;
    ASSERT_TRUE(second.waitListening(home.socketPath()));
    ASSERT_TRUE(clock.runUntil([&] {
        return store->connected().get() && store->transfers().get().empty() &&
               store->daemonPid() == second.pid();
    }));
    EXPECT_TRUE(store->incoming().get().empty());
    EXPECT_TRUE(store->remoteCollisions().get().empty());
    EXPECT_TRUE(daemon.calls.empty());
}

TEST_F(EndToEndTest, TheEnginesOfferedUpdateReachesTheStoreAndItsCheck) {
    const std::string archive = (home.path() / "update.zip").string();
    EngineProcess engine({"omx", "daemon"},
                         {"OMX_DEV_UPDATE_ARCHIVE=" + archive, "OMX_DEV_UPDATE_BUILD=42"});
    ASSERT_TRUE(engine.waitListening(home.socketPath()));
    ASSERT_TRUE(clock.runUntil([&] { return store->update().get().state == "ready"; }));
    EXPECT_EQ(store->update().get().file, archive);
    EXPECT_EQ(store->update().get().build, 42);

    store->updateDeferred().set(true);
    store->checkForUpdates();
    ASSERT_TRUE(clock.runUntil([&] { return !store->checkingUpdate().get(); }));
    EXPECT_FALSE(store->updateNote().get());
    EXPECT_FALSE(store->updateDeferred().get());
    // Nobody chose to install it when transfers finish.
    EXPECT_EQ(background.queued(), 0u);
}

}  // namespace
}  // namespace omx::test
