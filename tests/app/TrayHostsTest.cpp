// The built application against tray hosts it did not write, on Xvfb with a private session
// bus: xfce4-panel with only its status tray (XEmbed and StatusNotifierItem), a watcher of
// our own, and a desktop portal that changes its answer. Checked from outside: the X window
// tree and the bus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QStringList>

#include "app/DesktopXServer.h"
#include "support/ChildProcess.h"
#include "support/ScriptedEngine.h"
#include "support/TempHome.h"

namespace omx::test {
namespace {

namespace fs = std::filesystem;

const std::string kDbusDaemon = "/usr/bin/dbus-daemon";
const std::string kXfcePanel = "/usr/bin/xfce4-panel";
const std::string kXfwm = "/usr/bin/xfwm4";
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

// Runs this process's event loop (the bus objects of the test live there) until the
// predicate holds or the time is up.
bool waitFor(const std::function<bool()>& predicate, int milliseconds = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 25);
    }
    return true;
}

std::vector<Rect> wide(std::vector<Rect> windows, double minWidth) {
    std::erase_if(windows, [&](const Rect& r) { return r.width < minWidth; });
    return windows;
}

bool inside(const Rect& frame, const Rect& area) {
    return frame.x >= area.x && frame.y >= area.y && frame.maxX() <= area.maxX() &&
           frame.maxY() <= area.maxY();
}

// A StatusNotifierWatcher with a host, as small as hosts make them.
class Watcher final : public QDBusVirtualObject {
public:
    std::vector<QString> items;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (member == QLatin1String("RegisterStatusNotifierItem")) {
            items.push_back(message.arguments().value(0).toString());
            connection.send(message.createReply());
        } else if (member == QLatin1String("RegisterStatusNotifierHost")) {
            connection.send(message.createReply());
        } else if (member == QLatin1String("Get")) {
            const QString name = message.arguments().value(1).toString();
            QVariant value;
            if (name == QLatin1String("IsStatusNotifierHostRegistered")) value = true;
            if (name == QLatin1String("ProtocolVersion")) value = 0;
            if (name == QLatin1String("RegisteredStatusNotifierItems")) {
                QStringList list;
                for (const auto& item : items)
                    list << item;
                value = list;
            }
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        } else {
            return false;
        }
        return true;
    }
};

// The desktop portal's Settings, answering the colour scheme it is set to.
class Portal final : public QDBusVirtualObject {
public:
    uint scheme = 0;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("Read")) return false;
        connection.send(message.createReply(QVariant::fromValue(
            QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme)))))));
        return true;
    }

    void change(const QDBusConnection& connection, uint next) {
        scheme = next;
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(next)));
        connection.send(signal);
    }
};

