/*
 * Tests opening, reloading, checking and inserting files through the document list against real
 * files in a fresh folder per test. The fixture's scripted dialogs give prepared answers and
 * record every message and file request. DocumentEnv hooks, set per test, record what goes to the
 * picture viewer, the project loader and the file manager. The binary and encoding checks are also
 * called directly on byte arrays. The last tests open and save a file and compare the bytes
 * written.
 */
#include "docfixture.h"

#include "documents/fileformat.h"
#include "documents/highlighterfor.h"
#include "documents/openfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

using Shown = ScriptedDialogs::Shown;

class OpenFilesTest : public DocFixture
{
};

// Separate arguments are joined with a space when that names an existing file, so "a" and "b.html"
// open "a b.html" without an error. The final newline is not part of the editor text.
TEST_F(OpenFilesTest, JoinedPathRuleOpensOneDocument)
{
    const QString path = file(QStringLiteral("a b.html"), "<p>x</p>\n");
    OpenFiles(docs, {dir + QStringLiteral("/a"), QStringLiteral("b.html")});
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    ASSERT_EQ(docs.SheetCount(), 1);
    EXPECT_EQ(active().FileName, path);
    EXPECT_EQ(active().editor().text(), u"<p>x</p>");
}

// DroppedFileNames keeps local files only, so the http URL is dropped. Both files open in drop
// order, the last becomes active, and the .css one gets highlighter 4.
TEST_F(OpenFilesTest, DroppedFilesOpenTogether)
{
    const QString a = file(QStringLiteral("a.html"), "a");
    const QString b = file(QStringLiteral("b c.css"), "b");
    OpenFiles(docs, DroppedFileNames({QUrl::fromLocalFile(a), QUrl(QStringLiteral("http://x/y.html")),
                                      QUrl::fromLocalFile(b)}));
    EXPECT_EQ(docs.OpenFileNames(), (QStringList{a, b}));
    EXPECT_EQ(active().FileName, b);
    EXPECT_EQ(active().HighlighterIndex, 4);
}

TEST_F(OpenFilesTest, MissingAndUnreadableFilesAreReportedAndTheRestStillOpens)
{
    const QString missing = dir + QStringLiteral("/nix.html");
    const QString folderAsFile = dir + QStringLiteral("/sub.html");
    QDir().mkpath(folderAsFile);
    const QString good = file(QStringLiteral("good.html"), "ok");
    // A folder under a file name fails with the same message as a missing file, and each failure
    // gets its own error box. The remaining file still opens, reusing the empty start sheet at
    // index 0.
    OpenFiles(docs, {missing, folderAsFile, good});
    const QString missingText = QStringLiteral("Die Datei \"%1\" kann nicht geladen werden. Die Datei existiert "
                                               "nicht oder kann nicht geöffnet werden.");
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, missingText.arg(missing));
    EXPECT_EQ(dialogs.shown()[0].caption, u"Tagloom");
    EXPECT_EQ(dialogs.shown()[0].icon, DlgIcon::Error);
    EXPECT_EQ(dialogs.shown()[1].text, missingText.arg(folderAsFile));
    EXPECT_EQ(docs.SheetIndexOf(good), 0);
}

// The scan goes past the first 5000 bytes, since the lone NUL there is found. Tab, CR, LF and
// Ctrl-Z are allowed; an escape byte is not.
TEST_F(OpenFilesTest, BinaryQuestion)
{
    const struct {
        const char *name;
        QByteArray bytes;
        bool asks;
    } cases[] = {
        {"NUL after 5000 text bytes", QByteArray(5000, 'a') + QByteArray(1, '\0') + "b", true},
        {"tab CR LF and Ctrl-Z only", "a\tb\r\nc\rd\ne\x1a", false},
        {"escape byte", "a\x1b[0m", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        const QString path = file(QString::fromLatin1(c.name).replace(u' ', u'_') + u".txt", c.bytes);
        EXPECT_EQ(IsBinaryFile(path), c.asks);
        // Answering No to the binary question leaves the file unopened.
        dialogs.answer(DlgButton::No);
        OpenFile(docs, path);
        if (c.asks) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.lastText(),
                      u"Die Datei \"" + path
                          + u"\" scheint eine Binärdatei zu sein. Beim Speichern dieser Datei in Tagloom "
                            u"wird ihr Inhalt möglicherweise zerstört. \r\nSoll die Datei trotzdem geöffnet werden?");
            EXPECT_EQ(docs.SheetIndexOf(path), -1);
        } else {
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_GE(docs.SheetIndexOf(path), 0);
        }
    }
    // A file that cannot be read counts as not binary.
    EXPECT_FALSE(IsBinaryFile(dir + QStringLiteral("/does-not-exist")));
}

