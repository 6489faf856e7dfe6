/*
 * Asks Qt for its screens and the cursor anew at each call and converts the integer results to the
 * application's double-based types. Nothing is cached here, so a caller sees a changed set of
 * screens at its next call.
 */
#include "platform/qt/QtScreens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace omx {
namespace {

Rect toRect(const QRect& rect) {
    return Rect{static_cast<double>(rect.x()), static_cast<double>(rect.y()),
                static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

}  // namespace

ScreenInfo QtScreens::info(const QScreen& screen) {
    return ScreenInfo{toRect(screen.geometry()), toRect(screen.availableGeometry())};
}

std::vector<ScreenInfo> QtScreens::screens() const {
    std::vector<ScreenInfo> result;
    for (const QScreen* screen : QGuiApplication::screens())
        result.push_back(info(*screen));
    return result;
}

std::optional<ScreenInfo> QtScreens::mainScreen() const {
    // Null while Qt has no screen; the caller then gets no value instead of an empty rectangle.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return info(*screen);
}

Point QtScreens::pointer() const {
    const QPoint position = QCursor::pos();
    return Point{static_cast<double>(position.x()), static_cast<double>(position.y())};
}

}  // namespace omx
