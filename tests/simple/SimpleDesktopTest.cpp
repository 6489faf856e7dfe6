// Simple mode's windows on a real X server (Xvfb) without a window manager: where they go,
// that the notice window leaves the focus where it was, and screenshots for a look by eye.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "SimpleHarness.h"
#include "platform/qt/QtScreens.h"
#include "simple/qt/ModeChoiceCard.h"
#include "support/ChildProcess.h"

namespace omx::test {

FontFamilies pinnedFonts() {
    return FontFamilies{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono")};
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

namespace {

const std::string kXvfb = "/usr/bin/Xvfb";
const QString kArtifacts = QStringLiteral(OMX_TEST_ARTIFACTS);

std::optional<long> lockOwner(int number) {
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = 0;
    if (!lock || !(lock >> pid)) return std::nullopt;
    return pid;
}

bool displayTaken(int number) {
    if (!std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) return false;
    const auto pid = lockOwner(number);
    if (!pid || *pid <= 0) return true;
    return ::kill(static_cast<pid_t>(*pid), 0) == 0 || errno == EPERM;
}

// Xvfb on the first free display from :140, one 1280 x 800 screen; ended with SIGTERM so that it
// removes its lock and socket.
std::unique_ptr<ChildProcess> startServer(std::string& display) {
    if (::access(kXvfb.c_str(), X_OK) != 0) return nullptr;
    for (int number = 140; number < 180; ++number) {
        if (displayTaken(number)) continue;
        display = ":" + std::to_string(number);
        auto server = std::make_unique<ChildProcess>(
            kXvfb, std::vector<std::string>{"Xvfb", display, "-screen", "0", "1280x800x24",
                                            "-nolisten", "tcp"});
        if (server->waitListening("/tmp/.X11-unix/X" + std::to_string(number)) &&
            lockOwner(number) == server->pid()) {
            return server;
        }
        if (server->signal(SIGTERM)) server->waitExit();
    }
    return nullptr;
}

bool onX() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The whole screen as the X server draws it.
void screenshot(const QString& name) {
    QTest::qWait(100);
    settle();
    QDir().mkpath(kArtifacts);
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(kArtifacts + "/" + name + ".png"));
}

class SimpleDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onX()) GTEST_SKIP() << "no X server (Xvfb is not installed)";
        h = std::make_unique<SimpleHarness>();
        h->signIn();
    }
    void TearDown() override { h.reset(); }
    std::unique_ptr<SimpleHarness> h;
    QtScreens screens;
};

TEST_F(SimpleDesktopTest, NoticeWindowLeavesTheFocusWhereItWas) {
    QWidget other;
    other.setWindowTitle("Somebody else's window");
    other.resize(400, 300);
    other.move(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    h->notices = std::make_unique<SimpleNoticeWindow>(*h->store, h->style, screens);
    h->store->pushSimpleNotice(
        {"sent:i1", "Sent!",
         "We asked Ann to accept \"report.pdf\". We'll let you know as soon as they answer.", 10});
    h->settle();
    QTest::qWait(300);
    settle();
    QWidget* window = h->notices->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &other);
    EXPECT_EQ(window->frameGeometry().right() + 1, 1280 - 12);
    EXPECT_EQ(window->frameGeometry().top(), 12);
    screenshot("notice-over-another-window");
}

TEST_F(SimpleDesktopTest, WindowsOnScreen) {
    QCursor::setPos(300, 200);
    settle();
    h->book(Json::array({{{"id", "c1"}, {"email", "ann@example.com"}, {"label", "Ann"}},
                         {{"id", "c2"}, {"email", "bo@example.com"}}}));
    h->send = std::make_unique<SimpleSendWindow>(*h->store, h->clock, h->style, screens,
                                                 [this] { return h->clock.now(); });
    h->claim("i1", "Ann");
    h->send->presentWhenReady(h->clock.now(), std::nullopt);
    h->settle();
    ASSERT_NE(h->send->window(), nullptr);
    QTest::qWait(200);
    settle();
    EXPECT_EQ(h->send->window()->frameGeometry().topLeft(), QPoint(312, 212));
    screenshot("send-window");
    h->send->window()->hide();

    h->receive = std::make_unique<SimpleReceiveWindow>(*h->store, h->style, screens, "/home/u");
    h->event({{"type", "incoming_request"},
              {"request",
               {{"requestId", "r1"},
                {"fromEmail", "ann@example.com"},
                {"entryCount", 1},
                {"totalBytes", 1'200'000},
                {"topLevelNames", {"report.pdf"}}}}});
    QTest::qWait(200);
    settle();
    ASSERT_NE(h->receive->window(), nullptr);
    EXPECT_TRUE(h->receive->window()->isVisible());
    const QRect frame = h->receive->window()->frameGeometry();
    EXPECT_NEAR(frame.center().x(), 640, 1);
    screenshot("incoming-window");

    h->notices = std::make_unique<SimpleNoticeWindow>(*h->store, h->style, screens);
    h->store->pushSimpleNotice({"s:t1", "Ann said yes!", "Sending \"report.pdf\" now.", 8});
    h->store->pushSimpleNotice(
        {"r:t2", "Your file from Ann has arrived!", "It is saved in Downloads.", 30, Transfer{}});
    h->settle();
    QWidget card;
    card.setWindowTitle("Ombrix");
    auto* column = new QVBoxLayout(&card);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(new ModeChoiceCard(*h->store, h->style));
    card.setFixedWidth(380);
    card.move(40, 420);
    card.show();
    card.adjustSize();
    screenshot("all-windows");
}

}  // namespace
}  // namespace omx::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<omx::test::ChildProcess> server;
    std::string display;
    if (!::testing::GTEST_FLAG(list_tests)) server = omx::test::startServer(display);
    if (server) {
        qputenv("DISPLAY", QByteArray::fromStdString(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    int status = 0;
    {
        QApplication app(argc, argv);
        for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/") +
                                              QLatin1String(file));
        }
        QApplication::setFont(QFont(omx::test::pinnedFonts().text));
        status = RUN_ALL_TESTS();
    }
    if (server && server->signal(SIGTERM)) server->waitExit();
    return status;
}
