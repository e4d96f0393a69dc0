/*
 * Tests the helpers behind the external browser preview, without a window: reading browser
 * commands, detecting browsers on PATH, building and running launches, writing and removing
 * preview files, normalising addresses, the address history, choosing what to load into the
 * editor, and user size entries. StandInPath points PATH at a fresh folder of small shell scripts
 * that record their arguments, so a test can run a real launch and read back what the program got.
 * Detection and the default command search PATH when called, so the scripts must be added before
 * those calls. ConfigReset resets the global AppConfig when a test that changes it ends.
 */
#include "common/config.h"
#include "common/error.h"
#include "common/safewrite.h"
#include "preview/browsers.h"
#include "preview/previewaddress.h"
#include "preview/previewfile.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A private PATH of stand-in programs; each writes its arguments, one a line,
// to "<name>.args" beside itself.
class StandInPath
{
public:
    // PATH becomes only this folder, so any program the test did not add cannot be found; the
    // detection tests rely on that.
    StandInPath() : m_folder(TestEnv::freshFolder(QStringLiteral("bin"))), m_oldPath(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(m_folder));
    }
    // Restores the saved PATH so later tests see the usual search path again.
    ~StandInPath() { qputenv("PATH", m_oldPath); }

    QString add(const QString &name)
    {
        const QString path = m_folder + u'/' + name;
        // The script writes each argument on its own line, redirected as one block to "$0.args".
        // Because $0 is the script's own path, the file lands beside it, and each run replaces the
        // previous file.
        TestEnv::writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
        // Owner-only permissions that include execute are enough for the launch to run the script.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // The arguments the stand-in received, once it ran.
    static QStringList argumentsOf(const QString &program)
    {
        const QString file = program + QStringLiteral(".args");
        QElapsedTimer t;
        t.start();
        // The program runs in its own process, so this polls every 20 ms until the file has
        // content or 10 s have passed; after a timeout it reads whatever is there and the caller's
        // comparison fails.
        while (QFileInfo(file).size() == 0 && t.elapsed() < 10000)
            QThread::msleep(20);
        QString text = QString::fromUtf8(TestEnv::readFile(file));
        // Drops the final newline so the split gives no empty last entry: "--new-tab\n/x.html\n"
        // gives two arguments, not three.
        text.chop(1);
        return text.split(u'\n');
    }
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    QByteArray m_oldPath;
};

// Resets in its destructor, so the configuration is restored even when a failed ASSERT leaves the
// test early.
struct ConfigReset {
    ~ConfigReset() { ResetAppConfiguration(); }
};

} // namespace

TEST(ProgramFromCommand, QuotedProgramAloneOtherwiseUnchanged)
{
    // A quoted program comes back alone without its quotes, an unquoted command comes back whole,
    // an unclosed quote yields the text after it, and empty stays empty.
    const struct { const char *in, *want; } cases[] = {
        {R"("/opt/web browser/bin/browse" --new-window "%1")", R"("/opt/web browser/bin/browse")"},
        {"/usr/bin/firefox -new-tab %1", "/usr/bin/firefox -new-tab %1"},
        {R"("unclosed)", "unclosed"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ProgramFromCommand(QString::fromUtf8(c.in)), QString::fromUtf8(c.want));
    }
}

TEST(DetectInstalledBrowsers, FirstRoleReplacedOthersOnlyWhenEmpty)
{
    ConfigReset reset;
    StandInPath path;
    const QString chromium = path.add(QStringLiteral("chromium"));
    const QString firefox = path.add(QStringLiteral("firefox-esr"));
    const QString opera = path.add(QStringLiteral("opera"));

    // Even a value the user typed in the first role is replaced by the first detected program; the
    // second role keeps its value because it is not empty.
    AppConfig.BrowserIE = QStringLiteral("/typed/by/user");
    AppConfig.BrowserNN = QStringLiteral("/my/netscape");
    AppConfig.BrowserO = QString();
    DetectInstalledBrowsers();
    EXPECT_EQ(AppConfig.BrowserIE, chromium);
    EXPECT_EQ(AppConfig.BrowserNN, QStringLiteral("/my/netscape"));
    EXPECT_EQ(AppConfig.BrowserO, opera);

    // Once the second role is empty, a new detection fills it with the other script on PATH.
    AppConfig.BrowserNN.clear();
    DetectInstalledBrowsers();
    EXPECT_EQ(AppConfig.BrowserNN, firefox);
}

