/*
 * Checks include expansion, where a block between "<!--INC:...-->" and "<!--/INC:...-->" is
 * refilled from the named file with parameters, conditions and nesting, plus self-inclusion and
 * depth errors, prompts for files outside the project, in-place page updates and the command-line
 * update run as its own process. Site makes a fresh project folder and an IncludeRun pointing into
 * it; expand calls ExpandIncludes with the page path as base unless another is given. Table cases
 * are expanded twice to show a second pass changes nothing.
 */
#include "projects/includecommand.h"
#include "projects/includes.h"
#include "projects/project.h"

#include "common/error.h"
#include "common/safewrite.h"
#include "platform/instancelock.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using TestEnv::readFile;
using TestEnv::writeFile;

// An empty base falls back to the page path, so most calls name only the page.
QString expand(const QString &text, IncludeRun &run, const QString &page, const QString &base = {})
{
    return ExpandIncludes(text, page, base.isEmpty() ? page : base, false, run);
}

// A project folder with an include folder "inc/" and a page folder "sub/".
struct Site {
    QString root = TestEnv::freshFolder(QStringLiteral("site"));
    IncludeRun run;
    Site()
    {
        QDir(root).mkpath(QStringLiteral("inc"));
        QDir(root).mkpath(QStringLiteral("sub"));
        // Both folders end in a slash; path("") likewise gives the root with a trailing slash,
        // which the tests use as the page location.
        run.projectFolder = root + u'/';
        run.includeFolder = root + QStringLiteral("/inc/");
    }
    QString path(const QString &name) const { return root + u'/' + name; }
    void put(const QString &name, const QByteArray &bytes) const { writeFile(path(name), bytes); }
};

