/*
 * Unit tests for the file manager's helpers that have no user interface: matching files against
 * filter text, looking up filter menu entries, and inserting a file into a MemoryBuffer as a link,
 * a picture, a name or raw text. They also cover choosing the double-click action, lower-casing
 * file names, listing a folder's pages, and reading and writing the favourites file. Each test
 * builds its files in a fresh folder from TestEnv, so one test does not see another's files. The
 * favourites tests arm a SafeWrite fault to show that a failed save leaves the earlier file in
 * place.
 */
#include "filespane/favorites.h"
#include "filespane/filemanager.h"

#include "common/editorbuffer.h"
#include "common/error.h"
#include "common/safewrite.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A file is expected to be listed when its upper-cased extension occurs anywhere in the mask text.
// So "header.h" passes the HTML mask because ".H" occurs in ".HTM", while "style.css" and the
// extensionless "Makefile" do not. The masks "*", "*.*" and a caption holding "(*.*)" list every
// file, and case does not matter, as "logo.GIF" against "*.gif" shows.
TEST(FileMask, ExtensionOccursInFilterText)
{
    const QString html = QStringLiteral("*.htm;*.html;*.shtml;*.dhtml)");
    const struct { const char *mask; const char *file; bool listed; } cases[] = {
        {"*.htm;*.html;*.shtml;*.dhtml)", "page.HTM", true},
        {"*.htm;*.html;*.shtml;*.dhtml)", "style.css", false},
        {"*.htm;*.html;*.shtml;*.dhtml)", "header.h", true}, // ".H" occurs in ".HTM"
        {"*.htm;*.html;*.shtml;*.dhtml)", "Makefile", false},
        {"*.*", "Makefile", true},
        {"*", "a.xyz", true},
        {"Alle Dateien (*.*)", "a.xyz", true},
        {"*.gif", "logo.GIF", true},
    };
    for (const auto &c : cases) {
        // Names the file in any failure, so one failing case in the loop can be told from the
        // others.
        SCOPED_TRACE(c.file);
        EXPECT_EQ(FileMatchesMask(QString::fromUtf8(c.file), QString::fromUtf8(c.mask)), c.listed);
    }
    Q_UNUSED(html);
}

TEST(FileMask, FilterMenuTextsComeFromTheCaptions)
{
    // FilterMenuMask turns a menu caption into its mask: entry 2 is the HTML filter and entry 1 is
    // the all-files one. FilterMenuIndexOf maps a mask back to its entry, giving -1 when no entry
    // carries it.
    EXPECT_EQ(FilterMenuMask(kFilterMenu[2]), QStringLiteral("*.htm;*.html;*.shtml;*.dhtml)"));
    EXPECT_EQ(FilterMenuMask(kFilterMenu[1]), QStringLiteral("*.*"));
    EXPECT_EQ(FilterMenuIndexOf(QStringLiteral("*.*")), 1);
    EXPECT_EQ(FilterMenuIndexOf(QStringLiteral("*.foo")), -1);
}

class FileListInsert : public ::testing::Test
{
protected:
    // Each test gets its own empty folder, and the trailing slash lets the cases join names by
    // plain concatenation.
    void SetUp() override { folder = TestEnv::freshFolder(QStringLiteral("insert")) + u'/'; }
    QString folder;
};

