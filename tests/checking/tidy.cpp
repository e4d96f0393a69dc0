/*
 * Tests the HTML Tidy support: the configuration lines built from a TTidyConfig, their storage in
 * the registry store, the joining of Tidy's output lines, the parsing of its log, and RunTidy
 * against an installed tidy or small shell scripts run as the tidy executable. RunTidy takes an
 * editor buffer and a TidyRunRequest holding the executable path, configuration, encoding, log
 * callback and patience. It either replaces the buffer text in one undo step, or leaves the buffer
 * untouched and reports through a dialog. The configuration is a global, so the registry test
 * resets it when done.
 */
#include "checking/tidyconfig.h"
#include "checking/tidyrun.h"
#include "checking/tidyrunner.h"
#include "common/config.h"
#include "common/editorbuffer.h"
#include "platform/registrystore.h"
#include "scripteddialogs.h"
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Every generated configuration starts with these four lines, the last of them blank.
const QStringList kHeader = {
    QStringLiteral("// Configuration file for HTML Tidy"),
    QStringLiteral("// Visit https://www.html-tidy.org/ for more information"),
    QStringLiteral("// Generated with Tagloom [https://www.tagloom.org/]"),
    QString(),
};

// The header is checked on every call, so the tests compare only the option lines.
QStringList bodyLines(const TTidyConfig &c)
{
    QStringList lines = TidyConfigLines(c);
    EXPECT_EQ(lines.mid(0, 4), kHeader);
    return lines.mid(4);
}

TEST(TidyConfig, LinesFollowTheChoices)
{
    const struct {
        const char *name;
        void (*change)(TTidyConfig &);
        QStringList want;
    } cases[] = {
        {"defaults", [](TTidyConfig &) {}, {QStringLiteral("wrap: 0")}},
        {"indent automatic, widths of 2",
         [](TTidyConfig &c) { c.indent = 0; c.indentwidth = 2; c.tabwidth = 2; },
         {QStringLiteral("wrap: 0")}},
        {"indent on, other widths",
         [](TTidyConfig &c) { c.indent = 1; c.indentwidth = 4; c.tabwidth = 8; },
         {QStringLiteral("wrap: 0"), QStringLiteral("indent: yes"), QStringLiteral("indent-spaces: 4"),
          QStringLiteral("tab-size: 8")}},
        {"indent off", [](TTidyConfig &c) { c.indent = 2; },
         {QStringLiteral("wrap: 0"), QStringLiteral("indent: no")}},
        {"doctype Auto is not auto", [](TTidyConfig &c) { c.doctype = QStringLiteral("Auto"); },
         {QStringLiteral("wrap: 0"), QStringLiteral("doctype: Auto")}},
        {"wrapping off hides its five lines",
         [](TTidyConfig &c) { c.wrapattributes = c.wrapscripts = true; },
         {QStringLiteral("wrap: 0")}},
        {"wrapping on",
         [](TTidyConfig &c) { c.enablewrap = c.wrapattributes = c.wrapscripts = true; c.linewidth = 72; },
         {QStringLiteral("wrap: 72"), QStringLiteral("wrap-asp: yes"), QStringLiteral("wrap-jste: yes"),
          QStringLiteral("wrap-script-literals: yes"), QStringLiteral("wrap-attributes: yes"),
          QStringLiteral("wrap-php: yes")}},
        {"optional end tags under this Tidy's name",
         [](TTidyConfig &c) { c.dropoptionalclosings = true; },
         {QStringLiteral("wrap: 0"), QStringLiteral("omit-optional-tags: yes")}},
        {"FONT and CENTER need no option of their own",
         [](TTidyConfig &c) { c.clean = c.dropfonttags = true; },
         {QStringLiteral("wrap: 0"), QStringLiteral("clean: yes")}},
        {"line breaks stay inside their line",
         [](TTidyConfig &c) { c.newblockleveltags = QStringLiteral("foo,\r\nbar\nwrap: 999"); },
         {QStringLiteral("wrap: 0"), QStringLiteral("new-blocklevel-tags: foo,  bar wrap: 999")}},
        {"encoding index", [](TTidyConfig &c) { c.charencoding = 3; },
         {QStringLiteral("wrap: 0"), QStringLiteral("char-encoding: utf8")}},
    };
    // Default values write no line except wrap, which appears as "wrap: 0" while wrapping is off.
    // The wrap flags add nothing without enablewrap. With enablewrap, linewidth becomes the wrap
    // value, so 72 gives "wrap: 72" plus five wrap lines.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh default TTidyConfig, so changes never carry over between
        // cases.
        TTidyConfig config;
        c.change(config);
        // In the tag lists each CR and each LF becomes a space, so CR LF gives two spaces. "wrap:
        // 999" therefore stays part of the value instead of becoming an option line of its own.
        EXPECT_EQ(bodyLines(config), c.want);
    }
}

