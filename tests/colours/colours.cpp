/*
 * Tests colour arithmetic, grid layout and hit testing, palette files, the recent-colours list,
 * and the HTML colour line. The arithmetic covers web-safe snapping, contrast and half-even
 * gradient rounding. The recent list is read from and written to the registry store under one key,
 * with one DWORD per index name. The colour line is built as text by BuildColorLine and put into
 * an editor buffer by InsertColorLine. Tests that touch the store call freshRegistry first so they
 * start from an empty folder.
 */
#include "colours/colorline.h"
#include "colours/colormath.h"
#include "common/editorbuffer.h"
#include "platform/registrystore.h"
#include "testenv.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString kRecent = QStringLiteral("Software\\Vantreel\\Tagloom\\RecentColors");

// Points the RegistryStore singleton at a new empty folder so earlier tests leave no recent
// colours behind.
void freshRegistry()
{
    RegistryStore::setInstanceFolder(TestEnv::freshFolder(QStringLiteral("registry")));
}

} // namespace

TEST(WebSafe, NearestChannelAndColour)
{
    // Web-safe levels are the multiples of 51. 25 is nearer 0 and 26 nearer 51. For 127, 102 is 25
    // away and 153 is 26 away, and 128 is the mirror case.
    const struct { int channel, nearest; } cases[] = {{0, 0}, {25, 0}, {26, 51}, {51, 51}, {127, 102},
                                                      {128, 153}, {254, 255}, {255, 255}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(NearestWebSafeChannel(c.channel), c.nearest);
    }
    // 127, 128, 129: the sliders go to 2, 3, 3.
    EXPECT_EQ(ColorToHtml(NearestWebSafe(*HtmlToColor(QStringLiteral("#7F8081")))), u"#669999");
    EXPECT_TRUE(IsWebSafe(*HtmlToColor(QStringLiteral("#663399"))));
    EXPECT_FALSE(IsWebSafe(*HtmlToColor(QStringLiteral("#663398"))));
    // Each channel is shifted by 128 modulo 256: 0x00 becomes 0x80, 0xFF becomes 0x7F and 0x80
    // becomes 0x00.
    EXPECT_EQ(ColorToHtml(ContrastColor(*HtmlToColor(QStringLiteral("#00FF80")))), u"#807F00");
}

TEST(Gradient, HalvesGoToTheEvenNeighbourAndTheLastColumnIsTheEnd)
{
    // Exact halves round to the even neighbour, so 127.5 goes up and 126.5 goes down.
    EXPECT_EQ(RoundHalfEven(127.5), 128);
    EXPECT_EQ(RoundHalfEven(126.5), 126);
    const TColor red = RGBColor(255, 0, 0);
    const TColor blue = RGBColor(0, 0, 255);
    EXPECT_EQ(GradientColor(red, blue, 0, 0, 2), red);
    // Halfway from 255 to 0 is 127.5 and from 0 to 255 is also 127.5; both round to 128.
    EXPECT_EQ(GradientColor(red, blue, 1, 0, 2), RGBColor(128, 0, 128));
    EXPECT_EQ(GradientColor(red, blue, 432, 0, 432), blue);
    // With zero width the end colour is returned rather than dividing by zero.
    EXPECT_EQ(GradientColor(red, blue, 0, 0, 0), blue); // one column wide
}