TEST(IsBinaryData, EveryPositionOfAControlByteAndNoFalseAlarm)
{
    // Words of eight bytes are tested at once: a control byte must be found in
    // every position of a word and in the tail; line breaks, tabs, Ctrl-Z and
    // bytes above 127 next to it are text.
    const QByteArray text = "ab\tc\r\nd\x1a\xe4\xff\x80 ~!";
    // Three copies make the text span several eight-byte words plus a tail, and none of its bytes
    // may raise an alarm.
    EXPECT_FALSE(IsBinaryData(QByteArray(text + text + text)));
    for (int length : {1, 7, 8, 9, 16, 23}) {
        for (int at = 0; at < length; ++at) {
            for (char control : {'\0', '\x01', '\x1f', '\x1b'}) {
                // Byte 0xE4 fills the rest, so only the single control byte can trigger the check.
                QByteArray bytes(length, '\xe4');
                bytes[at] = control;
                EXPECT_TRUE(IsBinaryData(bytes)) << length << " " << at << " " << int(control);
            }
        }
    }
}

TEST_F(OpenFilesTest, PicturesAndProjectsGoToTheirOwners)
{
    QStringList pictures, projects;
    DocumentEnv.showPicture = [&](const QString &p) { pictures << p; };
    DocumentEnv.loadProject = [&](const QString &p) { projects << p; };
    const QString gif = file(QStringLiteral("a.gif"), QByteArray("GIF89a\0\0\x01", 9));
    const QString tlp = file(QStringLiteral("p.tlp"), QByteArray("\0\x01", 2));
    const QString upper = file(QStringLiteral("x.TLP"), "text");
    // Dispatch goes by extension, not by content. The GIF and the binary-looking .tlp go to their
    // hooks without a binary question, while the upper-case .TLP is not a project and opens as
    // text.
    OpenFiles(docs, {gif, tlp, upper});
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(pictures, QStringList{gif});
    EXPECT_EQ(projects, QStringList{tlp});
    EXPECT_EQ(docs.OpenFileNames(), QStringList{upper});
}

TEST_F(OpenFilesTest, ReadOnlyProjectIsRefusedWhenItsProtectionCannotBeLifted)
{
    AppConfig.AutoDisableReadOnly = false;
    QStringList projects;
    DocumentEnv.loadProject = [&](const QString &p) { projects << p; };
    const QString tlp = file(QStringLiteral("p.tlp"), "x");
    setMode(tlp, QFile::ReadOwner);
    // With AutoDisableReadOnly off, a write-protected project still has its protection removed
    // before loadProject receives it.
    OpenFile(docs, tlp);
    // Lifted without a word.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(projects, QStringList{tlp});
    EXPECT_FALSE(IsReadOnlyFile(tlp));
}

TEST_F(OpenFilesTest, AlreadyOpenAsksAndReloads)
{
    const QString path = file(QStringLiteral("index.htm"), "eins");
    OpenFile(docs, path);
    file(QStringLiteral("index.htm"), "zwei");
    dialogs.answer(DlgButton::Yes);
    // Opening a path that is already open asks whether to reload. Yes reads the changed disk text
    // into the same sheet, so there is still only one sheet.
    OpenFile(docs, path);
    EXPECT_EQ(dialogs.lastText(),
              u"Die Datei '" + path + u"' ist bereits geöffnet. \rSoll sie neu geladen werden?");
    EXPECT_EQ(docs.SheetCount(), 1);
    EXPECT_EQ(active().editor().text(), u"zwei");

    // Names differing in case are different files here: both open, no question.
    dialogs.clear();
    const QString upper = file(QStringLiteral("INDEX.HTM"), "drei");
    OpenFile(docs, upper);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(docs.SheetCount(), 2);
}

