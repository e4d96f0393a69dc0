// Crash recovery on the assembled window: modified documents are journaled,
// saving and closing remove the journal, and the next start offers what a
// killed run left. The last test kills a real process of the program.
#include "assembledwindow.h"

#include "app/ui/appwiring.h"
#include "app/ui/tfmain.h"
#include "documents/documentlist.h"
#include "documents/recovery.h"
#include "documents/ui/documentjournal.h"
#include "documents/ui/tfrecover.h"
#include "owndisplay.h"
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

// Gives the sheet's editor text as UTF-8, so it can be compared byte for byte with what
// journalText returns.
QByteArray editorBytes(TTLEditorSheet *sheet)
{
    return sheet->editor().text().toUtf8();
}

// Reads the header first and then that entry's text. A missing header gives a marker string that
// names the failed step in the assertion message. A header whose text cannot be read gives empty
// bytes.
QByteArray journalText(const QString &path)
{
    const auto entry = ReadJournalHeader(path);
    if (!entry)
        return "<no journal>";
    return ReadJournalText(*entry).value_or(QString()).toUtf8();
}

bool waitForFile(const QString &path, bool exists)
{
    // Polls for up to 20 seconds until the file's existence matches `exists`. An empty path never
    // matches, so a journal path that is not known yet counts as a failure rather than as a file
    // that is absent.
    return QTest::qWaitFor([&] { return !path.isEmpty() && QFile::exists(path) == exists; }, 20000);
}

void clearRecoveryFolder()
{
    // Each test starts from an empty recovery folder, so journals left by earlier tests or runs
    // show up neither in ListJournals nor in the dialog.
    QDir(RecoveryFolder()).removeRecursively();
}

// The dialog's answer for the next start, restored afterwards.
struct RecoveryAnswer {
    // Installs the callback that the recovery dialog runs instead of waiting for a user. Any
    // AssembledWindow built while this object lives meets the dialog with this answer.
    explicit RecoveryAnswer(std::function<void(Tfrecover &)> run) { Tfrecover::runHook = std::move(run); }
    // Puts back a hook that rejects. Later windows in the same test binary then close any recovery
    // dialog unanswered, which keeps the journals on disk.
    ~RecoveryAnswer() { Tfrecover::runHook = [](Tfrecover &d) { d.reject(); }; }
};

} // namespace

TEST(Journal, WrittenAfterTheLastEditRemovedBySaveAndClose)
{
    clearRecoveryFolder();
    const QString page = TestEnv::freshFolder(QStringLiteral("web")) + QStringLiteral("/seite.html");
    TestEnv::writeFile(page, "<p>alt</p>\n");
    {
        AssembledWindow::Options options;
        options.args = {page};
        AssembledWindow w(options);
        DocumentJournal &journal = *w.wiring().journal();
        // A 100 ms pause after an edit is enough to write a journal. The 30 s longest wait stays
        // out of the way in this test.
        journal.setIntervals(100, 30000);
        TTLEditorSheet *sheet = w.window().ActiveSheet();
        ASSERT_EQ(sheet->FileName, page);

        // An unmodified document has no journal, however long it waits.
        QTest::qWait(300);
        // 300 ms is three times the pause, and an unmodified sheet still has no journal path after
        // it.
        EXPECT_TRUE(journal.journalOf(sheet).isEmpty());

        w.type(QStringLiteral("<b>"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !journal.journalOf(sheet).isEmpty(); }, 20000));
        // The path is known before the file is on disk. So the test first waits for the file and
        // then for pending writes before it compares texts.
        const QString path = journal.journalOf(sheet);
        ASSERT_TRUE(waitForFile(path, true));
        journal.waitForWrites();
        EXPECT_EQ(journalText(path), editorBytes(sheet));
        // The header keeps the full file name and marks the document as backed by a disk file. The
        // journal lies directly inside RecoveryFolder.
        const auto entry = ReadJournalHeader(path);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->header.name, page);
        EXPECT_TRUE(entry->header.hasDiskFile);
        EXPECT_TRUE(path.startsWith(RecoveryFolder() + u'/'));

        w.pressKey(Qt::CTRL | Qt::Key_S);
        EXPECT_TRUE(waitForFile(path, false)) << "a save leaves the journal";

        // Closing with "Nein" drops the changes and their journal.
        w.type(QStringLiteral("x"));
        // Typing again makes the sheet modified, and it is journaled again at the same path that
        // the save removed.
        ASSERT_TRUE(waitForFile(path, true));
        // The answer is queued before the key is pressed, so the save question that Ctrl+F4 raises
        // for the modified sheet gets No.
        w.dialogs().answer(DlgButton::No);
        w.pressKey(Qt::CTRL | Qt::Key_F4);
        EXPECT_TRUE(waitForFile(path, false)) << "closing without saving leaves the journal";

        // The end of the program removes the journals of what is still open.
        w.focusEditor();
        w.type(QStringLiteral("neu"));
        // After the close the active sheet is a new, untitled one. Its journal must exist before
        // the window is destroyed, otherwise the final emptiness check would prove nothing.
        TTLEditorSheet *untitled = w.window().ActiveSheet();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(journal.journalOf(untitled)); }, 20000));
    }
    // Leaving the block destroys the window, and that must also have removed the untitled sheet's
    // journal.
    EXPECT_TRUE(ListJournals().isEmpty());
}

