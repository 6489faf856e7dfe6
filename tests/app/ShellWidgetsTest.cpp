// The shell's Qt pieces, offscreen.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/qt/PanelRoot.h"
#include "app/qt/Shell.h"
#include "app/qt/StatusIcons.h"
#include "app/qt/StatusItem.h"
#include "desktop/SingleInstance.h"
#include "desktop/qt/HotKey.h"
#include "desktop/qt/InstanceServer.h"
#include "kit/Tokens.h"
#include "platform/Published.h"
#include "platform/UnixSocket.h"
#include "support/FakeScheduler.h"
#include "support/TempHome.h"
#include "support/qt/WidgetTesting.h"

namespace omx {
namespace {

// An appearance the test controls. The new scheme is stored before observers are notified, because
// they read it back through scheme().
class FixedAppearance final : public Appearance {
public:
    ColorScheme value = ColorScheme::light;
    Signal<> changed;
    ColorScheme scheme() const override { return value; }
    Subscription observe(std::function<void()> onChange) override {
        return changed.connect(std::move(onChange));
    }
    void change(ColorScheme scheme) {
        value = scheme;
        changed.notify();
    }
};

// Runs the event loop until the predicate holds or five seconds pass.
bool processUntil(const std::function<bool()>& predicate) {
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        // The predicate is checked before the time, so a condition that already holds returns true
        // without processing events.
        if (timer.elapsed() > 5000) return false;
        // Each pass is limited to about 20 ms so that a predicate set by another thread, which
        // posts no event here, is soon looked at again.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

QColor pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

TEST(StatusIconsTest, MenuBarIconSitsOnASquareCanvasInItsColour) {
    const QImage image = StatusIcons::menuBarImage(Qt::black, 1);
    ASSERT_EQ(image.size(), QSize(30, 30));
    // The canvas is 30 points on a side, so a ratio of 2 gives 60 pixels.
    EXPECT_EQ(StatusIcons::menuBarImage(Qt::black, 2).size(), QSize(60, 60));
    // The 22 points high drawing is centred: 4 empty rows above and below.
    for (int x = 0; x < 30; ++x) {
        for (const int y : {0, 1, 2, 3, 26, 27, 28, 29}) {
            ASSERT_EQ(pixel(image, x, y).alpha(), 0) << x << "," << y;
        }
    }
    // The triangle: 4 + (22 - 7) = 19 is its top edge; its middle is filled.
    EXPECT_EQ(pixel(image, 15, 20), QColor(Qt::black));
    const QImage attention = StatusIcons::menuBarImage(StatusIcons::kAttentionColor, 1);
    EXPECT_EQ(pixel(attention, 15, 20).rgb(), StatusIcons::kAttentionColor.rgb());
    // Attention overrides the scheme; without it the icon contrasts with the scheme, white on dark
    // and black on light.
    EXPECT_EQ(StatusIcons::iconColor(true, ColorScheme::dark), StatusIcons::kAttentionColor);
    EXPECT_EQ(StatusIcons::iconColor(false, ColorScheme::dark), QColor(Qt::white));
    EXPECT_EQ(StatusIcons::iconColor(false, ColorScheme::light), QColor(Qt::black));
}

TEST(StatusIconsTest, DockIconIsATealRoundedSquareWithAWhiteMark) {
    const QImage image = StatusIcons::dockIcon();
    ASSERT_EQ(image.size(), QSize(128, 128));
    EXPECT_EQ(pixel(image, 2, 2).alpha(), 0);
    // The square starts at 8, but its corner radius of 26 puts the arc's centre at (34, 34), and
    // this pixel is about 33 away from it.
    EXPECT_EQ(pixel(image, 10, 10).alpha(), 0);  // outside the rounded corner
    EXPECT_EQ(pixel(image, 64, 14).rgb(), QColor::fromRgbF(0.05f, 0.486f, 0.455f).rgb());
    // The triangle's corners lie 52 and 30 above the bottom edge of 128, so it spans y 76 to 98
    // and contains this point.
    EXPECT_EQ(pixel(image, 64, 84), QColor(Qt::white));  // inside the triangle
}

// The mark as it was drawn with the bold system font, here the pinned DejaVu Sans Bold: the
// icons draw it without the font and must look the same.
void drawFontMark(QPainter& painter, const QRectF& box, const QColor& color, double fontPixels,
                  double textBottom, const QPolygonF& triangle) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(static_cast<int>(fontPixels));
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(QStringLiteral("OMX"));
    // textBottom is measured upward from the bottom of the box, while Qt's y grows downward, so
    // the top of the text line is found by subtracting from the height.
    const double lineTop = box.height() - textBottom - metrics.height();
    painter.setFont(font);
    painter.setPen(color);
    // drawText takes the baseline, not the top of the line, hence the added ascent. Half the spare
    // width on the left centres the letters.
    painter.drawText(
        QPointF(box.x() + (box.width() - width) * 0.5, box.y() + lineTop + metrics.ascent()),
        QStringLiteral("OMX"));
    QPolygonF flipped;
    // The corners are given with y upward from the bottom of the box. In the menu bar box, at y 4
    // and 22 high, a corner at 7 lands at 4 + 22 - 7 = 19.
    for (const QPointF& corner : triangle) {
        flipped << QPointF(box.x() + corner.x(), box.y() + box.height() - corner.y());
    }
    // Without this the pen used for the text would also stroke the outline and make the triangle
    // larger.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(flipped);
}

QImage fontMenuBarImage(const QColor& color, qreal ratio) {
    // The side is in device pixels: a ratio of 1.5 gives 45.
    const int side = qRound(30 * ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is made, so the drawing below can use the same 30 point coordinates
    // at each ratio.
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents, and the empty parts have to be transparent for the
    // comparison.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawFontMark(painter, QRectF(0, 4, 30, 22), color, 10, 9,
                 QPolygonF({QPointF(10.5, 7), QPointF(19.5, 7), QPointF(15, 1.5)}));
    return image;
}

QImage fontDockIcon() {
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath rounded;
    // The teal square leaves a margin of 8 on each side of the 128 pixel canvas: 8 + 112 + 8.
    rounded.addRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
    painter.fillPath(rounded, QColor::fromRgbF(0.05f, 0.486f, 0.455f, 1.0f));
    drawFontMark(painter, QRectF(0, 0, 128, 128), Qt::white, 40, 62,
                 QPolygonF({QPointF(48, 52), QPointF(80, 52), QPointF(64, 30)}));
    return image;
}

TEST(StatusIconsTest, TheMarkLooksAsTheBoldFontDrewIt) {
    // The tray's 1x and 2x letters are stored at 16 levels: at most half a level off. Other
    // sizes fill the font's outlines unhinted: edges may differ, hardly anything else.
    struct Case {
        const char* name;
        QImage drawn;
        QImage expected;
        // The largest difference allowed in one channel of one pixel; 255 means no limit.
        int mostOff;
        // The share of all pixels that may differ by more than 64, about a quarter of the channel
        // range.
        double shareOffByAQuarter;
    };
    const QColor orange = StatusIcons::kAttentionColor;
    // Sixteen levels over 0 to 255 lie 17 apart, so rounding to the nearest is off by at most 8,
    // the limit for the 1x and 2x rows.
    const Case cases[] = {
        {"1x black", StatusIcons::menuBarImage(Qt::black, 1), fontMenuBarImage(Qt::black, 1), 8, 0},
        {"2x white", StatusIcons::menuBarImage(Qt::white, 2), fontMenuBarImage(Qt::white, 2), 8, 0},
        {"2x orange", StatusIcons::menuBarImage(orange, 2), fontMenuBarImage(orange, 2), 8, 0},
        {"1.5x", StatusIcons::menuBarImage(Qt::black, 1.5), fontMenuBarImage(Qt::black, 1.5), 255,
         0.02},
        {"dock", StatusIcons::dockIcon(), fontDockIcon(), 255, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both images are brought to one pixel format, so the raw channel values can be compared
        // directly.
        const QImage drawn = c.drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage expected = c.expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(drawn.size(), expected.size());
        int mostOff = 0;
        int offByAQuarter = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                // A pixel is as far off as its worst channel, alpha included, so a shape that
                // differs only in coverage is noticed too.
                const int off =
                    std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                              std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                mostOff = std::max(mostOff, off);
                if (off > 64) ++offByAQuarter;
            }
        }
        EXPECT_LE(mostOff, c.mostOff);
        // For the 1.5x icon this allows 0.02 * 45 * 45 = 40.5, so 40 pixels; for the dock icon
        // 0.01 * 128 * 128 allows 163.
        EXPECT_LE(offByAQuarter, c.shareOffByAQuarter * drawn.width() * drawn.height());
    }
}

TEST(PanelRootTest, FramesTheContentAtTheScaleAndClosesOnEscape) {
    PanelRoot root(ColorScheme::light);
    int closes = 0;
    std::vector<bool> pins;
    root.onClose = [&] { ++closes; };
    root.onPin = [&](bool pinned) { pins.push_back(pinned); };
    root.setMetrics(PanelMetrics{1.25, 572.8});
    // The metrics hold a scale and a logical height: 380 * 1.25 = 475 and 572.8 * 1.25 = 716.
    EXPECT_EQ(root.size(), QSize(475, 716));
    EXPECT_EQ(root.content()->geometry(), QRect(0, 0, 475, 716));

    // The panel has to be the active window before the key is sent, so that Escape reaches its
    // handling.
    ASSERT_TRUE(test::activate(&root));
    QTest::keyClick(&root, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);

    EXPECT_TRUE(root.pinned());
    // The root starts pinned, so this call changes nothing. onPin reports changes only, and four
    // calls give just false and true.
    root.setPinned(true);
    root.setPinned(false);
    root.setPinned(false);
    root.setPinned(true);
    EXPECT_EQ(pins, (std::vector<bool>{false, true}));
}

TEST(StatusItemTest, AClickReachesTheDropViewAndTheIconFollowsAttention) {
    FixedAppearance appearance;
    StatusItem item(appearance);
    int clicks = 0;
    item.dropView().onClick = [&] { ++clicks; };
    // A context activation belongs to the menu and must not count as a click; only the trigger
    // that follows does.
    emit item.trayIcon()->activated(QSystemTrayIcon::Context);
    emit item.trayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(clicks, 1);

    const auto iconImage = [&] {
        // Samples the middle of the triangle, which is filled with the icon's colour.
        return item.trayIcon()->icon().pixmap(QSize(30, 30)).toImage().pixelColor(15, 20).rgb();
    };
    EXPECT_EQ(iconImage(), QColor(Qt::black).rgb());
    item.setAttention(true);
    EXPECT_EQ(iconImage(), StatusIcons::kAttentionColor.rgb());
    item.setToolTip("Ombrix:  1\u2191");
    EXPECT_EQ(item.trayIcon()->toolTip(), QString::fromUtf8("Ombrix:  1\u2191"));
    // Offscreen there is no tray at all.
    EXPECT_FALSE(item.presence().available);
}

// A tray that counts how often it is asked.
class CountingTray final : public TrayQuery {
public:
    // Kept outside the tray because StatusItem takes ownership of the query object; through the
    // reference a test can still change the answers and read the count.
    struct State {
        int asked = 0;
        bool available = true;
        std::optional<Rect> geometry;
        QWidget* window = nullptr;
    };
    explicit CountingTray(State& state) : state_(state) {}
    bool available() const override {
        // Only available() counts, so one reading of the tray's presence adds one, whether or not
        // the geometry is read as well.
        ++state_.asked;
        return state_.available;
    }
    std::optional<Rect> geometry() const override { return state_.geometry; }
    QWidget* iconWindow() const override { return state_.window; }

private:
    State& state_;
};

// Files dragged from a file manager onto the icon an XEmbed tray holds.
TEST(StatusItemTest, FilesDroppedOnTheEmbeddedIconAreTakenAndOtherDragsAreNot) {
    FixedAppearance appearance;
    QWidget window;
    CountingTray::State tray{.geometry = Rect{0, 0, 24, 24}, .window = &window};
    StatusItem item(appearance, std::make_unique<CountingTray>(tray));
    int entered = 0;
    std::vector<std::vector<std::string>> dropped;
    item.dropView().onEnter = [&] { ++entered; };
    item.dropView().onDrop = [&](std::vector<std::string> paths) {
        dropped.push_back(std::move(paths));
    };
    // The window belongs to the tray, so the status item has to turn on drops for it itself; Qt
    // widgets refuse them by default.
    EXPECT_TRUE(window.acceptDrops());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/home/me/a.txt"), QUrl::fromLocalFile("/home/me/b c.pdf")});
    QMimeData text;
    text.setText("not a file");
    // This drag does carry a URL, but not one of a local file, so checking only for the presence
    // of URLs would wrongly accept it.
    text.setUrls({QUrl("https://example.com/")});
    const QPoint at(4, 4);
    for (QMimeData* data : {&text, &files}) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent delivers before it returns, so the event's accepted state can be read straight
        // away.
        QCoreApplication::sendEvent(&window, &enter);
        EXPECT_EQ(enter.isAccepted(), data == &files);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        EXPECT_EQ(drop.isAccepted(), data == &files);
        if (data == &files) {
            // The source offers both copy and move. Taking it as a copy keeps the file manager
            // from treating the files as moved away.
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        }
    }
    // The refused drag must not have reached the drop view, so only the files count.
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(dropped,
              (std::vector<std::vector<std::string>>{{"/home/me/a.txt", "/home/me/b c.pdf"}}));
}

