#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "engine/DaemonLauncher.h"
#include "support/FakeProcesses.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

using Kind = DaemonLauncher::Target::Kind;

// Creates missing parent folders first, since ofstream does not. The file is a plain one with one
// byte in it, so the launcher tests depend on its presence and not on its content.
void touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

class DaemonLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("OMX_CLI");
        bundleRoot = home.path() / "Ombrix";
        std::filesystem::create_directories(bundleRoot / "Resources");
    }

    // Builds a new launcher on each call from the current bundleRoot, so a test may repoint
    // bundleRoot between calls. All of them share the fixture's processes and sleeps, which is
    // where results accumulate.
    DaemonLauncher launcher() {
        return DaemonLauncher(processes, Bundle(bundleRoot),
                              [this](Millis delay) { sleeps.push_back(delay.count()); });
    }

    TempHome home;
    std::filesystem::path bundleRoot;
    FakeProcesses processes;
    std::vector<std::int64_t> sleeps;
};

// Covers the order of choice: bundle resource, then OMX_CLI, then the developer script. A set
// OMX_CLI is final even if its file is missing: gone.js is still the resolved target although the
// developer script exists, and start() then launches nothing.
TEST_F(DaemonLauncherTest, ResolvesAndStartsTheFirstEngineFound) {
    struct Case {
        const char* name;
        bool resource;
        // nullopt means the variable is unset, which differs from a variable naming a file that is
        // not there.
        std::optional<std::string> script;  // OMX_CLI, relative to home
        bool scriptExists;
        bool developerScript;
        std::optional<Kind> kind;
        std::string path;  // relative to home
        bool starts;
    };
    const std::vector<Case> cases{
        {"resource wins over OMX_CLI", true, "cli.js", true, true, Kind::binary,
         "Ombrix/Resources/omx", true},
        {"OMX_CLI names a missing file", false, "gone.js", false, true, Kind::node, "gone.js",
         false},
        {"OMX_CLI names a script", false, "cli.js", true, false, Kind::node, "cli.js", true},
        {"only the developer script", false, std::nullopt, false, true, Kind::node,
         "Developer/ombrix-repo/engine-node/dist/src/cli/index.js", true},
        {"nothing", false, std::nullopt, false, false, std::nullopt, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home per case keeps files touched for one case from being found by the next; the
        // "nothing" case relies on this.
        TempHome caseHome;
        bundleRoot = caseHome.path() / "Ombrix";
        std::filesystem::create_directories(bundleRoot / "Resources");
        if (c.resource) touch(bundleRoot / "Resources" / "omx");
        // The environment outlives a loop pass, so each case has to either set or unset the
        // variable.
        if (c.script) {
            ::setenv("OMX_CLI", (caseHome.path() / *c.script).c_str(), 1);
            if (c.scriptExists) touch(caseHome.path() / *c.script);
        } else {
            ::unsetenv("OMX_CLI");
        }
        if (c.developerScript) {
            touch(caseHome.path() / "Developer/ombrix-repo/engine-node/dist/src/cli/index.js");
        }
        processes.starts.clear();

        const auto target = launcher().resolveTarget();
        if (!c.kind) {
            EXPECT_FALSE(target);
        } else {
            ASSERT_TRUE(target);
            EXPECT_EQ(target->kind, *c.kind);
            EXPECT_EQ(target->path, (caseHome.path() / c.path).string());
        }
        launcher().start();
        if (!c.starts) {
            EXPECT_TRUE(processes.starts.empty());
        } else if (c.kind == Kind::binary) {
            ASSERT_EQ(processes.starts.size(), 1u);
            // The binary is run directly with "daemon" as its one argument, while a script goes
            // through /usr/bin/env, which looks node up in PATH.
            EXPECT_EQ(processes.starts[0], (FakeProcesses::Call{target->path, {"daemon"}}));
        } else {
            ASSERT_EQ(processes.starts.size(), 1u);
            EXPECT_EQ(processes.starts[0],
                      (FakeProcesses::Call{"/usr/bin/env", {"node", target->path, "daemon"}}));
        }
    }
}

TEST_F(DaemonLauncherTest, KillSignalsOnlyEnginesOfThisUser) {
    struct Case {
        const char* name;
        std::int64_t pid;
        bool ignoresTerm;
        std::vector<std::pair<pid_t, int>> signals;
    };
    // The one pid in the table that passes as an engine of this user; the other cases are each
    // refused for a different reason.
    const pid_t engine = 4321;
    const std::vector<Case> cases{
        {"ends on SIGTERM", engine, false, {{engine, SIGTERM}}},
        {"ignores SIGTERM", engine, true, {{engine, SIGTERM}, {engine, SIGKILL}}},
        {"process group of the caller", 0, false, {}},
        {"every process", -1, false, {}},
        {"init", 1, false, {}},
        {"ourselves", 4000, false, {}},
        {"another user's process", 4322, false, {}},
        {"beyond 32 bits, would become -1", 4294967295LL, false, {}},
        {"no longer there", 4999, false, {}},
        {"a program of ours that is no engine", 4324, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        processes.sentSignals.clear();
        // Refilled for every case, so a process ended by one case is back for the next. An entry
        // holds the owner's uid, the command line and whether SIGTERM is ignored. Pid 4324 has
        // "/tmp/omx daemon" as a single argument of vim: joined with spaces it would look like an
        // engine, so arguments must be compared separately.
        processes.processes = {{engine, {1000, {"/x/omx", "daemon"}, c.ignoresTerm}},
                               {4000, {1000, {"/x/OMXPanel"}, false}},
                               {4322, {0, {"/x/omx", "daemon"}, false}},
                               {4324, {1000, {"/usr/bin/vim", "/tmp/omx daemon"}, false}}};
        sleeps.clear();
        launcher().kill(c.pid);
        EXPECT_EQ(processes.sentSignals, c.signals);
        // One wait of 1000 ms is expected in every case, including those where no signal was sent.
        EXPECT_EQ(sleeps, std::vector<std::int64_t>{1000});
    }
}

// Without a pid only the engine on the other end of this home's socket is signalled: the
// engines of other sessions and home folders (4323) stay, and no process search is made.
TEST_F(DaemonLauncherTest, KillWithoutPidSignalsOnlyTheEngineServingThisHome) {
    const pid_t serving = ::getpid();  // the listener below is this process
    // A process search would get 4323 as its answer. The empty runs list checked further down
    // proves that no program was run to look for engines.
    processes.runAnswer = [](const FakeProcesses::Call&) { return ProcessOutput{0, "4323\n"}; };
    processes.processes = {{serving, {1000, {"/x/omx", "daemon"}, false}},
                           {4323, {1000, {"/y/omx", "daemon"}, false}}};
    launcher().kill(std::nullopt);
    // The table holds a matching engine under our pid, yet without a listener nothing links it to
    // this home.
    EXPECT_TRUE(processes.sentSignals.empty()) << "nothing serves the socket";

    const auto path = home.path() / ".omx" / "control.sock";
    std::filesystem::create_directories(path.parent_path());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, path.string().size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    launcher().kill(std::nullopt);
    EXPECT_EQ(processes.sentSignals, (std::vector<std::pair<pid_t, int>>{{serving, SIGTERM}}));
    EXPECT_TRUE(processes.runs.empty());

    // What serves the socket is signalled only when it is an engine of this user.
    processes.sentSignals.clear();
    // The same pid still holds the listening socket; only its command line changes, so serving the
    // socket is not enough by itself.
    processes.processes[serving] = {1000, {"/usr/bin/vim", "/tmp/omx daemon"}, false};
    launcher().kill(std::nullopt);
    EXPECT_TRUE(processes.sentSignals.empty());
    ::close(listener);
}

// The engine's folder must be ours alone: one of ours open to others is made private, a link
// or another user's folder is refused, and no engine is started there.
TEST_F(DaemonLauncherTest, StartsNoEngineInAFolderThatIsNotPrivate) {
    touch(bundleRoot / "Resources" / "omx");
    const auto omx = home.path() / ".omx";
    std::filesystem::create_directories(omx);
    ::chmod(omx.c_str(), 0777);
    // folderProblem() also repairs: the mode goes from 0777 to 0700 and no problem is reported.
    EXPECT_EQ(launcher().folderProblem(), std::nullopt);
    EXPECT_EQ(std::filesystem::status(omx).permissions(), std::filesystem::perms::owner_all);
    launcher().start();
    EXPECT_EQ(processes.starts.size(), 1u);

    std::filesystem::remove(omx);
    std::filesystem::create_directories(home.path() / "elsewhere");
    std::filesystem::create_directory_symlink(home.path() / "elsewhere", omx);
    EXPECT_EQ(launcher().folderProblem(), omx.string() + ": is a link, not a folder of its own");
    launcher().start();
    // The count is still 1 from the start in the private folder, so this start was refused.
    EXPECT_TRUE(processes.starts.size() == 1u);

    // Giving a folder to another user needs root, so this part runs only then. Removing omx here
    // deletes the link, not the folder it points to.
    if (::geteuid() == 0) {
        std::filesystem::remove(omx);
        std::filesystem::create_directories(omx);
        ASSERT_EQ(::chown(omx.c_str(), 65534, 65534), 0);
        EXPECT_EQ(launcher().folderProblem(), omx.string() + ": belongs to another user");
        launcher().start();
        EXPECT_TRUE(processes.starts.size() == 1u);
    }
}

// The iterator's own descriptor is counted too, but equally on every call, so two results can be
// compared.
std::size_t openDescriptors() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST_F(DaemonLauncherTest, ListeningProbesWithoutLeakingOrBlocking) {
    const auto before = openDescriptors();
    EXPECT_FALSE(launcher().listening());

    const auto path = (home.path() / ".omx" / "control.sock").string();
    std::filesystem::create_directories(home.path() / ".omx");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // With a backlog of 0 and no accept, the queue fills at once. Even the probe's connection
    // below stays queued after the probe has closed its end.
    ASSERT_EQ(::listen(listener, 0), 0);
    EXPECT_TRUE(launcher().listening());

    // Fill the backlog; nobody accepts. A blocking probe would hang here.
    std::vector<int> queued;
    for (int i = 0; i < 64; ++i) {
        // Non-blocking, because connect on a full Unix socket queue would otherwise wait for an
        // accept. Here it fails immediately and ends the loop, so 64 is just an upper bound and
        // queued may stay empty.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            break;
        }
        queued.push_back(fd);
    }
    // A full queue still counts as listening, since somebody holds the socket.
    EXPECT_TRUE(launcher().listening());
    for (const int fd : queued)
        ::close(fd);
    ::close(listener);
    // Closing a Unix socket leaves its file behind, so it is removed by hand.
    std::filesystem::remove(path);
    EXPECT_FALSE(launcher().listening());
    // Compared only after the test has closed its own descriptors, so a difference would come from
    // the probes.
    EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
}  // namespace omx::test
