/*
 * Tests the RTF reader and writer. The builders fmt and para assemble character formats and
 * paragraphs. A document written with Rtf::write must read back equal with Rtf::read. Input shaped
 * like word-processor output must keep its text, alignment, colours and bullets, and damaged input
 * must still yield its plain text without failing.
 */
#include "io/rtf.h"

#include <gtest/gtest.h>

// Lets GoogleTest print QString values as UTF-8 text in failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Builds a run format. halfPoints counts half points, so the default of 24 is 12 point.
Rtf::CharFormat fmt(bool b, bool i, bool u, TColor color = 0, int halfPoints = 24,
                    const QString &font = {})
{
    Rtf::CharFormat f;
    f.bold = b;
    f.italic = i;
    f.underline = u;
    f.color = color;
    f.halfPoints = halfPoints;
    f.font = font;
    return f;
}

Rtf::Paragraph para(QList<Rtf::Run> runs, Rtf::Align align = Rtf::Align::Left, bool bullet = false)
{
    Rtf::Paragraph p;
    p.runs = std::move(runs);
    p.align = align;
    p.bullet = bullet;
    return p;
}

} // namespace

TEST(Rtf, RoundTripKeepsRuns)
{
    // The cases cover what the writer must escape or encode: umlauts and typographic characters,
    // characters outside windows-1252 including an emoji and a line separator, several runs in one
    // paragraph, tabs, hard breaks, braces, backslashes, empty paragraphs and bullets.
    const struct {
        const char *name;
        Rtf::Document doc;
    } cases[] = {
        {"empty", {}},
        {"umlauts and euro", {{para({{QStringLiteral("Grüße aus Köln: 5 €, „Zitat“ – ß"), fmt(false, false, false)}})}}},
        {"outside windows-1252",
         {{para({{QStringLiteral("Ω λ 中文 😀 \u2028"), fmt(true, false, false, RGBColor(255, 0, 0), 28, QStringLiteral("Arial"))}})}}},
        {"styles in one paragraph",
         {{para({{QStringLiteral("fett "), fmt(true, false, false)},
                 {QStringLiteral("kursiv "), fmt(false, true, false, RGBColor(0, 128, 0))},
                 {QStringLiteral("unter"), fmt(false, false, true, 0, 16, QStringLiteral("Times New Roman"))}},
                Rtf::Align::Center)}}},
        {"breaks, tabs, braces",
         {{para({{QStringLiteral("a\tb\nc {d} \\e"), fmt(false, false, false)}}, Rtf::Align::Right),
           para({}),
           para({{QStringLiteral("Punkt"), fmt(false, false, false)}}, Rtf::Align::Justify, true),
           para({})}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = Rtf::write(c.doc);
        // Each output starts with the ANSI header for code page 1252 and uses only 7-bit bytes, so
        // every other character must be written as an escape.
        EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        for (char b : bytes)
            EXPECT_LT(uchar(b), 0x80) << "RTF is 7-bit text";
        // Comparing whole documents checks runs, formats, alignment and bullet flags at once. The
        // raw bytes are printed on failure.
        EXPECT_EQ(Rtf::read(bytes), c.doc) << bytes.constData();
    }
}

TEST(Rtf, ReadsWhatWordProcessorsWrite)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\froman Times New Roman{\\*\\falt Times};}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Writer 1.0;}{\\info{\\title Titel}}"
        "{\\stylesheet{\\s0 Normal;}}\\viewkind4\\uc1"
        "\\pard\\qc\\b\\f0\\fs28 Kopf\\b0\\par\r\n"
        "\\pard\\fs20 M\\'e4rz \\i k\\i0 {\\*\\unknown versteckt}\\cf1 rot\\cf0 "
        "{\\pict\\pngblip 89504e470d0a}\\u8364?\\uc2\\u937 xx\\line z{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt Link}}\\par\r\n"
        "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\fi-200 Punkt\\par\r\n"
        "\\pard{\\listtext\\'b7\\tab}\\ls1 Liste\\par\\pard\\qr R\\par}";
    const Rtf::Document d = Rtf::read(rtf);
    ASSERT_EQ(d.paragraphs.size(), 5);
    EXPECT_EQ(d.plainText(), QStringLiteral("Kopf\nMärz krot€Ω\nzLink\nPunkt\nListe\nR"));
    EXPECT_EQ(d.paragraphs[0].align, Rtf::Align::Center);
    EXPECT_EQ(d.paragraphs[0].runs[0].format, fmt(true, false, false, 0, 28, QStringLiteral("Arial")));
    const QList<Rtf::Run> &runs = d.paragraphs[1].runs;
    EXPECT_EQ(runs[0].text, QStringLiteral("März "));
    EXPECT_TRUE(runs[1].format.italic);
    EXPECT_EQ(runs[1].text, QStringLiteral("k"));
    EXPECT_EQ(runs[2].text, QStringLiteral("rot"));
    EXPECT_EQ(runs[2].format.color, RGBColor(255, 0, 0));
    EXPECT_EQ(d.paragraphs[1].align, Rtf::Align::Left);
    EXPECT_FALSE(d.paragraphs[1].bullet);
    // The Punkt paragraph counts as a bullet through its pntext and pn groups, and the Liste
    // paragraph through listtext and \ls. The \pard before R clears the bullet.
    EXPECT_TRUE(d.paragraphs[2].bullet);
    EXPECT_TRUE(d.paragraphs[3].bullet);
    EXPECT_FALSE(d.paragraphs[4].bullet);
    EXPECT_EQ(d.paragraphs[4].align, Rtf::Align::Right);
}

TEST(Rtf, DamagedInputGivesTextWithoutFailing)
{
    // Each damaged input still yields its readable text: groups left open or closed too often, an
    // escape cut short, oversized numbers and a colour index past the table. Worked through,
    // "x\'4" yields x followed by the character 4, taken from the single hex digit. Input without
    // an RTF header is kept as text as it stands.
    const struct {
        const char *name;
        QByteArray rtf;
        const char16_t *text;
    } cases[] = {
        {"unclosed groups", "{\\rtf1 abc{\\b def", u"abcdef"},
        {"too many closing braces", "{\\rtf1 a}}}}b}", u"ab"},
        {"truncated hex and control word", "{\\rtf1 x\\'4", u"x\u0004"},
        {"backslash at the end", "{\\rtf1 x\\", u"x"},
        {"huge numbers", "{\\rtf1\\fs99999999999999\\cf-2147483648\\u99999999 ?a\\bin999999999 b}", u"a"},
        {"colour index out of range", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf77 a}", u"a"},
        {"not rtf at all", "plain\x01\xff words", u"plain\u0001\u00ff words"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rtf::read(c.rtf).plainText(), QString::fromUtf16(c.text));
    }
    // Nesting far beyond any real document neither crashes nor loses the text.
    const QByteArray deep = QByteArray(200000, '{') + "tief" + QByteArray(200000, '}');
    EXPECT_EQ(Rtf::read(deep).plainText(), QStringLiteral("tief"));
}
