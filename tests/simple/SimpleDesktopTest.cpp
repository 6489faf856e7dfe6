// Simple mode's windows on a real X server (Xvfb) without a window manager: where they go,
// that the notice window leaves the focus where it was, and screenshots for a look by eye.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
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
#include "support/XServer.h"
#include "support/qt/WidgetTesting.h"

namespace omx::test {

namespace {

// The path is a macro set at build time. screenshot creates the folder when it is first needed.
const QString kArtifacts = QStringLiteral(OMX_TEST_ARTIFACTS);

// main picks the platform before the application exists, so this tells whether the virtual server
// came up.
bool onX() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The whole screen as the X server draws it, once every shown window is on it.
void screenshot(const QString& name) {
    // A window that is shown but not yet exposed could be left out of the picture. The ASSERTs
    // here end only this helper, and the calling test carries on.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
    }
    settle();
    QDir().mkpath(kArtifacts);
    // Window id 0 stands for the whole screen, so overlapping windows are captured as they lie.
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(kArtifacts + "/" + name + ".png"));
}

// The harness is held by pointer so that it is built only after the check for X. A skipped test
// creates no windows.
class SimpleDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onX()) GTEST_SKIP() << "no X server (Xvfb is not installed)";
        h = std::make_unique<SimpleHarness>();
        h->signIn();
    }
    // h is declared before screens, so plain member destruction would take screens away first,
    // while windows built with it still existed. Resetting here turns that order round. After a
    // skip h is empty and the reset does nothing.
    void TearDown() override { h.reset(); }
    std::unique_ptr<SimpleHarness> h;
    QtScreens screens;
};

TEST_F(SimpleDesktopTest, NoticeWindowLeavesTheFocusWhereItWas) {
    // Another window must hold the focus before the notice appears, or the later check of the
    // active window would prove nothing.
    QWidget other;
    other.setWindowTitle("Somebody else's window");
    other.resize(400, 300);
    other.move(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    // Built with the real screens in place of the harness's fake one, so the position is worked
    // out from the X screen.
    h->notices = std::make_unique<SimpleNoticeWindow>(*h->store, h->style, screens);
    h->store->pushSimpleNotice(
        {"sent:i1", "Sent!",
         "We asked Ann to accept \"report.pdf\". We'll let you know as soon as they answer.", 10});
    h->settle();
    QWidget* window = h->notices->window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();
    EXPECT_TRUE(window->isVisible());
    // Checked only after the notice is exposed and events have settled, so that a late change of
    // focus would show up here.
    EXPECT_EQ(QApplication::activeWindow(), &other);
    // QRect::right() is the last pixel inside the frame, hence the + 1. With a 12 pixel margin the
    // edge lies at 1268 and right() gives 1267.
    EXPECT_EQ(window->frameGeometry().right() + 1, 1280 - 12);
    EXPECT_EQ(window->frameGeometry().top(), 12);
    screenshot("notice-over-another-window");
}

TEST_F(SimpleDesktopTest, WindowsOnScreen) {
    // The pointer has to be in place before the send window opens, since the window's position
    // follows from it.
    QCursor::setPos(300, 200);
    settle();
    h->book(Json::array({{{"id", "c1"}, {"email", "ann@example.com"}, {"label", "Ann"}},
                         {{"id", "c2"}, {"email", "bo@example.com"}}}));
    // Replaces the window that the harness made on its fake screen. The claim comes afterwards, so
    // the new window is there when the intent arrives.
    h->send = std::make_unique<SimpleSendWindow>(*h->store, h->clock, h->style, screens,
                                                 [this] { return h->clock.now(); });
    h->claim("i1", "Ann");
    h->send->presentWhenReady(h->clock.now(), std::nullopt);
    h->settle();
    ASSERT_NE(h->send->window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h->send->window()));
    settle();
    // 12 pixels right of and below the pointer: 300 + 12 and 200 + 12.
    EXPECT_EQ(h->send->window()->frameGeometry().topLeft(), QPoint(312, 212));
    screenshot("send-window");
    // Hidden so that it does not appear in the later pictures, which take in the whole screen.
    h->send->window()->hide();

    h->receive = std::make_unique<SimpleReceiveWindow>(*h->store, h->style, screens, "/home/u");
    h->event({{"type", "incoming_request"},
              {"request",
               {{"requestId", "r1"},
                {"fromEmail", "ann@example.com"},
                {"entryCount", 1},
                {"totalBytes", 1'200'000},
                {"topLevelNames", {"report.pdf"}}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->receive->window() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h->receive->window()));
    settle();
    EXPECT_TRUE(h->receive->window()->isVisible());
    const QRect frame = h->receive->window()->frameGeometry();
    // QRect::center() rounds down for even sizes. A frame 400 wide starting at 440 is exactly
    // centred on 1280, yet center() gives 639, so one pixel is allowed.
    EXPECT_NEAR(frame.center().x(), 640, 1);
    screenshot("incoming-window");

    h->notices = std::make_unique<SimpleNoticeWindow>(*h->store, h->style, screens);
    h->store->pushSimpleNotice({"s:t1", "Ann said yes!", "Sending \"report.pdf\" now.", 8});
    h->store->pushSimpleNotice(
        {"r:t2", "Your file from Ann has arrived!", "It is saved in Downloads.", 30, Transfer{}});
    h->settle();
    // A plain window that carries the mode card for the last picture. The layout makes the card
    // its child, so both go when this local goes out of scope.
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

// The platform is chosen through the environment, which Qt reads when QApplication is constructed,
// so the server and variables must be ready before that.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<omx::test::ChildProcess> server;
    std::string display;
    // Listing the tests needs no display, so no server is started for it. Without a server the run
    // goes offscreen and the tests skip themselves.
    if (!::testing::GTEST_FLAG(list_tests)) server = omx::test::startXvfb(140, 180, display);
    if (server) {
        qputenv("DISPLAY", QByteArray::fromStdString(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Keeps the run away from the desktop session it was started in.
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    int status = 0;
    {
        // The inner scope destroys the application, and with it the X connection, before the
        // server is told to stop. The other way round the connection would break under a live
        // application.
        QApplication app(argc, argv);
        omx::test::usePinnedFonts();
        status = RUN_ALL_TESTS();
    }
    // Waits only when the signal was delivered, so a failed one cannot leave the run hanging here.
    if (server && server->signal(SIGTERM)) server->waitExit();
    return status;
}
