// Simple mode's windows at every text size on small and large screens, with the pointer near each
// corner: every window inside the screen, where the placement rules put it, in screen pixels.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "SimpleHarness.h"
#include "kit/PanelMetrics.h"
#include "kit/qt/StyledButton.h"

namespace omx::test {
namespace {

struct ScreenCase {
    const char* name;
    double width;
    double height;
};

constexpr ScreenCase kScreens[] = {{"1280x800", 1280, 800}, {"1920x1080", 1920, 1080}};
// The visible frame leaves a 25-pixel bar at the top.
constexpr double kBar = 25;
// Distance of the pointer from the edges of the visible frame. It is more than the 20-pixel margin
// of the send window, so near the top left the window follows the pointer, while near the far
// edges it has to be pushed back.
constexpr double kCorner = 30;

// 68 + 12 = 80 characters without a blank to wrap at, and the file name below has 196 + 4 = 200.
// They try whether a window grows past the screen or pushes its controls out.
const std::string kLongEmail = std::string(68, 'a') + "@example.org";
const std::string kLongName = std::string(196, 'f') + ".pdf";

// Holds the harness by reference, so a Place is good only during the check it is passed to.
struct Place {
    SimpleHarness& h;
    ScreenCase screen;
    Point pointer;

    // For the 1280x800 screen this is x 0, y 25, 1280 wide and 775 high.
    QRect visible() const { return {0, int(kBar), int(screen.width), int(screen.height - kBar)}; }
    // Names the combination in a failure message, as the same expectations run for many of them.
    std::string where() const {
        return std::string(screen.name) + " pointer " + std::to_string(int(pointer.x)) + "," +
               std::to_string(int(pointer.y)) + " scale " + std::to_string(h.style.scale());
    }
};

std::vector<Point> corners(const ScreenCase& s) {
    // The top pair is measured from below the bar: on 1280x800 the points are (30, 55), (1250,
    // 55), (30, 770) and (1250, 770).
    return {{kCorner, kBar + kCorner},
            {s.width - kCorner, kBar + kCorner},
            {kCorner, s.height - kCorner},
            {s.width - kCorner, s.height - kCorner}};
}

template <typename Check>
void everywhere(Check check) {
    // Eight runs for each text size: two screens times four corners. A failed ASSERT inside the
    // check leaves only that call, so the remaining combinations still run.
    for (const auto& level : PanelMetrics::levels) {
        for (const auto& screen : kScreens) {
            for (const Point pointer : corners(screen)) {
                // A new harness for each run keeps windows, store and notices of one combination
                // out of the next. Screens and pointer are set before the check, which is where
                // windows get presented.
                SimpleHarness h(ColorScheme::light, level.scale);
                h.screens.list = {{{0, 0, screen.width, screen.height},
                                   {0, kBar, screen.width, screen.height - kBar}}};
                h.screens.mouse = pointer;
                check(Place{h, screen, pointer});
            }
        }
    }
}

// Every visible control of the window lies within it.
void expectControlsInside(QWidget* window, const std::string& where) {
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Hidden controls may have no valid place yet, and a child that is a window of its own has
        // its own position on the screen, so neither is held to this rectangle.
        if (!child->isVisible() || child->isWindow()) continue;
        // A child's own position is relative to its direct parent; mapping it to the window makes
        // nested controls comparable with window->rect().
        const QRect at(child->mapTo(window, QPoint(0, 0)), child->size());
        EXPECT_TRUE(window->rect().contains(at))
            << where << ": " << child->metaObject()->className() << " "
            << child->objectName().toStdString();
    }
}

TEST(SimpleScreens, TheSendWindowSitsBesideThePointerInsideTheScreen) {
    everywhere([](const Place& p) {
        p.h.signIn();
        p.h.book(Json::array({{{"id", "c1"}, {"email", kLongEmail}}}));
        p.h.claim("i1");
        // Presenting is asked for while the contacts are still to be answered; the window is
        // looked at only after the reply below.
        p.h.send->presentWhenReady(p.h.clock.now(), std::nullopt);
        p.h.reply("contacts",
                  CommandResult::success(Json::array({{{"id", "c1"}, {"email", kLongEmail}}})));
        QWidget* window = p.h.send->window();
        ASSERT_NE(window, nullptr) << p.where();
        ASSERT_TRUE(window->isVisible()) << p.where();
        const QRect frame = window->frameGeometry();
        const QRect v = p.visible();
        // A margin of 20 on all four sides. It also guarantees that the lower bound of each clamp
        // below does not exceed the upper one, which std::clamp requires.
        EXPECT_TRUE(v.adjusted(20, 20, -20, -20).contains(frame)) << p.where();
        // The window starts 12 right of and below the pointer, then is pushed inside the margin.
        // With the pointer at x 1250 on the 1280 screen, a 320 wide frame would start at 1262 and
        // is moved to 1280 - 320 - 20 = 940. Left plus width is used because QRect::right() is one
        // less.
        const int x = std::clamp(int(p.pointer.x) + 12, v.left() + 20,
                                 v.left() + v.width() - frame.width() - 20);
        const int y = std::clamp(int(p.pointer.y) + 12, v.top() + 20,
                                 v.top() + v.height() - frame.height() - 20);
        EXPECT_EQ(frame.topLeft(), QPoint(x, y)) << p.where();
        expectControlsInside(window, p.where());
    });
}

TEST(SimpleScreens, TheIncomingFileWindowIsCentredHighOnTheScreen) {
    everywhere([](const Place& p) {
        p.h.signIn();
        // With a configured folder in place before the request comes, the window has a destination
        // to show.
        p.h.store->chooseDestFolder();
        p.h.dialogs.answerPicker(std::nullopt);
        p.h.reply("settings",
                  CommandResult::success(Json{{"destRoot", "/"}, {"destRootConfigured", true}}));
        p.h.receive =
            std::make_unique<SimpleReceiveWindow>(*p.h.store, p.h.style, p.h.screens, "/home/u");
        p.h.event({{"type", "incoming_request"},
                   {"request",
                    {{"requestId", "r1"},
                     {"fromEmail", kLongEmail},
                     {"entryCount", 1},
                     {"totalBytes", 1200},
                     {"topLevelNames", {kLongName}}}}});
        QWidget* window = p.h.receive->window();
        ASSERT_NE(window, nullptr) << p.where();
        ASSERT_TRUE(window->isVisible()) << p.where();
        const QRect frame = window->frameGeometry();
        const QRect v = p.visible();
        EXPECT_TRUE(v.contains(frame)) << p.where();
        const double cx = v.left() + v.width() / 2.0 - frame.width() / 2.0;
        // Centred, then raised by a sixth of the visible height. On 1280x800 a frame 240 high
        // gives 25 + 387.5 - 120 - 129.17 = 163.33.
        const double cy = v.top() + v.height() / 2.0 - frame.height() / 2.0 - v.height() / 6.0;
        // Placed before it was shown, by its size without the frame the system adds.
        const QSize edges = frame.size() - window->size();
        // The system's frame can shift the result by up to its own size, and one more pixel covers
        // rounding.
        const double slack = std::max(edges.width(), edges.height()) + 1;
        // A window too large for its centred or raised place is held at the left or top edge,
        // hence the maximum.
        EXPECT_NEAR(frame.x(), std::max<double>(cx, v.left()), slack) << p.where();
        EXPECT_NEAR(frame.y(), std::max<double>(cy, v.top()), slack) << p.where();
        // The visible frame is in screen coordinates, so the button is mapped to those too. It is
        // checked by itself because the request can't be accepted with the button off the screen.
        const QRect accept(p.h.receive->acceptButton()->mapToGlobal(QPoint(0, 0)),
                           p.h.receive->acceptButton()->size());
        EXPECT_TRUE(v.contains(accept)) << p.where();
        expectControlsInside(window, p.where());
    });
}

TEST(SimpleScreens, TheNoticesSitInTheTopRightCorner) {
    everywhere([](const Place& p) {
        p.h.notices = std::make_unique<SimpleNoticeWindow>(*p.h.store, p.h.style, p.h.screens);
        // Two notices with different text lengths are up together, so the window's size comes from
        // both.
        p.h.store->pushSimpleNotice({"a", kLongEmail + " said yes!", "Sending " + kLongName, 8});
        p.h.store->pushSimpleNotice({"b", "Bo got it!", "Your files arrived safely.", 12});
        p.h.settle();
        QWidget* window = p.h.notices->window();
        ASSERT_NE(window, nullptr) << p.where();
        ASSERT_TRUE(window->isVisible()) << p.where();
        const QRect frame = window->frameGeometry();
        const QRect v = p.visible();
        EXPECT_TRUE(v.contains(frame)) << p.where();
        // Both sides use QRect's right edge, which is left + width - 1, so the missing pixel
        // cancels out. On 1280x800 the corner is at x 1279 - 12 = 1267 and y 25 + 12 = 37.
        EXPECT_EQ(frame.topRight(), QPoint(v.right() - 12, v.top() + 12)) << p.where();
        expectControlsInside(window, p.where());
    });
}

}  // namespace
}  // namespace omx::test
