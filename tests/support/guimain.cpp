#include "testenv.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    TestEnv::setUp();
    // Windows are tested offscreen; a test that needs the real (virtual) display
    // starts the program as a child process instead.
    // Without a display to draw on, such a test sees "offscreen" and skips.
    if (qEnvironmentVariableIsEmpty("TAGLOOM_TEST_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
