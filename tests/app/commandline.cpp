/*
 * Runs the built program with `--help` in an environment without a display, while the test holds
 * the instance lock an editor would hold. It checks for a normal exit with code 0, for usage text
 * that starts with "Aufruf:" and names each call form and the return-value section, and for empty
 * stderr.
 */
#include "platform/instancelock.h"
#include "testenv.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The real program, without a display and beside a running editor.
TEST(CommandLine, HelpListsEveryOptionWithoutAWindow)
{
    InstanceLock editorRunning(QStringLiteral("Tagloom"));
    // The program finds another instance running, and the help text must print anyway.
    ASSERT_TRUE(editorRunning.tryLock());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Qt cannot start with an unknown platform plugin, so a clean exit shows that `--help` never
    // creates a GUI application.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nonexistent"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAGLOOM_BIN), {QStringLiteral("--help")});
    // Waits up to 30 seconds before the test fails.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QStringLiteral("Aufruf:\n"))) << out.toStdString();
    for (const char *option : {"tagloom [DATEI...]", "tagloom --check DATEI...",
                               "tagloom --update-includes PROJEKT.tlp", "tagloom --help"})
        EXPECT_TRUE(out.contains(QLatin1String(option))) << option;
    EXPECT_TRUE(out.contains(QStringLiteral("Rückgabewert")));
    EXPECT_TRUE(p.readAllStandardError().isEmpty());
}

} // namespace
