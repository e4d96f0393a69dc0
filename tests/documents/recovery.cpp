// Journals of modified documents: their format, what counts as a complete
// journal, and how one becomes a sheet again.
#include "docfixture.h"

#include "documents/fileformat.h"
#include "documents/recovery.h"

#include <QDir>

namespace {

JournalHeader header(const QString &name, bool disk = false)
{
    JournalHeader h;
    h.name = name;
    h.hasDiskFile = disk;
    h.time = QDateTime(QDate(2026, 12, 15), QTime(22, 10, 5, 120), Qt::UTC);
    return h;
}

class Recovery : public DocFixture
{
protected:
    QString journalPath(const QString &name) { return dir + QStringLiteral("/j/") + name; }
};

} // namespace

TEST(RecoveryFolder, FollowsXdgStateHome)
{
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/tmp/state-x");
    EXPECT_EQ(RecoveryFolder(), QStringLiteral("/tmp/state-x/tagloom/recovery"));
    // Unset or relative: the default below the home folder.
    for (const char *value : {"", "state"}) {
        qputenv("XDG_STATE_HOME", value);
        EXPECT_EQ(RecoveryFolder(), QDir::homePath() + QStringLiteral("/.local/state/tagloom/recovery"));
    }
    qputenv("XDG_STATE_HOME", saved);
}

TEST_F(Recovery, EveryFieldAndEveryByteComeBack)
{
    const struct {
        const char *what;
        QString name;
        bool disk;
        TextEncoding encoding;
        bool bom;
        LineEnd format;
        bool finalBreak;
        QByteArray text;
    } cases[] = {
        {"empty untitled", QStringLiteral("Unbenannt 1"), false, TextEncoding::Utf8, false, LineEnd::CrLf, true, ""},
        {"file, 1252, CR", QStringLiteral("/srv/seite ä.html"), true, TextEncoding::Windows1252, false,
         LineEnd::Cr, false, "a\rb\r\xc3\xa4"},
        {"BOM, LF, a NUL, a blank line inside", QStringLiteral("/x.htm"), true, TextEncoding::Utf8, true,
         LineEnd::Lf, true, QByteArray("x") + '\0' + "y\n\nTagloom-Journal 1\nLength: 3\n"},
        {"name with breaks and backslashes", QStringLiteral("/a\\n\nb\r\\"), true, TextEncoding::Utf8, false,
         LineEnd::CrLf, true, "\xf0\x9f\x98\x80\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        JournalHeader h = header(c.name, c.disk);
        h.encoding = c.encoding;
        h.hasBom = c.bom;
        h.format = c.format;
        h.finalLineBreak = c.finalBreak;
        const QString path = journalPath(QStringLiteral("a.journal"));
        ASSERT_TRUE(WriteJournal(path, h, c.text));
        const auto entry = ReadJournalHeader(path);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->header.name, c.name);
        EXPECT_EQ(entry->header.hasDiskFile, c.disk);
        EXPECT_EQ(entry->header.encoding, c.encoding);
        EXPECT_EQ(entry->header.hasBom, c.bom);
        EXPECT_EQ(entry->header.format, c.format);
        EXPECT_EQ(entry->header.finalLineBreak, c.finalBreak);
        EXPECT_EQ(entry->header.time, h.time);
        const auto text = ReadJournalText(*entry);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->toUtf8(), c.text);
    }
}

TEST_F(Recovery, OnlyCompleteJournalsAreListedOldestFirst)
{
    const QString folder = dir + QStringLiteral("/j");
    JournalHeader late = header(QStringLiteral("/spät.html"), true);
    late.time = late.time.addSecs(60);
    ASSERT_TRUE(WriteJournal(folder + QStringLiteral("/1.journal"), late, "neu"));
    ASSERT_TRUE(WriteJournal(folder + QStringLiteral("/2.journal"), header(QStringLiteral("Unbenannt 2")), "alt"));

    const QByteArray good = JournalHeaderBytes(header(QStringLiteral("/b.html")), 4) + "abcd";
    const struct {
        const char *file;
        QByteArray bytes;
    } damaged[] = {
        {"cut.journal", good.chopped(1)},
        {"long.journal", good + "e"},
        {"magic.journal", "Tagloom-Journal 2" + good.mid(17)},
        {"nolength.journal", QByteArray(good).replace("Length: 4\n", "")},
        {"noname.journal", QByteArray(good).replace("Name: /b.html\n", "")},
        {"badtime.journal", QByteArray(good).replace("Time: 2026", "Time: x026")},
        {"escape.journal", QByteArray(good).replace("Name: /b.html", "Name: /b\\x")},
        {"noblank.journal", good.left(good.indexOf("\n\n") + 1)},
        {"other.txt", good},
        {"empty.journal", ""},
        {"magiconly.journal", "Tagloom-Journal 1"},
    };
    for (const auto &d : damaged)
        TestEnv::writeFile(folder + u'/' + QLatin1String(d.file), d.bytes);
    // What an interrupted write leaves beside its target.
    TestEnv::writeFile(folder + QStringLiteral("/.3.journal.Ab12Cd"), good);

    const QList<JournalEntry> list = ListJournals(folder);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].header.name, QStringLiteral("Unbenannt 2"));
    EXPECT_EQ(list[1].header.name, QStringLiteral("/spät.html"));
    // A header that only reads well is not enough; the good bytes on their own are.
    TestEnv::writeFile(folder + QStringLiteral("/ok.journal"), good);
    EXPECT_EQ(ListJournals(folder).size(), 3);

    RemoveUnfinishedJournalWrites(folder);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.3.journal.Ab12Cd")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/cut.journal"))) << "only the writer's own leftovers go";
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/other.txt")));
}

