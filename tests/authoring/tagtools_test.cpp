/*
 * Tests for the HTML tag tools, covering four areas. The raw tag parser and the tag inspector
 * model turn the tag under a MemoryBuffer caret into attribute rows and write single edits back.
 * The rule and image designers read a tag into a design struct and rebuild it. The table, list,
 * meta and new-tag assistants build markup. Inspector tests share a suite that loads the HTML
 * database once. Each buffer gets its caret from a "|" marker, and each commit passes the same
 * sheet pointer that the matching refresh used.
 */
#include "authoring/assistants.h"
#include "authoring/htmldatabase.h"
#include "authoring/markupcommands.h"
#include "authoring/tagattributes.h"
#include "authoring/tagdesigners.h"
#include "authoring/taginspector.h"
#include "common/error.h"

#include "scripteddialogs.h"

#include <gtest/gtest.h>

// Lets gtest print QString values readably when an EXPECT_EQ on strings fails.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

class TagInspectorTest : public ::testing::Test
{
protected:
    // The inspector builds its rows from the HTML database, so it is loaded once before any test
    // in the suite runs.
    static void SetUpTestSuite() { LoadHtmlDatabase(QStringLiteral(TREE "/html/")); }

    // The caret goes where "|" stands; the marker is removed.
    static MemoryBuffer buffer(QString text, LineEnd format = LineEnd::CrLf)
    {
        // The text must contain a "|"; its index becomes the caret, so in "<im|g" the caret lands
        // at 3, inside the tag name.
        const int caret = int(text.indexOf(u'|'));
        text.remove(caret, 1);
        MemoryBuffer b(text, format);
        b.setCaret(caret);
        return b;
    }
    // Gives -1 when no row has that caption, which the tests also use to check that an attribute
    // is left out.
    static int rowOf(const TagInspectorModel &m, const char *caption)
    {
        for (int i = 0; i < m.rows().size(); ++i)
            if (m.rows()[i].caption == QLatin1String(caption))
                return i;
        return -1;
    }
    // Only the address matters: refresh and commit take &sheet, and a commit with a different
    // object's address is refused even when it also holds 0.
    const int sheet = 0;
};

} // namespace

// The CRLF between attributes counts as whitespace, single-quoted values keep their inner blanks
// and double quotes, a bare name has no value, and a trailing "/>" marks the tag self-closing.
TEST(RawTag, KeepsEveryAttributeAsWritten)
{
    const QString tag = QStringLiteral("<img alt='a b' data-x=1\r\n onclick='alert(\"x y\")' ismap/>");
    const RawTag t = ParseRawTag(tag);
    EXPECT_EQ(t.name, u"img");
    ASSERT_EQ(t.attributes.size(), 4);
    EXPECT_EQ(t.attributes[0].value, u"a b");
    EXPECT_EQ(t.attributes[1].value, u"1");
    // raw() returns the attribute exactly as written in the source, quotes included, rather than
    // the parsed value.
    EXPECT_EQ(t.raw(2), u"onclick='alert(\"x y\")'");
    EXPECT_FALSE(t.attributes[3].hasValue);
    EXPECT_TRUE(t.selfClosing);
}

// The row order follows the database entry for img (src, then alt, then the next known attribute),
// not the order in the tag. Attributes the tag lacks show an empty value.
TEST_F(TagInspectorTest, RowsFollowTheDatabaseAndShowTheValues)
{
    MemoryBuffer b = buffer(QStringLiteral("x <im|g src=\"a.gif\" alt=\"x\"> y"));
    TagInspectorModel m;
    EXPECT_TRUE(m.refresh(b, &sheet));
    ASSERT_GE(m.rows().size(), 5);
    EXPECT_EQ(m.rows()[0].caption, u"src");
    EXPECT_EQ(m.rows()[0].value, u"a.gif");
    EXPECT_EQ(m.rows()[1].value, u"x");
    EXPECT_EQ(m.rows()[2].value, QString());
    EXPECT_EQ(m.rows()[rowOf(m, "ismap")].kind, InspectorRowKind::CheckBox);

    // Another img keeps the rows; a p tag, a closing tag or plain text does not.
    b.setText(QStringLiteral("<img src=\"b.gif\"><p class=c>text</p>"));
    b.setCaret(3);
    // refresh reports false when the tag under the caret has the same name, so the rows are kept
    // and only their values are reread ("b.gif").
    EXPECT_FALSE(m.refresh(b, &sheet));
    EXPECT_EQ(m.rows()[0].value, u"b.gif");
    b.setCaret(int(b.text().indexOf(u"<p")) + 2);
    // Moving to a tag with a different name rebuilds the rows, so refresh reports true.
    EXPECT_TRUE(m.refresh(b, &sheet));
    EXPECT_EQ(m.rows()[rowOf(m, "class")].value, u"c");
    for (const char *at : {"text", "</p"}) {
        b.setCaret(int(b.text().indexOf(QLatin1String(at))) + 2);
        m.refresh(b, &sheet);
        // Plain text and a closing tag leave the model with no rows at all.
        EXPECT_TRUE(m.rows().isEmpty()) << at;
    }
    MemoryBuffer colour = buffer(QStringLiteral("<bo|dy bgcolor=\"#FFFFFF\" onload=\"x()\">"));
    m.refresh(colour, &sheet);
    EXPECT_EQ(m.rows()[rowOf(m, "bgcolor")].kind, InspectorRowKind::Color);
    // bgcolor gets a colour row, while onload, an event attribute, gets no row.
    EXPECT_EQ(rowOf(m, "onload"), -1);
}

