// The built application on a real X server (Xvfb) with an XEmbed tray (trayer), driven as a
// person would with xdotool.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QColor>
#include <QImage>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/DesktopXServer.h"
#include "platform/Geometry.h"
#include "support/ChildProcess.h"
#include "support/FakeScheduler.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"
#include "support/XServer.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;

class DesktopRun : public testing::Test {
protected:
    void SetUp() override {
        for (const std::string& tool : {std::string(kXvfb), kTrayer, kXdotool}) {
            if (::access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
        }
        x = std::make_unique<XServer>();
        ASSERT_TRUE(x->running());
        tray = std::make_unique<ChildProcess>(
            kTrayer,
            std::vector<std::string>{"trayer", "--edge", "top", "--align", "right", "--widthtype",
                                     "request", "--height", "24"},
            std::vector<std::string>{"DISPLAY=" + x->display()});
        ASSERT_TRUE(poll.runUntil([&] { return !x->windowsNamed("panel").empty(); }));
        fs::create_directory(home.path() / "run", error);
        fs::permissions(home.path() / "run", fs::perms::owner_all, error);
        engine = std::make_unique<ScriptedEngine>(home.socketPath());
        ASSERT_TRUE(engine->listen());
    }

    std::vector<std::string> environment() const {
        return {"HOME=" + home.path().string(), "XDG_RUNTIME_DIR=" + (home.path() / "run").string(),
                "XDG_DATA_HOME=" + (home.path() / "share").string(),
                "XDG_CONFIG_HOME=" + (home.path() / "config").string(), "DISPLAY=" + x->display(),
                "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb", "QT_QPA_PLATFORMTHEME=",
                // No session bus: the icon goes to the XEmbed tray.
                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (home.path() / "no-bus").string()};
    }

    std::unique_ptr<ChildProcess> startApplication(std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), "OMXPanel");
        return std::make_unique<ChildProcess>(application(), std::move(arguments), environment());
    }

    bool xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        ChildProcess tool(kXdotool, std::move(arguments), {"DISPLAY=" + x->display()});
        const auto exit = tool.waitExit();
        return exit && exit->code == 0;
    }

    std::vector<Rect> panels() { return x->windowsNamed("Ombrix"); }
    bool panelOpen() {
        return poll.runUntil([&] { return panels().size() == 1; });
    }
    bool panelClosed() {
        return poll.runUntil([&] { return panels().empty(); });
    }

    std::string log() const { return readAll(home.path() / ".omx" / "panel.log"); }

    TempHome home;
    std::error_code error;
    FakeScheduler poll;
    std::unique_ptr<XServer> x;
    std::unique_ptr<ChildProcess> tray;
    std::unique_ptr<ScriptedEngine> engine;
};

TEST_F(DesktopRun, TrayIconPanelHotKeySecondStartAndQuit) {
    auto app = startApplication();
    ASSERT_TRUE(app->started());
    ASSERT_TRUE(poll.runUntil([&] {
        return log().find("menu-bar icon visible: true\n") != std::string::npos;
    })) << log();

    // Not hidden: the panel opens under the icon, pushed left to stay on the screen.
    ASSERT_TRUE(panelOpen());
    const Rect trayPanel = x->windowsNamed("panel").at(0);
    const Rect popover = panels().at(0);
    EXPECT_EQ(popover.width, 380);
    EXPECT_EQ(popover.height, 640);
    EXPECT_EQ(popover.x, 1280 - 380);
    EXPECT_GE(popover.y, trayPanel.y + 1);
    EXPECT_LE(popover.y, trayPanel.maxY());
    EXPECT_TRUE(x->saveScreenshot(fs::path(OMX_TEST_ARTIFACTS) / "open-panel.png"));

    ASSERT_TRUE(xdotool({"key", "super+alt+r"}));
    EXPECT_TRUE(panelClosed());
    ASSERT_TRUE(xdotool({"key", "super+alt+r"}));
    EXPECT_TRUE(panelOpen());

    const std::string click = std::to_string(static_cast<int>(trayPanel.x + trayPanel.width / 2));
    ASSERT_TRUE(xdotool({"mousemove", click, "12", "click", "1"}));
    EXPECT_TRUE(panelClosed());

    // A plain second start hands over and reopens the panel.
    auto second = startApplication();
    const auto secondExit = second->waitExit();
    ASSERT_TRUE(secondExit);
    EXPECT_EQ(secondExit->code, 0);
    EXPECT_TRUE(panelOpen());

    // The engine stays silent: the process ends a second after asking it to shut down.
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(app->signal(SIGTERM));
    const auto exit = app->waitExit(std::chrono::milliseconds(3000));
    const auto took = std::chrono::steady_clock::now() - before;
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->code, 0);
    EXPECT_LT(took, std::chrono::milliseconds(1800));
    bool shutdownAsked = false;
    for (const auto& request : engine->requests()) {
        shutdownAsked = shutdownAsked || request.value("cmd", "") == "shutdown";
    }
    EXPECT_TRUE(shutdownAsked);
    EXPECT_NE(app->standardOutput().find("OMXPanel: started. Menu-bar icon visible: true (icon "
                                         "frame ("),
              std::string::npos)
        << app->standardOutput();
    EXPECT_NE(log().find(" quitting\n"), std::string::npos) << log();
}