TEST(ExpandIncludes, BlocksAsWritten)
{
    Site s;
    // Parameters fill by position and their names match in any case, so "|links|3" sets %par1% and
    // %PAR2%, while %par3% has no value and stays as written; "/~/" becomes the way back to the
    // project root, empty at the top and "../" from sub/.
    s.put(QStringLiteral("menu.inc"), "<a href=\"/~/%par1%.html\">%PAR2% %par3%</a>\r\nzwei");
    s.put(QStringLiteral("inc/foot.inc"), "Fuß");
    // Its inner condition only holds once %par1% has been replaced by the outer parameter.
    s.put(QStringLiteral("cond.inc"), "<!--INC:\"foot.inc\"(%par1%=links)-->old<!--/INC:\"foot.inc\"-->");
    s.put(QStringLiteral("unclosed.inc"), "<!--/INC:");
    const struct {
        const char *name;
        const char *page;
        const char *text;
        const char *want;
    } cases[] = {
        {"parameters, case and a missing one", "",
         "<!--INC:\"menu.inc|links|3\"-->x<!--/INC:\"menu.inc\"-->",
         "<!--INC:\"menu.inc|links|3\"-->\r\n<a href=\"links.html\">3 %par3%</a>\r\nzwei\r\n<!--/INC:\"menu.inc\"-->"},
        {"/~/ one folder below", "sub/",
         "<!--INC:\"../menu.inc|a\"--><!--/INC:\"../menu.inc\"-->",
         "<!--INC:\"../menu.inc|a\"-->\r\n<a href=\"../a.html\">%PAR2% %par3%</a>\r\nzwei\r\n<!--/INC:\"../menu.inc\"-->"},
        {"tab indentation becomes blanks", "", "\t\t<!--INC:\"inc/foot.inc\"-->\r\n\t\t<!--/INC:\"inc/foot.inc\"-->",
         "\t\t<!--INC:\"inc/foot.inc\"-->\r\n  Fuß\r\n  <!--/INC:\"inc/foot.inc\"-->"},
        {"no quotes: no conditions, written with quotes", "", "<!--INC:inc/foot.inc(a=b)-->",
         "<!--INC:\"inc/foot.inc(a=b)\"-->\r\n<!-- INCLUDE FILE KONNTE NICHT GELADEN WERDEN -->\r\n<!--/INC:\"inc/foot.inc(a=b)\"-->"},
        {"last condition decides", "", "<!--INC:\"inc/foot.inc\"(a=b)(c=c)-->",
         "<!--INC:\"inc/foot.inc\"(a=b)(c=c)-->\r\nFuß\r\n<!--/INC:\"inc/foot.inc\"-->"},
        {"false condition", "", "<!--INC:\"inc/foot.inc\"(a=b)(x)-->",
         "<!--INC:\"inc/foot.inc\"(a=b)(x)-->\r\n<!-- BEDINGUNG NICHT ERFÜLLT -->\r\n<!--/INC:\"inc/foot.inc\"-->"},
        {"no substitution at the top", "", "<!--INC:\"inc/foot.inc\"(%par1%=links)-->",
         "<!--INC:\"inc/foot.inc\"(%par1%=links)-->\r\n<!-- BEDINGUNG NICHT ERFÜLLT -->\r\n<!--/INC:\"inc/foot.inc\"-->"},
        {"include folder fallback", "", "<!--INC:\"foot.inc\"-->",
         "<!--INC:\"foot.inc\"-->\r\nFuß\r\n<!--/INC:\"foot.inc\"-->"},
        {"nested: conditions seen after substitution, dropped in the page", "",
         "<!--INC:\"cond.inc|links\"-->",
         "<!--INC:\"cond.inc|links\"-->\r\n<!--INC:\"foot.inc\"-->\r\nFuß\r\n<!--/INC:\"foot.inc\"-->\r\n<!--/INC:\"cond.inc\"-->"},
        {"start without -->", "", "a<!--INC:\"menu.inc\" rest", "a<!--INC:\"menu.inc\" rest"},
        {"no matching end keeps the rest", "", "<!--INC:\"inc/foot.inc\"-->tail<!--/INC:\"x\"-->",
         "<!--INC:\"inc/foot.inc\"-->\r\nFuß\r\n<!--/INC:\"inc/foot.inc\"-->tail<!--/INC:\"x\"-->"},
        {"an empty last parameter stays", "", "<!--INC:\"menu.inc|x||\"-->",
         "<!--INC:\"menu.inc|x||\"-->\r\n<a href=\"x.html\"> %par3%</a>\r\nzwei\r\n<!--/INC:\"menu.inc\"-->"},
        {"an unclosed end comment in the include", "", "<!--INC:unclosed.inc-->",
         "<!--INC:\"unclosed.inc\"-->\r\n<!--/INC:\r\n<!--/INC:\"unclosed.inc\"-->"},
    };
    // Further traces: two tabs before the start comment give two blanks before the content and the
    // end comment; an unquoted name swallows "(a=b)" and then fails to load; with several
    // conditions the last decides, and at the top level %par1% is not replaced, so "%par1%=links"
    // fails; "foot.inc" missing beside the page is taken from the include folder.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString page = s.path(QString::fromUtf8(c.page));
        const QString once = expand(QString::fromUtf8(c.text), s.run, page);
        EXPECT_EQ(once, QString::fromUtf8(c.want));
        EXPECT_EQ(expand(once, s.run, page), once) << "a second update changes nothing";
    }
}

TEST(ExpandIncludes, FallbackOnlyWithAProject)
{
    Site s;
    s.put(QStringLiteral("inc/foot.inc"), "Fuß");
    IncludeRun none;
    // An IncludeRun with no folders set has no include folder to fall back on, so foot.inc, which
    // lives only in inc/, is not loaded.
    EXPECT_TRUE(expand(QStringLiteral("<!--INC:\"foot.inc\"-->"), none, s.root + u'/')
                    .contains(kIncludeNotLoaded));
}