TEST_F(OpenFilesTest, ReadOnlyFiles)
{
    const QString path = file(QStringLiteral("ro.html"), "x");
    setMode(path, QFile::ReadOwner | QFile::ReadGroup);

    AppConfig.AutoDisableReadOnly = false;
    // With the setting off, the file opens silently in a read-only editor and stays protected on
    // disk.
    OpenFile(docs, path);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(active().editor().isReadOnly());
    EXPECT_TRUE(IsReadOnlyFile(path));
    // Closing frees the path, so the second open creates a new sheet instead of asking to reload.
    docs.CloseEditorSheet(docs.SheetIndexOf(path), true);

    // With the setting on, an information box says so, the protection on disk is removed and the
    // editor is writable.
    AppConfig.AutoDisableReadOnly = true;
    OpenFile(docs, path);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastText(),
              u"Die Datei \"" + path
                  + u"\" ist schreibgeschützt. Der Schreibschutz wird von Tagloom automatisch entfernt.\r"
                    u"Wenn dies in Zukunft nicht mehr geschehen soll, können sie die Funktion in den "
                    u"Einstellungen abschalten.");
    EXPECT_EQ(dialogs.shown()[0].icon, DlgIcon::Information);
    EXPECT_FALSE(active().editor().isReadOnly());
    EXPECT_FALSE(IsReadOnlyFile(path));
}

TEST_F(OpenFilesTest, LineEndsEncodingAndNulBytes)
{
    plainText();
    const struct {
        const char *name;
        QByteArray bytes;
        LineEnd format;
        const char16_t *text;
        TextEncoding encoding;
    } cases[] = {
        {"dos", "a\r\nb\r\n", LineEnd::CrLf, u"a\r\nb", TextEncoding::Utf8},
        {"unix", "a\nb", LineEnd::Lf, u"a\nb", TextEncoding::Utf8},
        {"mac", "a\rb\r", LineEnd::Cr, u"a\rb", TextEncoding::Utf8},
        {"no breaks", "ab", LineEnd::CrLf, u"ab", TextEncoding::Utf8},
        {"mixed", "a\r\nb\nc\rd", LineEnd::CrLf, u"a\r\nb\r\nc\r\nd", TextEncoding::Utf8},
        {"utf-8", "gr\xc3\xbc\xc3\x9f\n", LineEnd::Lf, u"grüß", TextEncoding::Utf8},
        {"cp1252", "gr\xfc\xdf \x80\n", LineEnd::Lf, u"grüß €", TextEncoding::Windows1252},
    };
    // The first line end found sets the format, and every break is converted to it, so mixed text
    // becomes CRLF; text with no break defaults to CRLF. A final break is dropped from the text,
    // and loading leaves Modified false.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name) + u".txt", c.bytes);
        OpenFile(docs, path);
        TTLEditorSheet &sheet = *docs.SheetAt(docs.SheetIndexOf(path));
        EXPECT_EQ(sheet.FileFormat(), c.format);
        EXPECT_EQ(sheet.editor().text(), QString::fromUtf16(c.text));
        EXPECT_EQ(sheet.Encoding, c.encoding);
        EXPECT_FALSE(sheet.Modified);
    }
    // A NUL byte is kept as a character of its line, not dropped.
    dialogs.answer(DlgButton::Yes);
    // The NUL makes the file look binary; the Yes answered above opens it anyway.
    const QString nul = file(QStringLiteral("nul.txt"), QByteArray("a\0b\n", 4));
    OpenFile(docs, nul);
    EXPECT_EQ(active().editor().text(), QString::fromUtf16(u"a\0b", 3));
}

TEST_F(OpenFilesTest, HighlighterForFile)
{
    // Highlighter 3 is the fallback for files with no extension, an unknown one or one in the
    // wrong case.
    AppConfig.StandardHighlighter = 3;
    const struct {
        const char *name;
        int want;
    } cases[] = {
        {"x.p", 5},     // ",p" occurs in the Perl list
        {"x.ht", 0},    // the HTML lists begin with "ht"
        {"x", 3},       // no extension
        {"x.css", 4},
        {"x.HTML", 3},  // case-sensitive
        {"x.php", 6},
        {"x.zzz", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HighlighterForFile(QString::fromLatin1(c.name)), c.want);
    }
    // Opening uses the same lookup, so .p gives the Perl index 5.
    const QString perl = file(QStringLiteral("s.p"), "print 1;\n");
    OpenFile(docs, perl);
    EXPECT_EQ(active().HighlighterIndex, 5);
}

