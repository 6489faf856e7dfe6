#include <gtest/gtest.h>

#include <QApplication>

#include "support/qt/WidgetTesting.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests must not follow whatever desktop session the machine has.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QApplication app(argc, argv);
    omx::test::usePinnedFonts();
    return RUN_ALL_TESTS();
}
