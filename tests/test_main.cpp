#include "support/offscreen_screen.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test runs inside one QApplication on an offscreen display. A test
// program may ask for a screen of its own size (LUMIENO_TEST_SCREEN=1920x1080,
// set by lumieno_add_test's SCREEN); otherwise the screen is Qt's 800 x 800.
int main(int argc, char** argv)
{
    QTemporaryDir configDir;
    const QByteArray platform =
        lumieno::testing::offscreenPlatform(qgetenv("LUMIENO_TEST_SCREEN"), configDir.path());
    if (platform.isEmpty())
        return 2;
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
