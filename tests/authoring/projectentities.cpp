/*
 * Checks ConvertProjectEntities, which rewrites listed project files between special characters
 * and named HTML entities. A fixture creates a fresh folder with a "sub" directory and a
 * DocumentList whose sheets use in-memory buffers. It also supplies a save callback that records
 * every sheet index it is asked to save and, unless saveSucceeds is cleared, writes that sheet's
 * text as Windows-1252 and clears its modified flag. Files are written and read back as raw bytes,
 * so the tests check what a conversion keeps: encoding, byte order mark, final line break, script
 * content and file time. They also check how open sheets are saved first and then reloaded. The
 * global AppConfig is altered by some tests and reset after each.
 */
#include "authoring/projectentities.h"

#include "common/config.h"
#include "common/cp1252.h"
#include "common/error.h"
#include "documents/documentlist.h"
#include "documents/fileformat.h"
#include "scripteddialogs.h"
#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace {

// UTF-8 bytes of a UTF-16 literal, so "ä" takes two bytes here.
QByteArray utf8(const char16_t *text)
{
    return QString::fromUtf16(text).toUtf8();
}

// Windows-1252 bytes of the same text, where "ä" is a single byte.
QByteArray latin(const char16_t *text)
{
    return Cp1252::encode(QString::fromUtf16(text));
}

class ProjectEntities : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trailing slash lets tests build paths by plain concatenation with folder.
        folder = TestEnv::freshFolder(QStringLiteral("projekt")) + u'/';
        QDir(folder).mkpath(QStringLiteral("sub"));
        // Kept false so a reloaded sheet shows the converted entities, unless a test sets it.
        AppConfig.HideSpecialChars = false;
    }
    // AppConfig is global; resetting it to a default-constructed value keeps one test's settings
    // from reaching the next.
    void TearDown() override { AppConfig = TTLAppConfiguration(); }

    TTLEditorSheet *open(const QString &name, const QString &text)
    {
        return documents.CreateEditorSheet(text, LineEnd::CrLf, folder + name, true, false, true);
    }

    // Stands in for the save routine: writes the sheet's text as Windows-1252.
    bool save(int index)
    {
        // The index is recorded before the success check, so a failed save still appears in saved.
        saved.append(index);
        if (!saveSucceeds)
            return false;
        TTLEditorSheet *sheet = documents.SheetAt(index);
        // Always encodes as Windows-1252; the sheet's Encoding is not consulted here.
        TestEnv::writeFile(sheet->FileName, Cp1252::encode(sheet->editor().text()));
        sheet->SetModified(false);
        return true;
    }

    // File names are relative to the fixture folder. The lambda routes each save request to
    // save(), and the result is the number of files the conversion wrote.
    int convert(EntityDirection direction, const QStringList &files)
    {
        return ConvertProjectEntities(folder, files, direction, documents,
                                      [this](int index) { return save(index); });
    }

    QString folder;
    ScriptedDialogs dialogs;
    // Each new sheet gets its own MemoryBuffer from this factory, so no editor widget is involved.
    DocumentList documents{[] { return std::make_unique<MemoryBuffer>(); }};
    QList<int> saved;
    // Cleared by a test to make every save report failure.
    bool saveSucceeds = true;
};

} // namespace

