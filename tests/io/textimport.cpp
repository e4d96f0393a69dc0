/*
 * Tests the conversion of plain text and of parsed RTF into HTML page lines, and the import run
 * that reads, converts, saves and opens files. TextToHtml takes a list of lines and
 * TextImportOptions and returns the page as one string per line. bodyOf and rtfBody strip the
 * fixed page frame, so the cases compare body lines only. RunImport takes an ImportRequest, a
 * loader and an opener callback; the ImportRun fixture provides a loader built on ImportTextFile,
 * records what would be opened, scripts the message boxes and resets the injected save fault after
 * each test. AddImportFiles merges new paths into a list.
 */
#include "io/textimport.h"

#include "common/safewrite.h"
#include "scripteddialogs.h"
#include "testenv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Lets GoogleTest print QString values as UTF-8 text in failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Switches off every detection, so each case turns on only the feature it tests. detectParagraphs
// keeps its default, which is on, as the case that turns it off shows.
TextImportOptions plainOptions()
{
    TextImportOptions o;
    o.firstLineHeading = false;
    o.detectHeadings = false;
    o.detectRules = false;
    o.links = false;
    return o;
}

// The page's body lines, between " <body...>" and " </body>".
QStringList bodyOf(const QStringList &page)
{
    // Finds only a body tag without attributes, which is what plainOptions produce. When the tag
    // is missing, indexOf returns -1 and start becomes 0. The last two lines, the closing body and
    // html tags, are dropped.
    const qsizetype start = page.indexOf(QStringLiteral(" <body>")) + 1;
    return page.mid(start, page.size() - start - 2);
}

} // namespace

TEST(TextToHtml, PageFrame)
{
    TextImportOptions o = plainOptions();
    // The colour comes out as upper-case hex in the body tag, so 255, 0, 0 becomes #FF0000,
    // followed by the picture as background; textSize 2 wraps the text in h2.
    o.pageColor = RGBColor(255, 0, 0);
    o.backgroundPicture = QStringLiteral("bild.png");
    o.textSize = 2;
    const QStringList page = TextToHtml({QStringLiteral("a")}, o);
    EXPECT_EQ(page, (QStringList{
        u"<html>"_qs, u" <head>"_qs, u"  <title> </title>"_qs,
        u"  <meta name=\"generator\" content=\"Tagloom\">"_qs, u" </head>"_qs,
        u" <body bgcolor=\"#FF0000\" background=\"bild.png\">"_qs,
        u"  <h2>"_qs, u"  a"_qs, u"  </h2>"_qs, u" </body>"_qs, u"</html>"_qs}));
}

// A quotation mark in the picture's file name stays inside the attribute.
TEST(TextToHtml, PictureNameWithQuoteKeepsTheBodyTag)
{
    TextImportOptions o = plainOptions();
    // The name contains a quotation mark and a greater-than sign. Only the quotation mark is
    // escaped, because > cannot end the tag inside a quoted attribute value.
    o.backgroundPicture = QStringLiteral("bilder/hinter\"grund>.gif");
    const QStringList page = TextToHtml({QStringLiteral("a")}, o);
    // Index 5 is the body line, after html, head, title, meta and the closing head tag.
    ASSERT_GT(page.size(), 5);
    EXPECT_EQ(page[5], u" <body background=\"bilder/hinter&quot;grund>.gif\">"_qs);
}