// Every option away from its default, as the dialog would offer them.
TTidyConfig everythingChanged()
{
    // Each field set here differs from its default. That is why the order test below sees a line
    // for nearly every field.
    TTidyConfig c;
    c.breakbeforebr = c.enablewrap = c.wrapattributes = c.wrapscripts = true;
    c.tagsuppercase = c.attributesuppercase = c.indentattributes = true;
    c.linewidth = 100;
    c.indent = 1;
    c.indentwidth = 3;
    c.tabwidth = 4;
    c.dropemptyparas = c.joinstyles = c.fixbackslash = c.fixbaduri = c.fixbadcomments = false;
    c.dropoptionalclosings = c.joinclasses = c.stripwordxp = c.encloseblocks = c.enclosebody = true;
    c.replacecolors = c.clean = c.dropfonttags = true;
    c.quotenbsp = c.quoteamp = c.attrlistslowercase = false;
    c.numericentities = c.logicalemphasis = c.keepwhitespaces = true;
    c.charencoding = 6;
    c.doctype = QStringLiteral("strict");
    c.outputxhtml = true;
    c.newblockleveltags = QStringLiteral("x-block");
    c.newinlinetags = QStringLiteral("x-inline");
    c.newemptytags = QStringLiteral("x-empty");
    c.newpretags = QStringLiteral("x-pre");
    c.todo = 1;
    return c;
}

TEST(TidyConfig, OrderOfTheLines)
{
    // Field names and option names differ: attrlistslowercase gives lower-literals,
    // keepwhitespaces gives literal-attributes, stripwordxp gives word-2000, encloseblocks gives
    // enclose-block-text, and enclosebody gives enclose-text. The new tag lists come out as
    // block-level, inline, pre, empty. dropfonttags adds no line beside clean.
    EXPECT_EQ(bodyLines(everythingChanged()).join(u'|'),
              QStringLiteral("break-before-br: yes|wrap: 100|wrap-asp: yes|wrap-jste: yes|"
                             "wrap-script-literals: yes|wrap-attributes: yes|wrap-php: yes|"
                             "uppercase-tags: yes|uppercase-attributes: yes|indent: yes|"
                             "indent-attributes: yes|indent-spaces: 3|tab-size: 4|drop-empty-paras: no|"
                             "omit-optional-tags: yes|join-styles: no|join-classes: yes|"
                             "fix-backslash: no|fix-bad-comments: no|fix-uri: no|word-2000: yes|"
                             "enclose-block-text: yes|enclose-text: yes|replace-color: yes|clean: yes|"
                             "quote-nbsp: no|quote-ampersand: no|numeric-entities: yes|"
                             "lower-literals: no|logical-emphasis: yes|literal-attributes: yes|"
                             "char-encoding: win1252|doctype: strict|output-xhtml: yes|"
                             "new-blocklevel-tags: x-block|new-inline-tags: x-inline|"
                             "new-pre-tags: x-pre|new-empty-tags: x-empty"));
}

TEST(TidyConfig, FileHasCrLfLines)
{
    const QString path = TestEnv::freshFolder(QStringLiteral("cfg")) + QStringLiteral("/a.tidy");
    // The written file puts CR LF after every line, including the blank line after the header and
    // the last option.
    ASSERT_TRUE(WriteTidyConfigFile(path, TTidyConfig()));
    EXPECT_EQ(TestEnv::readFile(path),
              QByteArray("// Configuration file for HTML Tidy\r\n"
                         "// Visit https://www.html-tidy.org/ for more information\r\n"
                         "// Generated with Tagloom [https://www.tagloom.org/]\r\n\r\nwrap: 0\r\n"));
}