TEST_F(DesktopRun, SecondStartWithASendUrlMakesOneComposeRequest) {
    auto app = startApplication();
    ASSERT_TRUE(panelOpen());
    auto second = startApplication({"ombrix://send?path=/some/file"});
    const auto secondExit = second->waitExit();
    ASSERT_TRUE(secondExit);
    EXPECT_EQ(secondExit->code, 0);
    ASSERT_TRUE(poll.runUntil([&] {
        for (const auto& request : engine->requests()) {
            if (request.value("cmd", "") == "compose_send") return true;
        }
        return false;
    }));
    std::vector<ScriptedEngine::Json> composes;
    for (const auto& request : engine->requests()) {
        if (request.value("cmd", "") == "compose_send") composes.push_back(request);
    }
    ASSERT_EQ(composes.size(), 1u);
    EXPECT_NE(composes[0].dump().find("\"/some/file\""), std::string::npos) << composes[0];
}

// The panel on the development engine's demo account, driven by keyboard and pointer: the
// header shows the demo's counts, the settings menu signs out after asking, and the sign-in
// screen signs in again with the development code. The screenshots are kept for a look.
TEST_F(DesktopRun, TheDemoAccountSignsOutFromTheMenuAndInAgainWithTheCode) {
    engine.reset();
    // A computer where the mode was chosen already: no first-run card above the drop strip.
    fs::create_directories(home.path() / "config" / "Ombrix");
    std::ofstream(home.path() / "config" / "Ombrix" / "defaults.json")
        << R"({"omx.simpleMode": false, "omx.modeChoiceNeeded": false})";
    auto environment = this->environment();
    environment.push_back("OMX_DEV_DEMO=1");
    auto app = std::make_unique<ChildProcess>(application(), std::vector<std::string>{"OMXPanel"},
                                              environment);
    ASSERT_TRUE(panelOpen());
    const Rect panel = panels().at(0);
    const auto at = [&](double x, double y) {
        return std::vector<std::string>{"mousemove", std::to_string(static_cast<int>(panel.x + x)),
                                        std::to_string(static_cast<int>(panel.y + y))};
    };
    const auto click = [&](double x, double y) {
        auto arguments = at(x, y);
        arguments.insert(arguments.end(), {"click", "1"});
        return xdotool(arguments);
    };
    const auto pause = [&](int ms) {
        poll.runUntil([] { return false; }, std::chrono::milliseconds(ms));
    };
    const fs::path artifacts(OMX_TEST_ARTIFACTS);
    // The main list's drop strip: its border line (Tokens::dropLine, light) under the header.
    const auto showsDropStrip = [&](const std::string& name) {
        if (!x->saveScreenshot(artifacts / name)) return false;
        const QImage shot(QString::fromStdString((artifacts / name).string()));
        for (int y = 62; y < 82; ++y) {
            const QColor c =
                shot.pixelColor(static_cast<int>(panel.x + 100), static_cast<int>(panel.y + y));
            if (std::abs(c.red() - 0xD5) < 8 && std::abs(c.green() - 0xDC) < 8 &&
                std::abs(c.blue() - 0xDB) < 8) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(poll.runUntil([&] { return showsDropStrip("demo-signed-in.png"); }));

    // The gear, then "Sign out (…)", the fourth item from the end (Up from no item starts at
    // the last), and the alert's default button.
    ASSERT_TRUE(click(380 - 28, 27));
    pause(400);
    EXPECT_TRUE(x->saveScreenshot(artifacts / "demo-settings-menu.png"));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(xdotool({"key", "Up"}));
    }
    ASSERT_TRUE(xdotool({"key", "Return"}));
    pause(400);
    EXPECT_TRUE(x->saveScreenshot(artifacts / "demo-sign-out-alert.png"));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(poll.runUntil([&] { return log().find("sign-out done\n") != std::string::npos; }))
        << log();
    ASSERT_TRUE(poll.runUntil([&] { return !showsDropStrip("demo-signed-out.png"); }));

    // The sign-in screen: the address, Return, then the code into the boxes.
    ASSERT_TRUE(click(190, 364));
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "me@example.com"}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    pause(600);
    EXPECT_TRUE(x->saveScreenshot(artifacts / "demo-code-stage.png"));
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "123456"}));
    EXPECT_TRUE(poll.runUntil([&] { return showsDropStrip("demo-signed-in-again.png"); }));

    ASSERT_TRUE(app->signal(SIGTERM));
    EXPECT_TRUE(app->waitExit(std::chrono::milliseconds(5000)));
}