TEST(TextToHtml, Lines)
{
    // Each lambda builds one variant of plainOptions once; the table below copies them into its
    // cases.
    const auto heading = [] {
        TextImportOptions o = plainOptions();
        o.detectHeadings = true;
        o.headingAlign = TextImportOptions::Center;
        return o;
    }();
    const auto rulesAndHeadings = [] {
        TextImportOptions o = plainOptions();
        o.detectHeadings = true;
        o.detectRules = true;
        return o;
    }();
    const auto firstLine = [] {
        TextImportOptions o = plainOptions();
        o.firstLineHeading = true;
        o.firstLineSize = 2;
        o.firstLineAlign = TextImportOptions::Right;
        return o;
    }();
    const auto noParagraphs = [] {
        TextImportOptions o = plainOptions();
        o.detectParagraphs = false;
        return o;
    }();
    const auto links = [] {
        TextImportOptions o = plainOptions();
        o.links = true;
        return o;
    }();
    // Blank lines, worked through: one becomes <p>; two become <p> plus an empty indented line;
    // three add a <br> in between. Blank or space-only lines at the end are dropped, and input
    // made only of blank lines gives an empty body, even with the first-line heading option on.
    const struct {
        const char *name;
        TextImportOptions options;
        QStringList in, out;
    } cases[] = {
        {"a row of equals signs between blank lines is a rule, not an underline", rulesAndHeadings,
         {u"Titel"_qs, u""_qs, u"=========="_qs, u""_qs, u"Text"_qs},
         {u"  Titel"_qs, u"  <p>"_qs, u"  <hr>"_qs, u"  <p>"_qs, u"  Text"_qs}},
        {"dashes separated by blanks are neither", rulesAndHeadings,
         {u"a"_qs, u""_qs, u"- - - - - -"_qs, u""_qs, u"b"_qs},
         {u"  a"_qs, u"  <p>"_qs, u"  - - - - - -"_qs, u"  <p>"_qs, u"  b"_qs}},
        {"an underlined line is a heading in its alignment", heading,
         {u"Kapitel"_qs, u"======="_qs, u"Text"_qs},
         {u"  <div align=\"center\"><u>Kapitel</u></div><br>"_qs, u"  Text"_qs}},
        {"first line as heading", firstLine,
         {u""_qs, u"Titel"_qs, u"Text"_qs},
         {u"  <br>"_qs, u"  <div align=\"right\"><h2>Titel</h2></div><br>"_qs, u"  Text"_qs}},
        {"without paragraphs every line but the last ends in <br>", noParagraphs,
         {u"a"_qs, u""_qs, u"b"_qs}, {u"  a<br>"_qs, u"  <br>"_qs, u"  b"_qs}},
        {"one blank line", plainOptions(), {u"a"_qs, u""_qs, u"b"_qs}, {u"  a"_qs, u"  <p>"_qs, u"  b"_qs}},
        {"two blank lines", plainOptions(), {u"a"_qs, u""_qs, u""_qs, u"b"_qs},
         {u"  a"_qs, u"  <p>"_qs, u"  "_qs, u"  b"_qs}},
        {"three blank lines", plainOptions(), {u"a"_qs, u""_qs, u""_qs, u""_qs, u"b"_qs},
         {u"  a"_qs, u"  <p>"_qs, u"  <br>"_qs, u"  "_qs, u"  b"_qs}},
        {"blank lines at the end go", plainOptions(), {u"a"_qs, u""_qs, u"   "_qs}, {u"  a"_qs}},
        {"only blank lines", firstLine, {u""_qs, u"  "_qs, u""_qs}, {}},
        {"markup characters are escaped", plainOptions(), {u"a < b & c > d"_qs},
         {u"  a &lt; b &amp; c &gt; d"_qs}},
        {"addresses end at white space or a tag; one at the very end stays text", links,
         {u"Seite http://x.de/?a=1&b=2 und"_qs, u"http://y.de"_qs, u"http://y.de auch"_qs, u"Ende http://z.de"_qs},
         {u"  Seite <a href=\"http://x.de/?a=1&amp;b=2\">http://x.de/?a=1&amp;b=2</a> und<br>"_qs,
          u"  <a href=\"http://y.de\">http://y.de</a><br>"_qs,
          u"  <a href=\"http://y.de\">http://y.de</a> auch<br>"_qs, u"  Ende http://z.de"_qs}},
        {"a quotation mark stays inside the link", links, {u"http://x.de/\"a\" ok"_qs},
         {u"  <a href=\"http://x.de/&quot;a&quot;\">http://x.de/\"a\"</a> ok"_qs}},
    };
    // In the link cases an address ends at white space, so the & in a query stays part of it and
    // is escaped in both href and text. A quotation mark inside the address becomes &quot; only in
    // the href. An address at the very end of the input stays plain text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bodyOf(TextToHtml(c.in, c.options)), c.out);
    }
}

namespace {

// Takes the size in points and stores it doubled, because halfPoints counts half points.
Rtf::CharFormat styled(bool bold, bool italic, TColor color = 0, int points = 12)
{
    Rtf::CharFormat f;
    f.bold = bold;
    f.italic = italic;
    f.color = color;
    f.halfPoints = points * 2;
    return f;
}

// bullets.value(i) yields false for indexes past the end of the list, so with the default empty
// list every paragraph is plain.
Rtf::Document document(QList<QList<Rtf::Run>> paragraphs, QList<bool> bullets = {})
{
    Rtf::Document d;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        Rtf::Paragraph p;
        p.runs = paragraphs[i];
        p.bullet = bullets.value(i);
        d.paragraphs << p;
    }
    return d;
}

