// The swap script, run for real on copies of the real application once a stand-in for the
// running application's process has ended; and the checks made before it is started.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <set>

#include "TestFolders.h"
#include "desktop/InstanceMessage.h"
#include "desktop/SingleInstance.h"
#include "install/BundleSignature.h"
#include "install/SelfUpdate.h"
#include "platform/Processes.h"
#include "platform/UnixSocket.h"
#include "support/ChildProcess.h"
#include "support/FakeProcesses.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Environment = std::set<std::string>;

// The real application, started again by the script, finds this test holding the instance
// lock of its runtime folder and hands its arguments over on the instance socket: harmless,
// and the moment to read which program it is and what environment it was given.
class RunningInstance {
public:
    // The environment is a set, so the order of the variables plays no part in comparisons. The
    // message stays empty if no complete line arrived or it could not be decoded.
    struct Start {
        fs::path program;
        Environment environment;
        std::optional<InstanceMessage> message;
    };

    // A constructor cannot use ASSERT, so a step that fails leaves listener_ at -1 and the test
    // asks listening() afterwards.
    explicit RunningInstance(const fs::path& runtime) {
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        const auto folder = SingleInstance::folder(runtime.c_str(), ::getuid());
        if (!folder) return;
        // Holding the lock is what makes a started copy hand over its arguments instead of opening
        // as the application. The object must therefore exist before the script can start
        // anything.
        lock_ = SingleInstance::Lock::acquire(*folder);
        const auto address = unixSocketAddress((*folder / SingleInstance::kSocketName).string());
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (!lock_ || !address || listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
            ::listen(listener_, 4) != 0) {
            ::close(listener_);
            // Marks the descriptor as closed so that the destructor does not close it a second
            // time.
            listener_ = -1;
        }
    }
    ~RunningInstance() {
        if (listener_ >= 0) ::close(listener_);
    }
    // A copy would close the same descriptor twice.
    RunningInstance(const RunningInstance&) = delete;
    RunningInstance& operator=(const RunningInstance&) = delete;

    // To be checked before waiting: poll ignores a negative descriptor, so waitForStart would just
    // sit out its whole time.
    bool listening() const { return listener_ >= 0; }

    // Takes one connection, reads from /proc who is calling, then reads the message and answers
    // it. The bound turns a script that never starts the application into an empty result instead
    // of a test that hangs.
    std::optional<Start> waitForStart(std::chrono::milliseconds bound = std::chrono::seconds(30)) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(bound.count())) <= 0) return std::nullopt;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return std::nullopt;
        Start start;
        // The starting copy waits for the answer, so its process is there to be read.
        if (const auto peer = peerCredentials(connection)) {
            // The socket itself tells the process id of the caller; exe is a link to the program
            // it runs, and environ holds the variables it was started with.
            const auto proc = fs::path("/proc") / std::to_string(peer->pid);
            std::error_code ignored;
            // If the link cannot be read the path stays empty, and the comparison in the test
            // fails instead of an exception being thrown here.
            start.program = fs::read_symlink(proc / "exe", ignored);
            const std::string environ = readFile(proc / "environ");
            // Entries end with a zero byte. For "A=1\0B=2\0" the first round takes "A=1" and moves
            // to 4, the second takes "B=2" and moves to 8, the size, so no empty entry follows. A
            // last entry without its zero byte is taken up to the end.
            for (std::size_t at = 0; at < environ.size();) {
                const auto end = environ.find('\0', at);
                start.environment.insert(environ.substr(at, end - at));
                at = end == std::string::npos ? environ.size() : end + 1;
            }
        }
        std::string line;
        char byte = 0;
        // Read byte by byte so as to stop right at the newline. The size limit and the five
        // seconds allowed for each byte keep a caller that never ends its line from blocking the
        // test.
        while (line.size() < InstanceMessage::kMaxBytes) {
            pollfd readable{connection, POLLIN, 0};
            if (::poll(&readable, 1, 5000) <= 0 || ::recv(connection, &byte, 1, 0) != 1) break;
            if (byte == '\n') {
                start.message = InstanceMessage::decode(line);
                break;
            }
            line += byte;
        }
        // Sent even when no message was understood, because the caller is waiting for it. It has
        // to come after the reads from /proc: once answered, the process may end and its folder
        // there disappear.
        writeAll(connection, InstanceMessage::kAck.data(), InstanceMessage::kAck.size());
        ::close(connection);
        return start;
    }

