// The OMXFinder program hands its arguments to the running application, which sends them.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <memory>

#include "support/ChildProcess.h"
#include "support/FakeScheduler.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

using Json = nlohmann::json;

std::string appDir() {
    const char* dir = std::getenv("OMX_TEST_APP_DIR");
    return dir ? dir : "";
}

std::vector<std::string> sessionEnvironment(const TempHome& home, std::vector<std::string> extra) {
    std::error_code error;
    std::filesystem::create_directory(home.path() / "run", error);
    std::filesystem::permissions(home.path() / "run", std::filesystem::perms::owner_all, error);
    std::vector<std::string> environment{"HOME=" + home.path().string(),
                                         "XDG_RUNTIME_DIR=" + (home.path() / "run").string(),
                                         "XDG_DATA_HOME=" + (home.path() / "share").string(),
                                         "XDG_CONFIG_HOME=" + (home.path() / "config").string()};
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

// Gone, or a zombie its new parent has yet to reap.
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

std::vector<Json> composes(const ScriptedEngine& engine) {
    std::vector<Json> found;
    for (const auto& request : engine.requests()) {
        if (request.value("cmd", "") == "compose_send") found.push_back(request);
    }
    return found;
}

// The application running hidden beside a scripted engine, as the file managers find it.
class RunningApplication : public testing::Test {
protected:
    void SetUp() override {
        engine.setGreeting(ScriptedEngine::greetingWithOwnPid());
        ASSERT_TRUE(engine.listen());
    }

    void startApplication() {
        app = std::make_unique<ChildProcess>(
            appDir() + "/OMXPanel", std::vector<std::string>{"OMXPanel", "--hidden"},
            sessionEnvironment(home, {"QT_QPA_PLATFORM=offscreen"}));
        ASSERT_TRUE(app->waitListening(home.path() / "run" / "ombrix" / "instance"));
        // The launch looks once whether the engine listens and then connects, in either order.
        ASSERT_TRUE(poll.runUntil(
            [&] { return engine.openConnections() >= 1 && engine.acceptedCount() >= 2; }));
    }

    // The one send the engine was asked for.
    Json oneSend() {
        EXPECT_TRUE(poll.runUntil([&] { return !composes(engine).empty(); }));
        const auto sent = composes(engine);
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? Json() : sent[0];
    }

    TempHome home;
    ScriptedEngine engine{home.socketPath()};
    FakeScheduler poll;
    std::unique_ptr<ChildProcess> app;
};

TEST_F(RunningApplication, ThreeAwkwardPathsReachTheRunningApplicationAsOneSend) {
    startApplication();
    const auto acceptedBefore = engine.acceptedCount();

    const std::vector<std::string> paths{home.path().string() + "/a b",
                                         home.path().string() + "/c;d",
                                         home.path().string() + "/e\"f\ng"};
    ChildProcess finder(appDir() + "/PlugIns/OMXFinder",
                        {"OMXFinder", paths[0], paths[1], paths[2]},
                        sessionEnvironment(home, {"DISPLAY=", "QT_QPA_PLATFORM="}));
    const auto exit = finder.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 0) << finder.standardError();

    const auto sent = oneSend();
    EXPECT_EQ(sent["paths"], Json(paths));
    EXPECT_EQ(sent["source"], "finder");
    EXPECT_TRUE(app->running());
    // A second instance would have looked for the engine and connected to it.
    EXPECT_EQ(engine.acceptedCount(), acceptedBefore);
    EXPECT_EQ(engine.openConnections(), 1u);
}

// One argument may hold 128 KiB; the whole selection goes over the socket instead.
TEST_F(RunningApplication, TwentyThousandPathsReachOneSendInOrder) {
    startApplication();
    std::vector<std::string> argv{"OMXFinder"};
    std::vector<std::string> paths;
    for (int i = 0; i < 20000; ++i) {
        paths.push_back(home.path().string() + "/selection/item " + std::to_string(i) + ".txt");
        argv.push_back(paths.back());
    }
    ChildProcess finder(appDir() + "/PlugIns/OMXFinder", argv,
                        sessionEnvironment(home, {"DISPLAY=", "QT_QPA_PLATFORM="}));
    const auto exit = finder.waitExit(std::chrono::seconds(30));
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 0) << finder.standardError();
    EXPECT_EQ(oneSend()["paths"], Json(paths));
}

// Nautilus runs a script in the folder shown, with "%xx" in the names mangled in
// its arguments; its variables hold the selection as it is.
TEST_F(RunningApplication, TheNautilusScriptSendsExactlyTheSelectedItems) {
    startApplication();
    const auto folder = home.path() / "shown";
    std::filesystem::create_directories(folder);
    const std::string base = folder.string();
    const std::vector<std::string> names{"tax%41.txt", "line\nfeed", "caf\xC3\xA9 & co", "50%"};
    const std::string uris = "file://" + base + "/tax%2541.txt\nfile://" + base +
                             "/line%0Afeed\nfile://" + base + "/caf%C3%A9%20%26%20co\nfile://" +
                             base + "/50%25\n";
    std::string filePaths;
    for (const auto& name : names)
        filePaths += base + "/" + name + "\n";
    // The script the application wrote for this user, run as Nautilus runs it.
    const auto script = home.path() / "share" / "nautilus" / "scripts" / "Send with Ombrix";
    ASSERT_TRUE(std::filesystem::exists(script));
    ChildProcess nautilus(
        "/bin/sh",
        {"sh", "-c", "cd \"$1\" && shift && exec \"$0\" \"$@\"", script.string(), base, "tax1.txt",
         "line\nfeed", "caf\xC3\xA9 & co", "50%"},
        sessionEnvironment(home,
                           {"DISPLAY=", "QT_QPA_PLATFORM=", "NAUTILUS_SCRIPT_SELECTED_URIS=" + uris,
                            "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS=" + filePaths,
                            "NAUTILUS_SCRIPT_CURRENT_URI=file://" + base,
                            "NAUTILUS_SCRIPT_WINDOW_GEOMETRY=800x600+0+0"}));
    const auto exit = nautilus.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 0) << nautilus.standardError();
    std::vector<std::string> expected;
    for (const auto& name : names)
        expected.push_back(base + "/" + name);
    EXPECT_EQ(oneSend()["paths"], Json(expected));
}

// Nothing runs yet: the helper starts the application, which then takes the send.
TEST_F(RunningApplication, TheHelperStartsTheApplicationFirst) {
    const std::vector<std::string> paths{home.path().string() + "/first"};
    ChildProcess finder(appDir() + "/PlugIns/OMXFinder", {"OMXFinder", paths[0]},
                        sessionEnvironment(home, {"QT_QPA_PLATFORM=offscreen"}));
    const auto exit = finder.waitExit(std::chrono::seconds(30));
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 0) << finder.standardError();
    EXPECT_EQ(oneSend()["paths"], Json(paths));
    // The application it started is ours to stop: the instance socket names its process.
    const auto socket = home.path() / "run" / "ombrix" / "instance";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ucred peer{};
    socklen_t size = sizeof peer;
    ASSERT_EQ(::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size), 0);
    ::close(fd);
    ASSERT_GT(peer.pid, 0);
    ::kill(peer.pid, SIGTERM);
    EXPECT_TRUE(poll.runUntil([&] { return ended(peer.pid); }));
}

TEST(FinderProcess, AnItemWithoutALocalPathSendsNothing) {
    ChildProcess finder(appDir() + "/PlugIns/OMXFinder", {"OMXFinder", "/a", "trash:///b"});
    const auto exit = finder.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 2);
}

}  // namespace
}  // namespace omx::test
