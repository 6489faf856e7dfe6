// The launcher and the client against the development engine as a real process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "engine/ControlClient.h"
#include "engine/DaemonLauncher.h"
#include "platform/Home.h"
#include "support/FakeScheduler.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

// Real processes; signals reach only the engine this test started, so that the process
// search cannot stop engines of tests running beside this one.
class GuardedProcesses final : public Processes {
public:
    // Set by startAndConnect() once the engine has told its pid; signals to other pids are
    // recorded but not delivered.
    pid_t allowed = 0;
    std::vector<std::pair<pid_t, int>> signals;

    std::optional<ProcessOutput> run(const std::string& program,
                                     const std::vector<std::string>& arguments) override {
        return real.run(program, arguments);
    }
    std::optional<pid_t> startDetached(const std::string& program,
                                       const std::vector<std::string>& arguments) override {
        return real.startDetached(program, arguments);
    }
    bool signal(pid_t pid, int signalNumber) override {
        // Signal 0 merely asks whether a process exists, so it is left out. Recording comes before
        // the guard, so the list shows what the launcher attempted, not what was delivered.
        if (signalNumber != 0) signals.emplace_back(pid, signalNumber);
        // The comparison comes first, so for a foreign pid the real call is never made and the
        // launcher sees a failed signal.
        return pid == allowed && real.signal(pid, signalNumber);
    }
    bool exists(pid_t pid) override { return real.exists(pid); }
    std::optional<uid_t> ownerOf(pid_t pid) override { return real.ownerOf(pid); }
    std::vector<std::string> commandLine(pid_t pid) override { return real.commandLine(pid); }
    pid_t ownPid() override { return real.ownPid(); }
    uid_t ownUid() override { return real.ownUid(); }

private:
    PosixProcesses real;
};

class EngineProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* appDir = std::getenv("OMX_TEST_APP_DIR");
        ASSERT_NE(appDir, nullptr);
        bundle = std::make_unique<Bundle>(appDir);
        ASSERT_TRUE(bundle->resource("omx")) << "the development engine is not built";
        ::unsetenv("OMX_DEV_IGNORE_SIGTERM");
    }
    // Also runs when a test failed half way, hence the checks for a missing client or pid. SIGKILL
    // ends even an engine that ignores SIGTERM.
    void TearDown() override {
        if (client) client->stop();
        if (enginePid > 0) ::kill(enginePid, SIGKILL);
    }

    // The sleep passed in is what kill() runs between SIGTERM and its decision about SIGKILL, so
    // each test controls what happens in that gap.
    DaemonLauncher launcher(std::function<void(Millis)> sleep) {
        return DaemonLauncher(processes, *bundle, std::move(sleep));
    }

    // Starts the engine and connects; keeps the greeting's pid.
    void startAndConnect() {
        launcher(nullptr).start();
        client = ControlClient::create(expandTilde(DaemonLauncher::kSocketPath), main);
        client->onConnection = [this](bool up) { connected = up; };
        client->onHello = [this](std::optional<std::int64_t> pid, std::optional<std::string> exe) {
            if (pid) enginePid = static_cast<pid_t>(*pid);
            engineExe = exe.value_or("");
        };
        client->start();
        // Both conditions are needed: the connection can be up before the greeting has brought the
        // pid. A greeting without a pid leaves enginePid at 0 and the wait fails.
        ASSERT_TRUE(main.runUntil([this] { return connected && enginePid > 0; }));
        processes.allowed = enginePid;
    }

    bool gone(pid_t pid) {
        return main.runUntil([&] { return !processes.exists(pid); });
    }

    TempHome home;
    FakeScheduler main;
    GuardedProcesses processes;
    std::unique_ptr<Bundle> bundle;
    std::shared_ptr<ControlClient> client;
    // Follows the client's connection callback in both directions, so a test can also wait for the
    // connection to drop.
    bool connected = false;
    pid_t enginePid = 0;
    std::string engineExe;
};

TEST_F(EngineProcessTest, StartsGreetsAnswersAndEndsOnSigterm) {
    startAndConnect();
    EXPECT_EQ(engineExe, bundle->resource("omx")->string());
    EXPECT_TRUE(launcher(nullptr).listening());

    std::optional<CommandResult> ping;
    client->send({{"cmd", "ping"}}, 4, [&](const CommandResult& result) { ping = result; });
    ASSERT_TRUE(main.runUntil([&] { return ping.has_value(); }));
    ASSERT_TRUE(ping->ok());
    EXPECT_EQ(ping->value(), (nlohmann::json{{"serviceLevel", 22}}));

    const pid_t pid = enginePid;
    // Instead of a fixed delay, the sleep waits until the process has really ended. kill() then
    // finds it gone, so SIGTERM stays the only signal.
    launcher([&](Millis) { ASSERT_TRUE(gone(pid)); }).kill(pid);
    EXPECT_EQ(processes.signals, (std::vector<std::pair<pid_t, int>>{{pid, SIGTERM}}));
    EXPECT_TRUE(main.runUntil([&] { return !connected; }));
    EXPECT_FALSE(launcher(nullptr).listening());
}

TEST_F(EngineProcessTest, AnEngineThatIgnoresSigtermGetsSigkill) {
    ::setenv("OMX_DEV_IGNORE_SIGTERM", "1", 1);
    // The variable has to be set before this call, because a process receives its environment when
    // it is created.
    startAndConnect();
    const pid_t pid = enginePid;
    // The sleep returns at once with the engine still alive, which leads kill() on to SIGKILL.
    launcher([](Millis) {}).kill(pid);
    EXPECT_EQ(processes.signals,
              (std::vector<std::pair<pid_t, int>>{{pid, SIGTERM}, {pid, SIGKILL}}));
    EXPECT_TRUE(gone(pid));
}

TEST_F(EngineProcessTest, TheProcessSearchFindsTheBinaryEngine) {
    startAndConnect();
    const pid_t pid = enginePid;
    launcher([&](Millis) { ASSERT_TRUE(gone(pid)); }).kill(std::nullopt);
    // Looks for the one expected entry rather than comparing the whole list, so signals recorded
    // for other pids do not fail the test.
    EXPECT_NE(
        std::find(processes.signals.begin(), processes.signals.end(), std::make_pair(pid, SIGTERM)),
        processes.signals.end());
    EXPECT_TRUE(gone(pid));
}

}  // namespace
}  // namespace omx::test
