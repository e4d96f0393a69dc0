// Files opened into real editor sheets and saved unchanged keep every byte.
#include "app/ui/appwiring.h"
#include "app/ui/assembly.h"
#include "app/ui/tfmain.h"
#include "common/config.h"
#include "documents/documentlist.h"
#include "documents/openfiles.h"
#include "documents/savefiles.h"
#include "documents/ui/ttleditorpage.h"
#include "platform/registrystore.h"

#include "scripteddialogs.h"
#include "testenv.h"

#include <QApplication>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {

// Each test builds a real main window whose settings come from a fresh registry folder. The
// options that change special characters or make backups are turned off, so saved bytes depend
// only on opening and saving.
class EditorRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry folder is set before the window is created, so nothing from other runs is
        // read.
        RegistryStore::setInstanceFolder(TestEnv::freshFolder(QStringLiteral("registry")));
        window = std::make_unique<Tfmain>(QStringLiteral(TREE) + QStringLiteral("/bin/"));
        wiring = &AssembleMainWindow(*window);
        ASSERT_TRUE(window->FormCreate({}, {}));
        // These are set after FormCreate, so the tests run with these values.
        AppConfig.HideSpecialChars = false;
        AppConfig.SaveReplaceSpecialChars = false;
        AppConfig.AutoBackup = false;
    }
    // Opens, marks modified without changing the text, saves; the bytes on disk.
    QByteArray roundTrip(const QByteArray &bytes, const char *name)
    {
        const QString file = TestEnv::freshFolder(QStringLiteral("rt")) + u'/' + QLatin1String(name);
        TestEnv::writeFile(file, bytes);
        DocumentList &docs = window->documents();
        // A file that did not open has index -1. The test is marked failed and the caller gets
        // empty bytes.
        OpenFile(docs, file);
        const int index = docs.SheetIndexOf(file);
        EXPECT_GE(index, 0);
        if (index < 0)
            return {};
        // The sheet is marked modified without an edit, so any difference on disk comes from
        // opening and saving alone.
        docs.SheetAt(index)->SetModified(true);
        EXPECT_TRUE(SaveSheet(docs, index));
        return TestEnv::readFile(file);
    }

    // Answers the dialogs that opening or saving raises, in the order queued with answer().
    ScriptedDialogs dialogs;
    std::unique_ptr<Tfmain> window;
    AppWiring *wiring = nullptr;
};

} // namespace

TEST_F(EditorRoundTrip, EveryByteValueSurvivesTheEditor)
{
    QByteArray all;
    // Every byte value from 1 to 255 except CR and LF. A newline follows each multiple of 32 (32,
    // 64 … 224, seven in all), then comes a final newline and a line with a NUL byte inside it.
    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        all.append(char(b));
        if (b % 32 == 0)
            all.append('\n');
    }
    all.append('\n');
    all.append(QByteArray("nul:\0:nul\n", 10));
    dialogs.answer(DlgButton::Yes); // open it although it looks binary
    const QByteArray back = roundTrip(all, "bytes.txt");
    EXPECT_EQ(back.size(), all.size());
    // Reports only the first differing byte, as the value written back and the value expected.
    for (qsizetype i = 0; i < qMin(back.size(), all.size()); ++i)
        if (back[i] != all[i]) {
            ADD_FAILURE() << "first difference at " << i << ": " << int(uchar(back[i])) << " for "
                          << int(uchar(all[i]));
            break;
        }
}

TEST_F(EditorRoundTrip, EncodingsAndLineEnds)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"cp1252-crlf.html", QByteArray("<p>Gr\xFC\xDF" "e</p>\r\n<p>\x80</p>\r\n")},
        {"cp1252-lf.html", QByteArray("<p>Gr\xFC\xDF" "e</p>\n<p>\x80</p>\n")},
        {"cp1252-cr.html", QByteArray("<p>Gr\xFC\xDF" "e</p>\r<p>\x80</p>\r")},
        {"utf8-crlf.html", QByteArray("<p>Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC</p>\r\n")},
        {"utf8-lf.html", QByteArray("<p>Gr\xC3\xBC\xC3\x9F" "e</p>\n<p>\xF0\x9F\x98\x80</p>\n")},
        {"utf8-cr.html", QByteArray("\xEF\xBB\xBF<p>\xC3\xA4</p>\r")},
    };
    for (const auto &c : cases) {
        // Each case is saved unchanged and must come back identical; its name labels the failure
        // trace and the file.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(roundTrip(c.bytes, c.name), c.bytes);
    }
}