TEST(ColorGrid, LayoutAndHitTest)
{
    // The recent-colours grid: 300 wide, border 10, cell 12, step 13.
    const ColorGridGeometry recent{12, 10, 1};
    // With border 10, cell 12 and gap 1 the step is 13, and 21 cells fit across 300. Cell 0 spans
    // 11 to 22 inclusive, and cell 21 starts the second row at 11 + 13 = 24.
    EXPECT_EQ(recent.cellsPerRow(300), 21);
    EXPECT_EQ(recent.cellRect(0, 300), QRect(QPoint(11, 11), QPoint(22, 22)));
    EXPECT_EQ(recent.cellRect(21, 300).topLeft(), QPoint(11, 24));
    EXPECT_EQ(ColorGridGeometry{}.cellsPerRow(5), 1); // never less than one

    // Border 5, cell 10 and gap 1: 4 cells of step 11 fit into 60. The last argument of hitTest is
    // the number of colours, here 6.
    const ColorGridGeometry g{10, 5, 1}; // step 11; 60 wide: 4 cells per row
    ASSERT_EQ(g.cellsPerRow(60), 4);
    // A point on the border, in the gap right of the last column, or at an index of 6 or more
    // gives -1.
    const struct { const char *name; int x, y, want; } cases[] = {
        {"on the border line", 5, 10, -1},
        {"above the first row", 10, 5, -1},
        {"first cell", 6, 6, 0},
        {"last column of row one", 5 + 3 * 11 + 2, 6, 3},
        {"second row", 6, 5 + 11 + 2, 4},
        // Right of the last column is no cell, not the next row's first one.
        {"beside the last column", 5 + 4 * 11 + 2, 6, -1},
        {"beyond the colours", 6, 5 + 2 * 11 + 2, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g.hitTest(c.x, c.y, 60, 6), c.want);
    }
}

TEST(Palettes, FileOrderValuesAndBadEntries)
{
    const QString file = TestEnv::root() + QStringLiteral("/palettes.tld");
    // Values may be written as $hex, 0xhex or decimal. A repeated key is kept in file order, and
    // text or empty values read as 0. Sections keep their file order.
    TestEnv::writeFile(file, "; comment\r\n[Zwei]\r\nb=$0000FF\r\na=0x00FF00\r\nb=255\r\n"
                             "[Eins]\r\nx=kein\r\ny=\r\nz=16777215\r\n");
    const QList<ColorPalette> p = LoadPalettes(file);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].name, u"Zwei");
    EXPECT_EQ(p[0].colors, (QList<TColor>{0xFF, 0xFF00, 255}));
    EXPECT_EQ(p[1].name, u"Eins");
    EXPECT_EQ(p[1].colors, (QList<TColor>{0, 0, 0xFFFFFF}));
    // A missing file gives an empty list, not an error.
    EXPECT_TRUE(LoadPalettes(TestEnv::root() + QStringLiteral("/fehlt.tld")).isEmpty());
}

TEST(Palettes, ShippedFileHoldsWebSafeAndNamedColours)
{
    const QList<ColorPalette> p = LoadPalettes(QStringLiteral(SOURCE_ROOT "/data/tree/data/palettes.tld"));
    ASSERT_GE(p.size(), 4);
    // The first shipped palette holds all 6 × 6 × 6 = 216 web-safe colours, each once.
    EXPECT_EQ(p[0].colors.size(), 216);
    for (TColor c : p[0].colors)
        EXPECT_TRUE(IsWebSafe(c)) << ColorToHtml(c).toStdString();
    EXPECT_EQ(QSet<TColor>(p[0].colors.begin(), p[0].colors.end()).size(), 216);
    const auto named = std::find_if(p.begin(), p.end(), [](const ColorPalette &x) {
        return x.name == u"HTML-Farbnamen";
    });
    ASSERT_NE(named, p.end());
    ASSERT_EQ(named->colors.size(), 16);
    EXPECT_EQ(ColorToHtml(named->colors[5]), u"#FF0000");   // red
    EXPECT_EQ(ColorToHtml(named->colors[12]), u"#000080");  // navy
}