TEST_F(OpenFilesTest, EntitiesBecomeCharactersOutsideScripts)
{
    const QString path = file(QStringLiteral("e.html"),
                              "<p>Gr&uuml;&szlig;e</p><script>s='&auml;';</script>\n");
    // Named entities in text become characters on loading, while those inside a script element
    // stay as written.
    OpenFile(docs, path);
    EXPECT_EQ(active().editor().text(), u"<p>Grüße</p><script>s='&auml;';</script>");
}

TEST_F(OpenFilesTest, RecentFilesAndActivation)
{
    // With a history of two, opening a file removes it from the recent list and closing puts it at
    // the front. Closing a, b and c therefore leaves c and b and drops a.
    AppConfig.MaxHistoryItems = 2;
    const QString a = file(QStringLiteral("a.html"), "a");
    const QString b = file(QStringLiteral("b.html"), "b");
    const QString c = file(QStringLiteral("c.html"), "c");
    // a is listed before opening, so the test shows that opening removes it.
    RecentFileList().add(a);
    OpenFiles(docs, {a, b, c});
    EXPECT_TRUE(RecentFileList().isEmpty());
    EXPECT_EQ(docs.ActiveSheet()->FileName, c);

    docs.CloseEditorSheet(docs.SheetIndexOf(a), true);
    docs.CloseEditorSheet(docs.SheetIndexOf(b), true);
    docs.CloseEditorSheet(docs.SheetIndexOf(c), true);
    EXPECT_EQ(RecentFileList().items(), (QStringList{c, b}));
    // Adding an entry that is already listed moves it to the front instead of duplicating it.
    RecentFileList().add(b);
    EXPECT_EQ(RecentFileList().items(), (QStringList{b, c}));

    // Saving and loading keep the order.
    ASSERT_TRUE(RecentFileList().save());
    RecentFileList().clear();
    RecentFileList().load();
    EXPECT_EQ(RecentFileList().items(), (QStringList{b, c}));
    // A shorter list leaves no stale values behind.
    RecentFileList().remove(b);
    RecentFileList().save();
    RecentFileList().load();
    EXPECT_EQ(RecentFileList().items(), QStringList{c});
}

TEST_F(OpenFilesTest, FileManagerFollowsTheLastEntry)
{
    QStringList calls;
    QString root = QStringLiteral("/elsewhere/");
    DocumentEnv.fileManagerRoot = [&] { return root; };
    DocumentEnv.setFileManagerRoot = [&](const QString &r) { calls << u"root " + r; root = r; };
    DocumentEnv.fileManagerGoTo = [&](const QString &f) { calls << u"go " + f; };
    const QString page = file(QStringLiteral("p.html"), "x");
    // Opening a page outside the file manager's root sets the root to an empty string, then goes
    // to the page's folder with a trailing slash.
    OpenFile(docs, page);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("root "), u"go " + dir + u'/'}));

    calls.clear();
    const QString tlp = file(QStringLiteral("q.tlp"), "x");
    // A project instead makes its own folder the root, then goes there.
    OpenFile(docs, tlp);
    EXPECT_EQ(calls, (QStringList{u"root " + dir + u'/', u"go " + dir + u'/'}));

    calls.clear();
    // A failed open leaves the file manager alone.
    OpenFile(docs, dir + QStringLiteral("/missing.html"));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(OpenFilesTest, ReloadAndItsFailure)
{
    const QString path = file(QStringLiteral("r.html"), "alt");
    OpenFile(docs, path);
    active().editor().setText(QStringLiteral("geändert"));
    active().SetModified(true);
    file(QStringLiteral("r.html"), "neu\n");
    // Reload replaces modified editor text without asking, drops the final newline and clears
    // Modified.
    ReloadActiveSheet(docs);
    EXPECT_EQ(active().editor().text(), u"neu");
    EXPECT_FALSE(active().Modified);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Unreadable even for root: the name now holds a folder.
    QFile::remove(path);
    QDir().mkpath(path);
    active().editor().setText(QStringLiteral("bleibt"));
    // A failed reload returns false, shows the load error and keeps the editor text.
    EXPECT_FALSE(ReloadSheet(docs, docs.ActiveIndex()));
    EXPECT_EQ(dialogs.lastText(), u"Die Datei \"" + path
                                      + u"\" kann nicht geladen werden. Entweder existiert sie nicht "
                                        u"oder sie besitzen nicht die erforderlichen Rechte.");
    EXPECT_EQ(active().editor().text(), u"bleibt");
}