// Each case commits one row through commitText. Only the edited attribute is rewritten, always in
// double quotes. The edit adds exactly one undo step and puts the caret at 1, just after the "<".
TEST_F(TagInspectorTest, AnEditRewritesOnlyThatAttribute)
{
    const struct {
        const char *name, *text, *row, *value, *want;
    } cases[] = {
        {"alt changed", "<im|g src=\"a.gif\" alt=\"x\">", "alt", "y", "<img src=\"a.gif\" alt=\"y\">"},
        {"others keep raw text", "<im|g src='a b.gif' alt=x\r\n onclick='alert(\"x y\")' width=10>",
         "width", "20", "<img src='a b.gif' alt=x\r\n onclick='alert(\"x y\")' width=\"20\">"},
        {"quote escaped", "<im|g alt=\"x\">", "alt", "say \"hi\"", "<img alt=\"say &quot;hi&quot;\">"},
        {"emptied removes", "<im|g src=\"a.gif\" alt=\"x\">", "src", "", "<img alt=\"x\">"},
        {"appended", "<im|g src=\"a.gif\">", "alt", "z", "<img src=\"a.gif\" alt=\"z\">"},
        {"name case kept", "<IM|G SRC=\"a.gif\">", "src", "b.gif", "<IMG SRC=\"b.gif\">"},
        {"xhtml end kept", "<im|g src=\"a.gif\" />", "alt", "z", "<img src=\"a.gif\" alt=\"z\" />"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBuffer b = buffer(QString::fromUtf8(c.text));
        TagInspectorModel m;
        m.refresh(b, &sheet);
        const int steps = b.undoSteps();
        ASSERT_TRUE(m.commitText(b, &sheet, rowOf(m, c.row), QString::fromUtf8(c.value), false));
        EXPECT_EQ(b.text(), QString::fromUtf8(c.want));
        EXPECT_EQ(b.undoSteps(), steps + 1);
        EXPECT_EQ(b.caret(), 1);
    }
}

// In HTML a checked box adds the bare name; with xhtml true it writes name="name". Unchecking
// removes the attribute and leaves the rest of the tag unchanged.
TEST_F(TagInspectorTest, CheckBoxesAddAndRemoveTheBareName)
{
    for (bool xhtml : {false, true}) {
        MemoryBuffer b = buffer(QStringLiteral("<h|r width=\"50%\">"));
        TagInspectorModel m;
        m.refresh(b, &sheet);
        const int row = rowOf(m, "noshade");
        ASSERT_TRUE(m.commitChecked(b, &sheet, row, true, xhtml));
        EXPECT_EQ(b.text(), xhtml ? u"<hr width=\"50%\" noshade=\"noshade\">" : u"<hr width=\"50%\" noshade>");
        ASSERT_TRUE(m.commitChecked(b, &sheet, row, false, xhtml));
        EXPECT_EQ(b.text(), u"<hr width=\"50%\">");
    }
}

// The model remembers where the tag stood at refresh. Inserting "xx" at 0 shifts it by two
// characters, so the commit is refused and the buffer text stays as it was.
TEST_F(TagInspectorTest, AnEditNeverLandsInAnotherTag)
{
    MemoryBuffer b = buffer(QStringLiteral("<im|g src=\"a.gif\"><img src=\"b.gif\">"));
    TagInspectorModel m;
    m.refresh(b, &sheet);
    // The tag changed under the pane (typing elsewhere moved it).
    b.replace(0, 0, QStringLiteral("xx"));
    EXPECT_FALSE(m.commitText(b, &sheet, 0, QStringLiteral("c.gif"), false));
    EXPECT_EQ(b.text(), u"xx<img src=\"a.gif\"><img src=\"b.gif\">");
    // Another sheet is active.
    m.refresh(b, &sheet);
    const int other = 0;
    EXPECT_FALSE(m.commitText(b, &other, 0, QStringLiteral("c.gif"), false));
}

// Each half of the buffer is 20000 lines of 30 characters, 600000 in all. Staying under 1000
// characters read shows that refresh fetches nearby lines through line() and never the whole
// text().
TEST_F(TagInspectorTest, RefreshReadsOnlyTheLinesAroundTheCaret)
{
    // A buffer that counts the characters it hands out.
    struct CountingBuffer : MemoryBuffer {
        using MemoryBuffer::MemoryBuffer;
        mutable qsizetype read = 0;
        QString text() const override { read += MemoryBuffer::length(); return MemoryBuffer::text(); }
        QString line(int l) const override { QString s = MemoryBuffer::line(l); read += s.size(); return s; }
    };
    QString big;
    for (int i = 0; i < 20000; ++i)
        big += QStringLiteral("<p class=\"x\">line of text</p>\n");
    CountingBuffer b(big + QStringLiteral("<img src=\"a.gif\">\n") + big, LineEnd::Lf);
    // big.size() + 3 puts the caret after "<im", inside the only img tag, which sits between the
    // two halves.
    b.setCaret(int(big.size()) + 3);
    TagInspectorModel m;
    m.refresh(b, &sheet);
    EXPECT_EQ(m.rows()[0].value, u"a.gif");
    EXPECT_LT(b.read, 1000);
}

// ScriptedDialogs records the messages that would otherwise pop up, so the tests can check that
// valid tags raise none and an invalid value raises exactly the expected text.
TEST(TagDesigners, RuleRoundTrip)
{
    ScriptedDialogs dialogs;
    const struct {
        const char *tag;
        bool xhtml;
        const char *want;
    } cases[] = {
        {"<hr width=\"50%\" noshade>", false, "<hr width=\"50%\" noshade>"},
        {"<hr width=\"50%\" noshade>", true, "<hr width=\"50%\" noshade=\"noshade\" />"},
        {"<hr align=CENTER data-x='a b' title=\"t\">", false, "<hr align=\"center\" title=\"t\" data-x='a b'>"},
    };
    for (const auto &c : cases) {
        RuleDesign d;
        ReadRuleTag(d, QString::fromUtf8(c.tag));
        EXPECT_EQ(BuildRuleTag(d, c.xhtml), QString::fromUtf8(c.want)) << c.tag;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());

    RuleDesign bad;
    ReadRuleTag(bad, QStringLiteral("<hr width=\"abc\">"));
    EXPECT_EQ(dialogs.lastText(), u"'abc' ist kein gültiger Wert für das Attribut 'width'.");
    // The width that could not be read is dropped, so the rebuilt tag is bare.
    EXPECT_EQ(BuildRuleTag(bad, false), u"<hr>");

    RuleDesign lines;
    ReadRuleTag(lines, QStringLiteral("<hr\r\nwidth=\"10\" size=\"3\">"));
    // A line break inside the original tag sets indentAttrs. The rebuild then puts each later
    // attribute on its own CRLF line, indented by four spaces.
    EXPECT_TRUE(lines.indentAttrs);
    EXPECT_EQ(BuildRuleTag(lines, false), u"<hr width=\"10\"\r\n    size=\"3\">");
    lines.useWidth = false;
    lines.unknownAttributes.clear();
    // With width off and the unknown attributes cleared, the tag comes out bare, with no leftover
    // line break.
    EXPECT_EQ(BuildRuleTag(lines, false), u"<hr>");

    RuleDesign quoted;
    quoted.useWidth = false;
    quoted.title = QStringLiteral("a \"b\"");
    EXPECT_EQ(BuildRuleTag(quoted, false), u"<hr title=\"a &quot;b&quot;\">");
}

TEST(TagDesigners, ImageKeepsSourcesAndUnknownAttributes)
{
    ScriptedDialogs dialogs;
    // A stub that reports 200×100 for any file and succeeds only for .gif names, so the designer
    // gets sizes without opening real files.
    const ImageSizeReader reader = [](const QString &file, int &w, int &h) {
        w = 200;
        h = 100;
        return file.endsWith(u".gif");
    };
    const struct {
        const char *tag, *want;
    } cases[] = {
        {"<img src=\"pic/a.gif\" alt=\"\" onclick=\"x()\">",
         "<img src=\"pic/a.gif\" alt=\"\" onclick=\"x()\">"},
        {"<img src=\"http://x.org/a b.gif\">", "<img src=\"http://x.org/a b.gif\" alt=\"\">"},
        {"<img src=\"data:image/png;base64,AAA=\" width=\"50%\">",
         "<img src=\"data:image/png;base64,AAA=\" width=\"50%\" alt=\"\">"},
        {"<img src='a.gif' alt='x y' style=\"a:b\">", "<img src=\"a.gif\" alt=\"x y\" style=\"a:b\">"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        ImageDesign d;
        ReadImageTag(d, QString::fromUtf8(c.tag));
        SetDocumentFile(d, QStringLiteral("/site/index.html"), reader);
        EXPECT_EQ(BuildImageTag(d, QStringLiteral("/site/index.html"), false), QString::fromUtf8(c.want));
    }
    ImageDesign d;
    ReadImageTag(d, QStringLiteral("<img src=\"pic/a.gif\">"));
    SetDocumentFile(d, QStringLiteral("/site/index.html"), reader);
    // SetDocumentFile resolves the relative src against the page's folder and takes the width from
    // the reader.
    EXPECT_EQ(d.src, u"/site/pic/a.gif");
    EXPECT_EQ(d.width, 200);
    // Another picture chosen: written relative to the page.
    d.src = QStringLiteral("/site/img/b.gif");
    EXPECT_EQ(BuildImageTag(d, QStringLiteral("/site/index.html"), true), u"<img src=\"img/b.gif\" alt=\"\" />");
    // The aspect ratio follows pixel sizes, never percentages.
    ImageWidthTyped(d, 100);
    EXPECT_EQ(d.height, 50);
    d.heightPercent = true;
    d.height = 80;
    // Once the height is a percentage, a new width leaves it alone at 80.
    ImageWidthTyped(d, 150);
    EXPECT_EQ(d.height, 80);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    ImageDesign bad;
    ReadImageTag(bad, QStringLiteral("<img src=a.gif border=x>"));
    EXPECT_EQ(dialogs.lastText(), u"'x' ist kein gültiger Wert für das Attribut 'border'.");
}

TEST(Assistants, Tables)
{
    TableDesign t;
    t.columnWidths = {64, 128};
    t.rowHeights = {20};
    t.cells = {{QStringLiteral("a"), QStringLiteral("b")}};
    t.sizes = true;
    // With no table width the columns become percentages of their sum: 64/192 rounds to 33% and
    // 128/192 to 67%. Lines are separated by a bare "\r".
    EXPECT_EQ(BuildTable(t), u"<table width=\"100%\">\r <tr>\r  <td width=\"33%\" height=\"20\">a </td>\r"
                             u"  <td width=\"67%\" height=\"20\">b </td>\r </tr>\r</table>");
    t.width = QStringLiteral("600");
    // With a fixed table width of 600, the cells keep their pixel widths as given.
    EXPECT_TRUE(BuildTable(t).contains(u"<td width=\"128\" height=\"20\">b"));
    t.width.clear();
    EXPECT_TRUE(BuildTable(t).startsWith(u"<table>\r"));
    EXPECT_TRUE(BuildTable(t).contains(u"width=\"67%\""));

    // A pixel width is split evenly (600 / 5 = 120); a percentage gives no value; an empty string
    // throws TLError with a message.
    EXPECT_EQ(DistributeTableWidth(QStringLiteral("600"), 5), 120);
    EXPECT_EQ(DistributeTableWidth(QStringLiteral("100%"), 5), std::nullopt);
    try {
        DistributeTableWidth(QString(), 5);
        FAIL();
    } catch (const TLError &e) {
        EXPECT_EQ(e.message(), u"'' ist kein gültiger Integerwert.");
    }
}

TEST(Assistants, Lists)
{
    ListDesign l;
    l.type = 2;
    l.start = 3;
    l.compact = true;
    l.attributeText = QStringLiteral("class=\"x\"");
    l.lines = {QStringLiteral("a"), QStringLiteral("b")};
    // attributeText goes onto every li, and in HTML compact is written bare. Type 2 yields <ol
    // type="1">.
    EXPECT_EQ(BuildList(l, false), u"<ol type=\"1\" start=\"3\" compact>\r <li class=\"x\">a</li>\r"
                                   u" <li class=\"x\">b</li>\r</ol>");
    // In XHTML mode the same flag becomes compact="compact".
    EXPECT_TRUE(BuildList(l, true).startsWith(u"<ol type=\"1\" start=\"3\" compact=\"compact\">"));
    l.type = 7;
    l.compact = false;
    EXPECT_TRUE(BuildList(l, false).startsWith(u"<ul type=\"CIRCLE\">\r"));
    l.type = 1;
    l.definitions = {{QStringLiteral("HTML"), QStringLiteral("Hypertext")}};
    // Once definitions are set, a dl with dt/dd pairs is built instead of the lines.
    EXPECT_EQ(BuildList(l, false), u"<dl>\r <dt>HTML</dt>\r <dd>Hypertext</dd>\r</dl>");
}

TEST(Assistants, MetaTags)
{
    MetaDesign m;
    // A default design produces no tags at all.
    EXPECT_EQ(BuildMetaTags(m, false), QString());
    m.theme = QStringLiteral("Bücher");
    EXPECT_EQ(BuildMetaTags(m, true), u"<meta name=\"page-topic\" content=\"B&uuml;cher\" />");
    m.theme = QStringLiteral("a \"b\"");
    m.expiry = MetaExpiry::ValidUntil;
    m.charset = QStringLiteral("ISO-8859-1 (Latin-1)");
    m.language = QStringLiteral("Deutsch/de");
    m.dcPageType = QStringLiteral("Event (zeitliches Ereignis)");
    // Only the part before " (" is kept from charset and DC.Type, and only the part after "/" from
    // language. The tags are joined by CRLF with no trailing line end.
    EXPECT_EQ(BuildMetaTags(m, false),
              u"<meta name=\"page-topic\" content=\"a &quot;b&quot;\">\r\n"
              u"<meta name=\"language\" content=\"de\">\r\n"
              u"<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\">\r\n"
              u"<meta name=\"DC.Type\" content=\"Event\">");
    m = MetaDesign();
    m.expiry = MetaExpiry::Never;
    m.refresh = true;
    m.refreshSeconds = 5;
    m.refreshAddress = QStringLiteral("x.html");
    EXPECT_EQ(BuildMetaTags(m, false), u"<meta name=\"expires\" content=\"NEVER\">\r\n"
                                       u"<meta http-equiv=\"refresh\" content=\"5; URL=x.html\">");

    // An empty result leaves the selection alone.
    MemoryBuffer b(QStringLiteral("abc"));
    b.setSelection(0, 3);
    // Inserting an empty result is a no-op, so the selection survives.
    InsertMetaTags(b, BuildMetaTags(MetaDesign(), false));
    EXPECT_EQ(b.text(), u"abc");
    EXPECT_EQ(b.selectedText(), u"abc");
    InsertMetaTags(b, QStringLiteral("<meta name=\"a\" content=\"|\">"));
    // Non-empty text replaces the selection, and a "|" in it stays as literal text.
    EXPECT_EQ(b.text(), u"<meta name=\"a\" content=\"|\">");
}

TEST(Assistants, AnchorsAndNewTags)
{
    // Only a tags count, matched case-insensitively. Their name or id value is taken, quoted or
    // not, even after a line break, while abbr and area tags and href-only anchors are skipped.
    EXPECT_EQ(FindAnchors(QStringLiteral("<a name=\"top\"><A NAME=bottom>x</A><abbr name=\"no\">"
                                         "<area name=\"no\"><a\r\nid='mid' href=\"#\"><a href=\"x\">")),
              (QStringList{QStringLiteral("top"), QStringLiteral("bottom"), QStringLiteral("mid")}));
    // The closing tag uses the first word of the text, after any leading blanks.
    EXPECT_EQ(NewTagClosing(QStringLiteral("div class=x")), u"</div>");
    EXPECT_EQ(NewTagClosing(QStringLiteral("  p")), u"</p>");

    MemoryBuffer b(QStringLiteral("x\ny"), LineEnd::Lf);
    b.setSelection(1, 2);
    InsertAssistantText(b, QStringLiteral("<dl>\r</dl>"));
    // The "\r" separators become the buffer's LF, the selected "\n" is replaced, and the caret
    // ends after the 10 inserted characters, at 1 + 10 = 11.
    EXPECT_EQ(b.text(), u"x<dl>\n</dl>y");
    EXPECT_EQ(b.caret(), 11);

    MarkupEnvironment env;
    env.newTagDialog = [] { return NewTagChoice{QStringLiteral("div class=x"), true}; };
    MemoryBuffer sel(QStringLiteral("abc"));
    sel.setSelection(0, 3);
    // The stubbed dialog supplies "div class=x", and the command wraps the selection in that tag
    // and its closing tag.
    RunMarkupCommand(*FindMarkupCommand("insert.newtag"), sel, env);
    EXPECT_EQ(sel.text(), u"<div class=x>abc</div>");
}
