#include "docfixture.h"

#include "common/safewrite.h"
#include "documents/fileformat.h"
#include "documents/openfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

class SaveFilesTest : public DocFixture
{
protected:
    // Opens `path`, saves it unchanged and returns what is on disk then.
    QByteArray openAndSave(const QString &path)
    {
        OpenFile(docs, path);
        const int index = docs.SheetIndexOf(path);
        EXPECT_GE(index, 0);
        EXPECT_TRUE(SaveSheet(docs, index));
        return bytesOf(path);
    }
    void edit(const QString &text)
    {
        active().editor().setText(text);
        active().SetModified(true);
    }
};

TEST_F(SaveFilesTest, UneditedDocumentsRoundTripByteForByte)
{
    plainText();
    const QByteArray cp1252 = "<p>Gr\xfc\xdf" "e \xc4\xd6\xdc \x80 \x93x\x94</p>";
    const QByteArray utf8 = "<p>Gr\xc3\xbc\xc3\x9f" "e \xc3\x84\xc3\x96\xc3\x9c \xe2\x82\xac</p>";
    const QByteArray bom = "\xef\xbb\xbf<p>\xc3\xa4\xef\xbb\xbf</p>";
    const struct {
        const char *name;
        QByteArray body;
    } encodings[] = {{"cp1252", cp1252}, {"utf8", utf8}, {"bom", bom}};
    const struct {
        const char *name;
        const char *brk;
    } formats[] = {{"crlf", "\r\n"}, {"lf", "\n"}, {"cr", "\r"}};
    for (const auto &e : encodings) {
        for (const auto &f : formats) {
            for (bool finalBreak : {true, false}) {
                SCOPED_TRACE(std::string(e.name) + " " + f.name + (finalBreak ? " final" : ""));
                QByteArray bytes = e.body + f.brk + e.body + f.brk + f.brk + e.body;
                if (finalBreak)
                    bytes += f.brk;
                const QString path = file(QStringLiteral("%1-%2-%3.html").arg(e.name, f.name).arg(finalBreak), bytes);
                EXPECT_EQ(openAndSave(path), bytes);
            }
        }
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_F(SaveFilesTest, EveryByteValueRoundTripsDespiteTheBinaryQuestion)
{
    plainText();
    QByteArray bytes;
    for (int c = 1; c < 256; ++c) {
        if (c == '\r' || c == '\n')
            continue;
        bytes += char(c);
        if (c % 32 == 0)
            bytes += '\n';
    }
    bytes += '\n';
    const QString path = file(QStringLiteral("all.bin.txt"), bytes);
    dialogs.answer(DlgButton::Yes);
    EXPECT_EQ(openAndSave(path), bytes);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(u"scheint eine Binärdatei zu sein"));
}

TEST_F(SaveFilesTest, DefaultConversionsShowCharactersAndWriteEntities)
{
    const QByteArray page = "<p>Gr&uuml;&szlig;e &auml;</p>\r\n";
    const QString path = file(QStringLiteral("e.html"), page);
    OpenFile(docs, path);
    EXPECT_EQ(active().editor().text(), u"<p>Grüße ä</p>");
    EXPECT_TRUE(SaveSheet(docs, docs.ActiveIndex()));
    EXPECT_EQ(bytesOf(path), page);
    EXPECT_EQ(active().editor().text(), u"<p>Grüße ä</p>");

    const QString literal = file(QStringLiteral("l.html"), "<p>Gr\xc3\xbc\xc3\x9f" "e</p>\n");
    EXPECT_EQ(openAndSave(literal), "<p>Gr&uuml;&szlig;e</p>\n");
}

TEST_F(SaveFilesTest, LargePageRoundTripsThroughPiecewiseConversion)
{
    // Several MB, so that the text is written in pieces: a script long enough
    // to span a piece boundary (entities and characters in it stay as they
    // are), umlauts as entities around it.
    const struct {
        const char *name;
        QByteArray umlaut; // as the file holds it inside scripts
    } cases[] = {{"UTF-8", "\xc3\xa4"}, {"Windows-1252", "\xe4"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray page = "<html><body>\r\n";
        for (int i = 0; i < 40000; ++i)
            page += "<p>Gr&uuml;&szlig;e aus K&ouml;ln</p>\r\n";
        page += "<script>\r\n";
        for (int i = 0; i < 60000; ++i)
            page += "if (a<b) s='" + c.umlaut + "&uuml;';\r\n";
        page += "</script>\r\n";
        for (int i = 0; i < 40000; ++i)
            page += "<td>M&uuml;nchen &amp; N&uuml;rnberg</td>\r\n";
        page += "</body></html>\r\n";
        const QString path = file(QStringLiteral("gross.html"), page);
        EXPECT_EQ(openAndSave(path), page);
        docs.CloseEditorSheet(docs.ActiveIndex(), true);
    }
}

TEST_F(SaveFilesTest, UntitledTextIsWrittenWithItsLineBreak)
{
    AppConfig.StandardFileFormat = 1;
    docs.CloseAllSheets();
    edit(QStringLiteral("a"));
    const QString path = dir + QStringLiteral("/a.txt");
    dialogs.answerFiles({path});
    EXPECT_TRUE(SaveSheet(docs, 0));
    EXPECT_EQ(bytesOf(path), QByteArray("a\n"));
    EXPECT_TRUE(active().HasDiskFile);
    EXPECT_FALSE(active().Modified);
    EXPECT_EQ(active().FileName, path);
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].fileName, u"Unbenannt 1");
    EXPECT_EQ(dialogs.fileRequests()[0].filter, kSaveDialogFilter);

    // Without an extension the default one is added.
    docs.NewUntitledSheet(QStringLiteral("b"));
    dialogs.answerFiles({dir + QStringLiteral("/b")});
    EXPECT_TRUE(SaveSheetAs(docs, docs.ActiveIndex()));
    EXPECT_EQ(active().FileName, dir + QStringLiteral("/b.htm"));
}

