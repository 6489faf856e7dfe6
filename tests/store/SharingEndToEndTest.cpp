// Sharing, pairing and the connection test against the development engine as a process.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ControlClient.h"
#include "engine/DaemonLauncher.h"
#include "engine/PanelLog.h"
#include "platform/Home.h"
#include "store/PanelStore.h"
#include "support/ChildProcess.h"
#include "support/FakeStoreServices.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

// One run through sharing where later steps use what earlier ones made: the sign-in, a shared
// folder, its lock, an invite code, the host it enrols and that host's shares. Each wait runs the
// clock until a callback or an observed value shows the result, so a step must not read its result
// before its own wait.
TEST(SharingEndToEndTest, ShareLockUnlockPairBrowseAndTestAConnection) {
    TempHome home;
    FakeStoreServices fakes;
    PanelLog log(fakes.clock, home.path());
    auto client = ControlClient::create(expandTilde(DaemonLauncher::kSocketPath), fakes.clock);
    auto store = PanelStore::create(
        fakes.services(std::make_shared<ClientLink>(client), "/opt/Ombrix", std::nullopt, &log));
    EngineProcess engine;
    ASSERT_TRUE(engine.waitListening(home.socketPath()));
    auto& clock = fakes.clock;
    // The store was created before the engine process, so the connection comes about some time
    // after the socket listens and has to be waited for.
    ASSERT_TRUE(clock.runUntil([&] { return store->health().connected.get(); }));

    const std::string pin = "482913";
    // The development engine's PIN of the paired computer's locked folder.
    const std::string remotePin = "246810";
    // Captured before the first command that carries a PIN and read back after the client has
    // stopped, so the search at the end covers the output of the steps between.
    testing::internal::CaptureStdout();

    bool signedIn = false;
    store->requestCode("ann@example.com", [&](auto) {
        store->verifyCode("ann@example.com", "123456", [&](auto e) { signedIn = !e; });
    });
    ASSERT_TRUE(clock.runUntil([&] { return signedIn; }));

    // Share a folder behind a PIN.
    store->setSharedEnabled(true);
    ASSERT_TRUE(clock.runUntil([&] { return store->shared().enabled.get(); }));
    const auto photos = home.path() / "Photos";
    std::filesystem::create_directories(photos);
    std::ofstream(photos / "a.jpg") << "jpg";
    std::optional<std::string> refused;
    // refused gets a value only when a reason comes back. Had 111111 been accepted, reason would
    // be empty and the wait below would not be met.
    store->checkSharedSecret("pin", "111111", [&](auto reason) { refused = reason; });
    ASSERT_TRUE(clock.runUntil([&] { return refused.has_value(); }));
    // The outer optional says whether the callback ran, the inner one holds the error. Success is
    // therefore a set outer and an empty inner value, and *added may be read only after the wait.
    std::optional<std::optional<CommandError>> added;
    store->addSharedFolder(photos.string(), "pin", pin, "read", "", [&](auto e) { added = e; });
    ASSERT_TRUE(clock.runUntil([&] { return added.has_value(); }));
    ASSERT_FALSE(*added) << (*added)->message;
    ASSERT_EQ(store->shared().folders.get().size(), 1u);
    EXPECT_EQ(store->shared().folders.get()[0].name, "Photos");

    // Lock it: the paired computer's request to unlock arrives; unlock it.
    store->lockSharedFolder(store->shared().folders.get()[0]);
    ASSERT_TRUE(clock.runUntil([&] {
        return store->shared().folders.get()[0].locked &&
               !store->shared().unlockRequests.get().empty();
    }));
    store->unlockSharedFolder(store->shared().folders.get()[0]);
    ASSERT_TRUE(clock.runUntil([&] {
        return !store->shared().folders.get()[0].locked &&
               store->shared().unlockRequests.get().empty();
    }));
    // The computer locked out before counts down to the planned refresh.
    EXPECT_TRUE(store->shared().lockoutRefresh.active());

    // Pair with the development code.
    std::optional<InviteCode> code;
    store->makeInviteCode([&](auto c, auto) { code = c; });
    ASSERT_TRUE(clock.runUntil([&] { return code.has_value(); }));
    std::optional<std::optional<CommandError>> enrolled;
    store->enrolComputer("dev-studio", code->code, true, [&](auto e) { enrolled = e; });
    // The reply and the refreshed list of peers are separate results. Waiting for both keeps
    // hosts[0] below from reading a missing or empty list.
    ASSERT_TRUE(clock.runUntil([&] {
        return enrolled.has_value() && store->shared().peers.get() &&
               !store->shared().peers.get()->hosts.empty();
    }));
    ASSERT_FALSE(*enrolled);
    const std::string hostId = store->shared().peers.get()->hosts[0].id;

    // List its shares, open the PIN one and browse it.
    std::optional<RemoteShares> shares;
    store->remoteShares(hostId, [&](auto s, auto) { shares = s; });
    ASSERT_TRUE(clock.runUntil([&] { return shares.has_value(); }));
    // The indexes below follow the order in which the development engine lists its shares; a share
    // put in between there shifts them.
    ASSERT_EQ(shares->shares.size(), 7u);
    EXPECT_TRUE(shares->shares[2].retryAfterMs);
    EXPECT_EQ(shares->shares[3].lockedManually, true);
    EXPECT_EQ(shares->shares[4].lockedByOwner, true);
    EXPECT_EQ(shares->shares[5].lockedAll, true);
    EXPECT_EQ(shares->shares[6].unavailable, true);
    std::optional<std::optional<CommandError>> opened;
    store->remoteUnlock(hostId, "sh-pin", remotePin, [&](auto e) { opened = e; });
    ASSERT_TRUE(clock.runUntil([&] { return opened.has_value(); }));
    EXPECT_FALSE(*opened);
    // -1 stands for no answer yet, so that even a total of 0 would end the wait.
    std::int64_t total = -1;
    store->remoteBrowse(hostId, "sh-pin", "", [&](auto, auto t, auto) { total = t; });
    ASSERT_TRUE(clock.runUntil([&] { return total >= 0; }));
    EXPECT_EQ(total, 2);

    // A connection test runs to its report.
    store->startConnectionTest("bo@example.com");
    ASSERT_TRUE(clock.runUntil(
        [&] { return store->connectionTest().mode.get() == ConnectionTest::Mode::result; }));
    ASSERT_TRUE(store->connectionTest().result.get());
    EXPECT_TRUE(store->connectionTest().result.get()->ok);
    EXPECT_EQ(store->connectionTest().result.get()->testedEmail, "bo@example.com");

    // Stop and flush come before the log file is read, so that lines still held back are in it
    // when it is searched.
    client->stop();
    log.flush();
    const std::string out = testing::internal::GetCapturedStdout();
    std::ifstream file(log.file());
    std::stringstream logged;
    logged << file.rdbuf();
    // The invite code was made during the run, so it is searched for next to the two fixed PINs,
    // both in the captured output and in the log.
    for (const std::string& secret : {pin, remotePin, code->code}) {
        EXPECT_EQ(out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(logged.str().find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace omx::test
