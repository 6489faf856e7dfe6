// The OMXFinder program hands its arguments to the running application, which sends them.
#include <gtest/gtest.h>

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

std::vector<Json> composes(const ScriptedEngine& engine) {
    std::vector<Json> found;
    for (const auto& request : engine.requests()) {
        if (request.value("cmd", "") == "compose_send") found.push_back(request);
    }
    return found;
}

TEST(FinderProcess, ThreeAwkwardPathsReachTheRunningApplicationAsOneSend) {
    TempHome home;
    ScriptedEngine engine(home.socketPath());
    engine.setGreeting(ScriptedEngine::greetingWithOwnPid());
    ASSERT_TRUE(engine.listen());
    ChildProcess app(appDir() + "/OMXPanel", {"OMXPanel", "--hidden"},
                     sessionEnvironment(home, {"QT_QPA_PLATFORM=offscreen"}));
    ASSERT_TRUE(app.waitListening(home.path() / "run" / "ombrix" / "instance"));
    FakeScheduler poll;
    // The launch looks once whether the engine listens and then connects, in either order.
    ASSERT_TRUE(poll.runUntil(
        [&] { return engine.openConnections() >= 1 && engine.acceptedCount() >= 2; }));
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

    ASSERT_TRUE(poll.runUntil([&] { return !composes(engine).empty(); }));
    const auto sent = composes(engine);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["paths"], Json(paths));
    EXPECT_EQ(sent[0]["source"], "finder");
    EXPECT_TRUE(app.running());
    // A second instance would have looked for the engine and connected to it.
    EXPECT_EQ(engine.acceptedCount(), acceptedBefore);
    EXPECT_EQ(engine.openConnections(), 1u);
}

TEST(FinderProcess, AnItemWithoutALocalPathSendsNothing) {
    ChildProcess finder(appDir() + "/PlugIns/OMXFinder", {"OMXFinder", "/a", "trash:///b"});
    const auto exit = finder.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 2);
}

}  // namespace
}  // namespace omx::test
