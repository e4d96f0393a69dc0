/*
 * Exercises the shared helpers with GoogleTest: Windows-1252 text conversion and its UTF-8
 * fallback for fields, path joining and relativizing, file categories, recursive file listing,
 * HTML colour strings, the INI reader and writer, and the in-memory editor buffer. The tests that
 * touch disk start from TestEnv::freshFolder, so they don't depend on what an earlier test left
 * behind. The system colour resolver is process-wide state, so the Colors test clears it again
 * before it ends.
 */
#include "common/colors.h"
#include "common/cp1252.h"
#include "common/editorbuffer.h"
#include "common/filecategory.h"
#include "common/inifile.h"
#include "common/paths.h"

#include "testenv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteRoundTrips)
{
    // Holds each byte value 0..255 once, so one decode and encode pass covers the whole code page.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    // 0x81 has no Windows-1252 character and comes back as U+0081, which lets encode return the
    // exact input bytes.
    EXPECT_EQ(text[0x81], QChar(0x81));
    EXPECT_EQ(text[0x9F], QChar(0x178));
    EXPECT_EQ(text[0xE4], QChar(0xE4));
    bool ok = false;
    // Encoding the decoded text must give back all 256 bytes and report success.
    EXPECT_EQ(Cp1252::encode(text, &ok), all);
    EXPECT_TRUE(ok);
}