TEST(StatusItemTest, TheIconWatchAsksTheTrayOnlyAfterTheTrayMovedTheIcon) {
    FixedAppearance appearance;
    CountingTray::State tray{.geometry = Rect{100, 0, 24, 24}};
    StatusItem item(appearance, std::make_unique<CountingTray>(tray));
    // Building the item reads the tray once; the watch below works from that stored answer.
    EXPECT_EQ(tray.asked, 1);
    const std::vector<ScreenInfo> screens{{{0, 0, 1920, 1080}, {0, 30, 1920, 1050}}};
    test::FakeScheduler scheduler;
    std::vector<std::string> logged;
    IconVisibilityCheck check(
        scheduler,
        {[&] { return statusItemIsVisible(item.presence(), screens); },
         [&] { return item.presence().geometry.value_or(Rect{}); }, [](const std::string&) {},
         [&](const std::string& line) { logged.push_back(line); }, [] {}, [] {},
         [] { return false; }, [] {}});
    check.schedule(true);
    scheduler.advance(IconVisibilityCheck::kDelay);
    // Ten rounds of the watch must add no question, as nothing about the icon has changed.
    for (int i = 0; i < 10; ++i)
        scheduler.advance(IconVisibilityCheck::kWatchInterval);
    EXPECT_EQ(tray.asked, 1);
    EXPECT_EQ(logged, std::vector<std::string>{"menu-bar icon visible: true"});

    // An XEmbed tray takes the icon into a window of its own, off every screen.
    QWidget window;
    tray.window = &window;
    tray.geometry = Rect{-500, -500, 24, 24};
    // No event announced the new window. The watch notices by itself that the icon is now held by
    // another window, and asks once more.
    scheduler.advance(IconVisibilityCheck::kWatchInterval);
    EXPECT_EQ(tray.asked, 2);
    EXPECT_EQ(logged.back(), "menu-bar icon visible: false");

    // It moves the icon onto the screen: that window's own events tell.
    tray.geometry = Rect{200, 0, 24, 24};
    window.show();
    window.move(40, 40);
    // A show and a move may cause more than one question, so the test waits for the first, lets
    // the events settle and takes the count reached as the new baseline.
    ASSERT_TRUE(processUntil([&] { return tray.asked > 2; }));
    test::settle();
    const int askedAfterMove = tray.asked;
    for (int i = 0; i < 10; ++i)
        scheduler.advance(IconVisibilityCheck::kWatchInterval);
    EXPECT_EQ(tray.asked, askedAfterMove);
    EXPECT_EQ(logged, (std::vector<std::string>{"menu-bar icon visible: true",
                                                "menu-bar icon visible: false",
                                                "menu-bar icon visible: true"}));
    // Placing a panel under the icon asks afresh.
    EXPECT_EQ(item.freshPresence().geometry, (Rect{200, 0, 24, 24}));
    // freshPresence skips the stored answer, at the cost of exactly one question.
    EXPECT_EQ(tray.asked, askedAfterMove + 1);
}