TEST_F(EditorRoundTrip, UmlautsOpenAsCharactersAndSaveAsEntities)
{
    AppConfig.HideSpecialChars = true;
    AppConfig.SaveReplaceSpecialChars = true;
    const QByteArray page("<p>Gr&uuml;&szlig;e</p>\r\n<script>s='&auml;';</script>\r\n");
    const QString file = TestEnv::freshFolder(QStringLiteral("umlaut")) + QStringLiteral("/p.html");
    TestEnv::writeFile(file, page);
    DocumentList &docs = window->documents();
    OpenFile(docs, file);
    TTLEditorSheet *sheet = docs.ActiveSheet();
    ASSERT_EQ(sheet->FileName, file);
    // The final line break is the file's, not a line of the editor.
    EXPECT_EQ(sheet->editor().text(),
              QStringLiteral("<p>Grüße</p>\r\n<script>s='&auml;';</script>"));
    // With both options on, opening turned the entities outside the script into characters. Saving
    // turns them back, so the file equals the original page, including the entity inside the
    // script that stayed as text.
    sheet->SetModified(true);
    ASSERT_TRUE(SaveSheet(docs, docs.ActiveIndex()));
    EXPECT_EQ(TestEnv::readFile(file), page);
    // The editor keeps the characters; only the file holds the entities.
    EXPECT_TRUE(sheet->editor().text().contains(QStringLiteral("Grüße")));
}

// A second byte-order mark is text, with or without entities written on saving.
TEST_F(EditorRoundTrip, SecondByteOrderMarkIsKept)
{
    const QByteArray bare("\xEF\xBB\xBF\xEF\xBB\xBF", 6);
    const QByteArray page("\xEF\xBB\xBF\xEF\xBB\xBF<p>\xC3\xA4</p>\n");
    // A file of nothing but two marks, and a page that starts with two, both come back unchanged.
    EXPECT_EQ(roundTrip(bare, "bare.txt"), bare);
    EXPECT_EQ(roundTrip(page, "page.html"), page);
    // With entities on, only the character after the marks becomes an entity; both marks stay as
    // bytes.
    AppConfig.SaveReplaceSpecialChars = true;
    EXPECT_EQ(roundTrip(page, "entities.html"),
              QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF<p>&auml;</p>\n"));
}

// Reloading over typed text gives the file's text, encoding, line ends and
// final break as opening does; the typed text stays one undo step away.
TEST_F(EditorRoundTrip, ReloadTakesTheFileAndKeepsTheTypedTextUndoable)
{
    const QString file = TestEnv::freshFolder(QStringLiteral("reload")) + QStringLiteral("/p.html");
    TestEnv::writeFile(file, "<p>alt</p>\r\n");
    DocumentList &docs = window->documents();
    OpenFile(docs, file);
    TTLEditorSheet *sheet = docs.ActiveSheet();
    ASSERT_EQ(sheet->FileName, file);
    QsciScintilla *control = window->pageOf(sheet)->editor();
    // Four file versions follow one another, among them an empty file and a file with a NUL byte.
    const QByteArray versions[] = {
        QByteArray("<p>Gr\xFC\xDF" "e</p>\n<p>\x80</p>\n"),
        QByteArray("\xEF\xBB\xBF<p>\xC3\xA4</p>\r<p>\xF0\x9F\x98\x80</p>"),
        QByteArray(),
        QByteArray("nul:\0:nul\r\n", 11),
    };
    for (const QByteArray &bytes : versions) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        // Typed text before each reload makes the sheet differ from what is on disk.
        sheet->editor().replace(0, 0, QStringLiteral("getippt "));
        const QString typed = sheet->editor().text();
        TestEnv::writeFile(file, bytes);
        ASSERT_TRUE(ReloadSheet(docs, docs.ActiveIndex()));
        EXPECT_FALSE(sheet->Modified);
        sheet->SetModified(true);
        ASSERT_TRUE(SaveSheet(docs, docs.ActiveIndex()));
        EXPECT_EQ(TestEnv::readFile(file), bytes);
        // One undo step brings back the text as it was before the reload, typed words included.
        control->undo();
        EXPECT_EQ(sheet->editor().text(), typed);
    }
}