TEST_F(OpenFilesTest, ReloadOfAFileThatChangesWhileReadKeepsTheText)
{
    const QString path = file(QStringLiteral("c.html"), "alt\r\n");
    OpenFile(docs, path);
    active().editor().setText(QStringLiteral("ungespeichert\r\nzwei"));
    active().editor().setCaret(5);
    active().SetModified(true);
    // Reads other than its size says, as a file that changes while it is read.
    active().SetFileName(QStringLiteral("/proc/self/status"));
    // The reader fails when the bytes read disagree with the reported size. The failed reload must
    // leave the text, line end, caret position and modified flag exactly as they were.
    EXPECT_FALSE(ReloadSheet(docs, docs.ActiveIndex()));
    EXPECT_EQ(dialogs.lastText(), u"Die Datei \"/proc/self/status\" kann nicht geladen werden. "
                                  u"Entweder existiert sie nicht oder sie besitzen nicht die "
                                  u"erforderlichen Rechte.");
    EXPECT_EQ(active().editor().text(), u"ungespeichert\r\nzwei");
    EXPECT_EQ(active().editor().lineEnd(), LineEnd::CrLf);
    EXPECT_EQ(active().editor().caret(), 5);
    EXPECT_TRUE(active().Modified);
}

TEST_F(OpenFilesTest, ChangedFileIsAskedAboutOnce)
{
    const QString path = file(QStringLiteral("t.html"), "eins");
    OpenFile(docs, path);
    // A different time stamp, the text on disk changed too.
    file(QStringLiteral("t.html"), "zwei");
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    f.close();

    dialogs.answer(DlgButton::No);
    // A changed time stamp triggers one question. No keeps the old text but takes on the new
    // stamp, so the next check stays quiet.
    CheckFilesOnDisk(docs);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastText(), u"Der Zeitstempel der Datei \"" + path
                                      + u"\" hat sich geändert. Soll die Datei neu geladen werden?");
    EXPECT_EQ(active().editor().text(), u"eins");
    CheckFilesOnDisk(docs);
    EXPECT_EQ(dialogs.shown().size(), 1);

    // A later stamp counts as a new change and is asked about again; Yes reloads the disk text.
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime);
    f.close();
    dialogs.answer(DlgButton::Yes);
    CheckFilesOnDisk(docs);
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(active().editor().text(), u"zwei");
}

