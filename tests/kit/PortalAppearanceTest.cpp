/*
 * Checks that the appearance reads light or dark from the application palette's window colour, and
 * that a palette change switches the scheme and notifies an observer exactly once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "platform/qt/PortalAppearance.h"

namespace omx {
namespace {

TEST(PortalAppearance, WithoutAPortalFollowsThePalette) {
    QPalette light;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    QApplication::setPalette(light);
    PortalAppearance appearance;
    EXPECT_EQ(appearance.scheme(), ColorScheme::light);
    int changes = 0;
    auto subscription = appearance.observe([&] { ++changes; });

    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    // Pending events run first, so notifications still queued are counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(appearance.scheme(), ColorScheme::dark);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace omx
