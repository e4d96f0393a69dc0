/*
 * Checks the syntax-highlight exporters and the print layout helpers without any window. sample()
 * builds one StyledText whose per-character style numbers map through look to a colour and font
 * flags. ExportHtml and ExportRtf are run over character ranges of it, and the RTF output is
 * parsed back with Rtf::read so its formats can be compared. The print tests cover Roman numerals,
 * macro expansion in header and footer text, and how PrintLines turns three RTF boxes into
 * numbered, aligned lines.
 */
#include "io/printlayout.h"
#include "io/rtf.h"
#include "io/syntaxexport.h"

#include <gtest/gtest.h>

// Lets GoogleTest print QString values as UTF-8 text in failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// "<!-- x -->" in grey italics, "<b>" in bold blue, plain black text.
StyledText sample()
{
    StyledText t;
    t.text = QStringLiteral("<!-- ä -->\n<b>&");
    // One style per character of the 15-character text: 9 for the ten characters of the comment, 0
    // for the newline, 1 for each character of the bold tag and 0 for the final ampersand.
    t.styles = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 1, 1, 1, 0};
    t.look.insert(0, ExportStyle{0, false, false, false});
    t.look.insert(1, ExportStyle{RGBColor(0, 0, 255), true, false, false});
    t.look.insert(9, ExportStyle{RGBColor(128, 128, 128), false, true, false});
    return t;
}

} // namespace

TEST(SyntaxExport, HtmlFragmentAndPage)
{
    HtmlExportOptions o;
    o.skeleton = false;
    o.font = QStringLiteral("Mono");
    // The range 5 to 14 starts at the umlaut and stops before the final ampersand, and the newline
    // comes out as CR LF. fontSize 2 appears as size="3", while the 7 used below yields no size
    // attribute at all.
    o.fontSize = 2;
    // From inside the comment: the comment keeps its colour.
    EXPECT_EQ(ExportHtml(sample(), 5, 14, o),
              QStringLiteral("<pre><font face=\"Mono\" size=\"3\">"
                             "<span style=\"color: #808080; font-style: italic;\">ä --&gt;</span>\r\n"
                             "<span style=\"color: #0000FF; font-weight: bold;\">&lt;b&gt;</span>"
                             "</font></pre>"));
    o.skeleton = true;
    o.fontSize = 7;
    // The full range 0 to 15 with skeleton on wraps the fragment in a doctype, a title and a body.
    // The ampersand gets its own black span because style 0 maps to colour 0.
    const QString page = ExportHtml(sample(), 0, 15, o);
    EXPECT_TRUE(page.startsWith(u"<!DOCTYPE HTML PUBLIC"));
    EXPECT_TRUE(page.contains(u"<title>Untitled</title>"));
    EXPECT_TRUE(page.contains(u"<pre><font face=\"Mono\"><span style=\"color: #808080; font-style: italic;\">&lt;!-- ä --&gt;</span>"));
    EXPECT_TRUE(page.contains(u"<span style=\"color: #000000;\">&amp;</span></font></pre>\r\n</body>\r\n</html>"));
}

TEST(SyntaxExport, RtfKeepsColoursLinesAndCharacters)
{
    RtfExportOptions o;
    o.font = QStringLiteral("Courier New");
    o.pointSize = 14;
    // The range covers everything from the umlaut on. A point size of 14 is stored in RTF half
    // points, hence 28.
    const Rtf::Document d = Rtf::read(ExportRtf(sample(), 5, 15, o));
    ASSERT_EQ(d.paragraphs.size(), 2);
    EXPECT_EQ(d.plainText(), QStringLiteral("ä -->\n<b>&"));
    const Rtf::Run comment = d.paragraphs[0].runs[0];
    EXPECT_EQ(comment.format.color, RGBColor(128, 128, 128));
    EXPECT_TRUE(comment.format.italic);
    EXPECT_EQ(comment.format.halfPoints, 28);
    EXPECT_EQ(comment.format.font, QStringLiteral("Courier New"));
    EXPECT_TRUE(d.paragraphs[1].runs[0].format.bold);
    EXPECT_EQ(d.paragraphs[1].runs[0].format.color, RGBColor(0, 0, 255));
}

TEST(PrintLayout, RomanNumerals)
{
    // Values from 1 to 3999 become Roman numerals; 0, 4000 and negative numbers come back as
    // decimal text.
    const struct { int n; const char *text; } cases[] = {
        {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"},
        {0, "0"}, {4000, "4000"}, {-3, "-3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RomanNumeral(c.n), QLatin1String(c.text)) << c.n;
}

TEST(PrintLayout, Macros)
{
    PrintMacroValues v;
    v.page = 3;
    v.pageCount = 12;
    // The title itself contains a macro name, and the expected result keeps it, so macros inside
    // substituted values are not expanded again.
    v.title = QStringLiteral("$PAGENUM$ index.html");
    // The date comes out zero-padded as day.month.year and the time as hours:minutes, here
    // 04.03.2026 and 09:05.
    v.now = QDateTime(QDate(2026, 3, 4), QTime(9, 5));
    EXPECT_EQ(ExpandPrintMacros(QStringLiteral("$TITLE$ - Seite $PAGENUM$/$PAGECOUNT$ am $DATE$ um $TIME$"), v),
              QStringLiteral("$PAGENUM$ index.html - Seite 3/12 am 04.03.2026 um 09:05"));
    // roman applies to the page number and the page count alike, so 3 and 12 become III and XII.
    v.roman = true;
    EXPECT_EQ(ExpandPrintMacros(QStringLiteral("$PAGENUM$ von $PAGECOUNT$"), v), QStringLiteral("III von XII"));
}

TEST(PrintLayout, LinesOfTheThreeBoxes)
{
    Rtf::CharFormat big;
    big.font = QStringLiteral("Times");
    big.halfPoints = 32;
    Rtf::Document left, center, right;
    // The empty third centre paragraph and the right box's single empty paragraph produce no
    // lines, which leaves two lines from the centre box. They are numbered from 1, centred and
    // keep their run's font; a run with a default format falls back to Arial.
    center.paragraphs = {Rtf::Paragraph{Rtf::Align::Left, false, {{QStringLiteral("Eins"), big}}},
                         Rtf::Paragraph{Rtf::Align::Left, false, {{QStringLiteral("Zwei"), {}}}},
                         Rtf::Paragraph{}};
    right.paragraphs = {Rtf::Paragraph{}};  // an empty box
    const QList<PrintLine> lines = PrintLines(left, center, right);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].text, QStringLiteral("Eins"));
    EXPECT_EQ(lines[0].align, PrintLine::Center);
    EXPECT_EQ(lines[0].format.font, QStringLiteral("Times"));
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[1].number, 2);
    EXPECT_EQ(lines[1].format.font, QStringLiteral("Arial")) << "the default header font";
}