TEST(Journal, TypingWithoutPauseIsJournaledAtTheLongestWait)
{
    clearRecoveryFolder();
    AssembledWindow w;
    DocumentJournal &journal = *w.wiring().journal();
    // A pause long enough never comes; the longest wait does.
    journal.setIntervals(60000, 300);
    TTLEditorSheet *sheet = w.window().ActiveSheet();
    // A key every 30 ms keeps restarting the 60 s pause, so only the 300 ms longest wait can write
    // a journal. The loop stops at the first journal or after 20 s.
    QElapsedTimer typing;
    typing.start();
    while (journal.journalOf(sheet).isEmpty() && typing.elapsed() < 20000) {
        w.type(QStringLiteral("a"));
        QTest::qWait(30);
    }
    ASSERT_FALSE(journal.journalOf(sheet).isEmpty()) << "nothing journaled while typing went on";
    journal.waitForWrites();
    // Only the start is checked, because typing may have gone on after the write.
    EXPECT_TRUE(journalText(journal.journalOf(sheet)).startsWith("a"));
}

TEST(RecoveryDialog, RestoresTheTickedAndDropsTheRest)
{
    clearRecoveryFolder();
    const QString folder = TestEnv::freshFolder(QStringLiteral("site"));
    const QString page = folder + QStringLiteral("/index.html");
    TestEnv::writeFile(page, "<p>auf der Platte</p>\r\n");
    JournalHeader file;
    file.name = page;
    file.hasDiskFile = true;
    // The header records CRLF line ends, which match the text on disk and in the journal.
    file.format = LineEnd::CrLf;
    file.time = QDateTime(QDate(2026, 12, 15), QTime(21, 0, 7));
    JournalHeader untitled;
    untitled.name = QStringLiteral("Unbenannt 4");
    untitled.time = file.time.addSecs(60);
    // Two journals are written directly, as a killed run would leave them. The file's journal text
    // ends in an unfinished line.
    const QString fileJournal = NewJournalPath(), untitledJournal = NewJournalPath();
    ASSERT_TRUE(WriteJournal(fileJournal, file, "<p>gerettet</p>\r\n<p>"));
    ASSERT_TRUE(WriteJournal(untitledJournal, untitled, "verworfen"));

    QStringList rows;
    // The hook runs during the window's construction, when the dialog appears at start. It records
    // each row's name and time, unticks the second row (the untitled one, by the expected order)
    // and restores.
    RecoveryAnswer answer([&](Tfrecover &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Dokumente wiederherstellen"));
        for (int i = 0; i < d.list()->topLevelItemCount(); ++i)
            rows << d.list()->topLevelItem(i)->text(0) + u'|' + d.list()->topLevelItem(i)->text(1);
        EXPECT_EQ(d.restoreButton()->text(), QStringLiteral("Wiederherstellen"));
        EXPECT_EQ(d.discardButton()->text(), QStringLiteral("Verwerfen"));
        d.list()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        d.restoreButton()->click();
    });
    AssembledWindow w;
    // Times are shown in local time, day first with seconds. The untitled entry, one minute later,
    // is expected in the second row.
    const QString time = file.time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    EXPECT_EQ(rows, QStringList({page + u'|' + time,
                                 QStringLiteral("Unbenannt 4|")
                                     + untitled.time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))}));

    DocumentList &docs = w.window().documents();
    // Exactly one sheet is open: the restored file, with no separate untitled start document.
    ASSERT_EQ(docs.SheetCount(), 1);
    TTLEditorSheet *sheet = docs.ActiveSheet();
    EXPECT_EQ(sheet->FileName, page);
    // The sheet comes back modified and carries the journal's text, while the file on disk keeps
    // its old bytes.
    EXPECT_TRUE(sheet->Modified);
    EXPECT_EQ(w.editor()->text(), QStringLiteral("<p>gerettet</p>\r\n<p>"));
    EXPECT_EQ(TestEnv::readFile(page), QByteArray("<p>auf der Platte</p>\r\n"));
    // After the dialog the unticked document's journal file no longer exists.
    EXPECT_FALSE(QFile::exists(untitledJournal)) << "the unticked document stays";

    // The restored document has a journal of its own before the old one goes.
    DocumentJournal &journal = *w.wiring().journal();
    journal.waitForWrites();
    const QString own = journal.journalOf(sheet);
    // The restored sheet is journaled under a new path, with the recovered text, and only then is
    // the journal it came from removed.
    EXPECT_NE(own, fileJournal);
    EXPECT_EQ(journalText(own), QByteArray("<p>gerettet</p>\r\n<p>"));
    EXPECT_FALSE(QFile::exists(fileJournal));

    // Saved by the user, the file takes the recovered text.
    w.pressKey(Qt::CTRL | Qt::Key_S);
    // Saving writes the recovered text, and the file ends with a CRLF that the editor text lacks.
    // The sheet's own journal then goes away.
    EXPECT_EQ(TestEnv::readFile(page), QByteArray("<p>gerettet</p>\r\n<p>\r\n"));
    EXPECT_TRUE(waitForFile(own, false));
}