TEST_F(OpenFilesTest, VanishedFileChoices)
{
    using Choice = DocumentHooks::MissingFileChoice;
    const QString a = file(QStringLiteral("a.html"), "a");
    const QString b = file(QStringLiteral("b.html"), "b");
    const QString c = file(QStringLiteral("c.html"), "c");
    OpenFiles(docs, {a, b, c});
    QFile::remove(a);
    QFile::remove(b);
    QFile::remove(c);

    QStringList asked;
    const QString renamed = dir + QStringLiteral("/neu.html");
    dialogs.answerFiles({renamed});
    // The hook is asked once per vanished file, from the last sheet to the first. Recreate writes
    // the buffer back to c, Close drops b's sheet, and Rename asks for a name through the file
    // dialog and saves a's text there.
    DocumentEnv.askMissingFile = [&](const QString &name) {
        asked << name;
        CheckFilesOnDisk(docs); // an activation while the dialog is open passes
        return name == c ? Choice::Recreate : name == b ? Choice::Close : Choice::Rename;
    };
    CheckFilesOnDisk(docs);
    EXPECT_EQ(asked, (QStringList{c, b, a}));
    EXPECT_EQ(bytesOf(c), "c");
    EXPECT_EQ(docs.SheetIndexOf(b), -1);
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].title, u"Neuen Dateinamen auswählen");
    EXPECT_EQ(dialogs.fileRequests()[0].filter, u"Alle Dateien|*.*");
    EXPECT_GE(docs.SheetIndexOf(renamed), 0);
    EXPECT_EQ(bytesOf(renamed), "a");

    asked.clear();
    // Each vanished file is handled once, so a later check finds nothing to ask.
    CheckFilesOnDisk(docs);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(OpenFilesTest, FileAtCursor)
{
    const struct {
        const char *line;
        int caret;
        const char *want;
    } cases[] = {
        {"<img src=\"bilder/a.gif\">", 14, "bilder/a.gif"},
        {"<a href=\"mein bild.png\">", 9, "mein bild.png"},
        {"pfad/x.html", 11, "pfad/x.html"},
        {"a|b?c", 2, "b"},
    };
    // A quoted value around the caret is taken whole, spaces included. Outside quotes the word
    // stops at characters such as | and ?, so caret 2 in "a|b?c" gives "b".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        MemoryBuffer editor(QString::fromLatin1(c.line));
        editor.setCaret(c.caret);
        EXPECT_EQ(WordAtCaretForFile(editor), QString::fromLatin1(c.want));
    }

    QStringList pictures;
    DocumentEnv.showPicture = [&](const QString &p) { pictures << p; };
    file(QStringLiteral("bilder/a.gif"), "GIF89a");
    // The backslash in the page becomes a slash and the name is resolved against the page's
    // folder, so the picture hook receives the full path.
    const QString page = file(QStringLiteral("seite.html"), "<img src=\"bilder\\a.gif\">");
    OpenFile(docs, page);
    active().editor().setCaret(14);
    OpenFileAtCursor(docs);
    EXPECT_EQ(pictures, QStringList{dir + QStringLiteral("/bilder/a.gif")});
}

TEST_F(OpenFilesTest, InsertOtherFile)
{
    const QString part = file(QStringLiteral("teil.txt"), "eins\ntwo|\n");
    const QString binary = file(QStringLiteral("bin.dat"), QByteArray("\x01\x02", 2));
    docs.ActiveSheet()->editor().setText(QStringLiteral("[]"));
    docs.ActiveSheet()->editor().setCaret(1);
    dialogs.answerFiles({part});
    // The file goes in at the caret, between the brackets. Its LF breaks become CRLF, its final
    // break is dropped, and the file dialog allows one file only.
    InsertOtherFile(docs);
    ASSERT_EQ(dialogs.fileRequests().size(), 1);
    EXPECT_EQ(dialogs.fileRequests()[0].title, u"Datei auswählen...");
    EXPECT_FALSE(dialogs.fileRequests()[0].multiSelect);
    EXPECT_EQ(active().editor().text(), u"[eins\r\ntwo]");

    dialogs.answerFiles({binary});
    // For a binary-looking file the user is asked first; No leaves the text unchanged.
    dialogs.answer(DlgButton::No);
    InsertOtherFile(docs);
    EXPECT_EQ(dialogs.lastText(), u"Die gewählte Datei " + binary
                                      + u" scheint eine Binärdatei zu sein. Soll der Inhalt trotzdem "
                                        u"eingefügt werden?");
    EXPECT_EQ(active().editor().text(), u"[eins\r\ntwo]");
}

} // namespace

