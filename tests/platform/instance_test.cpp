/*
 * Checks the single-instance lock and the local handoff channel across real processes started from
 * TESTHELPER. The "hold-lock" helper prints "locked" and keeps the lock, or prints "busy" and
 * exits. The "send" helper passes its remaining arguments as macros to a HandoffServer. The tests
 * wait on these child processes with timeouts of up to 20 seconds.
 */
#include "platform/handoffchannel.h"
#include "platform/instancelock.h"

#include "testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

TEST(InstanceLock, SecondProcessFailsUntilTheFirstDies)
{
    QProcess first;
    // The first helper reports "locked" and then holds the lock until it is killed.
    first.start(QStringLiteral(TESTHELPER), {QStringLiteral("hold-lock"), QStringLiteral("LockA")});
    ASSERT_TRUE(first.waitForReadyRead(20000));
    EXPECT_EQ(first.readAll(), QByteArray("locked\n"));

    QProcess second;
    second.start(QStringLiteral(TESTHELPER), {QStringLiteral("hold-lock"), QStringLiteral("LockA")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.readAll(), QByteArray("busy\n"));

    // A lock object in this test process must also fail while another process holds the name.
    InstanceLock mine(QStringLiteral("LockA"));
    EXPECT_FALSE(mine.tryLock());

    ::kill(pid_t(first.processId()), SIGKILL);
    // After SIGKILL the holder never unlocks, yet tryLock must then succeed. From then on this
    // process holds the lock, so the third helper must see "busy".
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_TRUE(mine.tryLock());

    QProcess third;
    third.start(QStringLiteral(TESTHELPER), {QStringLiteral("hold-lock"), QStringLiteral("LockA")});
    ASSERT_TRUE(third.waitForFinished(20000));
    EXPECT_EQ(third.readAll(), QByteArray("busy\n"));
}

TEST(Handoff, MacrosArriveOnceInOrder)
{
    QStringList received;
    // The server is keyed by the two names; the callback appends each macro in the order it
    // arrives.
    HandoffServer server(QStringLiteral("TagloomTest"), QStringLiteral("DDE"),
                         [&](const QString &m) { received.append(m); });
    ASSERT_TRUE(server.listen());

    // The macros include a blank, a backslash and an embedded line break. Each must arrive
    // unchanged, exactly once and as a separate message.
    const QStringList macros{QStringLiteral("OpenFile /tmp/a b.html"),
                             QStringLiteral("OpenFile /tmp/x\\y\nz.html"),
                             QStringLiteral("Activate")};
    QProcess client;
    client.start(QStringLiteral(TESTHELPER),
                 QStringList{QStringLiteral("send"), QStringLiteral("TagloomTest"),
                             QStringLiteral("DDE")}
                     + macros);
    QElapsedTimer timer;
    timer.start();
    // Events are pumped while the client runs, so the server created on this thread can accept and
    // read. Waiting only with waitForFinished would block that work. The loop gives up after 20000
    // ms.
    while (client.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        client.waitForFinished(10);
    }
    // Extra rounds handle data that arrived just before the client exited.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_EQ(received, macros);
}

TEST(Handoff, ClientFailsWithoutServerAndSurvivesAStaleSocket)
{
    HandoffClient client(QStringLiteral("Nobody"), QStringLiteral("DDE"));
    // With no server listening under these names, send must return false.
    EXPECT_FALSE(client.send({QStringLiteral("Activate")}, 500));

    // A socket file left behind by a killed instance does not stop the next one.
    TestEnv::writeFile(handoffSocketName(QStringLiteral("Stale"), QStringLiteral("DDE")), "x");
    // A plain file placed where the socket of "Stale" would be must not stop listen from
    // succeeding.
    HandoffServer server(QStringLiteral("Stale"), QStringLiteral("DDE"), {});
    EXPECT_TRUE(server.listen());
}

TEST(Handoff, MacroLinesEscapeLineBreaks)
{
    // Contains a backslash, an LF and a CR. The encoded line may hold only one '\n', its
    // terminator, so both breaks must be escaped; decoding must give back the exact string.
    const QString macro = QStringLiteral("OpenFile a\\b\nc\rd");
    const QByteArray line = encodeMacroLine(macro);
    EXPECT_EQ(line.count('\n'), 1);
    EXPECT_EQ(decodeMacroLine(line), macro);
}