TEST(RecoveryDialog, DiscardDropsAllAndClosingKeepsThemForLater)
{
    clearRecoveryFolder();
    JournalHeader h;
    h.name = QStringLiteral("Unbenannt 1");
    // Both journals share one header; only their paths and texts differ.
    h.time = QDateTime::currentDateTimeUtc();
    const QString a = NewJournalPath(), b = NewJournalPath();
    ASSERT_TRUE(WriteJournal(a, h, "eins"));
    ASSERT_TRUE(WriteJournal(b, h, "zwei"));
    {
        // Closed without an answer: nothing is opened, nothing removed.
        RecoveryAnswer answer([](Tfrecover &d) { d.reject(); });
        AssembledWindow w;
        EXPECT_EQ(w.window().documents().SheetCount(), 1);
        EXPECT_TRUE(w.editor()->text().isEmpty());
    }
    // Rejecting opens nothing, so the start shows one empty document, and both journal files stay
    // for a later start.
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(b));

    int offered = 0;
    {
        RecoveryAnswer answer([&](Tfrecover &d) {
            offered = d.list()->topLevelItemCount();
            // With nothing ticked only discarding is left.
            d.list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
            d.list()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
            // With both rows unticked the restore button is disabled, so discarding is the only
            // answer the hook can give.
            EXPECT_FALSE(d.restoreButton()->isEnabled());
            d.discardButton()->click();
        });
        AssembledWindow w;
        EXPECT_TRUE(w.editor()->text().isEmpty());
    }
    // Both journals were offered, and discarding removed both files even though neither was
    // ticked.
    EXPECT_EQ(offered, 2);
    EXPECT_FALSE(QFile::exists(a) || QFile::exists(b));
}