TEST(TidyConfig, RegistryRoundTripAndDefaults)
{
    RegistryStore &store = RegistryStore::instance();
    // The global TidyConfig and the registry key are shared by all tests. This test starts with no
    // key and ends by deleting the key and resetting the global.
    store.deleteKey(Hive::CurrentUser, kTidyKey);
    TidyConfig = everythingChanged();
    ReadTidyConfig();
    EXPECT_EQ(TidyConfig, everythingChanged()) << "a missing key changes nothing";

    ASSERT_TRUE(WriteTidyConfig());
    // Every setting is stored under its field name: numbers as DWORD, doctype as a string, 44
    // values in all.
    EXPECT_EQ(store.values(Hive::CurrentUser, kTidyKey).size(), 44);
    EXPECT_EQ(store.readDWord(Hive::CurrentUser, kTidyKey, QStringLiteral("linewidth")), 100u);
    EXPECT_EQ(store.readString(Hive::CurrentUser, kTidyKey, QStringLiteral("doctype")),
              QStringLiteral("strict"));
    ResetTidyConfig();
    EXPECT_EQ(TidyConfig, TTidyConfig());
    ReadTidyConfig();
    EXPECT_EQ(TidyConfig, everythingChanged());

    // A missing value keeps its default; a choice out of range too.
    store.deleteValue(Hive::CurrentUser, kTidyKey, QStringLiteral("joinstyles"));
    store.writeDWord(Hive::CurrentUser, kTidyKey, QStringLiteral("todo"), 7);
    ResetTidyConfig();
    ReadTidyConfig();
    EXPECT_TRUE(TidyConfig.joinstyles);
    EXPECT_EQ(TidyConfig.todo, 0);
    EXPECT_EQ(TidyConfig.linewidth, 100);
    store.deleteKey(Hive::CurrentUser, kTidyKey);
    ResetTidyConfig();
}

TEST(TidyOutput, TrailingBreaksAreCutNeverText)
{
    const struct {
        const char *name;
        QStringList output;
        bool keep;
        QString want;
    } cases[] = {
        {"one final break", {QStringLiteral("<p>"), QStringLiteral("</html>")}, false,
         QStringLiteral("<p>\r\n</html>")},
        {"kept: one final break", {QStringLiteral("<p>"), QStringLiteral("</html>")}, true,
         QStringLiteral("<p>\r\n</html>")},
        {"empty lines at the end", {QStringLiteral("</html>"), QString(), QString()}, false,
         QStringLiteral("</html>")},
        {"kept: empty lines at the end", {QStringLiteral("</html>"), QString(), QString()}, true,
         QStringLiteral("</html>\r\n\r\n")},
        {"nothing", {}, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The lines are joined with the given break. Without keep, trailing empty lines are
        // dropped first, so no break follows the last text. With keep, the two empty entries put
        // two breaks after "</html>".
        EXPECT_EQ(TidyOutputText(c.output, QStringLiteral("\r\n"), c.keep), c.want);
    }
}

TEST(TidyLog, MessagesBecomeRows)
{
    const QList<TidyMessage> rows = ParseTidyLog(QStringLiteral(
        "line 3 column 7 - Warning: missing </b>\n"
        "line 12 column 1 - Error: <foo> is not recognized!\r\n"
        "\nInfo: Document content looks like HTML5\nTidy found 1 warning and 1 error!\n"
        "\nAbout HTML Tidy: https://github.com/htacg/tidy-html5\nBug reports and comments: x\n"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].line, 3);
    EXPECT_EQ(rows[0].column, 7);
    EXPECT_EQ(rows[0].kind, QStringLiteral("Warning"));
    EXPECT_EQ(rows[0].text, QStringLiteral("missing </b>"));
    EXPECT_EQ(rows[1].line, 12);
    EXPECT_EQ(rows[1].kind, QStringLiteral("Error"));
    EXPECT_EQ(rows[2].line, 0);
    EXPECT_EQ(rows[2].kind, QStringLiteral("Info"));
    EXPECT_EQ(rows[3].text, QStringLiteral("Tidy found 1 warning and 1 error!"));
}

// Runs of the real Tidy program.
class TidyRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // When no tidy is on PATH the whole test is skipped; GTEST_SKIP in SetUp also stops the
        // test body.
        tidyPath = QStandardPaths::findExecutable(QStringLiteral("tidy"));
        if (tidyPath.isEmpty())
            GTEST_SKIP() << "tidy is not installed";
        request.tidyPath = tidyPath;
        // Logs that RunTidy would show are collected here, so tests can count and search them.
        request.showLog = [this](const QString &log) { shownLogs << log; };
    }

    QString tidyPath;
    TidyRunRequest request;
    QStringList shownLogs;
    // Records each dialog RunTidy shows, through shown() and lastText(), and answers them in the
    // order queued with answer().
    ScriptedDialogs dialogs;
};

