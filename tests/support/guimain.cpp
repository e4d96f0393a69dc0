#include "testenv.h"

#include "info/ui/tftipoftheday.h"
#include "online/onlinechecks.h"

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
    // Window tests never reach the internet, and the tip of the day that opens on
    // the first paint closes at once, unless a test installs its own hooks.
    InternetConnected = [] { return false; };
    Tftipoftheday::runHook = [](Tftipoftheday &tip) { tip.reject(); };
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