TEST_F(SaveFilesTest, LineEndCommandsAndUnixOnLoad)
{
    plainText();
    const QString path = file(QStringLiteral("d.html"), "a\r\nb\r\n");
    OpenFile(docs, path);
    SetFileFormat(docs, LineEnd::Cr);
    EXPECT_TRUE(active().Modified);
    SaveSheet(docs, docs.ActiveIndex());
    EXPECT_EQ(bytesOf(path), "a\rb\r");

    AppConfig.AutoSaveAsUNIX = true;
    const QString dos = file(QStringLiteral("dos.html"), "x\r\ny\r\n");
    EXPECT_EQ(openAndSave(dos), "x\ny\n");
}

TEST_F(SaveFilesTest, ReadOnlyFileIsNotTouchedNorBackedUp)
{
    AppConfig.AutoBackup = true;
    const QString path = file(QStringLiteral("ro.html"), "alt");
    OpenFile(docs, path);
    setMode(path, QFile::ReadOwner);
    edit(QStringLiteral("neu"));
    EXPECT_FALSE(SaveSheet(docs, docs.ActiveIndex()));
    EXPECT_EQ(dialogs.lastText(), u"Die Datei \"" + path + u"\" ist schreibgeschützt.");
    EXPECT_EQ(dialogs.shown().last().icon, DlgIcon::Error);
    EXPECT_EQ(bytesOf(path), "alt");
    EXPECT_FALSE(QFileInfo::exists(BackupFileName(path)));
    EXPECT_TRUE(active().Modified);

    // "Speichern unter..." onto a read-only file is refused the same way.
    docs.NewUntitledSheet(QStringLiteral("x"));
    dialogs.answerFiles({path});
    EXPECT_FALSE(SaveSheetAs(docs, docs.ActiveIndex()));
    EXPECT_EQ(dialogs.lastText(), u"Die Datei \"" + path + u"\" ist schreibgeschützt.");
    EXPECT_FALSE(active().HasDiskFile);
}