// Simple mode on the development engine's demo account: the waiting file shows in its own
// window and is accepted there, and a file handed over by URL opens the address book next to
// the pointer and is sent from it with a notice. (The demo's clash on another computer opens
// the panel as well, as it does in simple mode.)
TEST_F(DesktopRun, SimpleModeTakesTheDemoFileAndSendsFromTheAddressBook) {
    engine.reset();
    fs::create_directories(home.path() / "config" / "Ombrix");
    std::ofstream(home.path() / "config" / "Ombrix" / "defaults.json")
        << R"({"omx.simpleMode": true, "omx.modeChoiceNeeded": false})";
    auto environment = this->environment();
    environment.push_back("OMX_DEV_DEMO=1");
    auto app = std::make_unique<ChildProcess>(application(), std::vector<std::string>{"OMXPanel"},
                                              environment);
    const fs::path artifacts(OMX_TEST_ARTIFACTS);
    const std::string incoming = "Ombrix \u2013 Incoming file";
    const std::string book = "Ombrix \u2013 Address book";
    const auto one = [&](const std::string& name) {
        return poll.runUntil([&] { return x->windowsNamed(name).size() == 1; });
    };
    const auto click = [&](double px, double py) {
        return xdotool({"mousemove", std::to_string(static_cast<int>(px)),
                        std::to_string(static_cast<int>(py))}) &&
               xdotool({"click", "1"});
    };

    const bool asking = one(incoming);
    EXPECT_TRUE(x->saveScreenshot(artifacts / "simple-incoming.png"));
    ASSERT_TRUE(asking) << log();
    // Accept, at the bottom right of the window.
    const Rect asked = x->windowsNamed(incoming).at(0);
    ASSERT_TRUE(click(asked.maxX() - 16 - 30, asked.maxY() - 16 - 12));
    // The demo has no receive folder yet: the folder question comes first.
    poll.runUntil([] { return false; }, std::chrono::milliseconds(600));
    EXPECT_TRUE(x->saveScreenshot(artifacts / "simple-accept-folder.png"));
    ASSERT_TRUE(xdotool({"type", "--delay", "10", (home.path() / "share").string()}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    const bool answered = poll.runUntil([&] { return x->windowsNamed(incoming).empty(); });
    EXPECT_TRUE(x->saveScreenshot(artifacts / "simple-accepted.png"));
    ASSERT_TRUE(answered);

    const fs::path file = home.path() / "report.txt";
    std::ofstream(file) << "hello";
    ASSERT_TRUE(xdotool({"mousemove", "400", "300"}));
    auto second = startApplication({"ombrix://send?path=" + file.string()});
    ASSERT_TRUE(second->waitExit());
    ASSERT_TRUE(one(book)) << log();
    const Rect window = x->windowsNamed(book).at(0);
    EXPECT_EQ(window.x, 412);
    EXPECT_EQ(window.y, 312);
    // The first person of the address book, then Send at the top right.
    ASSERT_TRUE(click(window.x + 100, window.y + 100));
    EXPECT_TRUE(x->saveScreenshot(artifacts / "simple-address-book.png"));
    ASSERT_TRUE(click(window.maxX() - 40, window.y + 24));
    ASSERT_TRUE(poll.runUntil([&] { return x->windowsNamed(book).empty(); })) << log();
    ASSERT_TRUE(one("Ombrix notices"));
    EXPECT_TRUE(x->saveScreenshot(artifacts / "simple-sent-notice.png"));

    ASSERT_TRUE(app->signal(SIGTERM));
    EXPECT_TRUE(app->waitExit(std::chrono::milliseconds(5000)));
}

}  // namespace
}  // namespace omx::test