// The offscreen platform has no X connection. Registering must then do nothing, and grabbed() has
// to report that the shortcut is not active.
TEST(HotKeyTest, WithoutX11NothingIsGrabbedAndNothingFails) {
    HotKey key;
    key.registerHotKey(HotKeyBinding::kKeyCodeR, HotKeyBinding::kLaunchModifiers, [] {});
    EXPECT_FALSE(key.grabbed());
}

class InstanceServerTest : public testing::Test {
protected:
    test::TempHome home;
    // Declared after home because its initializer uses that path.
    std::filesystem::path socket = home.path() / "instance";
    std::vector<InstanceMessage> received;

    // Forwards from another thread while this one runs the event loop.
    bool forward(const InstanceMessage& message) {
        // -1 means still running; the thread stores 0 or 1 when forward returns.
        std::atomic<int> outcome{-1};
        // forward waits for the server's answer, and the server needs this thread's event loop to
        // give it. Called here directly, it would only wait for its timeout.
        std::thread sender([&] {
            outcome = SingleInstance::forward(socket, message, ::getuid(),
                                              std::chrono::milliseconds(2000));
        });
        processUntil([&] { return outcome >= 0; });
        // The lambda captures locals by reference, so the thread has to end before they go out of
        // scope, even if the wait above timed out.
        sender.join();
        return outcome == 1;
    }