TEST_F(SaveFilesTest, BackupNames)
{
    const struct {
        int type;
        const char *name, *want;
    } cases[] = {
        {1, "/w/index.html", "/w/index.bak"},
        {0, "/w/index.html", "/w/index.~html"},
        {0, "/w/README", "/w/README.~"},
        {1, "/w/README", "/w/README.bak"},
        {0, "/w.d/x", "/w.d/x.~"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppConfig.BackupType = quint8(c.type);
        EXPECT_EQ(BackupFileName(QString::fromLatin1(c.name)), QString::fromLatin1(c.want));
    }
}

TEST_F(SaveFilesTest, BackupHoldsTheStateBeforeTheLastSave)
{
    plainText();
    AppConfig.AutoBackup = true;
    AppConfig.BackupType = 0;
    const QString path = file(QStringLiteral("page.html"), "v0\n");
    OpenFile(docs, path);
    edit(QStringLiteral("v1"));
    SaveSheet(docs, docs.ActiveIndex());
    EXPECT_EQ(bytesOf(dir + QStringLiteral("/page.~html")), "v0\n");
    edit(QStringLiteral("v2"));
    SaveSheet(docs, docs.ActiveIndex());
    EXPECT_EQ(bytesOf(dir + QStringLiteral("/page.~html")), "v1\n");
    EXPECT_EQ(bytesOf(path), "v2\n");
    // An unmodified save makes no backup.
    SaveSheet(docs, docs.ActiveIndex());
    EXPECT_EQ(bytesOf(dir + QStringLiteral("/page.~html")), "v1\n");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SaveFilesTest, BakFileIsNeverItsOwnBackup)
{
    plainText();
    AppConfig.AutoBackup = true;
    AppConfig.BackupType = 1;
    const QString path = file(QStringLiteral("alt.bak"), "inhalt");
    OpenFile(docs, path);
    edit(QStringLiteral("neu"));
    EXPECT_TRUE(SaveSheet(docs, docs.ActiveIndex()));
    EXPECT_EQ(dialogs.lastText(), u"Fehler beim Speichern: Die Sicherungskopie der Datei konnte nicht "
                                  u"erstellt werden.");
    EXPECT_EQ(bytesOf(path), "neu");
}

TEST_F(SaveFilesTest, RestoreBackupTwiceReturnsToTheStart)
{
    plainText();
    const QString path = file(QStringLiteral("r.html"), "disk\n");
    OpenFile(docs, path);
    const int index = docs.ActiveIndex();

    RestoreBackup(docs, index);
    EXPECT_EQ(dialogs.lastText(), u"Es kann leider kein Backup gefunden werden!");
    EXPECT_EQ(dialogs.shown().last().icon, DlgIcon::Question);

    file(QStringLiteral("r.~html"), "backup\n");
    const QString question = QStringLiteral("Wollen sie die Backupdatei wirklich wiederherstellen? Tagloom wird "
                                            "den aktuellen  Stand autmatisch in die Backupdatei schreiben.");
    dialogs.answer(DlgButton::No);
    RestoreBackup(docs, index);
    EXPECT_EQ(dialogs.lastText(), question);
    EXPECT_EQ(active().editor().text(), u"disk");

    RestoreBackup(docs, index);
    EXPECT_EQ(active().editor().text(), u"backup");
    EXPECT_TRUE(active().Modified);
    EXPECT_EQ(bytesOf(path), "disk\n");
    EXPECT_EQ(bytesOf(dir + QStringLiteral("/r.~html")), "disk\n");

    dialogs.clear();
    RestoreBackup(docs, index);
    EXPECT_EQ(dialogs.lastText(), question);
    EXPECT_EQ(active().editor().text(), u"disk");
}

TEST_F(SaveFilesTest, AutosaveSkipsExcludedUntitledAndReadOnlySheets)
{
    plainText();
    QStringList status;
    DocumentEnv.setStatusText = [&](const QString &t) { status << t; };
    const QString a = file(QStringLiteral("a.html"), "a");
    const QString b = file(QStringLiteral("b.html"), "b");
    const QString c = file(QStringLiteral("c.html"), "c");
    OpenFiles(docs, {a, b, c});
    docs.NewUntitledSheet(QStringLiteral("ohne Namen"));
    for (const QString &name : {a, b, c}) {
        QFile f(name);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
        f.close();
        // As if loaded with that time stamp: not a change by another program.
        StampSheetFile(*docs.SheetAt(docs.SheetIndexOf(name)), name);
    }
    docs.SheetAt(docs.SheetIndexOf(b))->editor().setText(QStringLiteral("b2"));
    docs.SetActiveIndex(docs.SheetIndexOf(b));
    ToggleAutoSave(docs);
    EXPECT_FALSE(docs.SheetAt(docs.SheetIndexOf(b))->AutoSaveEnabled);
    setMode(c, QFile::ReadOwner);

    RunAutoSave(docs);
    EXPECT_TRUE(status.isEmpty()); // AutoSave is off

    AppConfig.AutoSave = true;
    RunAutoSave(docs);
    EXPECT_EQ(status, QStringList{QStringLiteral("Automatisch gespeichert")});
    EXPECT_GT(QFileInfo(a).lastModified().date().year(), 2001); // unchanged but re-written
    EXPECT_EQ(QFileInfo(b).lastModified().date().year(), 2001);
    EXPECT_EQ(bytesOf(b), "b");
    EXPECT_EQ(QFileInfo(c).lastModified().date().year(), 2001);
    EXPECT_TRUE(dialogs.fileRequests().isEmpty());
}

TEST_F(SaveFilesTest, SaveAllOpensTheDialogForEachUntitledSheet)
{
    docs.NewUntitledSheet(QStringLiteral("eins"));
    docs.NewUntitledSheet(QStringLiteral("zwei"));
    SaveAllSheets(docs);
    EXPECT_EQ(dialogs.fileRequests().size(), 2);
    EXPECT_EQ(docs.SheetCount(), 2);
}

TEST_F(SaveFilesTest, FirstSaveAddsToTheProject)
{
    QStringList added;
    bool alreadyListed = false;
    DocumentEnv.addToProject = [&](const QString &f) {
        added << f;
        return !alreadyListed;
    };
    docs.CreateEditorSheet(QStringLiteral("x"), LineEnd::CrLf, QStringLiteral("Unbenannt 9"), false, true, true);
    dialogs.answerFiles({dir + QStringLiteral("/p.html")});
    SaveSheetAs(docs, docs.ActiveIndex());
    EXPECT_EQ(added, QStringList{dir + QStringLiteral("/p.html")});
    EXPECT_EQ(dialogs.lastText(), u"Das Dokument wurde dem aktuellen Projekt hinzugefügt.");

    dialogs.clear();
    alreadyListed = true;
    dialogs.answerFiles({dir + QStringLiteral("/q.html")});
    SaveSheetAs(docs, docs.ActiveIndex());
    EXPECT_EQ(added.size(), 2);
    EXPECT_FALSE(dialogs.texts().contains(u"Das Dokument wurde dem aktuellen Projekt hinzugefügt."));
}

TEST_F(SaveFilesTest, FailedWriteLeavesTheDocumentModifiedAndNamed)
{
    const QString sub = dir + QStringLiteral("/sub");
    const QString path = sub + QStringLiteral("/f.html");
    TestEnv::writeFile(path, "alt");
    OpenFile(docs, path);
    edit(QStringLiteral("neu"));
    // The folder becomes a plain file: no one, root included, can write there.
    QDir(sub).removeRecursively();
    TestEnv::writeFile(sub, "kein Ordner");

    const QString failed = QStringLiteral("Fehler! Die Datei konnte nicht gespeichert werden. Möglichweise ist "
                                          "sie schreibgeschützt oder sie haben nicht die erforderlichen Rechte!");
    EXPECT_FALSE(SaveSheet(docs, docs.ActiveIndex()));
    EXPECT_EQ(dialogs.lastText(), failed);
    EXPECT_TRUE(active().Modified);

    // A failed "Speichern unter..." keeps the old name and the changes.
    docs.NewUntitledSheet(QStringLiteral("ungesichert"));
    active().SetModified(true);
    dialogs.answerFiles({sub + QStringLiteral("/g.html")});
    EXPECT_FALSE(SaveSheetAs(docs, docs.ActiveIndex()));
    EXPECT_EQ(dialogs.lastText(), failed);
    EXPECT_FALSE(active().HasDiskFile);
    EXPECT_TRUE(active().Modified);
    EXPECT_TRUE(active().FileName.startsWith(u"Unbenannt "));
}

TEST_F(SaveFilesTest, SavingKeepsThePermissions)
{
    plainText();
    const QString path = file(QStringLiteral("m.cgi"), "#!/bin/sh\n");
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                      | QFile::ExeGroup;
    setMode(path, mode);
    OpenFile(docs, path);
    edit(QStringLiteral("#!/bin/sh\necho"));
    EXPECT_TRUE(SaveSheet(docs, docs.ActiveIndex()));
    EXPECT_EQ(bytesOf(path), "#!/bin/sh\necho\n");
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), mode);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("m.cgi")});
}

