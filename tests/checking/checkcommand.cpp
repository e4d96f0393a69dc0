/*
 * Runs the built program with --check and with no display settings, then checks its exit status
 * and its output. The check helper starts the process, waits up to 30 seconds, and collects the
 * status and both output streams. The tests feed it clean, warning-only, faulty and unreadable
 * pages. Status 0 means no errors, though warnings may appear; 1 means errors were found; 2 means
 * a file could not be read or no file was given. Each finding is one stdout line: the path, then
 * the one-based line and column of the tag's closing bracket, the severity and the message.
 */
#include "platform/instancelock.h"
#include "testenv.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

// Lets GoogleTest print QString values in failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

struct CheckRun {
    int status;
    QString out;
    QString err;
};

// The real program, without a display, as a build script would call it.
CheckRun check(const QStringList &files)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAGLOOM_BIN), QStringList{QStringLiteral("--check")} + files);
    EXPECT_TRUE(p.waitForFinished(30000));
    // A crash or kill yields -1, so it can never pass for the 0, 1 or 2 the tests expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(CheckCommand, ExitStatusAndOneLinePerFinding)
{
    const QString dir = TestEnv::freshFolder(QStringLiteral("check"));
    const QString clean = dir + QStringLiteral("/clean.html");
    const QString faulty = dir + QStringLiteral("/faulty.html");
    const QString warnOnly = dir + QStringLiteral("/nodtd.html");
    TestEnv::writeFile(clean, "<!DOCTYPE html>\r\n<html><body><p>Gr\xc3\xbc\xc3\x9f" "e</p></body></html>\r\n");
    TestEnv::writeFile(faulty, "<!DOCTYPE html>\n<html>\n<body><b><i>x</b></i>\n</p><foo></body></html>\n");
    TestEnv::writeFile(warnOnly, "<p>x</p>\n");

    // A running editor holds the instance lock; the check neither waits for it
    // nor hands the files over.
    InstanceLock editorRunning(QStringLiteral("Tagloom"));
    ASSERT_TRUE(editorRunning.tryLock());

    CheckRun r = check({clean});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QString());

    r = check({warnOnly});
    EXPECT_EQ(r.status, 0) << "a warning alone is no failure";
    EXPECT_EQ(r.out, warnOnly + QStringLiteral(":1:3: Warnung: Das Dokument enthält keine DTD\n"));

    // The clean file comes first and adds no line, so every line of output belongs to the faulty
    // file.
    r = check({clean, faulty});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, faulty + QStringLiteral(":3:17: Fehler: Falsche aufgelöste Verschachtelung. <I> "
                                             "muss zuerst geschlossen werden\n")
                         + faulty + QStringLiteral(":4:4: Fehler: Der Tag </P> wurde gar nicht geöffnet\n")
                         + faulty + QStringLiteral(":4:9: Fehler: Unbekannter Tag <FOO>\n"));
}

TEST(CheckCommand, UnreadableFileIsStatusTwo)
{
    const QString dir = TestEnv::freshFolder(QStringLiteral("missing"));
    const QString page = dir + QStringLiteral("/ok.html");
    TestEnv::writeFile(page, "<!DOCTYPE html><b>x</b>");
    // Status 2 is returned even though the first file reads fine.
    const CheckRun r = check({page, dir + QStringLiteral("/nothere.html")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("nothere.html\" konnte nicht gelesen werden."))) << r.err.toStdString();
    EXPECT_EQ(check({}).status, 2);
}

} // namespace