// Paths are made relative to site/index.html: a file beside it gives just its name, one in pics/
// gives "pics/...", and one in the parent folder gives "../". Link and picture targets are
// percent-encoded (blank %20, "|" %7C, quote %22, "%" %25, "#" %23, "?" %3F), while FileName keeps
// the name as raw text. A link wraps the selected text, a picture and a name replace it, and the
// xhtml flag closes the img tag with " />".
TEST_F(FileListInsert, LinksPicturesAndNamesAreRawRelativeText)
{
    QDir().mkpath(folder + QStringLiteral("site/pics"));
    const QString doc = folder + QStringLiteral("site/index.html");
    const struct {
        const char *name;
        FileInsertKind kind;
        const char *file;
        bool xhtml;
        const char *want;
    } cases[] = {
        {"link wraps selection", FileInsertKind::Link, "site/about.html", false, "<a href=\"about.html\">sel</a>"},
        {"blank and bar encoded", FileInsertKind::Link, "site/a b|c\".html", false,
         "<a href=\"a%20b%7Cc%22.html\">sel</a>"},
        {"percent, hash and question mark are name text", FileInsertKind::Picture, "site/100% #1?.png", false,
         "<img src=\"100%25%20%231%3F.png\">"},
        {"picture html", FileInsertKind::Picture, "site/pics/logo.gif", false, "<img src=\"pics/logo.gif\">"},
        {"picture xhtml", FileInsertKind::Picture, "site/pics/logo.gif", true, "<img src=\"pics/logo.gif\" />"},
        {"name keeps bar", FileInsertKind::FileName, "site/x|y.html", false, "x|y.html"},
        {"parent folder", FileInsertKind::FileName, "other.css", false, "../other.css"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBuffer buffer(QStringLiteral("sel"));
        // Selects all three characters of "sel", so each case shows whether its kind wraps or
        // replaces the selection.
        buffer.setSelection(0, 3);
        InsertFromFileList(buffer, c.kind, folder + QString::fromUtf8(c.file), doc, c.xhtml);
        EXPECT_EQ(buffer.text(), QString::fromUtf8(c.want));
    }
}

TEST_F(FileListInsert, UntitledDocumentGetsTheAbsolutePath)
{
    // With no document path there is nothing to be relative to, so the full path goes in.
    MemoryBuffer buffer;
    InsertFromFileList(buffer, FileInsertKind::FileName, folder + QStringLiteral("a.html"), QString(), false);
    EXPECT_EQ(buffer.text(), folder + QStringLiteral("a.html"));
}

// The file's LF ends become the buffer's CrLf, and the second line keeps its own two leading
// blanks. The inserted text replaces "XY" at offsets 2 to 4 without being indented further to the
// selection's column.
TEST_F(FileListInsert, TextGoesInAsItStands)
{
    const QString file = folder + QStringLiteral("part.inc");
    TestEnv::writeFile(file, "<p>a|b</p>\n  <p>c</p>\n");
    MemoryBuffer buffer(QStringLiteral("  XY"), LineEnd::CrLf);
    buffer.setSelection(2, 4);
    InsertFromFileList(buffer, FileInsertKind::Text, file, QString(), false);
    EXPECT_EQ(buffer.text(), QStringLiteral("  <p>a|b</p>\r\n  <p>c</p>\r\n"));
    // The caret ends right after the inserted text, which here is the end of the buffer.
    EXPECT_EQ(buffer.caret(), buffer.length());
}

// The NUL bytes after the GIF header make the file count as binary. The callback gets the file's
// path, and its answer decides the outcome: false inserts nothing, true inserts the bytes as text.
// The counter checks that the question is asked exactly once.
TEST_F(FileListInsert, BinaryFileAsksFirst)
{
    const QString file = folder + QStringLiteral("logo.gif");
    TestEnv::writeFile(file, QByteArray("GIF89a\x01\x00\x00\x00", 10));
    int asked = 0;
    MemoryBuffer buffer;
    InsertFromFileList(buffer, FileInsertKind::Text, file, QString(), false, [&](const QString &f) {
        ++asked;
        EXPECT_EQ(f, file);
        return false;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(buffer.text(), QString());
    InsertFromFileList(buffer, FileInsertKind::Text, file, QString(), false, [](const QString &) { return true; });
    EXPECT_TRUE(buffer.text().startsWith(u"GIF89a"));
}

// A missing file throws TLError with its path in the message. The buffer keeps "keep", so nothing
// changes unless the read succeeds.
TEST_F(FileListInsert, UnreadableFileIsAnError)
{
    MemoryBuffer buffer(QStringLiteral("keep"));
    try {
        InsertFromFileList(buffer, FileInsertKind::Text, folder + QStringLiteral("gone.txt"), QString(), false);
        FAIL() << "no error";
    } catch (const TLError &e) {
        EXPECT_EQ(e.message(), u"Die Datei \"" % folder % u"gone.txt\" konnte nicht gelesen werden.");
    }
    EXPECT_EQ(buffer.text(), QStringLiteral("keep"));
}

// Setting 0 opens the file. Setting 1 picks the insert by file kind: a picture for an image, a
// link otherwise. Setting 2 links even an image.
TEST(DoubleClick, ActionBySettingAndCategory)
{
    EXPECT_EQ(DoubleClickActionFor(0, QStringLiteral("logo.gif")), DoubleClickAction::Open);
    EXPECT_EQ(DoubleClickActionFor(1, QStringLiteral("logo.gif")), DoubleClickAction::InsertPicture);
    EXPECT_EQ(DoubleClickActionFor(1, QStringLiteral("page.html")), DoubleClickAction::InsertLink);
    EXPECT_EQ(DoubleClickActionFor(2, QStringLiteral("logo.gif")), DoubleClickAction::InsertLink);
}

TEST(LowerCase, RenamesAdmittedFilesAndNeverReplacesOne)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("lower")) + u'/';
    QDir().mkpath(folder + QStringLiteral("Sub Dir"));
    TestEnv::writeFile(folder + QStringLiteral("Index.HTML"), "new");
    TestEnv::writeFile(folder + QStringLiteral("About.HTML"), "upper");
    TestEnv::writeFile(folder + QStringLiteral("about.html"), "lower");
    TestEnv::writeFile(folder + QStringLiteral("Style.CSS"), "css");
    TestEnv::writeFile(folder + QStringLiteral("Sub Dir/Deep.HTM"), "deep");

    const QString mask = QStringLiteral("*.htm;*.html)");
    QStringList skipped = LowerCaseFileNames(folder, false, mask);
    EXPECT_EQ(skipped, QStringList{folder + QStringLiteral("About.HTML")});
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("index.html")), "new");
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("about.html")), "lower");
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("About.HTML")), "upper");
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Style.CSS"))); // not admitted
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Sub Dir/Deep.HTM")));

    skipped = LowerCaseFileNames(folder, true, mask);
    EXPECT_EQ(skipped.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Sub Dir/deep.htm")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("Sub Dir")).isDir()); // folder names stay
}