TEST_F(SaveFilesTest, SavingThroughALinkWritesItsTarget)
{
    plainText();
    const QString target = file(QStringLiteral("ziel.html"), "alt\n");
    const QString link = dir + QStringLiteral("/link.html");
    ASSERT_TRUE(QFile::link(target, link));
    OpenFile(docs, link);
    edit(QStringLiteral("neu"));
    EXPECT_TRUE(SaveSheet(docs, docs.ActiveIndex()));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(target), "neu\n");
}

TEST_F(SaveFilesTest, CharacterOutsideTheEncodingOffersUtf8)
{
    plainText();
    const QString path = file(QStringLiteral("w.html"), "gr\xfc\xdf\n");
    OpenFile(docs, path);
    edit(QStringLiteral("grüß → ok"));
    dialogs.answer(DlgButton::No);
    EXPECT_FALSE(SaveSheet(docs, docs.ActiveIndex()));
    EXPECT_EQ(dialogs.lastText(), u"Die Datei \"" + path
                                      + u"\" enthält Zeichen, die in der Zeichenkodierung Windows-1252 nicht "
                                        u"gespeichert werden können. Soll die Datei im Format UTF-8 "
                                        u"gespeichert werden?");
    EXPECT_EQ(bytesOf(path), "gr\xfc\xdf\n");
    EXPECT_TRUE(active().Modified);

    dialogs.answer(DlgButton::Yes);
    EXPECT_TRUE(SaveSheet(docs, docs.ActiveIndex()));
    EXPECT_EQ(bytesOf(path), "gr\xc3\xbc\xc3\x9f \xe2\x86\x92 ok\n");
    EXPECT_EQ(active().Encoding, TextEncoding::Utf8);
}