// With an empty PATH folder nothing is detected, so a set role keeps its value and empty roles
// stay empty.
TEST(DetectInstalledBrowsers, NothingFoundLeavesSettings)
{
    ConfigReset reset;
    StandInPath path;
    AppConfig.BrowserIE = QStringLiteral("/typed/ie");
    DetectInstalledBrowsers();
    EXPECT_EQ(AppConfig.BrowserIE, QStringLiteral("/typed/ie"));
    EXPECT_TRUE(AppConfig.BrowserNN.isEmpty());
    EXPECT_TRUE(AppConfig.BrowserO.isEmpty());
}

TEST(DefaultBrowserCommand, OpenerFirstThenTheRolesThenEmpty)
{
    ConfigReset reset;
    StandInPath path;
    // With no opener on PATH and no role set, the result is an empty string.
    EXPECT_EQ(DefaultBrowserCommand(), QString());
    AppConfig.BrowserO = QStringLiteral("/o");
    EXPECT_EQ(DefaultBrowserCommand(), QStringLiteral("/o"));
    AppConfig.BrowserNN = QStringLiteral("/nn");
    EXPECT_EQ(DefaultBrowserCommand(), QStringLiteral("/nn"));
    AppConfig.BrowserIE = QStringLiteral("/ie");
    EXPECT_EQ(DefaultBrowserCommand(), QStringLiteral("/ie"));
    // Adding the opener to PATH outranks all three roles at once; the lookup happens on each call.
    const QString opener = path.add(QStringLiteral("xdg-open"));
    EXPECT_EQ(DefaultBrowserCommand(), opener);
}

// An argument naming an existing file is taken whole as the program, even with a space, and the
// working directory becomes that program's folder.
TEST(SplitBrowserCommand, ExistingPathWholeElseSplitLikeACommandLine)
{
    StandInPath path;
    const QString spaced = path.add(QStringLiteral("my browser"));
    BrowserLaunch l = SplitBrowserCommand(spaced);
    EXPECT_EQ(l.program, spaced);
    EXPECT_TRUE(l.arguments.isEmpty());
    EXPECT_EQ(l.workingDirectory, path.folder());

    // With the program quoted, the rest is split on spaces, and quotes group "a b" into one
    // argument.
    l = SplitBrowserCommand(u'"' + spaced + QStringLiteral("\" --private-window \"a b\""));
    EXPECT_EQ(l.program, spaced);
    EXPECT_EQ(l.arguments, (QStringList{QStringLiteral("--private-window"), QStringLiteral("a b")}));

    // Shell syntax is no syntax here: it stays a plain argument.
    l = SplitBrowserCommand(QStringLiteral("opera ;rm -rf x $(id)"));
    EXPECT_EQ(l.program, QStringLiteral("opera"));
    EXPECT_EQ(l.arguments, (QStringList{QStringLiteral(";rm"), QStringLiteral("-rf"),
                                        QStringLiteral("x"), QStringLiteral("$(id)")}));
}

// A named document is passed as its own file name, after the command's own arguments;
// writePreviewFile reports a failure if it is called, which shows the file is not copied.
TEST(ExternalPreview, NamedFileGoesAsOneArgumentWithoutAShell)
{
    StandInPath path;
    const QString browser = path.add(QStringLiteral("firefox"));
    const QString docs = TestEnv::freshFolder(QStringLiteral("docs"));
    const QString file = docs + QStringLiteral("/a b;$(touch pwned) 'x'.html");
    TestEnv::writeFile(file, "<p>x</p>");
    PreviewDocument doc;
    doc.hasFileName = true;
    doc.fileName = file;
    doc.writePreviewFile = [] {
        ADD_FAILURE() << "a named document is previewed from its own file";
        return QString();
    };
    const BrowserLaunch launch = BrowserPreviewLaunch(browser + QStringLiteral(" --new-tab"), doc);
    EXPECT_EQ(launch.workingDirectory, path.folder());
    RunBrowserLaunch(launch);
    EXPECT_EQ(StandInPath::argumentsOf(browser), (QStringList{QStringLiteral("--new-tab"), file}));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/pwned")));
}