private:
    std::optional<SingleInstance::Lock> lock_;
    int listener_ = -1;
};

// OLD and NEW are copies of the real application, told apart by a file of their own. NEW
// also carries the real verifier and a signature. The test's session variables are ones the
// started copy can be recognised by; the bus and the runtime folder lead no user service
// manager to it, so the script starts it itself.
class SwapScript : public ::testing::Test {
protected:
    void SetUp() override {
        const char* built = std::getenv("OMX_TEST_APP_DIR");
        ASSERT_NE(built, nullptr);
        application = fs::path(built) / "OMXPanel";
        makeCopy(oldApp, "old");
        ASSERT_FALSE(BundleSignature::sign(oldApp, key));
        // The order is relied on further down, where single entries are picked by their index.
        session = {"DISPLAY=:77",
                   "WAYLAND_DISPLAY=wayland-77",
                   "XDG_RUNTIME_DIR=" + runtime.string(),
                   "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home.path() / "no-bus").string(),
                   "XAUTHORITY=" + (home.path() / ".Xauthority").string(),
                   "HOME=" + home.path().string()};
        // The variables go into the test's own environment, where spawnSwapHelper picks them up.
        // The split is at the first equals sign because a value can hold another: the bus address
        // keeps "unix:path=..." whole.
        for (const auto& entry : session) {
            const auto equals = entry.find('=');
            ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
    }

    // The label file is how the tests tell afterwards which copy ended up at OLD. Overwriting is
    // needed because makeApplicationFolder has already put an OMXPanel there.
    void makeCopy(const fs::path& app, const std::string& label) {
        makeApplicationFolder(app, {{"CFBundleIdentifier", kIdentifier}});
        fs::copy_file(application, app / "OMXPanel", fs::copy_options::overwrite_existing);
        writeFile(app / ("only-in-" + label), label);
    }

    // newApp is empty until this has run. The verifier goes in before signing, since a file added
    // later would make the signature invalid. Both copies are signed with the same key.
    void stageNew(const fs::path& stage) {
        newApp = stage / "Ombrix";
        makeCopy(newApp, "new");
        fs::copy_file(OMX_TEST_VERIFIER, newApp / "Resources" / "omx-verify");
        ASSERT_FALSE(BundleSignature::sign(newApp, key));
    }

    // Starts the script for a running stand-in, lets the stand-in end and waits for the
    // application to be started again.
    std::optional<RunningInstance::Start> swap(bool inPlace,
                                               const std::function<void()>& whileWaiting = {},
                                               const std::vector<std::string>& extra = {}) {
        // Listening before the script starts; otherwise the restarted copy would find nobody
        // holding the lock and run as the application itself.
        RunningInstance instance(runtime);
        EXPECT_TRUE(instance.listening());
        ChildProcess running("/bin/sleep", {"sleep", "60"});
        EXPECT_TRUE(running.started());
        PosixProcesses processes;
        // Normally the production call builds the command. Extra arguments cannot be passed
        // through it, so for those the same command is put together by hand.
        if (extra.empty()) {
            EXPECT_TRUE(SelfUpdate::spawnSwapHelper(processes, running.pid(), oldApp.string(),
                                                    newApp.string(), inPlace, kIdentifier));
        } else {
            // env -i empties the environment and then sets only the variables listed. After sh -c
            // and the script, "omx-swap" becomes $0, so what follows arrives in the script as $1
            // onwards.
            std::vector<std::string> arguments{"-i",
                                               "PID=" + std::to_string(running.pid()),
                                               "OLD=" + oldApp.string(),
                                               "NEW=" + newApp.string(),
                                               "PATH=/usr/bin:/bin",
                                               "/bin/sh",
                                               "-c",
                                               SelfUpdate::swapScript(inPlace),
                                               "omx-swap"};
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            EXPECT_TRUE(processes.startDetached("/usr/bin/env", arguments));
        }
        // Nothing is swapped while the application runs.
        EXPECT_TRUE(fs::exists(oldApp / "only-in-old"));
        if (whileWaiting) whileWaiting();
        running.signal(SIGTERM);
        running.waitExit();
        return instance.waitForStart();
    }

    // The copy at OLD was started, with the session's variables and nothing of the script's.
    void expectStartedAgain(const std::optional<RunningInstance::Start>& start) {
        // ASSERT, because start is dereferenced next.
        ASSERT_TRUE(start) << "the application was not started again";
        EXPECT_EQ(start->program, oldApp / "OMXPanel");
        // The sets have to be equal, so a PID, OLD or NEW passed on from the script would fail
        // here just as a missing session variable would.
        Environment expected(session.begin(), session.end());
        expected.insert("PATH=/usr/bin:/bin");
        EXPECT_EQ(start->environment, expected);
        ASSERT_TRUE(start->message);
        EXPECT_TRUE(start->message->arguments.empty());
    }

    // home comes first because the paths below are built from it while the members are
    // initialised.
    TempHome home;
    fs::path apps = home.path() / "Apps";
    fs::path oldApp = apps / "Ombrix";
    fs::path newApp;
    fs::path runtime = home.path() / "run";
    fs::path application;
    std::vector<std::string> session;
    SigningKey key = BundleSignature::generateKey();
};

TEST_F(SwapScript, SwapsByMovesAndStartsTheNewCopy) {
    // The stage lies beside OLD, as stageUpdate makes it, so the copies can change places by being
    // moved within one folder.
    stageNew(apps / ".Ombrix-update-7");
    expectStartedAgain(swap(false));
    EXPECT_TRUE(fs::exists(oldApp / "only-in-new"));
    EXPECT_FALSE(fs::exists(oldApp / "only-in-old"));
    EXPECT_TRUE(BundleSignature::isValid(oldApp));
    // Neither the stage nor a backup of the old copy may be left once the application has been
    // started again.
    EXPECT_EQ(namesIn(apps), std::vector<std::string>{"Ombrix"});
}

TEST_F(SwapScript, PutsTheOldCopyBackWhenAMoveFails) {
    stageNew(apps / ".Ombrix-update-7");
    // The new copy is gone by the time the application has ended: the second move fails.
    expectStartedAgain(swap(false, [&] { fs::remove_all(newApp); }));
    // The old copy is back under its own name, and its signature shows that it is whole.
    EXPECT_TRUE(fs::exists(oldApp / "only-in-old"));
    EXPECT_TRUE(BundleSignature::isValid(oldApp));
    EXPECT_EQ(namesIn(apps), std::vector<std::string>{"Ombrix"});
}

TEST_F(SwapScript, SwapsInPlaceWhenTheNewContentsPassTheCheck) {
    // The stage is away from the folder that holds OLD, and the swap is asked to work in place:
    // the contents of OLD are exchanged.
    const auto stage = home.path() / "data" / "Ombrix" / ".Ombrix-update-7";
    stageNew(stage);
    expectStartedAgain(swap(true));
    EXPECT_TRUE(fs::exists(oldApp / "only-in-new"));
    EXPECT_FALSE(fs::exists(oldApp / "only-in-old"));
    EXPECT_TRUE(BundleSignature::isValid(oldApp));
    EXPECT_FALSE(fs::exists(stage));
    EXPECT_EQ(namesIn(apps), std::vector<std::string>{"Ombrix"});
}

TEST_F(SwapScript, RestoresTheOldContentsWhenTheCheckFailsInPlace) {
    const auto stage = home.path() / "data" / "Ombrix" / ".Ombrix-update-7";
    // The file written next keeps the length of the signed one, "wen" for "new", so comparing
    // sizes would not find the change. Starting the script still succeeds; the check that fails is
    // the one made during the swap.
    stageNew(stage);
    // Changed after signing: OLD fails the check once it holds these contents.
    writeFile(newApp / "only-in-new", "wen");
    expectStartedAgain(swap(true));
    EXPECT_TRUE(fs::exists(oldApp / "only-in-old"));
    EXPECT_FALSE(fs::exists(oldApp / "only-in-new"));
    EXPECT_TRUE(BundleSignature::isValid(oldApp));
    EXPECT_FALSE(fs::exists(stage));
}

// Only the session variables among the script's arguments reach the started application.
TEST_F(SwapScript, KeepsOnlyTheSessionVariablesOfItsArguments) {
    stageNew(apps / ".Ombrix-update-7");
    // The near misses must be dropped: "DISPLAYS=:1" only begins like a session variable,
    // "DISPLAY" has no value, "-i" would be an option to env, and "PATH=/elsewhere" must not
    // replace the fixed path. XDG_RUNTIME_DIR has to be passed, since it leads the started copy to
    // the socket this test listens on.
    const auto start =
        swap(false, {},
             {"LD_PRELOAD=" + (home.path() / "none.so").string(), "PATH=/elsewhere", "DISPLAYS=:1",
              "DISPLAY", "-i", "DISPLAY=:78", "XDG_RUNTIME_DIR=" + runtime.string()});
    ASSERT_TRUE(start);
    EXPECT_EQ(start->program, oldApp / "OMXPanel");
    // The display is :78 from the arguments and not :77 from the test's own environment, so the
    // script's arguments are the source.
    EXPECT_EQ(start->environment, (Environment{"PATH=/usr/bin:/bin", "DISPLAY=:78",
                                               "XDG_RUNTIME_DIR=" + runtime.string()}));
    EXPECT_TRUE(fs::exists(oldApp / "only-in-new"));
}

// The change may alter the two paths, the files they lead to, or both; spawnSwapHelper must then
// refuse.
struct PreSpawnCase {
    std::string name;
    std::function<void(fs::path& oldApp, fs::path& newApp, const fs::path& home)> change;
};

TEST_F(SwapScript, StartsOnlyForAnOmbrixFolderAndAStagedCopy) {
    stageNew(apps / ".Ombrix-update-7");
    FakeProcesses processes;
    // The process id is only passed on as text to the fake, so no process with that number is
    // needed.
    ASSERT_TRUE(SelfUpdate::spawnSwapHelper(processes, 321, oldApp.string(), newApp.string(), false,
                                            kIdentifier));
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].program, "/usr/bin/env");
    // The session variables are the script's arguments, not its environment.
    std::vector<std::string> expected{"-i",
                                      "PID=321",
                                      "OLD=" + oldApp.string(),
                                      "NEW=" + newApp.string(),
                                      "PATH=/usr/bin:/bin",
                                      "/bin/sh",
                                      "-c",
                                      SelfUpdate::swapScript(false),
                                      "omx-swap"};
    expected.insert(expected.end(), session.begin(), session.end());
    EXPECT_EQ(processes.starts[0].arguments, expected);
    ::setenv("WAYLAND_DISPLAY", "", 1);
    ::unsetenv("XAUTHORITY");
    ASSERT_TRUE(SelfUpdate::spawnSwapHelper(processes, 321, oldApp.string(), newApp.string(), false,
                                            kIdentifier));
    ASSERT_EQ(processes.starts.size(), 2u);
    const auto& arguments = processes.starts[1].arguments;
    // The first nine arguments, from "-i" to "omx-swap", are the same in every start, so the
    // session variables begin at index 9. WAYLAND_DISPLAY is now empty and XAUTHORITY unset; both
    // are left out, which leaves entries 0, 2, 3 and 5 in their old order.
    EXPECT_EQ(std::vector<std::string>(arguments.begin() + 9, arguments.end()),
              (std::vector<std::string>{session[0], session[2], session[3], session[5]}));

    // Several cases still lead to a genuine application folder: the path with the dot-dot resolves
    // to OLD itself, yet it is refused for its form.
    const std::vector<PreSpawnCase> refused = {
        {"relative OLD", [](auto& o, auto&, auto&) { o = o.lexically_relative("/"); }},
        {"OLD with a dot-dot", [](auto& o, auto&, auto&) { o = o / ".." / "Ombrix"; }},
        {"OLD missing", [](auto& o, auto&, auto& h) { o = h / "Missing"; }},
        {"OLD not Ombrix",
         [](auto& o, auto&, auto&) {
             writeFile(o / "Info.json", json{{"CFBundleIdentifier", "com.example"}}.dump());
         }},
        {"OLD a link to Ombrix",
         [](auto& o, auto&, auto& h) {
             // The link leads to the real folder with the right identifier; being a link is the
             // only thing wrong with it.
             fs::create_symlink(o, h / "Link");
             o = h / "Link";
         }},
        {"OLD inside the stage", [](auto& o, auto& n, auto&) { o = n; }},
        {"OLD holding the stage",
         [](auto& o, auto& n, auto&) {
             // Two levels above NEW is Apps, which contains the stage. It is given the right
             // identifier so that it is not refused merely for not being Ombrix.
             o = n.parent_path().parent_path();
             writeFile(o / "Info.json", json{{"CFBundleIdentifier", kIdentifier}}.dump());
         }},
        {"NEW not in a stage folder",
         [](auto&, auto& n, auto& h) {
             // The copy stays complete and only the name of the folder around it changes, so the
             // stage's name is what is being tested.
             fs::rename(n.parent_path(), h / "elsewhere");
             n = h / "elsewhere" / "Ombrix";
         }},
        {"NEW missing", [](auto&, auto& n, auto&) { fs::remove_all(n); }},
        {"NEW named like the backup",
         [](auto&, auto& n, auto&) {
             // Still in a proper stage folder, but under the name that the script's backup uses.
             fs::rename(n, n.parent_path() / "previous.app");
             n = n.parent_path() / "previous.app";
         }},
    };
    // The cases change files on disk as well as paths. Each one starts from this untouched copy,
    // or it could be refused for what an earlier case had done.
    const fs::path pristine = home.path() / "pristine";
    fs::copy(apps, pristine, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    for (const auto& [name, change] : refused) {
        SCOPED_TRACE(name);
        fs::remove_all(apps);
        // These two are made outside Apps, so restoring Apps does not remove them, and a leftover
        // would get in the way of a later case.
        fs::remove_all(home.path() / "elsewhere");
        fs::remove(home.path() / "Link");
        fs::copy(pristine, apps, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        // Copies, so that a case changes these and not the fixture's own paths.
        auto oldPath = oldApp;
        auto newPath = newApp;
        change(oldPath, newPath, home.path());
        // A new fake for each case: its empty list shows that the refusal came before anything was
        // started.
        FakeProcesses none;
        EXPECT_FALSE(SelfUpdate::spawnSwapHelper(none, 321, oldPath.string(), newPath.string(),
                                                 false, kIdentifier));
        EXPECT_TRUE(none.starts.empty());
    }
    FakeProcesses none;
    EXPECT_FALSE(SelfUpdate::spawnSwapHelper(none, 321, oldApp.string(), newApp.string(), false,
                                             std::nullopt));
    EXPECT_TRUE(none.starts.empty());
}

}  // namespace
}  // namespace omx::test