TEST_F(SaveFilesTest, OwnSaveIsNoChangeOnDisk)
{
    const QString path = file(QStringLiteral("o.html"), "x");
    OpenFile(docs, path);
    edit(QStringLiteral("y"));
    SaveSheet(docs, docs.ActiveIndex());
    CheckFilesOnDisk(docs);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace

// Another program wrote the file since it was loaded: autosave leaves it alone,
// keeps the sheet's state, and the change question comes when the sheet is
// active (at once for the active one, on activation for the others).
TEST_F(SaveFilesTest, AutosaveNeverOverwritesAnotherProgramsChange)
{
    plainText();
    AppConfig.AutoSave = true;
    const QString a = file(QStringLiteral("a.html"), "a");
    const QString b = file(QStringLiteral("b.html"), "b");
    OpenFiles(docs, {a, b});
    for (const QString &name : {a, b}) {
        TTLEditorSheet *sheet = docs.SheetAt(docs.SheetIndexOf(name));
        sheet->editor().setText(QStringLiteral("meins"));
        sheet->SetModified(true);
    }
    // Same second, other size: the time stamp alone would not tell.
    const QDateTime stampA = active().FileTime;
    TestEnv::writeFile(a, "fremd und laenger");
    TestEnv::writeFile(b, "fremd");
    {
        QFile f(a);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(stampA, QFileDevice::FileModificationTime);
    }
    docs.SetActiveIndex(docs.SheetIndexOf(b));
    const QString question = QStringLiteral("Der Zeitstempel der Datei \"%1\" hat sich geändert. "
                                            "Soll die Datei neu geladen werden?");
    dialogs.answer(DlgButton::No);
    RunAutoSave(docs);
    EXPECT_EQ(bytesOf(a), "fremd und laenger");
    EXPECT_EQ(bytesOf(b), "fremd");
    EXPECT_EQ(dialogs.texts(), QStringList{question.arg(b)});
    EXPECT_TRUE(docs.SheetAt(docs.SheetIndexOf(a))->Modified);

    // The other sheet asks when it becomes active.
    dialogs.clear();
    dialogs.answer(DlgButton::Yes);
    docs.SetActiveIndex(docs.SheetIndexOf(a));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{question.arg(a)});
    EXPECT_EQ(active().editor().text(), QStringLiteral("fremd und laenger"));

    // Answered: the next run writes again.
    dialogs.clear();
    RunAutoSave(docs);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(bytesOf(b), "meins");
}