TEST(RecentColors, ReadsAtMostTwentyAndWritesWithoutStaleValues)
{
    freshRegistry();
    RegistryStore &reg = RegistryStore::instance();
    EXPECT_TRUE(ReadRecentColors().isEmpty());
    // Writes 25 values named 0 to 24; reading stops after 20, at the value for name 19.
    for (int i = 0; i < 25; ++i)
        reg.writeDWord(Hive::CurrentUser, kRecent, QString::number(i), quint32(i + 100));
    QList<TColor> read = ReadRecentColors();
    ASSERT_EQ(read.size(), 20);
    EXPECT_EQ(read.first(), 100);
    EXPECT_EQ(read.last(), 119);

    // Writing a shorter list deletes the higher-numbered names left from before.
    WriteRecentColors({7, 8, 9});
    EXPECT_EQ(ReadRecentColors(), (QList<TColor>{7, 8, 9}));
    EXPECT_FALSE(reg.valueExists(Hive::CurrentUser, kRecent, QStringLiteral("3")));
    EXPECT_FALSE(reg.valueExists(Hive::CurrentUser, kRecent, QStringLiteral("24")));

    // A gap ends the list.
    reg.deleteValue(Hive::CurrentUser, kRecent, QStringLiteral("1"));
    EXPECT_EQ(ReadRecentColors(), (QList<TColor>{7}));
}

TEST(RecentColors, PresentColourKeepsItsPlaceAndTheOldestGoes)
{
    QList<TColor> list;
    // AddRecentColor returns a new list. A colour already present leaves it as it is, and a new
    // colour is appended while the first entry is dropped at 20: 0..19 plus 99 gives 1..19, 99.
    for (int i = 0; i < 20; ++i)
        list = AddRecentColor(list, i);
    EXPECT_EQ(AddRecentColor(list, 5), list);
    const QList<TColor> more = AddRecentColor(list, 99);
    ASSERT_EQ(more.size(), 20);
    EXPECT_EQ(more.first(), 1);
    EXPECT_EQ(more.last(), 99);
}

TEST(BuildColorLine, WorkedExampleAndElements)
{
    const TColor red = RGBColor(255, 0, 0);
    const TColor blue = RGBColor(0, 0, 255);
    // Each element is preceded by CR LF, so the text starts with a line break. With two letters
    // the first is at the midpoint (#800080) and the last gets the end colour.
    EXPECT_EQ(BuildColorLine(red, blue, QStringLiteral("ab")),
              u"\r\n<font color=\"#800080\">a</font>\r\n<font color=\"#0000FF\">b</font>");
    EXPECT_EQ(BuildColorLine(red, blue, QString()), QString());

    // A blank becomes &nbsp; and < and & are escaped while > is not. A combining accent stays with
    // its base letter, and a surrogate pair forms one element.
    const struct { const char *name; QString text; QStringList elements; } cases[] = {
        {"blank", QStringLiteral("a b"), {QStringLiteral("a"), QStringLiteral("&nbsp;"), QStringLiteral("b")}},
        {"markup characters", QStringLiteral("<&>"), {QStringLiteral("&lt;"), QStringLiteral("&amp;"), QStringLiteral(">")}},
        {"combining accent", QStringLiteral("e\u0301x"), {QStringLiteral("e\u0301"), QStringLiteral("x")}},
        {"emoji", QStringLiteral("\U0001F600a"), {QStringLiteral("\U0001F600"), QStringLiteral("a")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = BuildColorLine(red, red, c.text).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), c.elements.size() + 1);
        EXPECT_TRUE(lines[0].isEmpty());
        for (int i = 0; i < c.elements.size(); ++i)
            EXPECT_EQ(lines[i + 1], u"<font color=\"#FF0000\">" + c.elements[i] + u"</font>");
    }
    EXPECT_EQ(ColorLineLength(QStringLiteral("\U0001F600")), 1);
}

TEST(BuildColorLine, ReplacesTheSelectionAsOneUndoStepInTheDocumentsLineEnds)
{
    // The selection 4 to 8 covers TEXT. The CR LF breaks of the built line become the buffer's LF,
    // and the caret ends right after the inserted text.
    MemoryBuffer buffer(QStringLiteral("vor TEXT nach"), LineEnd::Lf);
    buffer.setSelection(4, 8);
    InsertColorLine(buffer, BuildColorLine(0, 0, QStringLiteral("ab")));
    EXPECT_EQ(buffer.text(), u"vor \n<font color=\"#000000\">a</font>\n<font color=\"#000000\">b</font> nach");
    EXPECT_EQ(buffer.undoSteps(), 1);
    EXPECT_EQ(buffer.caret(), buffer.text().indexOf(u" nach"));
}