// Checks the six opening lines and the two closing lines, which carry no indent unlike TextToHtml
// output, and returns the lines between them.
QStringList rtfBody(const Rtf::Document &d)
{
    const QStringList page = RichTextToHtml(d);
    EXPECT_EQ(page.mid(0, 6), (QStringList{u"<html>"_qs, u"<head>"_qs, u"<title> </title>"_qs,
                                          u"<meta name=\"generator\" content=\"Tagloom\">"_qs,
                                          u"</head>"_qs, u"<body>"_qs}));
    EXPECT_EQ(page.mid(page.size() - 2), (QStringList{u"</body>"_qs, u"</html>"_qs}));
    return page.mid(6, page.size() - 8);
}

} // namespace

TEST(RichTextToHtml, Runs)
{
    const TColor red = RGBColor(255, 0, 0);
    // Worked sizes: 12 point gives size="3" and 20 point gives size="5". Each size or colour
    // change closes the current font element and opens a new one that repeats both attributes.
    // Runs of several spaces become one &nbsp; each, while single spaces stay, and umlauts become
    // named entities.
    const struct {
        const char *name;
        Rtf::Document doc;
        QStringList out;
    } cases[] = {
        {"one line", document({{{u"Hallo"_qs, styled(false, false)}}}),
         {u"<font size=\"3\" color=\"#000000\"><p align=\"left\">Hallo</font>"_qs, u"</p>"_qs}},
        {"bold to italic opens <i> before the first italic character",
         document({{{u"ab"_qs, styled(true, false)}, {u"cd"_qs, styled(false, true)}}}),
         {u"<font size=\"3\" color=\"#000000\"><p align=\"left\"><b>ab</b><i>cd</i></font>"_qs, u"</p>"_qs}},
        {"a size change keeps the colour",
         document({{{u"a"_qs, styled(false, false, red)}, {u"b"_qs, styled(false, false, red, 20)}}}),
         {u"<font size=\"3\" color=\"#FF0000\"><p align=\"left\">a</font>"_qs,
          u"<font size=\"5\" color=\"#FF0000\">b</font>"_qs, u"</p>"_qs}},
        {"a colour change", document({{{u"a"_qs, styled(false, false)}, {u"b"_qs, styled(false, false, red)}}}),
         {u"<font size=\"3\" color=\"#000000\"><p align=\"left\">a</font>"_qs,
          u"<font size=\"3\" color=\"#FF0000\">b</font>"_qs, u"</p>"_qs}},
        {"escapes, umlauts and blank runs",
         document({{{u"a & <b> \"Grüße\"   x y"_qs, styled(false, false)}}}),
         {u"<font size=\"3\" color=\"#000000\"><p align=\"left\">a &amp; &lt;b&gt; &quot;Gr&uuml;&szlig;e&quot;&nbsp;&nbsp;&nbsp;x y</font>"_qs,
          u"</p>"_qs}},
        {"hard lines", document({{{u"Eins\nZwei"_qs, styled(false, false)}}, {{u"Drei"_qs, styled(false, false)}}}),
         {u"<font size=\"3\" color=\"#000000\"><p align=\"left\">Eins"_qs, u"<br>"_qs, u"Zwei"_qs,
          u"<br>"_qs, u"Drei</font>"_qs, u"</p>"_qs}},
        {"a blank line starts a new paragraph in the same font",
         document({{{u"Eins"_qs, styled(false, false)}}, {}, {{u"Zwei"_qs, styled(false, false, red)}}}),
         {u"<font size=\"3\" color=\"#000000\"><p align=\"left\">Eins"_qs, u"<br>"_qs, u""_qs,
          u"</font>"_qs, u"</p>"_qs, u"<p align=\"left\"><font size=\"3\" color=\"#000000\"></font>"_qs,
          u"<font size=\"3\" color=\"#FF0000\">Zwei</font>"_qs, u"</p>"_qs}},
        {"bullets", document({{{u"A"_qs, styled(false, false)}}, {{u"B"_qs, styled(false, false)}}}, {true, true}),
         {u"<font size=\"3\" color=\"#000000\"><p align=\"left\"><li>A"_qs, u"</li>"_qs, u"<li>B</li>"_qs,
          u"</font>"_qs, u"</p>"_qs}},
        {"empty document", Rtf::Document{},
         {u"<font size=\"3\" color=\"#000000\"><p align=\"left\"></font>"_qs, u"</p>"_qs}},
    };
    // The empty document still produces the opening font and paragraph tags and their closing
    // tags.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtfBody(c.doc), c.out);
    }
}

// Each test gets a fresh folder holding brief.txt with two CRLF lines. run() passes RunImport a
// loader that uses default text options and an opener that records each document instead of
// opening it.
class ImportRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = TestEnv::freshFolder(QStringLiteral("import"));
        source = folder + QStringLiteral("/brief.txt");
        TestEnv::writeFile(source, "Hallo\r\nWelt");
    }
    // Resets the injected fault so a rename failure set by one test cannot reach the next.
    void TearDown() override { SetSafeWriteFaultForTesting(SafeWriteFault::None); }

    bool run(const ImportRequest &r)
    {
        return RunImport(r, [](const QString &f) { return ImportTextFile(f, TextImportOptions{}); },
                         [this](const ImportedDocument &d) { opened << d; });
    }

    ScriptedDialogs dialogs;
    QString folder, source;
    QList<ImportedDocument> opened;
};

