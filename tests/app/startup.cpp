/*
 * Checks the start-up logic without a window. It covers how a second start turns its command line
 * into hand-off macros, how the running instance executes those macros, the installation check,
 * and which first documents each configured start action opens. It also covers the single-instance
 * hand-off against a lock held by another process. The start-action cases share the global
 * AppConfig and reset it before and after. InitialRun stands in for the document list and records
 * every hook call.
 */
#include "app/startup.h"

#include "common/config.h"
#include "common/error.h"
#include "platform/instancelock.h"

#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

// When two arguments joined by one space name an existing file, they become a single OpenFile.
// When the joined name does not exist, each argument is opened on its own. Activate always comes
// last.
TEST(HandOff, JoinedPathRule)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("Eigene"));
    TestEnv::writeFile(folder + QStringLiteral(" Dateien/a.html"), "x");
    // The folder ends in "Eigene", so joining it with "Dateien/a.html" gives ".../Eigene
    // Dateien/a.html", which is the file written just above.
    const QStringList split{folder, QStringLiteral("Dateien/a.html")};
    EXPECT_EQ(HandOffMacros(split),
              (QStringList{QStringLiteral("OpenFile ") + folder + QStringLiteral(" Dateien/a.html"),
                           QStringLiteral("Activate")}));
    // ".../Eigene Daten/b.html" was never written, so the pair is not merged. The relative part is
    // made absolute against the current folder.
    const QStringList missing{folder, QStringLiteral("Daten/b.html")};
    EXPECT_EQ(HandOffMacros(missing),
              (QStringList{QStringLiteral("OpenFile ") + folder,
                           QStringLiteral("OpenFile ") + QDir::current().absoluteFilePath(QStringLiteral("Daten/b.html")),
                           QStringLiteral("Activate")}));
    // No arguments give no macros at all, not even Activate.
    EXPECT_TRUE(HandOffMacros({}).isEmpty());
}

// The first instance runs in a folder of its own: every name is made absolute
// against the folder of the start that hands it over, the joined name included.
TEST(HandOff, RelativeNamesBecomeAbsoluteInTheSecondStartsFolder)
{
    const QString work = TestEnv::freshFolder(QStringLiteral("zweiter"));
    TestEnv::writeFile(work + QStringLiteral("/Eigene Dateien/c.txt"), "c");
    // Unjoined names are passed whether or not they exist: work/c.txt was never written. The
    // backslash in "sub\d.txt" comes out as a slash, and the absolute name is kept as it is.
    EXPECT_EQ(HandOffMacros({QStringLiteral("c.txt"), QStringLiteral("sub\\d.txt"), QStringLiteral("/abs/e.txt")}, work),
              (QStringList{QStringLiteral("OpenFile ") + work + QStringLiteral("/c.txt"),
                           QStringLiteral("OpenFile ") + work + QStringLiteral("/sub/d.txt"),
                           QStringLiteral("OpenFile /abs/e.txt"), QStringLiteral("Activate")}));
    // The existence check for the joined name also resolves against the given folder: work +
    // "/Eigene Dateien/c.txt" exists, so the pair becomes one file.
    EXPECT_EQ(HandOffMacros({QStringLiteral("Eigene"), QStringLiteral("Dateien/c.txt")}, work),
              (QStringList{QStringLiteral("OpenFile ") + work + QStringLiteral("/Eigene Dateien/c.txt"),
                           QStringLiteral("Activate")}));
}

TEST(HandOff, MacrosOfTheRunningInstance)
{
    QStringList log;
    MacroActions actions;
    actions.showAbout = [&] { log << QStringLiteral("about"); };
    actions.openFile = [&](const QString &p) { log << QStringLiteral("open:") + p; };
    actions.activate = [&] { log << QStringLiteral("activate"); };
    // Per the table, a macro is matched case-sensitively and only as a whole.
    // "OpenFile/home/x.html" loses the character after the keyword, so it opens "home/x.html". Of
    // "Activate\nOpenFile /y" only Activate runs.
    const struct {
        const char *macro, *want;
    } cases[] = {
        {"OpenFile /x.html", "open:/x.html"},
        {"OpenFile/home/x.html", "open:home/x.html"},
        {"ShowAbout", "about"},
        {"ShowAbout now", ""},
        {"Activate\nOpenFile /y", "activate"},
        {"activate", ""},
        {"Something", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.macro);
        // Cleared per case so each expected log is compared on its own.
        log.clear();
        DDEExecuteMacro(QString::fromUtf8(c.macro), actions);
        EXPECT_EQ(log.join(u','), QString::fromUtf8(c.want));
    }
}