// An untitled document is written to the preview file first, and the opener gets that file as a
// file URL.
TEST(ExternalPreview, UntitledGoesAsFileAddressOfThePreviewFile)
{
    StandInPath path;
    const QString opener = path.add(QStringLiteral("xdg-open"));
    const QString folder = TestEnv::freshFolder(QStringLiteral("preview")) + u'/';
    PreviewDocument doc;
    doc.writePreviewFile = [&] { return WritePreviewFile(folder, QStringLiteral("Unbenannt 1"), QStringLiteral("a\nb")); };
    RunBrowserLaunch(DefaultPreviewLaunch(doc));
    const QStringList args = StandInPath::argumentsOf(opener);
    ASSERT_EQ(args.size(), 1);
    EXPECT_EQ(QUrl(args.first()).toLocalFile(), folder + QStringLiteral("Unbenannt 1.html"));
    // The LF in the text comes out as CR LF in the written file.
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("Unbenannt 1.html")), QByteArray("a\r\nb"));
}

// Both failures are raised as TLError: a missing program names the command in its message, and the
// default launch with an empty PATH and no role set gives a different message.
TEST(ExternalPreview, FailedStartSaysSo)
{
    StandInPath path;
    PreviewDocument doc;
    doc.hasFileName = true;
    doc.fileName = QStringLiteral("/tmp/x.html");
    try {
        RunBrowserLaunch(BrowserPreviewLaunch(QStringLiteral("/nowhere/browser"), doc));
        FAIL() << "no error";
    } catch (const TLError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Der Browser \"/nowhere/browser\" konnte nicht gestartet werden."));
    }
    try {
        RunBrowserLaunch(DefaultPreviewLaunch(doc));
        FAIL() << "no error";
    } catch (const TLError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Für diese Vorschau ist kein Browser eingetragen."));
    }
}

// Writing the same caption twice returns the same path and overwrites the file; a lone CR and a CR
// LF both end as CR LF.
TEST(PreviewFile, OverwrittenStaysInItsFolderAndOnlyOursAreRemoved)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("preview")) + u'/';
    TestEnv::writeFile(folder + QStringLiteral("someone-elses.html"), "keep");
    // The list of written files is shared across tests, so the count is compared with its value
    // here.
    const qsizetype before = WrittenPreviewFiles().size();
    const QString first = WritePreviewFile(folder, QStringLiteral("Unbenannt1"), QStringLiteral("eins"));
    const QString again = WritePreviewFile(folder, QStringLiteral("Unbenannt1"), QStringLiteral("zwei\r\ndrei\rvier"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(TestEnv::readFile(again), QByteArray("zwei\r\ndrei\r\nvier"));
    // A caption cannot climb out of the folder.
    const QString odd = WritePreviewFile(folder, QStringLiteral("../../evil"), QStringLiteral("x"));
    EXPECT_EQ(QFileInfo(odd).absolutePath(), QFileInfo(folder).absolutePath());
    // Two new entries, not three: the repeated caption is recorded once.
    EXPECT_EQ(WrittenPreviewFiles().size(), before + 2);

    // Only recorded files are deleted, so the file written here by another name stays.
    RemoveWrittenPreviewFiles();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("someone-elses.html")});
}