TEST_F(Recovery, NewJournalNamesNeverRepeat)
{
    const QString a = NewJournalPath(dir), b = NewJournalPath(dir);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(dir + u'/'));
    EXPECT_TRUE(a.endsWith(QStringLiteral(".journal")));
}

TEST_F(Recovery, RestoredFileIsModifiedAndItsDiskFileUntouched)
{
    plainText();
    const QByteArray onDisk = "<p>alt</p>\r\n";
    const QString page = file(QStringLiteral("seite.html"), onDisk);
    JournalHeader h = header(page, true);
    h.encoding = TextEncoding::Windows1252;
    h.hasBom = false;
    h.format = LineEnd::Lf;
    h.finalLineBreak = false;
    const QString path = journalPath(QStringLiteral("s.journal"));
    ASSERT_TRUE(WriteJournal(path, h, "<p>neu \xc3\xa4</p>\n<p>"));

    TTLEditorSheet *sheet = RestoreJournal(docs, *ReadJournalHeader(path));
    ASSERT_TRUE(sheet);
    // It took the place of the empty start sheet.
    EXPECT_EQ(docs.SheetCount(), 1);
    EXPECT_EQ(docs.ActiveSheet(), sheet);
    EXPECT_EQ(sheet->FileName, page);
    EXPECT_TRUE(sheet->HasDiskFile);
    EXPECT_TRUE(sheet->Modified);
    EXPECT_FALSE(sheet->AutoSaveEnabled) << "autosave would write the file before the user saves";
    EXPECT_EQ(sheet->editor().text(), QStringLiteral("<p>neu ä</p>\n<p>"));
    EXPECT_EQ(sheet->FileFormat(), LineEnd::Lf);
    EXPECT_FALSE(FileChangedSince(*sheet, page)) << "the disk file would be offered for reloading";
    EXPECT_EQ(bytesOf(page), onDisk);

    // Saving writes it as it was held: Windows-1252, LF, no final break.
    ASSERT_TRUE(SaveSheet(docs, docs.IndexOfSheet(sheet)));
    EXPECT_EQ(bytesOf(page), QByteArray("<p>neu \xe4</p>\n<p>"));
}

TEST_F(Recovery, UntitledKeepsItsNumberUnlessItIsTaken)
{
    const QString folder = dir + QStringLiteral("/j");
    ASSERT_TRUE(WriteJournal(folder + QStringLiteral("/a.journal"), header(QStringLiteral("Unbenannt 5")), "fünf"));
    ASSERT_TRUE(WriteJournal(folder + QStringLiteral("/b.journal"), header(QStringLiteral("Unbenannt 5")), "noch fünf"));
    const QList<JournalEntry> list = ListJournals(folder);
    ASSERT_EQ(list.size(), 2);

    TTLEditorSheet *first = RestoreJournal(docs, list[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->FileName, QStringLiteral("Unbenannt 5"));
    EXPECT_FALSE(first->HasDiskFile);
    EXPECT_TRUE(first->Modified);
    TTLEditorSheet *second = RestoreJournal(docs, list[1]);
    ASSERT_TRUE(second);
    EXPECT_NE(second->FileName, QStringLiteral("Unbenannt 5"));
    // New documents count on behind the restored numbers.
    const QString next = docs.NewUntitledSheet()->FileName;
    EXPECT_NE(next, first->FileName);
    EXPECT_NE(next, second->FileName);
    EXPECT_EQ(docs.SheetCount(), 3);
}

TEST_F(Recovery, FileGoneSinceIsSavedUnderANewName)
{
    const QString gone = dir + QStringLiteral("/weg.html");
    const QString path = journalPath(QStringLiteral("w.journal"));
    ASSERT_TRUE(WriteJournal(path, header(gone, true), "text"));
    TTLEditorSheet *sheet = RestoreJournal(docs, *ReadJournalHeader(path));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->FileName, gone);
    EXPECT_FALSE(sheet->HasDiskFile);
    EXPECT_FALSE(QFile::exists(gone));

    // A journal that vanished between listing and restoring restores nothing.
    const auto entry = ReadJournalHeader(path);
    QFile::remove(path);
    EXPECT_EQ(RestoreJournal(docs, *entry), nullptr);
}