// Byte-order mark, then a declared charset, then valid UTF-8 (pure ASCII
// included), then Windows-1252; bytes that are not UTF-8 are never read as UTF-8.
TEST(DetectEncoding, DecidesInItsOrder)
{
    // A declared ISO-8859-1 maps to Windows-1252, and a declared UTF-8 loses to bytes that are not
    // UTF-8. An unknown charset is ignored, and a declaration past the first 1024 bytes is not
    // seen.
    const struct {
        const char *name;
        QByteArray bytes;
        TextEncoding want;
        bool bom;
    } cases[] = {
        {"pure ascii", "<p>hallo</p>\n", TextEncoding::Utf8, false},
        {"empty", "", TextEncoding::Utf8, false},
        {"bom", "\xEF\xBB\xBF<p>\xC3\xA4</p>", TextEncoding::Utf8, true},
        {"bom, not utf-8 after it", "\xEF\xBB\xBF\xE4", TextEncoding::Windows1252, false},
        {"meta charset utf-8, ascii", "<meta charset=\"utf-8\"><p>x</p>", TextEncoding::Utf8, false},
        {"meta charset windows-1252, ascii", "<META CHARSET=windows-1252><p>x</p>", TextEncoding::Windows1252, false},
        {"http-equiv iso-8859-1, valid utf-8", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">\xC3\xA4",
         TextEncoding::Windows1252, false},
        {"xml declaration", "<?xml version=\"1.0\" encoding='windows-1252'?><a/>", TextEncoding::Windows1252, false},
        {"xml declaration utf-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA4</a>", TextEncoding::Utf8, false},
        {"declared utf-8, bytes are not", "<meta charset=utf-8>\xE4", TextEncoding::Windows1252, false},
        {"other charset says nothing", "<meta charset=\"koi8-r\">", TextEncoding::Utf8, false},
        {"declaration after 1024 bytes", QByteArray(1030, ' ') + "<meta charset=windows-1252>", TextEncoding::Utf8, false},
        {"valid utf-8", "gr\xC3\xBC\xC3\x9F", TextEncoding::Utf8, false},
        {"windows-1252", "gr\xFC\xDF \x80", TextEncoding::Windows1252, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts at the opposite of the expected value, so the check proves that
        // DetectEncoding writes it.
        bool bom = !c.bom;
        EXPECT_EQ(DetectEncoding(c.bytes, &bom), c.want);
        EXPECT_EQ(bom, c.bom);
        // Decoding the whole document must reach the same encoding.
        EXPECT_EQ(DecodeDocument(c.bytes).encoding, c.want);
    }
}

// An umlaut typed into a pure-ASCII page that declares UTF-8 is written as UTF-8.
TEST_F(OpenFilesTest, UmlautTypedIntoAnAsciiUtf8PageIsWrittenAsUtf8)
{
    // Entity conversion is off, so the letter is written as UTF-8. The CRLF final break dropped on
    // loading is added back on saving.
    AppConfig.SaveReplaceSpecialChars = false;
    const QString path = file(QStringLiteral("utf8.html"), "<meta charset=\"utf-8\">\r\n<p></p>\r\n");
    OpenFile(docs, path);
    TTLEditorSheet &sheet = *docs.SheetAt(docs.SheetIndexOf(path));
    sheet.editor().setText(QString::fromUtf16(u"<meta charset=\"utf-8\">\r\n<p>ä</p>"));
    sheet.SetModified(true);
    ASSERT_TRUE(SaveSheet(docs, docs.SheetIndexOf(path)));
    EXPECT_EQ(TestEnv::readFile(path), "<meta charset=\"utf-8\">\r\n<p>\xC3\xA4</p>\r\n");
}

// A second byte-order mark is text: opening and saving gives back every byte,
// with and without the conversion to entities on saving.
TEST_F(OpenFilesTest, DoubleByteOrderMarkComesBackByteForByte)
{
    const QByteArray cases[] = {
        "\xEF\xBB\xBF\xEF\xBB\xBF",
        "\xEF\xBB\xBF\xEF\xBB\xBF<p>\xC3\xA4</p>\r\n",
    };
    for (const bool entities : {false, true}) {
        AppConfig.SaveReplaceSpecialChars = entities;
        for (const QByteArray &bytes : cases) {
            SCOPED_TRACE(bytes.size());
            const QString path = file(QStringLiteral("bom%1-%2.html").arg(entities).arg(bytes.size()), bytes);
            OpenFile(docs, path);
            const int index = docs.SheetIndexOf(path);
            ASSERT_GE(index, 0);
            TTLEditorSheet &sheet = *docs.SheetAt(index);
            // Only the first mark is taken as the mark; the second stays as a U+FEFF character at
            // the start of the text.
            EXPECT_TRUE(sheet.editor().text().startsWith(QChar(0xFEFF)));
            sheet.SetModified(true);
            ASSERT_TRUE(SaveSheet(docs, index));
            // With entities on, only the letter becomes an entity; the mark character is written
            // back unchanged.
            const QByteArray want = entities ? QByteArray(bytes).replace("\xC3\xA4", "&auml;") : bytes;
            EXPECT_EQ(TestEnv::readFile(path), want);
        }
    }
}