TEST(ExpandIncludes, SelfInclusionStopsWithTheChain)
{
    Site s;
    s.put(QStringLiteral("a.inc"), "<!--INC:\"b.inc\"--><!--/INC:\"b.inc\"-->");
    s.put(QStringLiteral("b.inc"), "<!--INC:\"a.inc\"--><!--/INC:\"a.inc\"-->");
    s.put(QStringLiteral("self.inc"), "<!--INC:\"self.inc\"-->");
    const struct { const char *start, *chain; } cases[] = {
        {"a.inc", "a.inc → b.inc → a.inc"},
        {"self.inc", "self.inc → self.inc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        // Both a two-file cycle and a direct self-include throw TLError naming the start file and
        // the chain up to the first repeated name; self.inc needs no end comment for this.
        try {
            expand(QStringLiteral("<!--INC:\"%1\"-->").arg(QString::fromUtf8(c.start)), s.run,
                   s.root + u'/');
            ADD_FAILURE() << "no error";
        } catch (const TLError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Das Include \"%1\" bindet sich selbst ein: %2")
                                       .arg(QString::fromUtf8(c.start), QString::fromUtf8(c.chain)));
        }
    }
}

TEST(ExpandIncludes, DepthIsCapped)
{
    Site s;
    // A chain of distinct files deeper than the cap.
    for (int i = 0; i <= kMaxIncludeDepth + 1; ++i)
        s.put(QStringLiteral("d%1.inc").arg(i),
              QStringLiteral("<!--INC:\"d%1.inc\"-->").arg(i + 1).toUtf8());
    // Each d<i>.inc includes the next, so the chain goes deeper than kMaxIncludeDepth and the
    // expansion throws rather than recursing on.
    EXPECT_THROW(expand(QStringLiteral("<!--INC:\"d0.inc\"-->"), s.run, s.root + u'/'), TLError);
}

TEST(ExpandIncludes, OutsideIncludesAreAskedOncePerFile)
{
    Site s;
    const QString outside = TestEnv::freshFolder(QStringLiteral("elsewhere"));
    writeFile(outside + QStringLiteral("/secret.inc"), "geheim");
    for (bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        // Each pass starts from a fresh copy of the run, so notes from the first pass do not carry
        // over.
        IncludeRun run = s.run;
        QStringList asked;
        run.allowOutside = [&](const QString &p) { asked << p; return allow; };
        // Both blocks name the same file, once absolutely and once through ".." from the project
        // root, so the run asks once for the resolved absolute path.
        const QString page = QStringLiteral("<!--INC:\"%1/secret.inc\"-->alt<!--/INC:\"%1/secret.inc\"-->"
                                            "<!--INC:\"../%2/secret.inc\"-->")
                                 .arg(outside, QFileInfo(outside).fileName());
        const QString out = expand(page, run, s.root + u'/');
        EXPECT_EQ(asked, QStringList{outside + QStringLiteral("/secret.inc")});
        EXPECT_EQ(out.count(u"geheim"_qs), allow ? 2 : 0);
        // "Nein" leaves both blocks as they stand.
        if (!allow)
            EXPECT_EQ(out, page);
        // A denied file leaves one note per block, 2 here.
        EXPECT_EQ(run.notes.size(), allow ? 0 : 2);
    }
}

TEST(UpdateIncludesInFile, KeepsEncodingLineEndsAndUnchangedFiles)
{
    Site s;
    // UTF-8 bytes with LF ends; in the page they come out in the page's single-byte encoding.
    s.put(QStringLiteral("inc/foot.inc"), "F\xc3\xbc\xc3\x9f\nzwei\n");
    // Windows-1252 page with LF line ends and no final break.
    const QByteArray page = "<p>\xe4</p>\n<!--INC:\"foot.inc\"-->\n<!--/INC:\"foot.inc\"-->";
    s.put(QStringLiteral("p.html"), page);
    IncludeRun run = s.run;
    // Returns true for a changed page; the content sits between the comments with the page's LF
    // ends and no break added at the file's end.
    EXPECT_TRUE(UpdateIncludesInFile(s.path(QStringLiteral("p.html")), run));
    const QByteArray once = readFile(s.path(QStringLiteral("p.html")));
    EXPECT_EQ(once, QByteArray("<p>\xe4</p>\n<!--INC:\"foot.inc\"-->\nF\xfc\xdf\nzwei\n<!--/INC:\"foot.inc\"-->"));
    const QDateTime stamp = QFileInfo(s.path(QStringLiteral("p.html"))).lastModified();
    // A second run finds nothing to change, returns false and leaves bytes and stamp as they were.
    EXPECT_FALSE(UpdateIncludesInFile(s.path(QStringLiteral("p.html")), run));
    EXPECT_EQ(readFile(s.path(QStringLiteral("p.html"))), once);
    EXPECT_EQ(QFileInfo(s.path(QStringLiteral("p.html"))).lastModified(), stamp);
}