// The formatted page expected from tidy: CR LF line ends and no break after </html>.
const QString kPage = QStringLiteral(
    "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>T</title>\r\n</head>\r\n<body>\r\n"
    "<p>Grüße aus Köln</p>\r\n</body>\r\n</html>");

TEST_F(TidyRun, FormatsAsOneUndoStepAndKeepsTheLastTag)
{
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252}) {
        SCOPED_TRACE(int(encoding));
        MemoryBuffer doc(QStringLiteral("<html><head><title>T</title></head><body><p>Grüße aus Köln"
                                        "</body></html>"));
        // Both encodings must bring back the umlauts unchanged.
        request.encoding = encoding;
        ASSERT_TRUE(RunTidy(doc, request));
        EXPECT_EQ(doc.text(), kPage);
        // The whole replacement is one undo step, so a single undo restores the input.
        EXPECT_EQ(doc.undoSteps(), 1);
        EXPECT_TRUE(shownLogs.isEmpty()) << "formatting alone shows no log";
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

TEST_F(TidyRun, CheckOnlyNeverChangesTheDocument)
{
    MemoryBuffer doc(QStringLiteral("<p>x"), LineEnd::Lf);
    request.config.todo = 2;
    ASSERT_TRUE(RunTidy(doc, request));
    EXPECT_EQ(doc.text(), QStringLiteral("<p>x"));
    EXPECT_EQ(doc.undoSteps(), 0);
    ASSERT_EQ(shownLogs.size(), 1);
    EXPECT_TRUE(shownLogs[0].contains(QStringLiteral("missing <!DOCTYPE> declaration"))) << shownLogs[0].toStdString();

    request.config.todo = 1;
    ASSERT_TRUE(RunTidy(doc, request));
    EXPECT_TRUE(doc.text().startsWith(QStringLiteral("<!DOCTYPE html>\n<html>\n"))) << "in the editor's line ends";
    EXPECT_EQ(shownLogs.size(), 2);
}

TEST_F(TidyRun, ExitStatusTwoLeavesTheDocumentAndOffersTheLog)
{
    MemoryBuffer doc(QStringLiteral("<html><body><foo>x</foo></body></html>"));
    // Tidy refuses this page with exit status 2 because of <foo>. Answering Yes to the question
    // opens its log.
    dialogs.answer(DlgButton::Yes);
    ASSERT_TRUE(RunTidy(doc, request));
    EXPECT_EQ(doc.text(), QStringLiteral("<html><body><foo>x</foo></body></html>"));
    EXPECT_EQ(doc.undoSteps(), 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, DlgIcon::Question);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Tidy ist im aktuellen Dokument auf Fehler gestoßen, die erst beseitigt "
                             "werden müssen, bevor Tidy eine aufgeräumte Version erstellen kann. Diese "
                             "Fehler entstehen meist aufgrund ungültiger Tags. Diese müssen entfernt "
                             "werden oder als neue Elemente unter \"Sonstiges\" definiert werden.\r\n"
                             "Wollen sie das Fehlerprotokoll von Tidy (Englisch) nun sehen?"));
    ASSERT_EQ(shownLogs.size(), 1);
    EXPECT_TRUE(shownLogs[0].contains(QStringLiteral("<foo> is not recognized")));
}