class TrayHosts : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "omx_app_tray_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    void SetUp() override {
        for (const std::string& tool : {std::string(kXvfb), kXdotool, kDbusDaemon}) {
            if (::access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
        }
        x = std::make_unique<XServer>();
        ASSERT_TRUE(x->running());
        fs::create_directory(home.path() / "run", error);
        fs::permissions(home.path() / "run", fs::perms::owner_all, error);
        const fs::path socket = home.path() / "run" / "bus";
        address = "unix:path=" + socket.string();
        // Services the bus starts (xfconfd for the panel) take the test's home.
        bus = std::make_unique<ChildProcess>(
            kDbusDaemon,
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--address=" + address},
            environment());
        ASSERT_TRUE(bus->waitListening(socket));
        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("test")));
        ASSERT_TRUE(connection->isConnected());
        engine = std::make_unique<ScriptedEngine>(home.socketPath());
        ASSERT_TRUE(engine->listen());
    }

    void TearDown() override {
        if (app && app->signal(SIGTERM) && app->waitExit() && HasFailure()) {
            std::fprintf(stderr, "%s", app->standardError().c_str());
        }
        if (panel && panel->signal(SIGTERM)) panel->waitExit();
        if (windowManager && windowManager->signal(SIGTERM)) windowManager->waitExit();
        if (connection) QDBusConnection::disconnectFromBus(QStringLiteral("test"));
        // The services it started leave with the bus.
        if (bus && bus->signal(SIGTERM)) bus->waitExit();
    }

    std::vector<std::string> environment() const {
        return {"HOME=" + home.path().string(),
                "XDG_RUNTIME_DIR=" + (home.path() / "run").string(),
                "XDG_DATA_HOME=" + (home.path() / "share").string(),
                "XDG_CONFIG_HOME=" + (home.path() / "config").string(),
                "XDG_CACHE_HOME=" + (home.path() / "cache").string(),
                "DISPLAY=" + (x ? x->display() : std::string()),
                "DBUS_SESSION_BUS_ADDRESS=" + address,
                "WAYLAND_DISPLAY=",
                "QT_QPA_PLATFORM=xcb",
                "QT_QPA_PLATFORMTHEME=",
                "NO_AT_BRIDGE=1",
                "GTK_A11Y=none",
                "GIO_USE_VFS=local",
                "GSETTINGS_BACKEND=memory"};
    }

    void startApplication(std::vector<std::string> arguments = {"--hidden"}) {
        arguments.insert(arguments.begin(), "OMXPanel");
        app = std::make_unique<ChildProcess>(application(), std::move(arguments), environment());
        ASSERT_TRUE(app->started());
    }

    // xfce4-panel with one panel holding only the status tray, at the top or the bottom.
    void startPanel(bool top) {
        if (::access(kXfcePanel.c_str(), X_OK) != 0) GTEST_SKIP() << "xfce4-panel is missing";
        const fs::path folder = home.path() / "config" / "xfce4" / "xfconf" / "xfce-perchannel-xml";
        fs::create_directories(folder);
        std::ofstream(folder / "xfce4-panel.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=)"
                                                  << (top ? 6 : 8) << R"(;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="26"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
)";
        panel = std::make_unique<ChildProcess>(
            kXfcePanel, std::vector<std::string>{"xfce4-panel", "--disable-wm-check"},
            environment());
        ASSERT_TRUE(waitFor([&] { return !wide(x->windowsNamed("xfce4-panel"), 1000).empty(); }))
            << "the panel did not appear";
        panelFrame = wide(x->windowsNamed("xfce4-panel"), 1000).at(0);
    }

    bool xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        ChildProcess tool(kXdotool, std::move(arguments), {"DISPLAY=" + x->display()});
        const auto exit = tool.waitExit();
        return exit && exit->code == 0;
    }

    bool clickAt(const Rect& target, int button) {
        return xdotool({"mousemove", std::to_string(static_cast<int>(target.x + target.width / 2)),
                        std::to_string(static_cast<int>(target.y + target.height / 2)), "click",
                        std::to_string(button)});
    }

    std::string log() const { return readAll(home.path() / ".omx" / "panel.log"); }
    bool logged(const std::string& line) const {
        return log().find(line + "\n") != std::string::npos;
    }

    // The panel (popover or detached): 380 points wide, named like the application.
    std::vector<Rect> panels() { return wide(x->windowsNamed("Ombrix"), 300); }
    std::vector<Rect> standIns() {
        auto found = x->windowsNamed("Ombrix");
        std::erase_if(found, [](const Rect& r) { return r.width != 128; });
        return found;
    }
    std::vector<Rect> menus() { return x->windowsNamed("Ombrix menu"); }

    QVariant watcherProperty(const char* name) {
        auto call = QDBusMessage::createMethodCall(
            kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        call << kWatcherService << QString::fromLatin1(name);
        const QDBusMessage reply = connection->call(call, QDBus::Block, 2000);
        if (reply.type() != QDBusMessage::ReplyMessage) return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    bool callItem(const QString& service, const char* method, int px, int py) {
        auto call = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                   QStringLiteral("org.kde.StatusNotifierItem"),
                                                   QString::fromLatin1(method));
        call << px << py;
        return connection->call(call, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
    }

    Rect screen{0, 0, 1280, 800};
    TempHome home;
    std::error_code error;
    std::string address;
    std::unique_ptr<XServer> x;
    std::unique_ptr<ChildProcess> bus;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<ScriptedEngine> engine;
    std::unique_ptr<ChildProcess> panel;
    std::unique_ptr<ChildProcess> windowManager;
    std::unique_ptr<ChildProcess> app;
    Rect panelFrame;
};

// The usual login: the application autostarts before the panel. The icon is embedded
// (XEmbed), the stand-in never stays, a click hangs the popover under the icon and a right
// click opens the menu.
TEST_F(TrayHosts, APanelAtTheTopStartedAfterTheApplicationEmbedsTheIcon) {
    startApplication();
    ASSERT_TRUE(waitFor([&] { return logged(" menu-bar icon visible: false"); })) << log();
    startPanel(true);
    std::vector<Rect> icons;
    ASSERT_TRUE(waitFor([&] {
        icons = x->windowsAnywhere("Ombrix");
        std::erase_if(icons, [&](const Rect& r) { return r.width > 64 || !inside(r, panelFrame); });
        return !icons.empty();
    })) << log();
    const Rect icon = icons.at(0);
    ASSERT_TRUE(waitFor([&] { return logged(" menu-bar icon visible: true"); })) << log();
    EXPECT_TRUE(waitFor([&] { return standIns().empty(); }, 1000));
    // One icon: no StatusNotifierItem besides it.
    EXPECT_EQ(watcherProperty("RegisteredStatusNotifierItems").toStringList(), QStringList());

    ASSERT_TRUE(clickAt(icon, 1));
    ASSERT_TRUE(waitFor([&] { return panels().size() == 1; }));
    const Rect popover = panels().at(0);
    EXPECT_GE(popover.y, icon.maxY() - 1);
    EXPECT_LE(popover.y, panelFrame.maxY());
    EXPECT_TRUE(inside(popover, screen));
    EXPECT_LE(popover.x, icon.x);
    EXPECT_GE(popover.maxX(), icon.maxX());
    EXPECT_TRUE(x->saveScreenshot(fs::path(OMX_TEST_ARTIFACTS) / "xfce-top-xembed.png"));

    // Far enough apart not to be a double click.
    waitFor([] { return false; }, 500);
    ASSERT_TRUE(clickAt(icon, 1));
    ASSERT_TRUE(waitFor([&] { return panels().empty(); }));
    ASSERT_TRUE(clickAt(icon, 3));
    EXPECT_TRUE(waitFor([&] { return menus().size() == 1; }));
    EXPECT_TRUE(standIns().empty());
}

// A panel already there when the application starts: Qt would pick its own item, which
// tells no click position; ours is registered instead, and a click at the bottom hangs the
// popover above the icon.
TEST_F(TrayHosts, APanelAtTheBottomStartedFirstGetsTheStatusNotifierItem) {
    startPanel(false);
    ASSERT_TRUE(
        waitFor([&] { return watcherProperty("IsStatusNotifierHostRegistered").toBool(); }));
    startApplication();
    ASSERT_TRUE(waitFor([&] {
        return !watcherProperty("RegisteredStatusNotifierItems").toStringList().isEmpty();
    })) << log();
    ASSERT_TRUE(waitFor([&] { return logged(" menu-bar icon visible: true"); })) << log();
    EXPECT_EQ(watcherProperty("RegisteredStatusNotifierItems").toStringList().size(), 1);
    // Not embedded as well.
    auto embedded = x->windowsAnywhere("Ombrix");
    std::erase_if(embedded, [](const Rect& r) { return r.width > 64; });
    EXPECT_TRUE(embedded.empty());

    // The tray's plug in the panel, with the item's button in it.
    std::vector<Rect> plugs;
    ASSERT_TRUE(waitFor([&] {
        plugs = x->windowsAnywhere("wrapper-2.0");
        std::erase_if(plugs, [&](const Rect& r) { return r.width < 16 || !inside(r, panelFrame); });
        return !plugs.empty();
    }));
    const Rect icon = plugs.at(0);
    ASSERT_TRUE(clickAt(icon, 1));
    ASSERT_TRUE(waitFor([&] { return panels().size() == 1; })) << log();
    const Rect popover = panels().at(0);
    // Above the point of the click, at most half an icon into the panel.
    EXPECT_TRUE(inside(popover, screen));
    EXPECT_LE(popover.maxY(), icon.y + icon.height / 2);
    EXPECT_GE(popover.maxY(), panelFrame.y - 20);
    EXPECT_LE(popover.x, icon.x);
    EXPECT_GE(popover.maxX(), icon.maxX());
    EXPECT_TRUE(x->saveScreenshot(fs::path(OMX_TEST_ARTIFACTS) / "xfce-bottom-sni.png"));
    EXPECT_TRUE(standIns().empty());
}

// A host that speaks only StatusNotifierItem and comes after the application, then
// restarts: the item is registered each time, a click opens the popover at the click and
// the host's ContextMenu opens the menu there.
TEST_F(TrayHosts, AWatcherThatComesLaterAndRestartsGetsTheItemEachTime) {
    startApplication();
    ASSERT_TRUE(waitFor([&] { return logged(" menu-bar icon visible: false"); })) << log();
    Watcher watcher;
    ASSERT_TRUE(connection->registerVirtualObject(kWatcherPath, &watcher));
    ASSERT_TRUE(connection->registerService(kWatcherService));
    ASSERT_TRUE(waitFor([&] { return watcher.items.size() == 1; })) << log();
    const QString item = watcher.items.at(0);
    EXPECT_TRUE(item.startsWith(QStringLiteral("org.kde.StatusNotifierItem-")))
        << item.toStdString();

    // A click on an icon near the bottom right of the screen.
    ASSERT_TRUE(callItem(item, "Activate", 1200, 788));
    ASSERT_TRUE(waitFor([&] { return panels().size() == 1; })) << log();
    const Rect popover = panels().at(0);
    EXPECT_TRUE(inside(popover, screen));
    EXPECT_LE(popover.maxY(), 788);
    EXPECT_GE(popover.maxY(), 760);
    EXPECT_EQ(popover.maxX(), 1280);
    ASSERT_TRUE(callItem(item, "Activate", 1200, 788));
    ASSERT_TRUE(waitFor([&] { return panels().empty(); }));

    ASSERT_TRUE(callItem(item, "ContextMenu", 300, 200));
    ASSERT_TRUE(waitFor([&] { return menus().size() == 1; }));
    const Rect menu = menus().at(0);
    EXPECT_NEAR(menu.x, 300, 2);
    EXPECT_NEAR(menu.y, 200, 2);
    ASSERT_TRUE(xdotool({"key", "Escape"}));

    // The host restarts: a new watcher learns of the item again.
    ASSERT_TRUE(connection->unregisterService(kWatcherService));
    watcher.items.clear();
    ASSERT_TRUE(connection->registerService(kWatcherService));
    ASSERT_TRUE(waitFor([&] { return watcher.items.size() == 1; })) << log();
    EXPECT_TRUE(callItem(watcher.items.at(0), "Activate", 1200, 788));
    EXPECT_TRUE(waitFor([&] { return panels().size() == 1; }));
    EXPECT_TRUE(standIns().empty());
}

// Under a reparenting window manager (xfwm4), with no tray: the detached panel sits in the
// top right corner, 12 points from both edges, frame included, and follows the desktop
// switching between dark and light while the application runs.
TEST_F(TrayHosts, UnderXfwmTheDetachedPanelSitsInTheCornerAndFollowsThePortal) {
    if (::access(kXfwm.c_str(), X_OK) != 0) GTEST_SKIP() << "xfwm4 is missing";
    windowManager = std::make_unique<ChildProcess>(
        kXfwm, std::vector<std::string>{"xfwm4", "--compositor=off"}, environment());
    ASSERT_TRUE(waitFor([&] { return !x->windowsAnywhere("xfwm4").empty(); }));
    Portal portal;
    portal.scheme = 1;
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    ASSERT_TRUE(connection->registerVirtualObject(path, &portal));
    ASSERT_TRUE(connection->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    startApplication({});
    const auto panel = [&] { return wide(x->windowsAnywhere("Ombrix"), 300); };
    ASSERT_TRUE(waitFor([&] { return panel().size() == 1; })) << log();
    const Rect client = panel().at(0);
    // The frame is set when the window manager has put its decorations around the panel.
    Rect frame;
    EXPECT_TRUE(waitFor([&] {
        const auto frames = wide(x->windowsAnywhere("Ombrix", true), 300);
        if (frames.empty()) return false;
        frame = frames.at(0);
        return frame.width > client.width && frame.maxX() == 1280 - 12;
    })) << frame.x
        << "," << frame.y << " " << frame.width << "x" << frame.height;
    EXPECT_EQ(frame.y, 12);

    const fs::path artifacts(OMX_TEST_ARTIFACTS);
    // A point of the panel's own background, near its bottom left corner.
    const auto lightness = [&](const std::string& name) {
        if (!x->saveScreenshot(artifacts / name)) return -1;
        const QImage shot(QString::fromStdString((artifacts / name).string()));
        return shot.pixelColor(static_cast<int>(client.x + 6), static_cast<int>(client.maxY() - 6))
            .lightness();
    };
    EXPECT_TRUE(waitFor([&] { return lightness("portal-dark.png") < 100; }));
    portal.change(*connection, 2);
    EXPECT_TRUE(waitFor([&] { return lightness("portal-light.png") > 155; }));
    portal.change(*connection, 1);
    EXPECT_TRUE(waitFor([&] { return lightness("portal-dark-again.png") < 100; }));
}

}  // namespace
}  // namespace omx::test
