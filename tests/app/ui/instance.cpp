// Two real processes of the program on the (virtual) display: the second start
// hands its command line to the first and ends.
#include "owndisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

class TwoInstances : public ProgramsOnOwnDisplay
{
protected:
    void SetUp() override
    {
        startDisplay(QStringLiteral("instances"), QStringLiteral("xwininfo"), {QStringLiteral("-version")});
    }
    QProcess *launch(const QStringList &args)
    {
        return ProgramsOnOwnDisplay::launch(QStringLiteral(TAGLOOM_BIN), args);
    }
    // A helper program on our own display.
    int x11(const QString &program, const QStringList &args)
    {
        QProcess x;
        x.setProcessEnvironment(env);
        x.start(program, args);
        if (!x.waitForFinished(30000))
            return -1;
        return x.exitCode();
    }
    QString windows()
    {
        QProcess x;
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        x.waitForFinished(5000);
        return QString::fromUtf8(x.readAllStandardOutput());
    }
    // Polls the window list until a title shows up.
    bool waitForTitle(const QString &title, int ms = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (windows().contains(u'"' + title + u'"'))
                return true;
            QThread::msleep(100);
        }
        return false;
    }
};

} // namespace

TEST_F(TwoInstances, SecondStartHandsOverAndEnds)
{
    QProcess *first = launch({});
    ASSERT_TRUE(waitForTitle(QStringLiteral("Tagloom 1.4b - Unbenannt 1"))) << windows().toStdString();

    const QString page = root + QStringLiteral("/Eigene Dateien/a.html");
    TestEnv::writeFile(page, "<html></html>\n");
    QProcess *second = launch({root + QStringLiteral("/Eigene"), QStringLiteral("Dateien/a.html")});
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(waitForTitle(QStringLiteral("Tagloom 1.4b - ") + page)) << windows().toStdString();

    // Without arguments the second start ends at once and changes nothing.
    const QString before = windows();
    QProcess *third = launch({});
    ASSERT_TRUE(third->waitForFinished(20000));
    EXPECT_EQ(third->exitCode(), 0);
    EXPECT_TRUE(windows().contains(QStringLiteral("\"Tagloom 1.4b - ") + page + u'"'));
    EXPECT_FALSE(first->waitForFinished(0));
    EXPECT_EQ(::kill(pid_t(first->processId()), 0), 0) << "the first instance is gone";

    // A killed first instance leaves no lock behind: the next start is the first.
    ::kill(pid_t(first->processId()), SIGKILL);
    first->waitForFinished(10000);
    QProcess *next = launch({});
    EXPECT_FALSE(next->waitForFinished(3000)) << "it ended instead of taking over";
    EXPECT_TRUE(waitForTitle(QStringLiteral("Tagloom 1.4b - Unbenannt 1")));
}

// Five starts at the same moment, each with the same relative name in a folder
// of its own: one instance stays, the four others hand over and end with 0, and
// the one window holds all five files (read back from the recent files it
// writes when it is quit with Ctrl+Q).
TEST_F(TwoInstances, FiveStartsAtOnceGiveOneWindowWithFiveDocuments)
{
    if (QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) < 0)
        GTEST_SKIP() << "xdotool is missing";
    writeRegistry("\"ShowTipOfDay\"=dword:00000000\r\n");
    QStringList files;
    QList<QProcess *> starts;
    for (int i = 0; i < 5; ++i) {
        const QString folder = root + QStringLiteral("/ordner%1").arg(i);
        TestEnv::writeFile(folder + QStringLiteral("/c.txt"), QByteArray::number(i));
        files << folder + QStringLiteral("/c.txt");
        auto *p = new QProcess;
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(folder);
        started.append(p);
        starts.append(p);
    }
    for (QProcess *p : std::as_const(starts))
        p->start(QStringLiteral(TAGLOOM_BIN), {QStringLiteral("c.txt")});

    auto running = [&] {
        QList<QProcess *> out;
        for (QProcess *p : std::as_const(starts))
            if (!p->waitForFinished(0) && p->state() != QProcess::NotRunning)
                out << p;
        return out;
    };
    QElapsedTimer ending;
    ending.start();
    while (running().size() > 1 && ending.elapsed() < 30000)
        QThread::msleep(100);
    ASSERT_EQ(running().size(), 1) << "not exactly one instance stayed";
    QProcess *first = running().first();
    for (QProcess *p : std::as_const(starts))
        if (p != first)
            EXPECT_EQ(p->exitCode(), 0);
    // The window is up once its title names one of the files.
    QElapsedTimer shown;
    shown.start();
    auto titled = [&] {
        const QString now = windows();
        return std::any_of(files.begin(), files.end(),
                           [&](const QString &f) { return now.contains(QStringLiteral("\"Tagloom 1.4b - ") + f); });
    };
    while (!titled() && shown.elapsed() < 30000)
        QThread::msleep(100);
    ASSERT_TRUE(titled()) << windows().toStdString();

    x11(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(first->processId()),
                       QStringLiteral("--name"), QStringLiteral("^Tagloom 1\\.4b - "),
                       QStringLiteral("windowfocus"), QStringLiteral("--sync"), QStringLiteral("key"),
                       QStringLiteral("ctrl+q")});
    ASSERT_TRUE(first->waitForFinished(30000)) << "Ctrl+Q did not end it";
    const QString hive = QString::fromUtf8(TestEnv::readFile(root + QStringLiteral("/registry/user.reg")));
    for (const QString &f : files)
        EXPECT_TRUE(hive.contains(u'"' + f + u'"')) << f.toStdString() << " is not among the open documents\n"
                                                    << hive.toStdString();
}