TEST_F(ProjectEntities, ConvertsPagesAndIncludesKeepingTheirEncoding)
{
    TestEnv::writeFile(folder + u"index.html", latin(u"Grüße <script>var s='ä';</script>"));
    TestEnv::writeFile(folder + u"sub/teil.inc", utf8(u"\uFEFFTeil: ä €"));
    TestEnv::writeFile(folder + u"style.css", utf8(u"p:after { content: 'ä' }"));
    // Contains a NUL byte and is expected back with exactly these three bytes.
    TestEnv::writeFile(folder + u"binaer.html", QByteArray("ä\0x", 3));
    TestEnv::writeFile(folder + u"ascii.html", "<p>nichts</p>");
    // Backdating ascii.html lets the test detect a rewrite of a file with nothing to convert: its
    // modification time must stay unchanged.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        QFile ascii(folder + u"ascii.html");
        ASSERT_TRUE(ascii.open(QIODevice::ReadWrite));
        ascii.setFileTime(old, QFileDevice::FileModificationTime);
    }

    // The list mixes a Windows-1252 page, a UTF-8 include with BOM named with a backslash, a
    // stylesheet, the NUL file, a missing file and a plain ASCII page. Only the first two change,
    // so two files are written and no dialog appears, not even for fehlt.html.
    const int written = convert(EntityDirection::ToEntities,
                                {QStringLiteral("index.html"), QStringLiteral("sub\\teil.inc"),
                                 QStringLiteral("style.css"), QStringLiteral("binaer.html"),
                                 QStringLiteral("fehlt.html"), QStringLiteral("ascii.html")});

    EXPECT_EQ(written, 2);
    // ü and ß become entities in the text, while the ä inside the script stays a character.
    EXPECT_EQ(TestEnv::readFile(folder + u"index.html"),
              latin(u"Gr&uuml;&szlig;e <script>var s='ä';</script>"));
    // The BOM stays and € is left as a character, while ä becomes &auml;.
    EXPECT_EQ(TestEnv::readFile(folder + u"sub/teil.inc"), utf8(u"\uFEFFTeil: &auml; €"));
    EXPECT_EQ(TestEnv::readFile(folder + u"style.css"), utf8(u"p:after { content: 'ä' }"));
    EXPECT_EQ(TestEnv::readFile(folder + u"binaer.html"), QByteArray("ä\0x", 3));
    EXPECT_EQ(QFileInfo(folder + u"ascii.html").lastModified().toSecsSinceEpoch(),
              old.toSecsSinceEpoch());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // And back, each in the encoding it was read with.
    EXPECT_EQ(convert(EntityDirection::ToCharacters,
                      {QStringLiteral("index.html"), QStringLiteral("sub/teil.inc")}),
              2);
    EXPECT_EQ(TestEnv::readFile(folder + u"index.html"),
              latin(u"Grüße <script>var s='ä';</script>"));
    EXPECT_EQ(TestEnv::readFile(folder + u"sub/teil.inc"), utf8(u"\uFEFFTeil: ä €"));
}

TEST_F(ProjectEntities, SavesUnsavedEditsBeforeReloadingTheSheet)
{
    TestEnv::writeFile(folder + u"offen.html", latin(u"alt ä"));
    TTLEditorSheet *sheet = open(QStringLiteral("offen.html"), QStringLiteral("alt ä"));
    sheet->Encoding = TextEncoding::Windows1252;
    sheet->editor().setText(QString::fromUtf16(u"neu ö\r\nzweite Zeile"));
    sheet->SetModified(true);
    sheet->editor().setCaret(3);

    // The modified sheet is saved first (index 0), so the file ends up holding the converted
    // edits. The sheet is then reloaded with that text, keeps caret 3 and its encoding, and ends
    // up marked modified.
    EXPECT_EQ(convert(EntityDirection::ToEntities, {QStringLiteral("offen.html")}), 1);

    EXPECT_EQ(saved, QList<int>{0});
    EXPECT_EQ(TestEnv::readFile(folder + u"offen.html"), QByteArray("neu &ouml;\r\nzweite Zeile"));
    EXPECT_EQ(sheet->editor().text(), QStringLiteral("neu &ouml;\r\nzweite Zeile"));
    EXPECT_TRUE(sheet->Modified);
    EXPECT_EQ(sheet->editor().caret(), 3);
    EXPECT_EQ(sheet->Encoding, TextEncoding::Windows1252);
}

TEST_F(ProjectEntities, ReloadRestoresCharactersWhenTheSettingSaysSo)
{
    // With HideSpecialChars set, the file gets entities but the reloaded sheet shows the
    // characters again.
    AppConfig.HideSpecialChars = true;
    TestEnv::writeFile(folder + u"seite.htm", latin(u"ä <script>'ä'</script>"));
    TTLEditorSheet *sheet = open(QStringLiteral("seite.htm"), QString::fromUtf16(u"ä <script>'ä'</script>"));

    EXPECT_EQ(convert(EntityDirection::ToEntities, {QStringLiteral("seite.htm")}), 1);

    EXPECT_TRUE(saved.isEmpty()); // unmodified: nothing to save
    EXPECT_EQ(TestEnv::readFile(folder + u"seite.htm"), latin(u"&auml; <script>'ä'</script>"));
    EXPECT_EQ(sheet->editor().text(), QString::fromUtf16(u"ä <script>'ä'</script>"));
    EXPECT_TRUE(sheet->Modified);
}