    // Sends bytes as they are, then ends its side; answers what came back until the server
    // closed.
    std::string exchange(const std::string& bytes) {
        std::atomic<bool> done{false};
        std::string answer;
        std::thread peer([&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const auto address = unixSocketAddress(socket.string());
            // If connecting fails, the answer stays empty, the same as when the server closes
            // without a word.
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
                writeAll(fd, bytes.data(), bytes.size());
                ::shutdown(fd, SHUT_WR);
                char buffer[256];
                // Reads until recv returns 0, meaning that the server closed its side, or an
                // error.
                for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                    answer.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(fd);
            // Set last, so that the wait ends only after the whole exchange; the answer itself is
            // read after the join.
            done = true;
        });
        processUntil([&] { return done.load(); });
        peer.join();
        return answer;
    }
};

TEST_F(InstanceServerTest, TakesAMessageOfThisUserAndAnswersIt) {
    InstanceServer server(::getuid(), [&](InstanceMessage m) { received.push_back(std::move(m)); });
    ASSERT_TRUE(server.listen(socket));
    EXPECT_TRUE(forward({{"ombrix://send?path=/a"}}));
    // A message without arguments is valid: it is a plain second start, which asks the running
    // instance to reopen its panel.
    EXPECT_TRUE(forward({}));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].arguments, (std::vector<std::string>{"ombrix://send?path=/a"}));
    EXPECT_TRUE(received[1].reopens());
}

