// The built application as a process, with the development engine beside it.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FakeScheduler.h"
#include "support/ScriptedEngine.h"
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
            line.compare(line.size() - path.string().size(), std::string::npos, path.string()) ==
                0) {
            ++count;
        }
    }
    return count;
}

// The user's folders inside the temporary home, so that nothing of a real session is touched.
std::vector<std::string> sessionEnvironment(const TempHome& home,
                                            std::vector<std::string> extra = {}) {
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

// The application has connected once the engine holds a second socket by that name for good;
// a probe of whether anything listens holds one only for a moment.
bool connectedForGood(FakeScheduler& poll, const TempHome& home) {
    int held = 0;
    return poll.runUntil([&] {
        held = socketsNamed(home.socketPath()) >= 2 ? held + 1 : 0;
        return held >= 40;
    });
}

// SIGTERM ends the application with status 0, and the engine goes because it was asked to.
void quitsCleanly(ChildProcess& app, FakeScheduler& poll, const TempHome& home) {
    ASSERT_TRUE(app.signal(SIGTERM));
    const auto exit = app.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 0);
    EXPECT_TRUE(poll.runUntil([&] { return !std::filesystem::exists(home.socketPath()); }));
}

TEST(AppProcess, StartsTheEngineAndShutsItDownOnSigterm) {
    TempHome home;
    ChildProcess app(application(), {"OMXPanel"},
                     sessionEnvironment(home, {"QT_QPA_PLATFORM=offscreen"}));
    ASSERT_TRUE(app.started());

    FakeScheduler poll;
    ASSERT_TRUE(connectedForGood(poll, home));
    quitsCleanly(app, poll, home);
    const auto text = readAll(home.path() / ".omx" / "panel.log");
    EXPECT_NE(text.find(" started (build 1)\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" quitting\n"), std::string::npos) << text;
}

// With no session bus given, the application starts none: a dbus-launch on the path writes
// down who ran it.
TEST(AppProcess, LaunchesNoSessionBusWhenNoneIsGiven) {
    TempHome home;
    const auto bin = home.path() / "bin";
    const auto launched = home.path() / "dbus-launch-ran";
    std::filesystem::create_directories(bin);
    {
        std::ofstream script(bin / "dbus-launch");
        script << "#!/bin/sh\ntr '\\000' ' ' < /proc/$PPID/cmdline >> '" << launched.string()
               << "'\nexit 1\n";
    }
    std::filesystem::permissions(bin / "dbus-launch", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    ChildProcess app(application(), {"OMXPanel", "--hidden"},
                     sessionEnvironment(home, {"QT_QPA_PLATFORM=offscreen", "DISPLAY=:99",
                                               "DBUS_SESSION_BUS_ADDRESS=",
                                               "PATH=" + bin.string() + ":" + (path ? path : "")}));
    ASSERT_TRUE(app.started());
    FakeScheduler poll;
    ASSERT_TRUE(connectedForGood(poll, home));
    // The desktop's own tools we run (xdg-mime's dbus-send) may try; the application does not.
    EXPECT_EQ(readAll(launched).find("OMXPanel"), std::string::npos) << readAll(launched);
    quitsCleanly(app, poll, home);
}

// A hidden tray application shows no text: its icon is drawn without a font, and nothing
// else loads the text stack (fontconfig's caches, the font files) before something is shown.
TEST(AppProcess, AHiddenStartLoadsNoFont) {
    TempHome home;
    ChildProcess app(application(), {"OMXPanel", "--hidden"},
                     sessionEnvironment(home, {"QT_QPA_PLATFORM=offscreen"}));
    ASSERT_TRUE(app.started());
    FakeScheduler poll;
    ASSERT_TRUE(connectedForGood(poll, home));
    std::istringstream maps(readAll("/proc/" + std::to_string(app.pid()) + "/maps"));
    std::vector<std::string> fonts;
    for (std::string line; std::getline(maps, line);) {
        for (const char* sign : {".ttf", ".otf", ".pcf", ".pfb", "fontconfig/"}) {
            if (line.find(sign) != std::string::npos) fonts.push_back(line);
        }
    }
    EXPECT_TRUE(fonts.empty()) << fonts.front();
    quitsCleanly(app, poll, home);
}

TEST(AppProcess, SaysSoWithoutAGraphicalSession) {
    TempHome home;
    ChildProcess app(
        application(), {"OMXPanel"},
        sessionEnvironment(home, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}));
    const auto exit = app.waitExit();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 1);
    EXPECT_NE(app.standardError().find("no graphical session"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home.socketPath()));
}

TEST(AppProcess, ALaterStartHandsOverAndEndsWhileTheFirstRunsOn) {
    TempHome home;
    // An engine already listens, so that the application starts none that would outlive it.
    ScriptedEngine engine(home.socketPath());
    ASSERT_TRUE(engine.listen());
    ChildProcess first(application(), {"OMXPanel"},
                       sessionEnvironment(home, {"QT_QPA_PLATFORM=offscreen"}));
    ASSERT_TRUE(first.waitListening(home.path() / "run" / "ombrix" / "instance"));
    // Handing over needs no display.
    for (const std::vector<std::string>& argv :
         {std::vector<std::string>{"OMXPanel"},
          std::vector<std::string>{"OMXPanel", "ombrix://send?path=/tmp"}}) {
        ChildProcess later(application(), argv,
                           sessionEnvironment(home, {"DISPLAY=", "QT_QPA_PLATFORM="}));
        const auto exit = later.waitExit();
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->code, 0) << later.standardError();
    }
    EXPECT_TRUE(first.running());

    // The first start registered the application for "ombrix" URLs, in the background.
    const auto entryFile = home.path() / "share" / "applications" / "ombrix.desktop";
    FakeScheduler poll;
    ASSERT_TRUE(
        poll.runUntil([&] { return readAll(entryFile).find("MimeType=") != std::string::npos; }));
    const auto entry = readAll(entryFile);
    EXPECT_NE(entry.find("\nExec=\"" + application() + "\" %u\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/ombrix;\n"), std::string::npos) << entry;
}

}  // namespace
}  // namespace omx::test
