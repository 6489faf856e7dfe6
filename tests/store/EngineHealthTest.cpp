// The connection steps, the greeting, the health check and the replacement of the engine.
#include <csignal>
#include <fstream>
#include <sstream>

#include "engine/DaemonLauncher.h"
#include "engine/PanelLog.h"
#include "platform/MountedMedia.h"
#include "store/DaemonControl.h"
#include "store/StoreFixture.h"
#include "support/FakeProcesses.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

class EngineHealthTest : public StoreFixture {
protected:
    // Commands "shutdown" sent so far, each a replacement's (time-out 1 s).
    int replacements() const {
        // Counted from everything sent so far, so a test can compare totals before and after a
        // step. The time-out is checked on the way, as a replacement must not wait long for an
        // engine that may no longer answer.
        int n = 0;
        for (const auto& s : link->sent) {
            if (s.request.value("cmd", "") == "shutdown") {
                EXPECT_EQ(s.timeoutSeconds, 1);
                ++n;
            }
        }
        return n;
    }
    // Fails the test when no ping is waiting, which catches a health check that did not run at the
    // expected time.
    void answerPing(const CommandResult& result) { ASSERT_TRUE(link->reply("ping", result)); }
    // The next health check, its ping answered at once.
    void check(const CommandResult& answer) {
        // Health checks come every 5 s, so this step brings exactly one. Draining afterwards runs
        // what the answer has queued, such as the start of a replacement, before the test counts.
        clock.advance(Millis{5000});
        answerPing(answer);
        clock.drain();
    }
};

// Takes any JSON value and not just a number, so that the cases can also offer a text or a
// fraction as the level.
CommandResult level(Json value) {
    return CommandResult::success(Json{{"serviceLevel", std::move(value)}});
}

TEST_F(EngineHealthTest, EachConnectionSubscribesAndAsksForTheEnginesState) {
    make();
    connect();
    // Subscribing comes first. The order of the whole list is fixed here, so a new command on
    // connecting has to be added in its place.
    EXPECT_EQ(link->takeCommands(),
              (std::vector<std::string>{"subscribe", "settings", "update_status", "shared_status",
                                        "shared_unlock_requests"}));
    EXPECT_EQ(link->sent[0].request, (Json{{"cmd", "subscribe"}, {"requestor", true}}));
    // Subscribing is sent without waiting for a reply; what it brings arrives as events.
    EXPECT_FALSE(link->sent[0].waits);
    disconnect();
    EXPECT_EQ(link->takeCommands(), std::vector<std::string>{});
    connect();
    // A subscription belongs to its connection, so each new connection has to subscribe again.
    // Nothing is sent in between while the link is down.
    EXPECT_EQ(link->takeCommands().front(), "subscribe");
}

TEST_F(EngineHealthTest, LosingTheConnectionKeepsTheEnginesState) {
    make();
    connect();
    // One transfer and one request stand for the engine's state. Both must outlive the connection,
    // so a short interruption does not empty the panel.
    event({{"type", "added"}, {"transfer", transferJson("t1", 1, "running")}});
    event({{"type", "incoming_request"}, {"request", requestJson("r1")}});
    disconnect();
    EXPECT_FALSE(store->health().connected.get());
    EXPECT_EQ(transferIds(), std::vector<std::string>{"t1"});
    EXPECT_EQ(store->requests().incoming.get().size(), 1u);
}

// One greeting: where the panel is installed, which executable the engine reports, if it does, and
// whether that leads to a replacement.
struct GreetingCase {
    std::string name;
    std::filesystem::path app;
    std::optional<std::string> exe;
    bool replaced = false;
};