// Both ways and back again: every file keeps its bytes, its final line break and
// its encoding, open or not; an open sheet is marked modified and saves the same.
TEST_F(ProjectEntities, RoundTripKeepsEncodingAndFinalLineBreak)
{
    const struct {
        const char *name;
        QByteArray bytes;
        bool open;
    } cases[] = {
        {"utf8.html", utf8(u"<p>Grüße</p>\r\n"), false},
        {"utf8-open.html", utf8(u"<p>Grüße</p>\r\n"), true},
        {"latin-declared.html", latin(u"<meta charset=\"windows-1252\"><p>Grüße</p>\r\n"), false},
        {"latin-open.html", latin(u"<p>Grüße</p>"), true},
    };
    QStringList files;
    for (const auto &c : cases) {
        TestEnv::writeFile(folder + QString::fromLatin1(c.name), c.bytes);
        files << QString::fromLatin1(c.name);
    }
    // Opened as the program opens them, with what the bytes say about themselves.
    std::map<QString, TTLEditorSheet *> sheets;
    for (const auto &c : cases) {
        if (!c.open)
            continue;
        // DecodeDocument reports encoding and final line break from the bytes. Copying both onto
        // the sheet lets a later save reproduce the file byte for byte.
        const DocumentText doc = DecodeDocument(c.bytes);
        TTLEditorSheet *sheet = open(QString::fromLatin1(c.name), doc.text);
        sheet->Encoding = doc.encoding;
        sheet->FinalLineBreak = doc.finalLineBreak;
        sheets[QString::fromLatin1(c.name)] = sheet;
    }

    EXPECT_EQ(convert(EntityDirection::ToEntities, files), 4);
    EXPECT_EQ(TestEnv::readFile(folder + u"utf8.html"), "<p>Gr&uuml;&szlig;e</p>\r\n");
    for (const auto &[name, sheet] : sheets) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(sheet->Modified);
        // What a save writes is what the conversion wrote: no extra line.
        const auto bytes = EncodeDocument(sheet->editor().text(), sheet->FileFormat(), sheet->Encoding,
                                          sheet->HasBom, sheet->FinalLineBreak);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, TestEnv::readFile(folder + name));
        sheet->SetModified(false); // as if saved: the same bytes
    }

    // Converting back must restore every original byte, including the missing final line break of
    // latin-open.html.
    EXPECT_EQ(convert(EntityDirection::ToCharacters, files), 4);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TestEnv::readFile(folder + QString::fromLatin1(c.name)), c.bytes);
    }
}

TEST_F(ProjectEntities, LeavesTheFileAloneWhenTheEditsWereNotSaved)
{
    TestEnv::writeFile(folder + u"offen.html", latin(u"alt ä"));
    TTLEditorSheet *sheet = open(QStringLiteral("offen.html"), QString::fromUtf16(u"alt ä"));
    sheet->editor().setText(QString::fromUtf16(u"neu ö"));
    sheet->SetModified(true);
    // A failed save makes the conversion skip the file: nothing is written, and the sheet text,
    // its modified flag and the file bytes all stay as before.
    saveSucceeds = false;
    EXPECT_EQ(convert(EntityDirection::ToEntities, {QStringLiteral("offen.html")}), 0);
    EXPECT_EQ(sheet->editor().text(), QString::fromUtf16(u"neu ö"));
    EXPECT_TRUE(sheet->Modified);
    EXPECT_EQ(TestEnv::readFile(folder + u"offen.html"), latin(u"alt ä"));
}

TEST_F(ProjectEntities, ASheetOfAnotherFileDifferingInCaseIsNotTouched)
{
    TestEnv::writeFile(folder + u"Seite.html", latin(u"groß ä"));
    TestEnv::writeFile(folder + u"seite.html", latin(u"klein ö"));
    TTLEditorSheet *sheet = open(QStringLiteral("seite.html"), QString::fromUtf16(u"klein ö, bearbeitet"));
    sheet->SetModified(true);

    // Only Seite.html is listed. The open sheet belongs to seite.html, so it is neither saved nor
    // reloaded even though the names differ only in case.
    EXPECT_EQ(convert(EntityDirection::ToEntities, {QStringLiteral("Seite.html")}), 1);

    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(TestEnv::readFile(folder + u"Seite.html"), QByteArray("gro&szlig; &auml;"));
    EXPECT_EQ(sheet->editor().text(), QString::fromUtf16(u"klein ö, bearbeitet"));
    EXPECT_TRUE(sheet->Modified);
}