TEST_F(TidyRun, KnownNewTagsAndEveryOptionRunCleanly)
{
    // Every other option stays away from its default, and foo is declared as an inline tag. A log
    // without "unknown option" or "not recognized" shows the installed tidy accepts each written
    // line and the new tag.
    TTidyConfig config = everythingChanged();
    config.charencoding = 0;
    config.doctype = QStringLiteral("auto");
    config.newinlinetags = QStringLiteral("foo");
    request.config = config;
    request.config.todo = 2;
    MemoryBuffer doc(QStringLiteral("<html><body><foo>x</foo></body></html>"));
    ASSERT_TRUE(RunTidy(doc, request));
    ASSERT_EQ(shownLogs.size(), 1);
    EXPECT_FALSE(shownLogs[0].contains(QStringLiteral("unknown option"))) << shownLogs[0].toStdString();
    EXPECT_FALSE(shownLogs[0].contains(QStringLiteral("not recognized")));
}

TEST_F(TidyRun, FailuresLeaveTheDocumentUnchanged)
{
    MemoryBuffer doc(QStringLiteral("<p>x</p>"));
    request.tidyPath = TestEnv::root() + QStringLiteral("/no-such-tidy");
    EXPECT_FALSE(RunTidy(doc, request));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("HTML Tidy konnte nicht gestartet werden (\"%1\"). "
                                                 "Das Dokument wurde nicht verändert.")
                                      .arg(request.tidyPath));

    // tidyPath is restored so that the next failure comes from the configuration file alone.
    request.tidyPath = tidyPath;
    request.useOwnConfigFile = true;
    request.ownConfigFile = TestEnv::root() + QStringLiteral("/missing.tidy");
    EXPECT_FALSE(RunTidy(doc, request));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Die angegebene Konfigurationsdatei existiert nicht! "
                                                 "Bitte geben sie einen gültigen Dateinamen ein."));

    request.useOwnConfigFile = false;
    // A read-only buffer makes RunTidy fail without touching its text or undo history.
    doc.setReadOnly(true);
    EXPECT_FALSE(RunTidy(doc, request));
    EXPECT_EQ(doc.text(), QStringLiteral("<p>x</p>"));
    EXPECT_EQ(doc.undoSteps(), 0);
}

TEST_F(TidyRun, OwnConfigurationFileIsUsedAndKept)
{
    const QString own = TestEnv::freshFolder(QStringLiteral("own")) + QStringLiteral("/mine.tidy");
    TestEnv::writeFile(own, "uppercase-tags: yes\r\n");
    request.useOwnConfigFile = true;
    request.ownConfigFile = own;
    MemoryBuffer doc(QStringLiteral("<p>x</p>"));
    ASSERT_TRUE(RunTidy(doc, request));
    // The upper-case tags show that tidy read the user's own file, and the file is not deleted
    // afterwards.
    EXPECT_TRUE(doc.text().contains(QStringLiteral("<P>x</P>")));
    EXPECT_TRUE(QFileInfo::exists(own));
}

