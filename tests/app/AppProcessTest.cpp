// The built application as a process, with the development engine beside it.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "support/ChildProcess.h"
#include "support/FakeScheduler.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

std::string application() {
    const char* appDir = std::getenv("OMX_TEST_APP_DIR");
    return appDir ? std::string(appDir) + "/OMXPanel" : "";
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sockets bound to path: the listener, and one per connection it accepted.
std::size_t socketsNamed(const std::filesystem::path& path) {
    std::istringstream table(readAll("/proc/net/unix"));
    std::size_t count = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.size() > path.string().size() &&
            line.compare(line.size() - path.string().size(), std::string::npos, path.string()) == 0) {
            ++count;
        }
    }
    return count;
}

TEST(AppProcess, StartsTheEngineAndShutsItDownOnSigterm) {
    TempHome home;
    ChildProcess app(application(), {"OMXPanel"},
                     {"HOME=" + home.path().string(), "QT_QPA_PLATFORM=offscreen"});
    ASSERT_TRUE(app.started());

    FakeScheduler poll;
    // The application has connected once the engine holds a second socket by that name.
    // Nothing else may connect meanwhile, or its socket would count.
    ASSERT_TRUE(poll.runUntil([&] { return socketsNamed(home.socketPath()) >= 2; }));
    ASSERT_TRUE(app.signal(SIGTERM));
    const auto exit = app.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 0);
    // The engine went because the application asked it to.
    EXPECT_TRUE(poll.runUntil([&] { return !std::filesystem::exists(home.socketPath()); }));
    const auto text = readAll(home.path() / ".omx" / "panel.log");
    EXPECT_NE(text.find(" started (build 1)\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" quitting\n"), std::string::npos) << text;
}

TEST(AppProcess, SaysSoWithoutAGraphicalSession) {
    TempHome home;
    ChildProcess app(application(), {"OMXPanel"},
                     {"HOME=" + home.path().string(), "DISPLAY=", "WAYLAND_DISPLAY=",
                      "QT_QPA_PLATFORM="});
    const auto exit = app.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 1);
    EXPECT_NE(app.standardError().find("no graphical session"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home.socketPath()));
}

}  // namespace
}  // namespace omx::test
