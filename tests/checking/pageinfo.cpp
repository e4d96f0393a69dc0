/*
 * Tests the page statistics. These are the file size written in a locale's notation, the counts of
 * tags and words in a text, and ComputePageInfo, which gathers file name, size, lines, characters,
 * tags and words for an editor buffer. The size comes from the file on disk. It is "-" when there
 * is no path or no file at that path.
 */
#include "checking/pageinfo.h"
#include "common/editorbuffer.h"
#include "testenv.h"

#include <gtest/gtest.h>

void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

TEST(PageInfo, SizeInTheLocalesNotation)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        qint64 bytes;
        const char *german, *english;
    } cases[] = {
        {0, "0,00 Bytes", "0.00 Bytes"},
        {1024, "1024,00 Bytes", "1024.00 Bytes"},
        {1025, "1,00 KB", "1.00 KB"},
        {1536, "1,50 KB", "1.50 KB"},
        {1024 * 1024, "1024,00 KB", "1024.00 KB"},
        {1024 * 1024 + 1, "1,00 MB", "1.00 MB"},
        {5LL * 1024 * 1024 * 1024, "5120,00 MB", "5120.00 MB"},
    };
    // Up to 1024 bytes stays in bytes, because the unit only changes strictly above 1024 and above
    // 1024 * 1024. MB is the largest unit, so 5 GiB gives 5120,00 MB. 1536 / 1024 = 1.5 gives 1,50
    // KB, always with two decimals and the locale's separator.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(PageInfoSize(c.bytes, german), QString::fromUtf8(c.german));
        EXPECT_EQ(PageInfoSize(c.bytes, english), QString::fromUtf8(c.english));
    }
}

TEST(PageInfo, TagsAndWords)
{
    const struct {
        const char *text;
        int tags, words;
    } cases[] = {
        {"", 0, 0},
        {"<p>a</p>", 2, 1},
        {"a<b>c", 1, 1},   // "a" and "c" join once the tag is gone
        {"<p>x</p> y <", 2, 2},
        {"a < b", 0, 2},   // "<" separates and stays without a ">"
        {"x-y a=b", 0, 2},
        {"x y,z.w", 0, 4},
        {"Grüße (aus) Köln?", 0, 3},
        {"<a href=\"x\">Link</a> <!-- c -->", 3, 1},
    };
    // Commas and full stops split words, while hyphens and equals signs do not: "x y,z.w" has four
    // words and "x-y a=b" two. A comment counts as one tag and adds no words. A "<" with no ">"
    // after it is not a tag.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountTags(QString::fromUtf8(c.text)), c.tags);
        EXPECT_EQ(CountWords(QString::fromUtf8(c.text)), c.words);
    }
}

TEST(PageInfo, FiguresOfADocument)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // Each of the three line-end formats is used for the same two-break text.
    for (const LineEnd format : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr}) {
        SCOPED_TRACE(int(format));
        const PageInfo empty = ComputePageInfo(MemoryBuffer(QStringLiteral("\n\n"), format),
                                               QStringLiteral("Unbenannt1"), QString(), german);
        EXPECT_EQ(empty.fileName, QStringLiteral("Unbenannt1"));
        EXPECT_EQ(empty.fileSize, QStringLiteral("-"));
        // Two breaks give three lines in every format. Breaks are not counted as characters, so
        // "\n\n" has zero characters.
        EXPECT_EQ(empty.lines, 3);
        EXPECT_EQ(empty.characters, 0);
        EXPECT_EQ(empty.words, 0);
    }
    const QString path = TestEnv::freshFolder(QStringLiteral("pi")) + QStringLiteral("/a.html");
    // 1025 bytes on disk, just over the 1024 limit, so the size reads 1,00 KB whatever the buffer
    // holds.
    TestEnv::writeFile(path, QByteArray(1025, 'x'));
    const PageInfo page = ComputePageInfo(MemoryBuffer(QStringLiteral("<p>Hallo Welt</p>\n<br>")),
                                          QStringLiteral("a.html"), path, german);
    EXPECT_EQ(page.fileSize, QStringLiteral("1,00 KB")) << "the file on disk, not the editor text";
    EXPECT_EQ(page.tags, 3);
    EXPECT_EQ(page.lines, 2);
    // 21, not 22: the 17 characters of "<p>Hallo Welt</p>" plus the 4 of "<br>", without the line
    // break.
    EXPECT_EQ(page.characters, 21);
    EXPECT_EQ(page.words, 2);
    // A path with no file behind it also gives "-".
    EXPECT_EQ(ComputePageInfo(MemoryBuffer(), QStringLiteral("b.html"), path + QStringLiteral("x"),
                              german).fileSize,
              QStringLiteral("-"));
}

} // namespace