TEST(PreviewFile, FailedWriteRaisesTheFileError)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("preview")) + u'/';
    // Makes the safe-write step fail, so WritePreviewFile must turn that into a TLError naming the
    // full path, folder plus "Unbenannt2.html".
    SetSafeWriteFaultForTesting(SafeWriteFault::Write);
    try {
        WritePreviewFile(folder, QStringLiteral("Unbenannt2"), QStringLiteral("x"));
        ADD_FAILURE() << "no error";
    } catch (const TLError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Die Vorschaudatei \"%1Unbenannt2.html\" konnte nicht "
                                              "geschrieben werden.").arg(folder));
    }
    // Clears the fault so later writes in this process succeed.
    SetSafeWriteFaultForTesting(SafeWriteFault::None);
}

TEST(NormalizeAddress, SchemesAndEscapes)
{
    const struct { const char *in, *want; } cases[] = {
        {"C:\\web\\a.html", "file://C:\\web\\a.html"},
        {"/home/u/a b.html", "file:///home/u/a b.html"},
        {"example.org/a+b", "http://example.org/a b"},
        {"https://example.org/?q=a+b%21", "https://example.org/?q=a b!"},
        {"file:///home/u/c++%20x.html", "file:///home/u/c++ x.html"},
        {"http://x/%C3%A4-%E4", "http://x/ä-ä"},    // a UTF-8 run, a Latin-1 byte
        {"about:blank", "about:blank"},
        {"http://x/a%00b%zzc%4", "http://x/abc"},    // undecodable escapes go with two characters
        {"ab", "ab"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NormalizeAddress(QString::fromUtf8(c.in)), QString::fromUtf8(c.want));
    }
}

TEST(AddressHistory, SameAddressTwiceLeavesOneEntryOnTop)
{
    QStringList h;
    // a, b, a: the second "a" moves to the top instead of being added again, leaving [a, b].
    for (const char *a : {"file:///a", "file:///b", "file:///a"})
        AddToAddressHistory(h, QLatin1String(a));
    EXPECT_EQ(h, (QStringList{QStringLiteral("file:///a"), QStringLiteral("file:///b")}));
}

TEST(LoadAddressInEditor, FilesWebPagesAndTheRest)
{
    const struct { const char *in; LoadAddressAction::Kind kind; const char *target; } cases[] = {
        {"file:///home/u/a%20b.html", LoadAddressAction::OpenFile, "/home/u/a b.html"},
        {"/home/u/x.html", LoadAddressAction::OpenFile, "/home/u/x.html"},
        {"C:/web/x.html", LoadAddressAction::OpenFile, "C:/web/x.html"},
        {"file:///C:/web/x.html", LoadAddressAction::OpenFile, "C:/web/x.html"},
        {"www.example.org", LoadAddressAction::OpenWebPage, "http://www.example.org"},
        {"https://example.org/", LoadAddressAction::Nothing, ""},
        {"about:blank", LoadAddressAction::Nothing, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        const LoadAddressAction a = LoadAddressInEditor(QString::fromUtf8(c.in));
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.target, QString::fromUtf8(c.target));
    }
}

TEST(UserSizes, LinesWithoutBothPartsAddNothingButCount)
{
    const QList<SizeMenuItem> items = UserSizeItems(QStringLiteral("800\r\nx600\r\n\r\n1600x1200\r\n"
                                                                   "axb\r\n2000x"));
    EXPECT_EQ(items, (QList<SizeMenuItem>{{QStringLiteral("1600x1200"), 13}, {QStringLiteral("axb"), 14}}));
    EXPECT_EQ(SizeOfItem(items[0]), QSize(1600, 1200));
    // "axb" has both parts and is listed, but it has no numbers, so it gives no size; the entry
    // numbered 0 gives none either.
    EXPECT_EQ(SizeOfItem(items[1]), std::nullopt);
    EXPECT_EQ(SizeOfItem({QStringLiteral("640x480"), 1}), QSize(640, 480));
    EXPECT_EQ(SizeOfItem({QStringLiteral("1280x1024"), 4}), QSize(1280, 1024));
    EXPECT_EQ(SizeOfItem({QStringLiteral("Automatisch anpassen"), 0}), std::nullopt);
    EXPECT_TRUE(UserSizeItems(QString()).isEmpty());
}