TEST(CheckInstallation, CreatesFoldersAndNamesTheLastMissingFile)
{
    const QString root = TestEnv::freshFolder(QStringLiteral("install"));
    const QString bin = root + QStringLiteral("/bin/");
    QDir().mkpath(bin);
    TestEnv::writeFile(root + QStringLiteral("/user/tools.tld"), "");
    TestEnv::writeFile(root + QStringLiteral("/html/htmltags.tld"), "");
    // Given the bin folder, the check works in its parent. Only tools.tld and htmltags.tld exist,
    // and tips.tld is also missing, yet the message names attributes.tld, the last missing file.
    EXPECT_EQ(CheckInstallation(bin),
              QStringLiteral("Beim Laden von Tagloom ist ein Fehler aufgetreten. \r\r"
                             "Meldung: Die Datei \"attributes.tld\" wurde nicht gefunden.\r\r"
                             "Um das Problem zu beheben, installieren sie Tagloom neu."));
    // These folders exist after the check even though it reported a missing file.
    for (const char *folder : {"plugins/tagloom", "plugins/weaverslave", "plugins/eps", "objects",
                               "preview"})
        EXPECT_TRUE(QDir(root + u'/' + QLatin1String(folder)).exists()) << folder;
    TestEnv::writeFile(root + QStringLiteral("/data/tips.tld"), "");
    TestEnv::writeFile(root + QStringLiteral("/html/attributes.tld"), "");
    // With all four files in place the result is an empty string.
    EXPECT_EQ(CheckInstallation(bin), QString());
}

namespace {
// sheets rises with every opened or untitled document, so sheetCount answers as the real document
// list would after those calls.
struct InitialRun {
    QStringList opened;
    QStringList untitled;
    int sheets = 0;
    QStringList recent;
    // The hooks capture this, so the InitialRun must outlive every use of them.
    InitialDocumentHooks hooks()
    {
        InitialDocumentHooks h;
        h.openFiles = [this](const QStringList &f) {
            opened += f;
            sheets += int(f.size());
        };
        // Names ending in ".broken" throw TLError, which lets a test make the standard project
        // fail to load.
        h.openFile = [this](const QString &f) {
            if (f.endsWith(u".broken"))
                throw TLError(QStringLiteral("kaputt"));
            opened << f;
            ++sheets;
        };
        h.sheetCount = [this] { return sheets; };
        h.newUntitled = [this] {
            untitled << QString();
            ++sheets;
        };
        h.newUntitledWithText = [this](const QString &t) {
            untitled << t;
            ++sheets;
        };
        h.recentFiles = [this] { return recent; };
        return h;
    }
};
} // namespace