// A Tidy that never ends: only a script can do that.
TEST_F(TidyRun, SlowRunCanBeCancelled)
{
    const QString script = TestEnv::freshFolder(QStringLiteral("slow")) + QStringLiteral("/tidy");
    TestEnv::writeFile(script, "#!/bin/sh\nsleep 30\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    request.tidyPath = script;
    // After 300 ms RunTidy asks whether to stop. The first answer, No, keeps waiting and leads to
    // a second question. The Yes then ends the run, well before the script's 30 seconds.
    request.patienceMs = 300;
    MemoryBuffer doc(QStringLiteral("<p>x</p>"));
    dialogs.answer(DlgButton::No);
    dialogs.answer(DlgButton::Yes);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(RunTidy(doc, request));
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(dialogs.shown().size(), 2) << "asked again after saying no";
    EXPECT_EQ(doc.text(), QStringLiteral("<p>x</p>"));
}

// Failures the real Tidy does not produce on demand.
TEST_F(TidyRun, ScriptedFailuresLeaveTheDocumentUnchanged)
{
    const struct {
        const char *name;
        const char *script;
        const char *message;
    } cases[] = {
        {"old Tidy's refusal",
         "#!/bin/sh\necho 'This document has errors that must be fixed before' >&2\nexit 1\n",
         "Tidy ist im aktuellen Dokument auf Fehler gestoßen"},
        {"crash", "#!/bin/sh\nkill -SEGV $$\n", "HTML Tidy wurde unerwartet beendet. Das Dokument wurde nicht verändert."},
        {"output file gone", "#!/bin/sh\nfor a; do f=$a; done\nrm \"$f\"\nexit 0\n",
         "Das Ergebnis von HTML Tidy konnte nicht gelesen werden. Das Dokument wurde nicht verändert."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString script = TestEnv::freshFolder(QStringLiteral("fake")) + QStringLiteral("/tidy");
        // The first script writes the refusal text to stderr and exits 1, which must bring the
        // same refusal dialog as status 2. The second kills itself with SIGSEGV. The third deletes
        // the file named by its last argument and exits 0, leaving no result to read.
        TestEnv::writeFile(script, c.script);
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        request.tidyPath = script;
        // Cleared for each case, so shown() counts only that case's dialogs.
        dialogs.clear();
        dialogs.answer(DlgButton::No);
        MemoryBuffer doc(QStringLiteral("<p>x</p>"));
        // The return value is not checked here; the text, the undo count and the dialog are.
        RunTidy(doc, request);
        EXPECT_EQ(doc.text(), QStringLiteral("<p>x</p>"));
        EXPECT_EQ(doc.undoSteps(), 0);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.lastText().startsWith(QString::fromUtf8(c.message))) << dialogs.lastText().toStdString();
    }
}

TEST_F(TidyRun, LongLogIsDrained)
{
    QString page = QStringLiteral("<html><head><title>T</title></head><body>\n");
    // 20000 unclosed paragraphs produce a log of more than 500000 characters, which must reach
    // showLog whole.
    for (int i = 0; i < 20000; ++i)
        page += QStringLiteral("<p><b>unclosed %1\n").arg(i);
    MemoryBuffer doc(page + QStringLiteral("</body></html>"));
    request.config.todo = 2;
    ASSERT_TRUE(RunTidy(doc, request));
    ASSERT_EQ(shownLogs.size(), 1);
    EXPECT_GT(shownLogs[0].size(), 500000);
}

TEST(TidyRunner, ExecutableFromTheSettingBesideTheProgramOrOnPath)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("prog")) + u'/';
    AppConfig.TidyPath = QStringLiteral("/opt/tidy/bin/tidy");
    // A configured path takes precedence over both other places.
    EXPECT_EQ(TidyExecutablePath(folder), QStringLiteral("/opt/tidy/bin/tidy"));
    AppConfig.TidyPath.clear();
    // With no setting and no tidy in the folder, the result is the PATH lookup, which may be
    // empty.
    EXPECT_EQ(TidyExecutablePath(folder), QStandardPaths::findExecutable(QStringLiteral("tidy")));
    TestEnv::writeFile(folder + QStringLiteral("tidy"), "#!/bin/sh\n");
    QFile::setPermissions(folder + QStringLiteral("tidy"), QFile::ReadOwner | QFile::ExeOwner);
    // An executable tidy beside the program wins over PATH. The folder ends with '/', so the name
    // is appended directly.
    EXPECT_EQ(TidyExecutablePath(folder), folder + QStringLiteral("tidy"));
}

TEST(TidyRunner, WorksInAPrivateFolderThatGoesAway)
{
    QString folder;
    {
        TTLHTMLTidy tidy;
        // Each TTLHTMLTidy makes its own temporary folder, and it is gone once the object is
        // destroyed.
        ASSERT_TRUE(tidy.hasTempFolder());
        folder = tidy.tempFolder();
        const QFile::Permissions p = QFileInfo(folder).permissions();
        EXPECT_EQ(p & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // 0x00FF masks the group and other bits of QFile::Permissions.
        EXPECT_EQ(p & 0x00FF, 0) << "nobody else may read or write";
        TTLHTMLTidy other;
        // A second instance alive at the same time gets a folder of its own.
        EXPECT_NE(other.tempFolder(), folder);
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