// When the user chose to save and the save fails (or "Speichern unter..." is
// cancelled), the document stays open and modified and the close stops there.
TEST_F(SaveFilesTest, FailedSaveStopsEveryCloseRoute)
{
    plainText();
    const QString path = file(QStringLiteral("f.html"), "alt");
    OpenFile(docs, path);
    active().editor().setText(QStringLiteral("neu"));
    active().SetModified(true);
    docs.NewUntitledSheet(QStringLiteral("ohne Namen"));
    active().SetModified(true);
    const int sheets = docs.SheetCount();

    SetSafeWriteFaultForTesting(SafeWriteFault::Sync);
    // "Dokument schließen", Yes: the write fails; an untitled one: the dialog is cancelled.
    for (int index : {docs.SheetIndexOf(path), sheets - 1}) {
        docs.SetActiveIndex(index);
        dialogs.answer(DlgButton::Yes);
        EXPECT_FALSE(docs.CloseActiveSheet());
        EXPECT_EQ(docs.SheetCount(), sheets);
        EXPECT_TRUE(active().Modified);
    }
    // "Alle Dateien schließen" and the quit ("Speichern und Beenden" ticks all).
    docs.askUnsaved = [](const QStringList &names) { return std::optional<QStringList>(names); };
    EXPECT_FALSE(docs.CloseAllSheets());
    EXPECT_FALSE(docs.QueryUnsaved());
    SetSafeWriteFaultForTesting(SafeWriteFault::None);
    EXPECT_EQ(docs.SheetCount(), sheets);
    EXPECT_EQ(bytesOf(path), "alt");
    EXPECT_TRUE(docs.SheetAt(docs.SheetIndexOf(path))->Modified);

    // Once the write works, the same close goes through.
    docs.SetActiveIndex(docs.SheetIndexOf(path));
    dialogs.answer(DlgButton::Yes);
    EXPECT_TRUE(docs.CloseActiveSheet());
    EXPECT_EQ(bytesOf(path), "neu");
}