// Two real runs of the program on a display of their own: the first is killed
// with three modified documents, the second restores them.
class KilledProgram : public ProgramsOnOwnDisplay
{
protected:
    void SetUp() override
    {
        // No tip of the day to take the keys.
        startDisplay(QStringLiteral("killed"), QStringLiteral("xdotool"), {QStringLiteral("version")},
                     "\"ShowTipOfDay\"=dword:00000000\r\n");
        // startDisplay may skip or fail the test. The environment is only extended when it went
        // on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // State and home go under root. This puts the recovery folder at the state path that
        // waitForJournals lists, apart from the tester's own.
        env.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/state"));
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        QDir().mkpath(root + QStringLiteral("/home"));
    }
    QProcess *launch(const QStringList &args)
    {
        return ProgramsOnOwnDisplay::launch(QStringLiteral(TAGLOOM_BIN), args, true);
    }
    // xdotool on our display; true when it found its window and did its work.
    bool xdotool(const QStringList &args)
    {
        // Runs with env so that it reaches the test's display. A timeout or a non-zero exit counts
        // as not done.
        QProcess x;
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xdotool"), args);
        return x.waitForFinished(30000) && x.exitCode() == 0;
    }
    bool inWindow(QProcess *p, const QString &title, const QStringList &keys, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            // The search matches windows of this process whose name matches the `title` pattern,
            // then focuses the window, waits for the focus and runs `keys`. While no such window
            // exists yet the call fails, so it is retried every 200 ms until `ms` runs out.
            if (xdotool(QStringList{QStringLiteral("search"), QStringLiteral("--pid"),
                                    QString::number(p->processId()), QStringLiteral("--name"), title,
                                    QStringLiteral("windowfocus"), QStringLiteral("--sync")}
                        + keys))
                return true;
            QThread::msleep(200);
        }
        return false;
    }
    // Waits until the recovery folder holds these names' journals, complete.
    QList<JournalEntry> waitForJournals(int count, const QStringList &notThese = {}, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        QList<JournalEntry> list;
        while (t.elapsed() < ms) {
            list = ListJournals(root + QStringLiteral("/state/tagloom/recovery"));
            // A list only counts when it has exactly `count` entries and none of them lies at a
            // path in `notThese`, so journals from before a restart are not taken for new ones. On
            // timeout the last list is returned for the caller's size check.
            const bool fresh = std::none_of(list.begin(), list.end(),
                                            [&](const JournalEntry &e) { return notThese.contains(e.path); });
            if (list.size() == count && fresh)
                return list;
            QThread::msleep(200);
        }
        return list;
    }
    // Looks up an entry by its header name. The fallback names the document with no journal in the
    // failed comparison.
    static QByteArray textOf(const QList<JournalEntry> &list, const QString &name)
    {
        for (const JournalEntry &e : list)
            if (e.header.name == name)
                return ReadJournalText(e).value_or(QString()).toUtf8();
        return "<no journal for " + name.toUtf8() + ">";
    }
};