// Only files directly in the folder with page extensions come back, in name order. The .css file
// and the page inside sub/ are left out.
TEST(PagesInFolder, OnlyTheFoldersOwnPages)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("pages")) + u'/';
    QDir().mkpath(folder + QStringLiteral("sub"));
    for (const char *f : {"a.html", "b.htm", "c.shtml", "d.css", "sub/e.html"})
        TestEnv::writeFile(folder + QLatin1String(f), "x");
    EXPECT_EQ(PagesInFolder(folder), (QStringList{folder + QStringLiteral("a.html"), folder + QStringLiteral("b.htm"),
                                                  folder + QStringLiteral("c.shtml")}));
}

// A missing file reads as an empty list. Writing uses UTF-8 with CRLF after every entry, the last
// one included. Duplicates stay in their place, so reading returns the very list that was written.
TEST(Favorites, RoundTripKeepsOrderAndDuplicates)
{
    const QString file = TestEnv::freshFolder(QStringLiteral("fav")) + QStringLiteral("/fmfavorites.tld");
    EXPECT_EQ(ReadFavorites(file), QStringList()); // missing file: empty list
    const QStringList list{QStringLiteral("/srv/www"), QStringLiteral("/home/ä ö"), QStringLiteral("/srv/www")};
    WriteFavorites(file, list);
    EXPECT_EQ(TestEnv::readFile(file), QByteArray("/srv/www\r\n/home/\xc3\xa4 \xc3\xb6\r\n/srv/www\r\n"));
    EXPECT_EQ(ReadFavorites(file), list);
}

// LF and CRLF both end a line, and a last line without an end still counts. A byte sequence that
// is not UTF-8 is read in the older single-byte encoding, which yields the "ä" the test expects.
TEST(Favorites, ReadsLfAndOldAnsiFiles)
{
    const QString file = TestEnv::freshFolder(QStringLiteral("fav2")) + QStringLiteral("/f.tld");
    TestEnv::writeFile(file, "/a\n/b\xe4\r\n/c");
    EXPECT_EQ(ReadFavorites(file), (QStringList{QStringLiteral("/a"), QStringLiteral("/bä"), QStringLiteral("/c")}));
}

TEST(Favorites, FailuresAreReported)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("fav3"));
    const QString file = folder + QStringLiteral("/f.tld");
    WriteFavorites(file, {QStringLiteral("/old")});
    // Makes SafeWrite's sync step fail on the next write. It is reset to None afterwards so that
    // later writes work normally.
    SetSafeWriteFaultForTesting(SafeWriteFault::Sync);
    try {
        WriteFavorites(file, {QStringLiteral("/new")});
        ADD_FAILURE() << "no error";
    } catch (const TLError &e) {
        EXPECT_EQ(e.message(), u"Die Favoritenliste \"" % file % u"\" konnte nicht gespeichert werden.");
    }
    SetSafeWriteFaultForTesting(SafeWriteFault::None);
    // The failed save left the previous content in place.
    EXPECT_EQ(TestEnv::readFile(file), QByteArray("/old\r\n"));

    // A folder in the file's place cannot be read.
    const QString dir = folder + QStringLiteral("/dir.tld");
    // A folder at the file's path makes reading throw, unlike a missing file, which reads as an
    // empty list.
    QDir().mkpath(dir);
    EXPECT_THROW(ReadFavorites(dir), TLError);
}

} // namespace