TEST(Cp1252, ReportsWhatItCannotHold)
{
    bool ok = true;
    // U+0416 has no Windows-1252 code, so it becomes '?', and ok is set to false even though it
    // started as true.
    EXPECT_EQ(Cp1252::encode(u"a\u0416b", &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
    // codeOf gives the byte for a mapped character and -1 for one the code page lacks.
    EXPECT_EQ(Cp1252::codeOf(u'\u20AC'), 0x80);
    EXPECT_EQ(Cp1252::codeOf(u'\u0416'), -1);
    // Fields fall back to UTF-8 and are read back as UTF-8.
    const QString cyrillic = QStringLiteral("Жук.html");
    // A Cyrillic name can't be held in Windows-1252, so encodeField must produce bytes that
    // decodeField reads back as UTF-8.
    EXPECT_EQ(Cp1252::decodeField(Cp1252::encodeField(cyrillic)), cyrillic);
    // Text that fits stays single-byte Windows-1252: ü is 0xFC and ß is 0xDF.
    EXPECT_EQ(Cp1252::encodeField(QStringLiteral("Grüße")), QByteArray("Gr\xFC\xDF" "e"));
    // 0xFC followed by 0xDF is not valid UTF-8, so decodeField falls back to Windows-1252.
    EXPECT_EQ(Cp1252::decodeField("Gr\xFC\xDF" "e"), QStringLiteral("Grüße"));
    // Text whose Windows-1252 bytes happen to be UTF-8 still comes back as it was.
    const QString mojibake = QStringLiteral("Ã¤");
    // In Windows-1252, Ã¤ is the bytes C3 A4, which are also valid UTF-8 for ä; the round trip
    // must still give Ã¤.
    EXPECT_EQ(Cp1252::decodeField(Cp1252::encodeField(mojibake)), mojibake);
    // Accepts one-, two-, three- and four-byte sequences: a, ä, the euro sign and an emoji.
    EXPECT_TRUE(Cp1252::isValidUtf8("a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"));
    // Rejected in turn: a cut-off two-byte sequence, an overlong NUL, a UTF-16 surrogate, a lead
    // byte beyond U+10FFFF and a cut-off three-byte sequence.
    for (const char *bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xE2\x82"})
        EXPECT_FALSE(Cp1252::isValidUtf8(bad)) << bad;
}

TEST(Paths, AbsoluteAndRelativeInLinuxForm)
{
    // Backslashes count as slashes, ".." climbs the base, URLs and paths starting with "/" pass
    // through unchanged, an empty base leaves the path as it is, and climbing past the root stops
    // at "/".
    const struct {
        const char *path, *base, *want;
    } absolute[] = {
        {"../images/logo.gif", "/web/site", "/web/images/logo.gif"},
        {"..\\images\\logo.gif", "/web/site/", "/web/images/logo.gif"},
        {".\\", "/web/site", "/web/site/"},
        {"./", "/web/site", "/web/site/"},
        {"\\pics\\a.gif", "/web", "/web/pics/a.gif"},
        {"http://example.org/a.html", "/web", "http://example.org/a.html"},
        {"/other/disk/a.html", "/web", "/other/disk/a.html"},
        {"a.html", "", "a.html"},
        {"../../../../x.html", "/web/site", "/x.html"},
        {"css\\site.css", "/web/site/", "/web/site/css/site.css"},
    };
    for (const auto &c : absolute) {
        SCOPED_TRACE(c.path);
        // For example, "../images/logo.gif" on "/web/site" drops "site" and yields
        // "/web/images/logo.gif".
        EXPECT_EQ(MakeAbsolutePath(QString::fromUtf8(c.path), QString::fromUtf8(c.base)),
                  QString::fromUtf8(c.want));
    }

    // A base ending in a file name counts only its folder; a relative base or a URL target comes
    // back unchanged; names compare case-sensitively, so "/web/Site/" and "/web/site/" part at
    // their second component.
    const struct {
        const char *base, *path, *want;
    } relative[] = {
        {"/web/site/project.tlp", "/web/site/css/a.css", "css/a.css"},
        {"/web/site/project.tlp", "/web/b.html", "../b.html"},
        {"/web/site/", "/web/site/index.html", "index.html"},
        {"/web/site/", "/other/x/y.html", "../../other/x/y.html"},
        {"relative/base", "/web/a.html", "/web/a.html"},
        {"/web/site/", "http://example.org/", "http://example.org/"},
        {"/web/Site/", "/web/site/a.html", "../site/a.html"},
    };
    for (const auto &c : relative) {
        SCOPED_TRACE(c.path);
        // For example, "/web/site/" and "/other/x/y.html" share only "/", so two ".." steps come
        // before "other/x/y.html".
        EXPECT_EQ(MakeRelativePath(QString::fromUtf8(c.base), QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.want));
    }
    // Stored paths use backslashes as separators.
    EXPECT_EQ(toStoredPath(QStringLiteral("css/site.css")), QStringLiteral("css\\site.css"));
}

TEST(Paths, FileNameParts)
{
    // A dot in a folder name is no extension, so "/a.b/c" has none.
    EXPECT_EQ(ExtractFileExt(QStringLiteral("/a.b/c")), QString());
    // The extension keeps its dot and its case.
    EXPECT_EQ(ExtractFileExt(QStringLiteral("/a/page.HTML")), QStringLiteral(".HTML"));
    // A backslash counts as a separator.
    EXPECT_EQ(ExtractFileName(QStringLiteral("C:\\x\\y.htm")), QStringLiteral("y.htm"));
    // The folder part keeps its trailing slash.
    EXPECT_EQ(ExtractFilePath(QStringLiteral("/a/b/c.txt")), QStringLiteral("/a/b/"));
    // With no extension, ".bak" is appended and the dot in "a.d" is left alone.
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a.d/page"), QStringLiteral(".bak")),
              QStringLiteral("/a.d/page.bak"));
}

TEST(FileCategory, TableIsExactOnExtension)
{
    // Each case pairs a code with its German category name; matching is on the exact extension, so
    // ".HTML" in upper case is unknown (0), like a name with no extension.
    const struct {
        const char *name;
        int code;
        const char *category;
    } cases[] = {
        {"index.html", 2, "Dokument"}, {"index.HTML", 0, "Unbekannt"},
        {"a.mid", 6, "Multimedia"},    {"a.vs", 8, "Script"},
        {"p.tlp", 1, "Projekt"},       {"x.css", 3, "Stylesheet"},
        {"i.inc", 4, "Include"},       {"s.svg", 5, "Grafik"},
        {"t.exe", 7, "Programm"},      {"noext", 0, "Unbekannt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileCategory(QString::fromUtf8(c.name)), c.code);
        EXPECT_EQ(CategoryName(c.code), QString::fromUtf8(c.category));
    }
}

TEST(ListFiles, OwnFilesFirstAndNoLoopThroughLinks)
{
    const QString root = TestEnv::freshFolder(QStringLiteral("walk"));
    TestEnv::writeFile(root + QStringLiteral("/b.html"), "b");
    TestEnv::writeFile(root + QStringLiteral("/a.css"), "a");
    TestEnv::writeFile(root + QStringLiteral("/sub/c.html"), "c");
    TestEnv::writeFile(root + QStringLiteral("/.hidden/d.html"), "d");
    TestEnv::writeFile(root + QStringLiteral("/.e.html"), "e");
    TestEnv::writeFile(root + QStringLiteral("/sub/C.html"), "C");
    // The link from sub/loop back to root makes a cycle that the walk must not follow forever.
    QFile::link(root, root + QStringLiteral("/sub/loop"));

    QStringList list;
    QStringList folders;
    ListFiles(root, QStringLiteral("*.*"), list,
              [&](const QString &f) { folders.append(f); }, true);
    // A folder's own files come before those of its subfolders and are sorted by name, with "."
    // before "a" and "C" before "c"; the hidden file .e.html is listed while the .hidden folder
    // and the loop link add nothing.
    EXPECT_EQ(list, (QStringList{root + QStringLiteral("/.e.html"), root + QStringLiteral("/a.css"),
                                 root + QStringLiteral("/b.html"),
                                 root + QStringLiteral("/sub/C.html"),
                                 root + QStringLiteral("/sub/c.html")}));
    // Folders are reported with a trailing slash, root first; .hidden and loop are absent.
    EXPECT_EQ(folders, (QStringList{root + u'/', root + QStringLiteral("/sub/")}));

    QStringList html;
    ListFiles(root, QStringLiteral("*.html"), html, {}, false);
    // Only b.html and .e.html at the top level match, because sub isn't entered.
    EXPECT_EQ(html.size(), 2);
}

TEST(Colors, HtmlTextBothWays)
{
    // Each component becomes two upper-case hex digits.
    EXPECT_EQ(ColorToHtml(RGBColor(0x12, 0xAB, 0xEF)), QStringLiteral("#12ABEF"));
    // With no resolver installed, clWindow comes out as white.
    EXPECT_EQ(ColorToHtml(clWindow), QStringLiteral("#FFFFFF"));
    // Installs a process-wide resolver that maps every system colour to 1, 2, 3.
    setSystemColorResolver([](TColor) { return RGBColor(1, 2, 3); });
    EXPECT_EQ(ColorToHtml(clBtnFace), QStringLiteral("#010203"));
    // An empty function removes the resolver again so later tests don't see the stub.
    setSystemColorResolver({});
    EXPECT_EQ(HtmlToColor(QStringLiteral("#12ABEF")), RGBColor(0x12, 0xAB, 0xEF));
    // Extra leading '#' characters are tolerated.
    EXPECT_EQ(HtmlToColor(QStringLiteral("##ff0000")), RGBColor(255, 0, 0));
    // Colour names aren't parsed and give an empty optional, as an empty string does.
    EXPECT_FALSE(HtmlToColor(QStringLiteral("red")).has_value());
    EXPECT_FALSE(HtmlToColor(QString()).has_value());
}

TEST(IniFile, KeepsOrderIgnoresCaseAndMergesSections)
{
    IniFile ini;
    // [Tools] and [tools] merge into one section; the "; comment" line and the line without '='
    // carry no key.
    ini.loadFromBytes("[Tools]\r\nb=2\r\nA=1\r\n[Other]\r\nx=y\r\n[tools]\r\nc=3\r\nb=ignored\r\n"
                      "; comment\r\nno equals here\r\n");
    // Sections keep the spelling and the position of their first appearance.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Tools"), QStringLiteral("Other")}));
    // Keys come in file order across both merged parts, and the duplicate b is kept.
    EXPECT_EQ(ini.keys(QStringLiteral("TOOLS")),
              (QStringList{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c"),
                           QStringLiteral("b")}));
    // Lookup ignores case, and the first b wins, giving "2".
    EXPECT_EQ(ini.readString(QStringLiteral("tools"), QStringLiteral("B")), QStringLiteral("2"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Tools"), QStringLiteral("a")), 1);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Tools"), QStringLiteral("missing"), 7), 7);

    // Overwrites x in place; the key keeps its stored spelling.
    ini.writeString(QStringLiteral("OTHER"), QStringLiteral("X"), QStringLiteral("z"));
    // A new section is appended at the end, and its value is stored as Windows-1252.
    ini.writeString(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("Grüße"));
    ini.deleteKey(QStringLiteral("tools"), QStringLiteral("A"));
    // Output uses CRLF and a blank line after each section; the merged section is written under
    // its first spelling, the second b survives, and the comment and the line without '=' are
    // gone.
    EXPECT_EQ(ini.toBytes(), QByteArray("[Tools]\r\nb=2\r\nc=3\r\nb=ignored\r\n\r\n"
                                        "[Other]\r\nx=z\r\n\r\n[New]\r\nk=Gr\xFC\xDF" "e\r\n\r\n"));

    const QString file = TestEnv::freshFolder(QStringLiteral("ini")) + QStringLiteral("/a.ini");
    ini.setFileName(file);
    ASSERT_TRUE(ini.save());
    IniFile again(file);
    // The value survives a trip through a file on disk and is read back under differently cased
    // names.
    EXPECT_EQ(again.readString(QStringLiteral("new"), QStringLiteral("K")), QStringLiteral("Grüße"));
}

TEST(IniFile, ManySectionsAndErasedSectionsStayFindable)
{
    QByteArray bytes;
    for (int n = 0; n < 5000; ++n)
        bytes += "[S" + QByteArray::number(n) + "]\r\nk=" + QByteArray::number(n) + "\r\n";
    // [s2500] differs only in case, so it joins S2500 and the count stays at 5000.
    bytes += "[s2500]\r\nextra=1\r\n";
    IniFile ini;
    ini.loadFromBytes(bytes);
    EXPECT_EQ(ini.sections().size(), 5000);
    EXPECT_EQ(ini.keys(QStringLiteral("S2500")), (QStringList{QStringLiteral("k"), QStringLiteral("extra")}));
    // Erasing ignores case, as the check on the next line confirms.
    ini.eraseSection(QStringLiteral("s10"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("S10")));
    // Sections after the erased one must still be found.
    EXPECT_EQ(ini.readString(QStringLiteral("S4999"), QStringLiteral("k")), QStringLiteral("4999"));
    // Writing to the erased name creates the section anew at the end.
    ini.writeString(QStringLiteral("S10"), QStringLiteral("k"), QStringLiteral("back"));
    EXPECT_EQ(ini.sections().last(), QStringLiteral("S10"));
    EXPECT_EQ(ini.readString(QStringLiteral("s10"), QStringLiteral("K")), QStringLiteral("back"));
    ini.clear();
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("S1")));
}