TEST(OpenInitialDocuments, StartActions)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("recent"));
    const QString a = folder + QStringLiteral("/a.html"), b = folder + QStringLiteral("/b.html");
    TestEnv::writeFile(a, "a");
    TestEnv::writeFile(b, "b");
    const QString gone = folder + QStringLiteral("/gone.html");
    ResetAppConfiguration();

    InitialRun args;
    // A command-line file is opened and no untitled sheet is added.
    OpenInitialDocuments({a}, args.hooks());
    EXPECT_EQ(args.opened, QStringList{a});
    EXPECT_TRUE(args.untitled.isEmpty());

    // Action 0 ignores the recent list and gives one untitled sheet. Action 2 opens the first
    // recent file only if it exists. Action 3 opens every existing recent file in reverse order,
    // so {a, gone, b} gives {b, a}. Whenever nothing opens, one untitled sheet follows.
    const struct {
        int action;
        QStringList recent;
        QStringList wantOpened;
        int wantUntitled;
    } cases[] = {
        {0, {a}, {}, 1},
        {2, {a, b}, {a}, 0},
        {2, {gone, a}, {}, 1},
        {3, {a, gone, b}, {b, a}, 0},
        {3, {gone}, {}, 1},
        {3, {}, {}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        AppConfig.StartAction = quint8(c.action);
        InitialRun run;
        run.recent = c.recent;
        OpenInitialDocuments({}, run.hooks());
        EXPECT_EQ(run.opened, c.wantOpened);
        EXPECT_EQ(run.untitled.size(), c.wantUntitled);
    }

    // Action 1 gives one untitled sheet filled with the default skeleton.
    AppConfig.StartAction = 1;
    InitialRun skeleton;
    OpenInitialDocuments({}, skeleton.hooks());
    EXPECT_EQ(skeleton.untitled, QStringList{DefaultSkeleton()});
    EXPECT_TRUE(DefaultSkeleton().startsWith(u"<html>\r\n <head>\r\n  <meta name=\"generator\" content=\"Tagloom\">"));

    AppConfig.StartAction = 0;
    // With a standard project set, action 0 loads it through openFile. The ".broken" name makes
    // that throw, and OpenInitialDocuments passes a TLError with its own message.
    AppConfig.StandardProject = folder + QStringLiteral("/p.broken");
    TestEnv::writeFile(AppConfig.StandardProject, "");
    InitialRun broken;
    try {
        OpenInitialDocuments({}, broken.hooks());
        FAIL() << "no failure";
    } catch (const TLError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Das Standardprojekt konnte nicht geladen werden."));
    }
    // Keeps StartAction and StandardProject from leaking into later tests.
    ResetAppConfiguration();
}

// A first instance that holds the lock but never listens: the second start
// keeps trying for its patience, then gives up with a message naming the
// files; when the holder ends meanwhile, the second start becomes the first.
TEST(HandOff, NoFileIsDroppedSilently)
{
    TestEnv::root(); // the private runtime folder holds the lock file
    QProcess holder;
    // The helper takes the lock, then prints "locked". Waiting for that line makes sure the lock
    // is held before this process tries for it.
    holder.start(QStringLiteral(TESTHELPER), {QStringLiteral("hold-lock"), kServiceName});
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    ASSERT_EQ(holder.readAll(), QByteArray("locked\n"));

    InstanceLock lock(kServiceName);
    QString failure;
    QElapsedTimer waited;
    waited.start();
    // The call returns true, so this start should end. It keeps trying for the whole 600 ms
    // patience, then reports the file it could not hand over.
    EXPECT_TRUE(SingleInstanceHandOff(lock, {QStringLiteral("/tmp/a.html")}, &failure, 600));
    EXPECT_GE(waited.elapsed(), 600);
    EXPECT_EQ(failure, QStringLiteral("Tagloom läuft bereits, hat die folgenden Dateien aber nicht übernommen:"
                                      "\r\"/tmp/a.html\"\r\rBitte öffnen sie die Dateien im laufenden Tagloom."));

    // Without files nothing is waited for and nothing is said.
    failure.clear();
    EXPECT_TRUE(SingleInstanceHandOff(lock, {}, &failure, 600));
    EXPECT_TRUE(failure.isEmpty());

    // The holder is killed after 200 ms, well inside the 10000 ms patience. The hand-off then
    // takes the lock itself and returns false, so this start carries on as the first instance.
    std::thread([&] { QThread::msleep(200); ::kill(pid_t(holder.processId()), SIGKILL); }).detach();
    failure.clear();
    EXPECT_FALSE(SingleInstanceHandOff(lock, {QStringLiteral("/tmp/a.html")}, &failure, 10000));
    EXPECT_TRUE(failure.isEmpty());
    EXPECT_TRUE(lock.isLocked());
    // Reaps the killed helper.
    holder.waitForFinished(5000);
}
