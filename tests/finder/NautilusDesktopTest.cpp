// A real Nautilus on its own X server (Xvfb) and session bus runs the script the application
// wrote, for a selected file whose name Nautilus's script arguments get wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <memory>

#include "support/ChildProcess.h"
#include "support/FakeScheduler.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"
#include "support/XServer.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::string kNautilus = "/usr/bin/nautilus";
const std::string kXdotool = "/usr/bin/xdotool";
const std::string kBus = "/usr/bin/dbus-daemon";

std::string appDir() {
    const char* dir = std::getenv("OMX_TEST_APP_DIR");
    return dir ? dir : "";
}

// Xvfb on a range of display numbers the other desktop tests leave alone.
class XServer {
public:
    // Called in the body rather than the initializer list because display_ is declared after
    // server_ and would not be constructed yet. The call supplies the display name as well as the
    // process.
    XServer() { server_ = startXvfb(200, 240, display_); }
    ~XServer() {
        // Waits after SIGTERM so that the server has had time to exit before the test goes on; if
        // the signal could not be sent, there is nothing to wait for.
        if (server_ && server_->signal(SIGTERM)) server_->waitExit();
    }
    bool running() const { return server_ != nullptr; }
    const std::string& display() const { return display_; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};

// A session bus of the test's own that starts no services: Nautilus runs without gvfs,
// tracker or dconf, and nothing outlives the test.
class SessionBus {
public:
    explicit SessionBus(const fs::path& folder) : socket_(folder / "bus") {
        const auto config = folder / "bus.conf";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the daemon is started to read it.
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                                 "Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/"
                                 "busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:path="
                              << socket_.string()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                 "</busconfig>\n";
        // --nofork keeps the daemon as the direct child, so the ChildProcess object holds the
        // process that really serves the bus.
        daemon_ = std::make_unique<ChildProcess>(
            kBus, std::vector<std::string>{"dbus-daemon", "--config-file=" + config.string(),
                                           "--nofork"});
        // Clients can connect once the socket listens. running() reports this one result and does
        // not look at the daemon again.
        listening_ = daemon_->waitListening(socket_);
    }
    bool running() const { return listening_; }
    std::string address() const { return "unix:path=" + socket_.string(); }

private:
    fs::path socket_;
    std::unique_ptr<ChildProcess> daemon_;
    bool listening_ = false;
};

std::vector<Json> composes(const ScriptedEngine& engine) {
    std::vector<Json> found;
    for (const auto& request : engine.requests()) {
        if (request.value("cmd", "") == "compose_send") found.push_back(request);
    }
    return found;
}

// What xdotool printed, or empty when it failed or took too long.
std::string xdotool(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess run(kXdotool, argv, environment);
    // Also bounds commands with --sync, which could otherwise wait without end for a window that
    // does not come.
    const auto exit = run.waitExit(std::chrono::seconds(10));
    if (!exit || exit->code != 0) return "";
    return run.standardOutput();
}

TEST(NautilusDesktop, TheScriptSendsTheSelectedFileAsItIsNamed) {
    // A machine without one of these programs skips the test instead of failing it. The check
    // comes before anything is started.
    for (const auto& program : {kNautilus, std::string(kXvfb), kXdotool, kBus}) {
        if (::access(program.c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not installed";
    }
    TempHome home;
    // The X server and the bus are declared before the application and Nautilus, so they are
    // destroyed after them and the clients do not lose their display or bus while still running.
    XServer x;
    ASSERT_TRUE(x.running());
    SessionBus bus(home.path());
    ASSERT_TRUE(bus.running());

    const auto run = home.path() / "run";
    fs::create_directories(run);
    // The XDG base directory specification wants the runtime directory open to its owner alone.
    fs::permissions(run, fs::perms::owner_all);
    // The application, Nautilus and xdotool share this environment, so they agree on home, display
    // and bus. An empty WAYLAND_DISPLAY and the x11 backend keep Nautilus on the test's X server,
    // and the memory backend keeps its settings out of the user's own.
    const std::vector<std::string> environment{
        "HOME=" + home.path().string(),
        "XDG_RUNTIME_DIR=" + run.string(),
        "XDG_DATA_HOME=" + (home.path() / "share").string(),
        "XDG_CONFIG_HOME=" + (home.path() / "config").string(),
        "XDG_CACHE_HOME=" + (home.path() / "cache").string(),
        "DISPLAY=" + x.display(),
        "WAYLAND_DISPLAY=",
        "DBUS_SESSION_BUS_ADDRESS=" + bus.address(),
        "GDK_BACKEND=x11",
        "GSK_RENDERER=cairo",
        "GTK_A11Y=none",
        "NO_AT_BRIDGE=1",
        "GSETTINGS_BACKEND=memory",
        "GIO_USE_VFS=local",
        "GIO_USE_VOLUME_MONITOR=unix",
        "QT_QPA_PLATFORM=offscreen"};

    // The engine listens before the application starts, so the application finds it at launch.
    ScriptedEngine engine(home.socketPath());
    engine.setGreeting(ScriptedEngine::greetingWithOwnPid());
    ASSERT_TRUE(engine.listen());
    ChildProcess app(appDir() + "/OMXPanel", {"OMXPanel", "--hidden"}, environment);
    ASSERT_TRUE(app.waitListening(run / "ombrix" / "instance"));
    FakeScheduler poll;
    // Waits for the connection first, as a send could not reach the engine without it.
    ASSERT_TRUE(poll.runUntil([&] { return engine.openConnections() >= 1; }));
    // The application wrote the script; F4 runs it in Nautilus ("scripts-accels").
    ASSERT_TRUE(poll.runUntil([&] {
        return fs::exists(home.path() / "share" / "nautilus" / "scripts" / "Send with Ombrix");
    }));
    // Written before Nautilus starts, so the shortcut is there when it reads its configuration.
    // The folder is created first because an output stream does not create missing folders.
    fs::create_directories(home.path() / "config" / "nautilus");
    std::ofstream(home.path() / "config" / "nautilus" / "scripts-accels")
        << "F4 Send with Ombrix\n";

    const auto folder = home.path() / "files";
    fs::create_directories(folder);
    // The name holds a literal %41, a space and a newline. In the URI below the percent sign
    // itself is escaped as %2541, so one decoding gives this name back and a second would turn it
    // into "taxA a".
    const auto selected = folder / "tax%41 a\nb.txt";
    std::ofstream(selected) << "x";
    ChildProcess nautilus(
        kNautilus, {"nautilus", "--select", "file://" + folder.string() + "/tax%2541%20a%0Ab.txt"},
        environment);
    // The window is found by its title, which is the name of the folder shown, so the pattern must
    // match the folder created above.
    const auto window = xdotool({"search", "--sync", "--name", "^files$"}, environment);
    ASSERT_FALSE(window.empty()) << "no Nautilus window";
    // The search prints one window id per line; the first is taken.
    const auto id = window.substr(0, window.find('\n'));
    xdotool({"windowfocus", "--sync", id}, environment);
    // The selection lands a moment after the window shows: press again until the send comes.
    for (int attempt = 0; attempt < 10 && composes(engine).empty(); ++attempt) {
        xdotool({"key", "--clearmodifiers", "F4"}, environment);
        // The result is ignored because the loop condition looks again. With ten presses and up to
        // a second after each, a slow start is tolerated.
        poll.runUntil([&] { return !composes(engine).empty(); }, std::chrono::seconds(1));
    }
    // More than one press may have taken effect, so the test asks for at least one send and checks
    // the first, not the count.
    const auto sent = composes(engine);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]["paths"], Json(std::vector<std::string>{selected.string()}));
    EXPECT_EQ(sent[0]["source"], "finder");
}

}  // namespace
}  // namespace omx::test