TEST_F(InstanceServerTest, DropsALineTooLongOrNotAMessageWithoutAnAnswer) {
    InstanceServer server(::getuid(), [&](InstanceMessage m) { received.push_back(std::move(m)); });
    ASSERT_TRUE(server.listen(socket));
    // More than the limit and still no end of line: the server stops reading.
    EXPECT_EQ(exchange(std::string(InstanceMessage::kMaxBytes + 4096, 'a')), "");
    // A complete line within the limit, but not an encoded message; the case after it closes
    // without sending a byte.
    EXPECT_EQ(exchange("garbage\n"), "");
    EXPECT_EQ(exchange(""), "");
    EXPECT_TRUE(received.empty());
    // A proper message after three bad connections shows that the server still serves, and that
    // the empty answers above were refusals.
    EXPECT_EQ(exchange(InstanceMessage{{"--hidden"}}.encode()), InstanceMessage::kAck);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].arguments, std::vector<std::string>{"--hidden"});
}

TEST_F(InstanceServerTest, StoppingRemovesOnlyItsOwnSocketFile) {
    struct stat info {};
    {
        InstanceServer server(::getuid(), [](InstanceMessage) {});
        ASSERT_TRUE(server.listen(socket));
        ASSERT_EQ(::stat(socket.c_str(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        // No permission bit is set for the group or for others, so only the owner can connect
        // through the file.
        EXPECT_EQ(info.st_mode & 077, 0u);
        server.stop();
        EXPECT_FALSE(server.listening());
        EXPECT_FALSE(std::filesystem::exists(socket));
    }
    // The path now belongs to a later instance, which must keep it.
    InstanceServer later(::getuid(), [&](InstanceMessage m) { received.push_back(std::move(m)); });
    {
        InstanceServer earlier(::getuid(), [](InstanceMessage) {});
        ASSERT_TRUE(earlier.listen(socket));
        // The second listen takes over the path while the first server is still alive. The first
        // is then destroyed at the end of this block, and its cleanup must notice that the file is
        // no longer its own.
        ASSERT_TRUE(later.listen(socket));
    }
    EXPECT_TRUE(forward({}));
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(InstanceServerTest, RefusesAPeerOfAnotherUser) {
    // The server expects another user, so this process is the stranger.
    InstanceServer server(::getuid() + 1,
                          [&](InstanceMessage m) { received.push_back(std::move(m)); });
    ASSERT_TRUE(server.listen(socket));
    // The peer's user id does not match the expected one, so the message is neither acknowledged
    // nor handed on.
    EXPECT_FALSE(forward({{"ombrix://send?path=/a"}}));
    EXPECT_TRUE(received.empty());
}

TEST_F(InstanceServerTest, TakesOverAStaleSocket) {
    // What a crashed instance leaves: a socket file nobody listens on.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const auto address = unixSocketAddress(socket.string());
    // Binding creates the file, and closing the descriptor does not remove it. No listen call is
    // made, so a connection to it is refused.
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&*address), sizeof *address), 0);
    ::close(stale);
    ASSERT_TRUE(std::filesystem::exists(socket));
    InstanceServer server(::getuid(), [&](InstanceMessage m) { received.push_back(std::move(m)); });
    // A plain bind would fail because the path exists, so the server has to replace the dead file
    // first.
    ASSERT_TRUE(server.listen(socket));
    EXPECT_TRUE(forward({}));
    EXPECT_EQ(received.size(), 1u);
}

// The shell with no tray (offscreen): the dock icon and the detached panel stand in.
class ShellTest : public testing::Test {
protected:
    // Comes first because the log and the bundle below are built from its path.
    test::TempHome home;
    test::FakeScheduler scheduler;
    NotificationCenter notifications;
    FixedAppearance appearance;
    PanelLog log{scheduler, home.path()};
    Bundle bundle{home.path()};
    PanelMetrics metrics;
    std::string title;
    bool attention = false;
    std::vector<std::pair<std::vector<std::string>, std::string>> composed;
    int quitAsks = 0;
    int willShow = 0;
    int visibilityChanges = 0;
    std::vector<PanelRoot*> built;   // the roots the panel view was put into, in order
    std::vector<bool> iconWhenTold;  // whether the icon was there when statusItemShown ran
    // Comes last: its hooks and references use the members above, so it has to be built after them
    // and destroyed before them.
    Shell shell{scheduler,
                notifications,
                appearance,
                log,
                bundle,
                {[this] { return title; },
                 [this] { return attention; },
                 [] { return false; },
                 [] { return 1.0; },
                 [this] { return metrics; },
                 [this](const PanelMetrics& value) { metrics = value; },
                 nullptr,
                 [this](std::vector<std::string> paths, std::string source) {
                     // The prefix records which of the two compose hooks ran, so a test can tell a
                     // send made at once from one that waits until the application is ready.
                     composed.emplace_back(std::move(paths), "now " + source);
                 },
                 [this](std::vector<std::string> paths, std::string source) {
                     composed.emplace_back(std::move(paths), "when ready " + source);
                 },
                 {[this](QuitGate::Reply) { ++quitAsks; }, [](QuitGate::Reply) {},
                  [] { return std::function<void()>(); }, [] {}, [] {}},
                 [this](PanelRoot& root) { built.push_back(&root); }}};

    void launch(bool hidden) {
        // Set before the status item is created, since the callback runs during that call; a later
        // assignment would miss it.
        shell.statusItemShown = [this] {
            iconWhenTold.push_back(shell.statusItem() && shell.statusItem()->trayIcon() &&
                                   shell.statusItem()->trayIcon()->isVisible());
        };
        shell.createStatusItem();
        shell.createPopover({.willShow = [this] { ++willShow; },
                             .visibilityChanged = [this] { ++visibilityChanges; }});
        shell.observePanelRequests();
        shell.observeDesktopsAndActivation();
        shell.registerHotKey();
        // A hidden launch runs the same steps, and only this flag keeps the panel from opening by
        // itself.
        shell.scheduleVisibilityCheck(hidden);
    }
    QRect screenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(ShellTest, WithoutATrayTheDetachedPanelAndLaterTheStandInAppear) {
    launch(false);
    EXPECT_EQ(shell.dockIcon(), nullptr);
    scheduler.advance(IconVisibilityCheck::kDelay);
    // A tray starting with the session gets a few seconds before the stand-in shows.
    EXPECT_EQ(shell.dockIcon(), nullptr);
    scheduler.advance(IconVisibilityCheck::kStandInGrace);
    ASSERT_NE(shell.dockIcon(), nullptr);
    EXPECT_TRUE(shell.dockIcon()->isVisible());
    EXPECT_FALSE(shell.popover()->isVisible());
    ASSERT_NE(shell.detached(), nullptr);
    ASSERT_TRUE(shell.detached()->isVisible());
    const Rect frame = shell.detached()->frame();
    // The detached panel keeps 12 points from the right and the top of the available area, as in
    // the placement tests.
    EXPECT_EQ(frame.maxX(), screenArea().x() + screenArea().width() - 12);
    EXPECT_EQ(frame.y, screenArea().y() + 12);
    EXPECT_EQ(shell.detached()->window().width(), 380);
    // The log has to be written out before the file is read back.
    log.flush();
    std::ifstream in(home.path() / ".omx" / "panel.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(" started (build ?)\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(" menu-bar icon visible: false\n"), std::string::npos);
}

TEST_F(ShellTest, TellsOnceTheIconIsInTheTray) {
    launch(true);
    // The shell told during launch, with the icon already visible; the check that runs later must
    // not tell again.
    EXPECT_EQ(iconWhenTold, std::vector<bool>{true});
    scheduler.advance(IconVisibilityCheck::kDelay);
    EXPECT_EQ(iconWhenTold.size(), 1u);
}

TEST_F(ShellTest, EscapeAndTheDockIconCloseAndReopenThePanel) {
    launch(false);
    scheduler.advance(IconVisibilityCheck::kDelay + IconVisibilityCheck::kStandInGrace);
    ASSERT_TRUE(shell.detached()->isVisible());
    // Calls the same callback that the Escape key triggers in the panel root.
    shell.detached()->root().onClose();
    EXPECT_FALSE(shell.detached()->isVisible());
    QTest::mouseClick(shell.dockIcon(), Qt::LeftButton);
    // The click only asks for the panel; the opening is queued on the scheduler and runs here.
    scheduler.drain();
    EXPECT_TRUE(shell.detached()->isVisible());
}

TEST_F(ShellTest, HiddenStartOpensNothingUntilALaterPlainStart) {
    launch(true);
    scheduler.advance(IconVisibilityCheck::kDelay);
    EXPECT_FALSE(shell.panel().isOpen());
    // A second start that is itself hidden, as at login, must not open the panel; the empty
    // message after it does.
    shell.handle({{InstanceMessage::kHidden}});
    scheduler.drain();
    EXPECT_FALSE(shell.panel().isOpen());
    shell.handle({});
    scheduler.drain();
    EXPECT_TRUE(shell.panel().isOpen());
}

TEST_F(ShellTest, SendUrlsOpenThePanelAndComposeDropsComposeToo) {
    launch(true);
    shell.handle({{"ombrix://send?path=/a&path=/b", "ombrix://other?path=/c"}});
    scheduler.drain();
    EXPECT_TRUE(shell.panel().isOpen());
    ASSERT_TRUE(shell.statusItem());
    // Files dropped on the icon go through the immediate hook, while the URL's files waited for
    // readiness; the URL with another host left no entry.
    EXPECT_TRUE(shell.statusItem()->dropView().performDrop({"/d"}));
    EXPECT_EQ(composed, (std::vector<std::pair<std::vector<std::string>, std::string>>{
                            {{"/a", "/b"}, "when ready finder"}, {{"/d"}, "now drop"}}));
}

TEST_F(ShellTest, StatusRefreshAndQuitFromTheMenu) {
    launch(true);
    title = " 2\u2191";
    attention = true;
    shell.refreshStatus();
    // The title brings its own leading space, hence the two spaces after the colon.
    EXPECT_EQ(shell.statusItem()->trayIcon()->toolTip(), QString::fromUtf8("Ombrix:  2\u2191"));
    EXPECT_TRUE(shell.statusItem()->attention());
    // Quit is the last entry of the menu, so this test depends on that order.
    shell.statusItem()->menu().actions().back()->trigger();
    EXPECT_EQ(quitAsks, 1);
}

TEST_F(ShellTest, OpeningAndClosingThePanelTellsTheApplication) {
    launch(true);
    EXPECT_EQ(visibilityChanges, 0);
    shell.handle({});
    scheduler.drain();
    ASSERT_TRUE(shell.panel().isOpen());
    EXPECT_EQ(willShow, 1);
    // One opening may report more than one change, so the count is kept as a baseline and not
    // compared with a fixed number.
    const int shown = visibilityChanges;
    EXPECT_GE(shown, 1);
    shell.panel().close();
    EXPECT_GT(visibilityChanges, shown);
}

TEST_F(ShellTest, EachPanelWindowGetsItsViewWhenItFirstOpens) {
    launch(true);
    scheduler.advance(IconVisibilityCheck::kDelay);
    EXPECT_TRUE(built.empty());
    shell.handle({});
    scheduler.drain();
    ASSERT_TRUE(shell.panel().isOpen());
    // Which window opens depends on the tray, so the test takes the root of the one that is
    // visible.
    PanelRoot* opened =
        &(shell.detached() && shell.detached()->isVisible() ? shell.detached()->root()
                                                            : shell.popover()->root());
    EXPECT_EQ(built, std::vector<PanelRoot*>{opened});
    shell.panel().close();
    shell.handle({});
    scheduler.drain();
    ASSERT_TRUE(shell.panel().isOpen());
    // Opening again reuses the view; a second call would fill the same root twice.
    EXPECT_EQ(built.size(), 1u);
}

std::uint32_t rgbOf(const QColor& color) {
    // Drops the alpha byte, because the tokens are 24 bit colours and QColor::rgb() sets it to
    // 255.
    return color.rgb() & 0xFFFFFFu;
}

TEST_F(ShellTest, AnAppearanceChangeRedrawsEveryPanelInItsColours) {
    launch(false);
    scheduler.advance(IconVisibilityCheck::kDelay);
    ASSERT_TRUE(shell.detached()->isVisible());
    PanelRoot& open = shell.detached()->root();
    // The popover was never opened here, yet it has to follow the change too, or it would later
    // open in the old colours.
    PanelRoot& closed = shell.popover()->root();
    // A view inside the open panel, drawn with the panel's style.
    auto* label = new QLabel(QStringLiteral("Ombrix"), open.content());
    open.style().setTextColor(label, Tokens::ink);
    label->show();
    const auto background = [](const PanelRoot& root) {
        return rgbOf(root.content()->palette().color(QPalette::Window));
    };
    const auto shown = [&] {
        // The point lies near the lower right of the 380 by 640 panel, away from the label, so it
        // shows the plain background as really painted and not just as the palette states it.
        return rgbOf(test::render(&shell.detached()->window()).pixelColor(370, 600));
    };
    EXPECT_EQ(background(open), Tokens::panel.light);
    EXPECT_EQ(shown(), Tokens::panel.light);

    appearance.change(ColorScheme::dark);
    EXPECT_EQ(background(open), Tokens::panel.dark);
    EXPECT_EQ(background(closed), Tokens::panel.dark);
    // The label was styled before the change and is not touched again by the test; the panel's
    // style has to remember it and apply the new ink colour.
    EXPECT_EQ(rgbOf(label->palette().color(QPalette::WindowText)), Tokens::ink.dark);
    EXPECT_EQ(open.style().scheme(), ColorScheme::dark);
    EXPECT_EQ(shown(), Tokens::panel.dark);
    EXPECT_TRUE(shell.detached()->isVisible());

    // Going back shows that the colours follow each change and not only the first.
    appearance.change(ColorScheme::light);
    EXPECT_EQ(background(open), Tokens::panel.light);
    EXPECT_EQ(rgbOf(label->palette().color(QPalette::WindowText)), Tokens::ink.light);
}

}  // namespace
}  // namespace omx