// GoogleTest finds this by the type's namespace and prints the case's name in messages, where it
// would otherwise show the raw bytes of the struct.
void PrintTo(const GreetingCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter interface is added to the existing fixture, which already derives from a
// GoogleTest test. Deriving from TestWithParam as well would bring in that base a second time.
class GreetingTest : public EngineHealthTest, public ::testing::WithParamInterface<GreetingCase> {};

TEST_P(GreetingTest, AnEngineOnMountedMediaIsReplacedByTheInstalledOne) {
    make(GetParam().app);
    connect();
    link->hello(321, GetParam().exe);
    // The greeting is handled by way of the queue, so the counts below mean something only after
    // it has been drained.
    clock.drain();
    EXPECT_EQ(store->health().daemonPid, 321);
    EXPECT_EQ(replacements(), GetParam().replaced ? 1 : 0);
}

// An engine is replaced when it runs from mounted media and the panel does not. If both do, there
// is no installed engine to change to. Paths are resolved before they are judged:
// /media/../opt/omx is /opt/omx and therefore not on media. Without a reported executable nothing
// can be judged and the engine stays.
INSTANTIATE_TEST_SUITE_P(
    Greetings, GreetingTest,
    ::testing::Values(
        GreetingCase{"DiskImage", "/opt/Ombrix", "/Volumes/Ombrix/Resources/omx", true},
        GreetingCase{"RemovableDisk", "/opt/Ombrix", "/media/ann/USB/Ombrix/Resources/omx", true},
        GreetingCase{"AppImage", "/home/ann/Ombrix", "/tmp/.mount_OmbrixQx/Resources/omx", true},
        GreetingCase{"BothOnMedia", "/run/media/ann/USB/Ombrix", "/Volumes/Ombrix/omx", false},
        GreetingCase{"AppOnDiskImage", "/Volumes/Ombrix", "/Volumes/Ombrix/Resources/omx", false},
        GreetingCase{"Installed", "/opt/Ombrix", "/opt/Ombrix/Resources/omx", false},
        GreetingCase{"OnlyLooksLikeMedia", "/opt/Ombrix", "/media/../opt/omx", false},
        GreetingCase{"NoExecutable", "/opt/Ombrix", std::nullopt, false}),
    [](const ::testing::TestParamInfo<GreetingCase>& info) { return info.param.name; });

TEST_F(EngineHealthTest, AReplacementStopsTheGreetedEngineAndStartsAnotherOffTheMainThread) {
    make();
    connect();
    link->hello(321, "/Volumes/Ombrix/omx");
    clock.drain();
    ASSERT_EQ(replacements(), 1);
    // The engine gets 1.5 s after "shutdown" to end by itself. At 1499 ms nothing is queued; the
    // last millisecond queues the job.
    clock.advance(Millis{1499});
    EXPECT_EQ(background.queued(), 0u);
    clock.advance(Millis{1});
    // The job is queued but has not run, so the clock's thread did neither the killing nor the
    // starting, both of which may block.
    EXPECT_TRUE(daemon.calls.empty());
    EXPECT_EQ(background.runAll(), 1u);
    // Both steps belong to the one job, in this order: the old engine has to be gone before the
    // new one can take the socket.
    EXPECT_EQ(daemon.calls, (std::vector<std::string>{"kill 321", "start"}));
}

TEST_F(EngineHealthTest, WithoutAPidTheReplacementSearchesForTheEngine) {
    make();
    connect();
    // The greeting names an executable but no pid. The replacement still goes ahead, and the kill
    // is asked for without a number.
    link->hello(std::nullopt, "/Volumes/Ombrix/omx");
    clock.advance(Millis{1500});
    background.runAll();
    EXPECT_FALSE(store->health().daemonPid);
    EXPECT_EQ(daemon.calls, (std::vector<std::string>{"kill", "start"}));
}

// One answer to a ping and whether it marks the engine as too old.
struct PingCase {
    std::string name;
    CommandResult answer;
    bool replaced = false;
};

// Serves the same purpose as the printer of the greeting cases: failures show the name and not the
// bytes.
void PrintTo(const PingCase& c, std::ostream* os) {
    *os << c.name;
}

class PingTest : public EngineHealthTest, public ::testing::WithParamInterface<PingCase> {};

TEST_P(PingTest, AnEngineBelowServiceLevel22IsReplacedWhileIdle) {
    make();
    connect();
    // A finished transfer is in the list but does not count as active, so it must not hold back
    // the replacement.
    event({{"type", "added"}, {"transfer", transferJson("done", 1, "complete")}});
    clock.advance(Millis{5000});
    answerPing(GetParam().answer);
    clock.drain();
    EXPECT_EQ(replacements(), GetParam().replaced ? 1 : 0);
    // Even an answer without a usable level is an answer. It can make the engine too old, but not
    // silent.
    EXPECT_EQ(store->health().silentChecks, 0);
}

// The boundary lies between 21 and 22. A level must be a whole number, in whichever form it is
// written: 22.0 counts as 22, while 22.5, the text "22" and a missing level are all treated as too
// old.
INSTANTIATE_TEST_SUITE_P(
    Pings, PingTest,
    ::testing::Values(
        PingCase{"Level22", level(22), false}, PingCase{"Level40", level(40), false},
        PingCase{"Level22AsWholeFloat", level(22.0), false}, PingCase{"Level21", level(21), true},
        PingCase{"LevelAsText", level("22"), true}, PingCase{"LevelNotWhole", level(22.5), true},
        PingCase{"NoLevel", CommandResult::success(Json::object()), true},
        PingCase{"ResultNotAnObject", CommandResult::success(Json::array({22})), true},
        PingCase{"NoResult", CommandResult::success(std::nullopt), true}),
    [](const ::testing::TestParamInfo<PingCase>& info) { return info.param.name; });

TEST_F(EngineHealthTest, AnOldEngineIsKeptWhileATransferIsActive) {
    make();
    connect();
    // A paused transfer counts as active too, as does one that is being received; stopping the
    // engine would interrupt it.
    event({{"type", "added"}, {"transfer", transferJson("t", 1, "paused", "receive")}});
    clock.advance(Millis{5000});
    answerPing(level(21));
    clock.drain();
    EXPECT_EQ(replacements(), 0);
    // The postponed replacement does not use up one of the two attempts, so they are still there
    // once the transfer has ended.
    EXPECT_EQ(store->health().staleServiceRestarts, 0);
}

TEST_F(EngineHealthTest, AnOldEngineIsReplacedAtMostTwice) {
    make();
    connect();
    // The first replacement comes at 5 s. Four good answers take the clock to 25 s, so the old
    // level at 30 s falls outside the 20 s gap and brings the second. The good answers in between
    // do not set the count back, and the checks after it add nothing.
    check(level(21));
    for (int i = 0; i < 4; ++i) {
        check(level(22));
    }
    check(level(21));
    for (int i = 0; i < 4; ++i) {
        check(level(21));
    }
    EXPECT_EQ(replacements(), 2);
    EXPECT_EQ(store->health().staleServiceRestarts, 2);
}

TEST_F(EngineHealthTest, AReplacementRefusedByThe20SecondRuleStillCountsAsStale) {
    make();
    connect();
    // The check at 5 s replaces the engine. The one at 10 s is refused as too soon but still
    // counts, which brings the count to 2. The six that follow reach 40 s, well past the gap, and
    // yet none replaces the engine, as both attempts are spent.
    check(level(21));
    check(level(21));
    EXPECT_EQ(store->health().staleServiceRestarts, 2);
    for (int i = 0; i < 6; ++i) {
        check(level(21));
    }
    EXPECT_EQ(replacements(), 1);
}

TEST_F(EngineHealthTest, ThreePingsInARowThatTimeOutReplaceTheEngineOnce) {
    make();
    connect();
    clock.advance(Millis{14000});  // pings at 5 s and 10 s have timed out at 9 s and 14 s
    EXPECT_EQ(store->health().silentChecks, 2);
    EXPECT_EQ(replacements(), 0);
    // The ping sent at 15 s times out at 19 s and is the third in a row. The count returns to 0
    // with the replacement, so the new engine starts with a clean record.
    clock.advance(Millis{5000});
    EXPECT_EQ(replacements(), 1);
    EXPECT_EQ(store->health().silentChecks, 0);
    clock.advance(Millis{1500});
    background.runAll();
    // No greeting came in this test, so there is no pid to give to the kill.
    EXPECT_EQ(daemon.calls, (std::vector<std::string>{"kill", "start"}));
}

TEST_F(EngineHealthTest, ASuccessfulPingStartsTheCountAgain) {
    make();
    connect();
    clock.advance(Millis{14000});
    EXPECT_EQ(store->health().silentChecks, 2);
    // The clock reaches 15 s, when the third ping goes out. Answered in time, it sets the count
    // from 2 back to 0.
    clock.advance(Millis{1000});
    answerPing(level(22));
    EXPECT_EQ(store->health().silentChecks, 0);
    // From 15 s to 29 s two more pings time out, those sent at 20 s and 25 s. Together with the
    // earlier two that would make four, but just the ones since the last answer count.
    clock.advance(Millis{14000});
    EXPECT_EQ(store->health().silentChecks, 2);
    EXPECT_EQ(replacements(), 0);
}

TEST_F(EngineHealthTest, PingsThatFailAfterTheConnectionWentDownDoNotCount) {
    make();
    connect();
    clock.advance(Millis{5000});
    // The ping was sent while the connection was up and fails because it went down. That says
    // nothing about an engine that has stopped answering, so it must not bring a replacement
    // closer.
    disconnect();
    answerPing(CommandResult::failure("Connection lost"));
    EXPECT_EQ(store->health().silentChecks, 0);
}

TEST_F(EngineHealthTest, ReplacementsCloserThan20SecondsAreDropped) {
    make();
    connect();
    const auto greetFromDiskImage = [&] {
        link->hello(9, "/Volumes/Ombrix/omx");
        clock.drain();
    };
    // Replaces the engine at 0 s. The greetings at 15 s and at exactly 20 s are dropped; the gap
    // has to be longer than 20 s, so the one at 25 s is the next to work.
    greetFromDiskImage();
    const auto first = store->health().lastReplace;
    clock.advance(Millis{15000});
    greetFromDiskImage();
    clock.advance(Millis{5000});  // exactly 20 s
    greetFromDiskImage();
    EXPECT_EQ(replacements(), 1);
    // A dropped attempt leaves the time of the last replacement alone. If it moved, greetings that
    // keep coming would push the next replacement off for ever.
    EXPECT_EQ(store->health().lastReplace, first);
    clock.advance(Millis{5000});
    greetFromDiskImage();
    EXPECT_EQ(replacements(), 2);
    EXPECT_EQ(store->health().lastReplace, *first + 25000);
}

// No engine is started with its socket in a folder that is not ours alone; the reason stays
// for the offline screen until the folder can be used.
TEST_F(EngineHealthTest, NoEngineIsStartedInAFolderThatIsNotPrivate) {
    daemon.problem = "/home/ann/.omx: belongs to another user";
    make();
    // Ten seconds offline hold two health checks, which would otherwise end in a start. Here the
    // folder's problem is reported instead, and the panel does not claim to be starting the
    // service.
    clock.advance(Millis{10000});
    EXPECT_TRUE(daemon.calls.empty());
    EXPECT_EQ(store->health().folderProblem.get(), daemon.problem);
    EXPECT_FALSE(store->startingService().get());
    daemon.problem.reset();
    // The folder is looked at again on each attempt, so once the problem is gone this start goes
    // through and clears the reason.
    store->startEngine();
    EXPECT_EQ(daemon.calls, std::vector<std::string>{"start"});
    EXPECT_EQ(store->health().folderProblem.get(), std::nullopt);
}

// Until the engine answers on a connection, nothing it would say is known.
TEST_F(EngineHealthTest, AConnectionCountsAsAnsweredOnlyOnceTheEngineAnswers) {
    make();
    connect();
    EXPECT_TRUE(store->health().connected.get());
    EXPECT_FALSE(store->health().answered.get());
    // A failed reply may come from the client itself, for instance after a time-out, and so does
    // not prove that the engine spoke.
    reply("update_status", CommandResult::failure("Request failed"));
    EXPECT_FALSE(store->health().answered.get());
    // An event of an unknown type still came from the engine. That is enough, whatever it says.
    event({{"type", "no such type"}});
    EXPECT_TRUE(store->health().answered.get());
    disconnect();
    // Being answered belongs to one connection and is forgotten with it; the next one starts
    // unanswered, until a successful reply or an event comes.
    EXPECT_FALSE(store->health().answered.get());
    connect();
    EXPECT_FALSE(store->health().answered.get());
    reply("settings", CommandResult::success(Json::object()));
    EXPECT_TRUE(store->health().answered.get());
}

TEST_F(EngineHealthTest, WithoutAConnectionTheEngineIsStartedWhenNothingListens) {
    make();
    // The first offline check just counts. The second, at 10 s, asks whether anything listens on
    // the socket, starts an engine if not and begins the count again.
    clock.advance(Millis{5000});
    EXPECT_EQ(store->health().offlineChecks, 1);
    EXPECT_EQ(daemon.probes, 0);
    clock.advance(Millis{5000});
    EXPECT_EQ(store->health().offlineChecks, 0);
    EXPECT_EQ(daemon.calls, std::vector<std::string>{"start"});
    // Two more checks bring the second start at 20 s. From then on something listens: the probes
    // at 30 s and 40 s make four in all, and no further start follows.
    clock.advance(Millis{10000});
    EXPECT_EQ(daemon.calls, (std::vector<std::string>{"start", "start"}));
    daemon.listens = true;
    clock.advance(Millis{20000});
    EXPECT_EQ(daemon.probes, 4);
    EXPECT_EQ(daemon.calls.size(), 2u);
}

TEST_F(EngineHealthTest, AnEngineThatWentAwayIsStarted5To10SecondsLater) {
    make();
    connect();
    // The connection goes at 7 s. The check at 10 s is the first offline one and the check at 15 s
    // the second, so the start comes 8 s after the loss. The range in the name depends on where
    // between two checks the loss falls.
    clock.advance(Millis{7000});
    disconnect();
    clock.advance(Millis{7999});  // the checks at 10 s and 15 s
    EXPECT_TRUE(daemon.calls.empty());
    clock.advance(Millis{1});
    EXPECT_EQ(daemon.calls, std::vector<std::string>{"start"});
}

// The replacement starts its own engine 1.5 s in; one the health check started beside it
// would race it for the socket.
TEST_F(EngineHealthTest, NoEngineIsStartedWhileAReplacementIsLessThan20SecondsOld) {
    make();
    connect();
    clock.advance(Millis{4000});
    link->hello(9, "/Volumes/Ombrix/omx");
    clock.drain();
    // Taken from the store, so that the loop below measures the 20 s from the replacement itself,
    // made at 4 s, and not from a time the test assumes.
    const auto replacedAt = *store->health().lastReplace;
    disconnect();
    clock.advance(Millis{1500});
    background.runAll();
    // The replacement's own kill and start are removed from the record, so any later entry comes
    // from the health check.
    daemon.calls.clear();
    while (clock.now() - replacedAt < 20000)
        clock.advance(Millis{500});
    EXPECT_TRUE(daemon.calls.empty());
    // Not even the socket is probed during the gap: the check holds back before it asks, though
    // several checks fall due in that time.
    EXPECT_EQ(daemon.probes, 0);
    // The checks at 25 s and 30 s fall into these ten seconds, enough for one start and no more.
    clock.advance(Millis{10000});
    EXPECT_EQ(daemon.calls, std::vector<std::string>{"start"});
}

TEST(MountedMedia, PathsUnderMountPointsOnly) {
    // Each path lies below a mount point, the last one only after it has been resolved:
    // /opt/../media/x is /media/x.
    for (const auto* path : {"/Volumes/Ombrix/OMXPanel", "/media/ann/USB/x", "/run/media/ann/x/y",
                             "/tmp/.mount_OmbrixAb12/OMXPanel", "/opt/../media/x"}) {
        EXPECT_TRUE(isOnMountedMedia(path)) << path;
    }
    // These come close without counting: the mount folder itself, a longer name that begins the
    // same way, the right name deeper down, a relative or empty path, and one that leaves /media
    // again when resolved.
    for (const auto* path : {"/opt/Ombrix", "/media", "/mediaplayer/x", "/home/ann/Volumes/x",
                             "media/x", "", "/tmp/mount_x", "/media/../opt/x", "/run/media"}) {
        EXPECT_FALSE(isOnMountedMedia(path)) << path;
    }
}

TEST(EngineCommandLine, OnlyTheEnginesOwn) {
    using Args = std::vector<std::string>;
    // Two forms are accepted: the program omx itself, with or without a folder, and node or nodejs
    // with a script. In both, "daemon" is the last argument.
    for (const auto& args : {Args{"/opt/Ombrix/Resources/omx", "daemon"}, Args{"omx", "daemon"},
                             Args{"node", "/home/ann/engine/index.js", "daemon"},
                             Args{"/usr/bin/nodejs", "cli.js", "daemon"}}) {
        EXPECT_TRUE(isEngineCommandLine(args)) << args[0];
    }
    // Names must match in full, so "somx" fails. An extra argument, an empty script, another
    // interpreter or another command fails as well. Being too generous here would let a stranger's
    // process pass for the engine.
    for (const auto& args :
         {Args{}, Args{"omx"}, Args{"/usr/bin/vim", "daemon"}, Args{"omx", "daemon", "--x"},
          Args{"somx", "daemon"}, Args{"node", "", "daemon"}, Args{"python3", "x.py", "daemon"},
          Args{"node", "x.js", "serve"}}) {
        // The empty command line is one of the cases, so its first argument must not be read for
        // the message.
        EXPECT_FALSE(isEngineCommandLine(args)) << (args.empty() ? "(empty)" : args[0]);
    }
}

class LauncherDaemonControlTest : public ::testing::Test {
protected:
    // Engine 88 is a bystander: it belongs to the same user and a search would find it. The tests
    // use it to show that killing by pid, or without one, does not spread to other engines.
    LauncherDaemonControlTest() {
        processes.uid = 1000;
        // The process search finds engine 88.
        processes.runAnswer = [](const FakeProcesses::Call&) { return ProcessOutput{0, "88\n"}; };
        processes.processes[88] = {1000, {"/opt/Ombrix/Resources/omx", "daemon"}};
    }

    // Puts a process behind the pid, asks for the kill and returns the signals that were sent, so
    // a test states just the process and the outcome.
    std::vector<std::pair<pid_t, int>> killed(pid_t pid, FakeProcesses::Process process) {
        processes.processes[pid] = std::move(process);
        control.kill(pid);
        return processes.sentSignals;
    }

    FakeProcesses processes;
    // The members build on one another in this order, processes, launcher and control, so the
    // order of their declarations must stay. The empty function stands in for sleeping, which
    // keeps the tests from really waiting.
    DaemonLauncher launcher{processes, Bundle("/opt/Ombrix"), [](Millis) {}};
    LauncherDaemonControl control{launcher};
};

TEST_F(LauncherDaemonControlTest, SignalsAPidThatStillIsOurEngine) {
    EXPECT_EQ(killed(77, {1000, {"/opt/Ombrix/Resources/omx", "daemon"}}),
              (std::vector<std::pair<pid_t, int>>{{77, SIGTERM}}));
    // A pid that is confirmed to be the engine is signalled directly; no search program is run.
    EXPECT_TRUE(processes.runs.empty());
}

TEST_F(LauncherDaemonControlTest, ANodeEngineCountsToo) {
    EXPECT_EQ(killed(77, {1000, {"node", "/x/cli/index.js", "daemon"}}),
              (std::vector<std::pair<pid_t, int>>{{77, SIGTERM}}));
}

// The number was reused, or never was our engine: nothing is signalled, and no search for
// engines is made in its place either.
TEST_F(LauncherDaemonControlTest, APidThatFailsVerificationIsLeftAlone) {
    // No process at all, the last case, means that the number is no longer in use.
    struct Case {
        const char* name;
        std::optional<FakeProcesses::Process> process;
    };
    const std::vector<Case> cases{
        {"another program of ours", FakeProcesses::Process{1000, {"/usr/bin/vim", "notes.txt"}}},
        {"another user's engine",
         FakeProcesses::Process{0, {"/opt/Ombrix/Resources/omx", "daemon"}}},
        {"gone", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so signals, runs and the process behind 77 are cleared each
        // time. Otherwise a case could fail, or pass, because of the one before it.
        processes.sentSignals.clear();
        processes.runs.clear();
        processes.processes.erase(77);
        if (c.process) processes.processes[77] = *c.process;
        control.kill(77);
        EXPECT_TRUE(processes.sentSignals.empty());
        EXPECT_TRUE(processes.runs.empty());
        EXPECT_TRUE(processes.exists(88));
    }
}

// Without a pid only the engine serving this home's socket may be signalled: with none
// serving it, the user's other engines are left alone and nothing searches for them.
TEST_F(LauncherDaemonControlTest, WithoutAPidNoEngineButTheOneServingThisHomeIsSignalled) {
    control.kill(std::nullopt);
    EXPECT_TRUE(processes.sentSignals.empty());
    EXPECT_TRUE(processes.runs.empty());
    EXPECT_TRUE(processes.exists(88));
}

// The health state follows the connection and the pings, and each change is logged once.
TEST(EngineHealthState, MovesThroughItsStatesAndLogsEachChange) {
    using State = EngineHealth::State;
    // Declared in the order of dependence: the log and the store use the fakes and the home
    // folder, which are therefore destroyed after them.
    TempHome home;
    FakeStoreServices fakes;
    PanelLog log(fakes.clock, home.path());
    auto link = std::make_shared<FakeEngineLink>(&fakes.clock);
    auto store = PanelStore::create(fakes.services(link, "/opt/Ombrix", std::nullopt, &log));
    const auto state = [&] { return store->health().state; };
    // Moving on by one full period brings one health check, wherever in the period the test
    // stands. The reply decides whether that check passed.
    const auto ping = [&](const CommandResult& result) {
        fakes.clock.advance(EngineHealth::kHealthPeriod);
        ASSERT_TRUE(link->reply("ping", result));
        fakes.clock.drain();
    };
    const auto connection = [&](bool up) {
        link->connection(up);
        fakes.clock.drain();
    };
    const auto failed = CommandResult::failure("no answer");
    const auto fine = level(22);

    EXPECT_EQ(state(), State::starting);
    // With no connection by the end of the starting time, the state stops claiming that the engine
    // is on its way.
    fakes.clock.advance(EngineHealth::kStartingServiceEnd);
    EXPECT_EQ(state(), State::offline);
    connection(true);
    EXPECT_EQ(state(), State::connected);
    ping(failed);
    EXPECT_EQ(state(), State::unanswered);
    ping(fine);
    EXPECT_EQ(state(), State::connected);
    // The good answer above has started the count again, so it takes three failures from here. The
    // first two leave the state at unanswered and the third moves it on to replacing.
    ping(failed);
    ping(failed);
    EXPECT_EQ(state(), State::unanswered);
    ping(failed);
    EXPECT_EQ(state(), State::replacing);
    // The old engine goes; its replacement connects.
    connection(false);
    // Losing the old engine is part of the replacement and must not show as offline. The next
    // connection ends the state, whereas the same loss while connected, below, does mean offline.
    EXPECT_EQ(state(), State::replacing);
    connection(true);
    EXPECT_EQ(state(), State::connected);
    connection(false);
    EXPECT_EQ(state(), State::offline);

    // The lines must be on disk before the file is read back through a stream of its own.
    log.flush();
    std::ifstream file(log.file());
    std::stringstream text;
    text << file.rdbuf();
    const std::string written = text.str();
    // The search for each line begins where the last one ended, so the lines must appear in this
    // order. That also tells the two identical "ping failed" changes apart.
    std::size_t at = 0;
    for (const std::string line : {"engine starting -> offline (no connection at start)",
                                   "engine offline -> connected (connection up)",
                                   "engine connected -> unanswered (ping failed)",
                                   "engine unanswered -> connected (ping answered)",
                                   "engine connected -> unanswered (ping failed)",
                                   "engine unanswered -> replacing (it stopped answering)",
                                   "engine replacing -> connected (connection up)",
                                   "engine connected -> offline (connection down)"}) {
        at = written.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << written;
        at += line.size();
    }
    // No arrow may follow the last expected line, so no further change was logged after it.
    EXPECT_EQ(written.find("->", at), std::string::npos) << written;
}

// A replacement whose engine never connects ends as offline once the next one may start.
TEST_F(EngineHealthTest, AReplacementThatNeverConnectsEndsOffline) {
    make();
    connect();
    link->hello(321, "/media/usb/Ombrix/Resources/omx");
    clock.drain();
    ASSERT_EQ(store->health().state, EngineHealth::State::replacing);
    disconnect();
    // One millisecond before the gap ends the loss is still put down to the replacement, even
    // though several checks have passed without a connection.
    clock.advance(EngineHealth::kMinReplacementGap - Millis{1});
    EXPECT_EQ(store->health().state, EngineHealth::State::replacing);
    // Two whole periods surely include a check after the gap, when another replacement would be
    // allowed. From then on the state no longer waits for the engine that did not come.
    clock.advance(EngineHealth::kHealthPeriod * 2);
    EXPECT_EQ(store->health().state, EngineHealth::State::offline);
}

}  // namespace
}  // namespace omx::test