TEST(UpdateIncludesInFile, FailedWriteKeepsThePage)
{
    Site s;
    s.put(QStringLiteral("inc/foot.inc"), "neu");
    s.put(QStringLiteral("p.html"), "<!--INC:\"foot.inc\"-->alt<!--/INC:\"foot.inc\"-->");
    // Makes the safe write fail at its sync step, so the update throws and the page must keep its
    // old bytes.
    SetSafeWriteFaultForTesting(SafeWriteFault::Sync);
    IncludeRun run = s.run;
    EXPECT_THROW(UpdateIncludesInFile(s.path(QStringLiteral("p.html")), run), TLError);
    // Turned off before the file is read, so only the update call runs with the fault.
    SetSafeWriteFaultForTesting(SafeWriteFault::None);
    EXPECT_EQ(readFile(s.path(QStringLiteral("p.html"))),
              QByteArray("<!--INC:\"foot.inc\"-->alt<!--/INC:\"foot.inc\"-->"));
}

// The site-build command, run as its own process.
struct CommandResult {
    int exitCode;
    QString out, err;
};

// Clears both display variables and names a platform plugin that does not exist, so the command
// has to finish without opening a window; it waits up to 30 seconds.
CommandResult runUpdate(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nonexistent"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAGLOOM_BIN), QStringList{QStringLiteral("--update-includes")} + args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(UpdateIncludesCommand, UpdatesThePagesWithoutAWindow)
{
    Site s;
    s.put(QStringLiteral("inc/head.inc"), "<h1>Kopf</h1>");
    s.put(QStringLiteral("a.html"), "<!--INC:\"head.inc\"--><!--/INC:\"head.inc\"-->");
    s.put(QStringLiteral("sub/b.htm"), "<!--INC:\"head.inc\"-->\r\n<h1>Kopf</h1>\r\n<!--/INC:\"head.inc\"-->");
    TTLProject p;
    p.Name = QStringLiteral("Site");
    p.IncludeDir = s.root + QStringLiteral("/inc/");
    // Paths use backslashes; only a.html and sub/b.htm count as pages, and b.htm already matches
    // the include, so 1 of 2 changes.
    p.Files = {QStringLiteral("a.html"), QStringLiteral("sub\\b.htm"), QStringLiteral("inc\\head.inc")};
    ASSERT_TRUE(WriteProjectFile(p, s.path(QStringLiteral("site.tlp"))));
    // A running editor holds the instance lock; the update neither waits for it
    // nor hands the project over.
    InstanceLock editorRunning(QStringLiteral("Tagloom"));
    // Held by the test for the whole run; the command must still exit 0.
    ASSERT_TRUE(editorRunning.tryLock());

    CommandResult r = runUpdate({s.path(QStringLiteral("site.tlp"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"aktualisiert: a.html\n1 von 2 Seiten geändert\n"_qs);
    EXPECT_EQ(readFile(s.path(QStringLiteral("a.html"))),
              QByteArray("<!--INC:\"head.inc\"-->\r\n<h1>Kopf</h1>\r\n<!--/INC:\"head.inc\"-->"));

    // A missing include makes the command exit 1 with the page name on stderr and leaves the page
    // untouched.
    s.put(QStringLiteral("a.html"), "<!--INC:\"fehlt.inc\"-->");
    r = runUpdate({s.path(QStringLiteral("site.tlp"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, u"a.html: Das Include \"fehlt.inc\" konnte nicht aufgelöst werden.\n"_qs);
    EXPECT_EQ(readFile(s.path(QStringLiteral("a.html"))), QByteArray("<!--INC:\"fehlt.inc\"-->"));

    // A project file that does not exist gives exit code 2.
    r = runUpdate({s.path(QStringLiteral("fehlt.tlp"))});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.err.isEmpty());
}

} // namespace