TEST(Cp1252, LeadingByteOrderMarkInAFieldIsKept)
{
    // A field that begins with a UTF-8 byte order mark keeps it as U+FEFF.
    EXPECT_EQ(Cp1252::decodeField("\xEF\xBB\xBF" "A"), QStringLiteral("\uFEFFA"));
    EXPECT_EQ(Cp1252::decodeField(Cp1252::encodeField(QStringLiteral("\uFEFF\uFEFFx"))),
              QStringLiteral("\uFEFF\uFEFFx"));
    // A file's own mark is not a value's: the INI reader drops one, keeps the next.
    IniFile ini;
    // The first mark belongs to the file and is dropped, so "[P]" is read as a header; the mark
    // after "Name=" stays in the value.
    ini.loadFromBytes("\xEF\xBB\xBF[P]\r\nName=\xEF\xBB\xBF" "A\r\n");
    EXPECT_EQ(ini.readString(QStringLiteral("P"), QStringLiteral("Name")), QStringLiteral("\uFEFFA"));
}

TEST(EditorBuffer, IndexCountsEveryLineBreakAsTwo)
{
    for (LineEnd format : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr}) {
        SCOPED_TRACE(int(format));
        // Lines "ab", "cd", "" and "ef"; format decides which break the buffer holds.
        MemoryBuffer buffer(QStringLiteral("ab\ncd\n\nef"), format);
        // brk is 2 for CrLf and 1 for Lf or Cr.
        const int brk = int(lineBreakOf(format).size());
        EXPECT_EQ(buffer.lineCount(), 4);
        EXPECT_EQ(buffer.line(1), QStringLiteral("cd"));
        // "ab", break, "cd", two breaks: 'e' lies at 4 + 3 * brk, which is 10 for CrLf and 7 for
        // Lf.
        const int offsetOfE = 4 + 3 * brk;
        EXPECT_EQ(buffer.text().mid(offsetOfE, 1), QStringLiteral("e"));
        // Indexes start at 1 and each break takes two: a=1, b=2, break 3-4, c=5, d=6, breaks 7-10,
        // so e=11 in every format.
        EXPECT_EQ(buffer.offsetToIndex(offsetOfE), 11);
        EXPECT_EQ(buffer.indexToOffset(11), offsetOfE);
        EXPECT_EQ(buffer.offsetToIndex(0), 1);
        // Index 5 is 'c', right after "ab" and one break.
        EXPECT_EQ(buffer.indexToOffset(5), 2 + brk);
    }
}

TEST(EditorBuffer, ReplaceIsOneUndoStepAndConvertsNothing)
{
    MemoryBuffer buffer(QStringLiteral("hello"), LineEnd::Lf);
    buffer.setSelection(0, 5);
    EXPECT_EQ(buffer.selectedText(), QStringLiteral("hello"));
    buffer.beginUndoAction();
    buffer.replace(0, 0, QStringLiteral("<b>"));
    // After "<b>" is inserted, "hello" spans 3..8, so the closing tag goes at 8.
    buffer.replace(8, 8, QStringLiteral("</b>"));
    buffer.endUndoAction();
    EXPECT_EQ(buffer.text(), QStringLiteral("<b>hello</b>"));
    // Both replaces sit between beginUndoAction and endUndoAction and count as one step.
    EXPECT_EQ(buffer.undoSteps(), 1);
    EXPECT_TRUE(buffer.isModified());
    // Lone CR, lone LF and existing CRLF all end up as a single CRLF each.
    EXPECT_EQ(convertLineEnds(QStringLiteral("a\r\nb\rc\nd"), LineEnd::CrLf),
              QStringLiteral("a\r\nb\r\nc\r\nd"));
}