TEST_F(ImportRun, DeletingWithoutSavingIsRefused)
{
    // Asks for the source to be deleted without saving the result.
    ImportRequest r{{source}, true, false, {}, true};
    // RunImport refuses up front: the source stays, nothing is opened and exactly one message
    // explains why.
    EXPECT_FALSE(run(r));
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(u"Die Quelldateien werden nur gelöscht"));
}

TEST_F(ImportRun, SourceIsDeletedOnlyAfterItsResultWasSaved)
{
    const QString out = folder + QStringLiteral("/neu/sub");
    // With the rename step of the safe write failing, the result is not stored, so the source must
    // survive and nothing is opened.
    SetSafeWriteFaultForTesting(SafeWriteFault::Rename);
    EXPECT_FALSE(run(ImportRequest{{source}, true, true, out, true}));
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(dialogs.lastText().contains(u"konnte nicht gespeichert werden"));

    SetSafeWriteFaultForTesting(SafeWriteFault::None);
    // Once saving works, the missing folders neu/sub are created and brief.html is written into
    // them; only then is the source deleted.
    EXPECT_TRUE(run(ImportRequest{{source}, true, true, out, true}));
    EXPECT_FALSE(QFile::exists(source));
    const QByteArray saved = TestEnv::readFile(out + QStringLiteral("/brief.html"));
    EXPECT_TRUE(saved.startsWith("<html>\r\n <head>\r\n"));
    // Under default options the first line, Hallo, becomes an h3 heading followed by <br>, and
    // every output line ends in CR LF.
    EXPECT_TRUE(saved.contains("  <h3>Hallo</h3><br>\r\n  Welt\r\n </body>\r\n</html>"));
    ASSERT_EQ(opened.size(), 1);
    // A saved result is opened under its absolute path and marked as saved.
    EXPECT_EQ(opened[0].name, QDir(out).absoluteFilePath(QStringLiteral("brief.html")));
    EXPECT_TRUE(opened[0].saved);
}

TEST_F(ImportRun, AnExistingResultAsksBeforeItIsOverwritten)
{
    const QString target = folder + QStringLiteral("/brief.html");
    TestEnv::writeFile(target, "alt");
    // Answering No keeps the old file. The result is still opened, but under its bare name and
    // unsaved.
    dialogs.answer(DlgButton::No);
    EXPECT_TRUE(run(ImportRequest{{source}, true, true, folder, true}));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Die Datei \"") + target
                                      + QStringLiteral("\" existiert bereits. Soll sie überschrieben werden?"));
    EXPECT_EQ(TestEnv::readFile(target), "alt");
    EXPECT_TRUE(QFile::exists(source)) << "nothing saved, so nothing deleted";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].name, QStringLiteral("brief.html"));
    EXPECT_FALSE(opened[0].saved);

    dialogs.answer(DlgButton::Yes);
    // With Yes the existing file is replaced.
    EXPECT_TRUE(run(ImportRequest{{source}, false, true, folder, false}));
    EXPECT_NE(TestEnv::readFile(target), "alt");
}

TEST_F(ImportRun, UnreadableSourceStopsWithTheFileMessage)
{
    const QString missing = folder + QStringLiteral("/fehlt.txt");
    // The missing file is listed first and the run stops there, so the readable second source is
    // not opened either.
    EXPECT_FALSE(run(ImportRequest{{missing, source}, false, false, {}, true}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Die Datei \"") + missing
                                      + QStringLiteral("\" kann nicht geladen werden. Entweder existiert sie "
                                                       "nicht oder sie besitzen nicht die erforderlichen Rechte."));
}

TEST(ImportFiles, AddedOnceAndOnlyWhenTheyExist)
{
    const QString dir = TestEnv::freshFolder(QStringLiteral("drops"));
    const QString a = dir + QStringLiteral("/a.txt"), b = dir + QStringLiteral("/b.txt");
    TestEnv::writeFile(a, "a");
    TestEnv::writeFile(b, "b");
    QStringList list{a};
    // The input repeats b, names a file that does not exist and the folder itself. Only b is
    // added, once, and a, already in the list, is not duplicated.
    AddImportFiles(list, {a, b, b, dir + QStringLiteral("/weg.txt"), dir});
    EXPECT_EQ(list, (QStringList{a, b}));
}