TEST_F(KilledProgram, NextStartRestoresAllThreeTextsExactly)
{
    const QString small = root + QStringLiteral("/web/kontakt.html");
    const QString big = root + QStringLiteral("/web/gross.html");
    const QByteArray smallBytes = "<p>Kontakt</p>\n";
    QByteArray bigBytes;
    // Rows are appended until the size reaches 20 << 20 = 20,971,520 bytes. Reserving 21 << 20 =
    // 22,020,096 leaves room for the last short row, so the buffer never grows.
    bigBytes.reserve(21 << 20);
    for (int i = 0; bigBytes.size() < (20 << 20); ++i)
        bigBytes += "<tr><td>Zeile " + QByteArray::number(i) + "</td><td>Gr\xc3\xb6\xc3\x9f" "e</td></tr>\n";
    TestEnv::writeFile(small, smallBytes);
    TestEnv::writeFile(big, bigBytes);

    // A new document gets its text; the two pages come from a second start,
    // the small one active; each page gets a key at its start.
    QProcess *first = launch({});
    // A pattern for the start of the main window title. Appending a path narrows it to the window
    // that shows that file.
    const QString main = QStringLiteral("^Tagloom 1\\.4b - ");
    // On a loaded machine the window may take the keys before its editor has
    // the focus: then nothing was typed into the document, and it is typed again.
    bool journaled = false;
    for (int attempt = 0; attempt < 3 && !journaled; ++attempt) {
        ASSERT_TRUE(inWindow(first, main, {QStringLiteral("sleep"), QStringLiteral("1.5"), QStringLiteral("type"),
                                           QStringLiteral("neu 1")}));
        // Each attempt waits up to 20 s for the single journal of the typed document.
        journaled = waitForJournals(1, {}, 20000).size() == 1;
    }
    ASSERT_TRUE(journaled) << "the new document was not journaled";
    // The second start must exit within 30 s after handing the two paths to the running process.
    // The first window's title then names the small page.
    QProcess *handOver = launch({big, small});
    ASSERT_TRUE(handOver->waitForFinished(30000));
    // K goes to the start of the freshly opened small page, as wantSmall expects.
    ASSERT_TRUE(inWindow(first, main + small, {QStringLiteral("sleep"), QStringLiteral("0.5"),
                                               QStringLiteral("key"), QStringLiteral("K")}));
    ASSERT_EQ(waitForJournals(2).size(), 2) << "the small page was not journaled";
    // In this tab order two ctrl+Tab steps lead from the small page to the big one. G then goes to
    // its start.
    ASSERT_TRUE(inWindow(first, main, {QStringLiteral("key"), QStringLiteral("ctrl+Tab"),
                                       QStringLiteral("key"), QStringLiteral("ctrl+Tab"),
                                       QStringLiteral("sleep"), QStringLiteral("0.5"),
                                       QStringLiteral("key"), QStringLiteral("G")}));

    // All three modified documents must be journaled. The one without a disk file is the untitled
    // document.
    const QList<JournalEntry> before = waitForJournals(3);
    ASSERT_EQ(before.size(), 3) << "not every modified document was journaled";
    QString untitled;
    for (const JournalEntry &e : before)
        if (!e.header.hasDiskFile)
            untitled = e.header.name;
    ASSERT_TRUE(untitled.startsWith(QStringLiteral("Unbenannt "))) << untitled.toStdString();
    // The expected texts have the key before the file's bytes and drop the final newline, because
    // the final line break belongs to the file and not to the editor text.
    const QByteArray wantSmall = "K" + smallBytes.chopped(1);
    const QByteArray wantBig = "G" + bigBytes.chopped(1);
    EXPECT_EQ(textOf(before, small), wantSmall);
    EXPECT_EQ(textOf(before, untitled), QByteArray("neu 1"));
    // EXPECT_TRUE on == keeps GoogleTest from printing 20 MB on a mismatch, which EXPECT_EQ would
    // do.
    EXPECT_TRUE(textOf(before, big) == wantBig) << "the 20 MB text differs";

    ::kill(pid_t(first->processId()), SIGKILL);
    // SIGKILL gives the program no chance to run its end-of-program cleanup, so the three journals
    // remain for the next start.
    ASSERT_TRUE(first->waitForFinished(10000));

    // The next start asks; Return takes "Wiederherstellen". The restored
    // documents are journaled anew, so their journals show the editors' texts.
    QProcess *second = launch({});
    // Lists every window on the test's display and looks for the dialog's title in the quotes that
    // xwininfo puts around window names.
    auto dialogShown = [&] {
        QProcess x;
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        x.waitForFinished(5000);
        return x.readAllStandardOutput().contains("\"Dokumente wiederherstellen\"");
    };
    ASSERT_TRUE(QTest::qWaitFor(dialogShown, 60000)) << "no recovery dialog";
    // A key only while the dialog is up: once it is gone, Return would reach an editor.
    for (int i = 0; i < 10 && dialogShown(); ++i) {
        // Up to ten tries, each made only while the dialog is still listed. "%@" sends Return to
        // every window the search found.
        QThread::msleep(500);
        xdotool({QStringLiteral("search"), QStringLiteral("--pid"), QString::number(second->processId()),
                 QStringLiteral("--name"), QStringLiteral("^Dokumente wiederherstellen$"),
                 QStringLiteral("windowfocus"), QStringLiteral("--sync"), QStringLiteral("%@"),
                 QStringLiteral("key"), QStringLiteral("Return")});
        QThread::msleep(500);
    }
    ASSERT_FALSE(dialogShown()) << "Return did not answer the dialog";
    QStringList oldPaths;
    for (const JournalEntry &e : before)
        oldPaths << e.path;
    // Three journals, none at a killed-run path, means the old journals are gone and each restored
    // document was written anew.
    const QList<JournalEntry> after = waitForJournals(3, oldPaths);
    ASSERT_EQ(after.size(), 3) << "the restored documents were not journaled again";
    for (const JournalEntry &e : after)
        ASSERT_FALSE(oldPaths.contains(e.path)) << e.header.name.toStdString() << " was not journaled again";
    EXPECT_EQ(textOf(after, small), wantSmall);
    EXPECT_EQ(textOf(after, untitled), QByteArray("neu 1"));
    EXPECT_TRUE(textOf(after, big) == wantBig) << "the 20 MB text differs after restoring";
    // Their files are untouched until the user saves.
    EXPECT_EQ(TestEnv::readFile(small), smallBytes);
    EXPECT_TRUE(TestEnv::readFile(big) == bigBytes);
    // Signal 0 only tests that the process exists, so the second run must still be alive after
    // restoring.
    EXPECT_EQ(::kill(pid_t(second->processId()), 0), 0) << "the second start is gone";
}
