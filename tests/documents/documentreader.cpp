#include "documents/fileformat.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Read a piece at a time, in pieces as small as one byte, a file gives what
// decoding it whole gives: text, line ends, encoding, mark and final break.
TEST(DocumentReader, PiecesGiveWhatDecodingTheWholeFileGives)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"dos", "<p>a</p>\r\n<p>b</p>\r\n"},
        {"unix", "<p>a\n<b>b</b>"},
        {"mac", "a\r<b>\r"},
        {"mixed", "a\r\n<b>\n<c>\r<d>\r"},
        {"cr before lf across a cut", "<a>\r\n<b>\r\n"},
        {"utf-8 across cuts", "<p>gr\xC3\xBC\xC3\x9F\xE2\x82\xAC\xF0\x9F\x98\x80</p>\n<p>\xC3\xA4</p>"},
        {"bom", "\xEF\xBB\xBF<p>\xC3\xA4</p>\r\n"},
        {"bom, not utf-8 after it", "\xEF\xBB\xBF<p>\xE4</p>"},
        {"cut utf-8 at the very end", "<p>\xC3"},
        {"cp1252", "<p>gr\xFC\xDF \x80</p>\n<p>\x80</p>\n"},
        {"declared windows-1252", "<meta charset=windows-1252><p>\xC3\xA4</p>"},
        {"declaration beyond the first kilobyte", QByteArray(1030, ' ') + "<meta charset=windows-1252>"},
        {"no < at all", "just text\nand more\n"},
        {"nul bytes", QByteArray("<a>\0<b>\0\n", 9)},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    for (const auto &c : cases) {
        write(path, c.bytes);
        const DocumentText want = DecodeDocument(c.bytes);
        for (const qsizetype pieceSize : {1, 2, 3, 5, 1 << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(pieceSize));
            DocumentReader reader;
            ASSERT_TRUE(reader.open(path, pieceSize));
            EXPECT_EQ(reader.fileSize(), c.bytes.size());
            QString text, piece;
            bool last = false;
            int pieces = 0;
            while (!last && reader.next(piece, &last)) {
                // Every piece but the first begins with the "<" it was cut before.
                if (pieces > 0)
                    EXPECT_TRUE(piece.startsWith(u'<')) << piece.toStdString();
                text += piece;
                ++pieces;
            }
            EXPECT_TRUE(last);
            EXPECT_FALSE(reader.failed());
            EXPECT_FALSE(reader.next(piece));
            EXPECT_EQ(text, want.text);
            EXPECT_EQ(reader.format(), want.format);
            EXPECT_EQ(reader.encoding(), want.encoding);
            EXPECT_EQ(reader.hasBom(), want.hasBom);
            EXPECT_EQ(reader.finalLineBreak(), want.finalLineBreak);
            if (pieceSize == 1)
                EXPECT_EQ(pieces, 1 + c.bytes.count('<') - c.bytes.startsWith('<'));
        }
    }
}

// A file that changes between the two passes or while it is read gives no text
// that could be taken for it; one that cannot be read is refused at once.
TEST(DocumentReader, ChangedOrMissingFileFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    write(path, "<p>eins</p>\n<p>zwei</p>\n");

    DocumentReader grown;
    ASSERT_TRUE(grown.open(path, 4));
    write(path, "<p>eins</p>\n<p>zwei</p>\n<p>drei</p>\n");
    QString piece;
    while (grown.next(piece)) {
    }
    EXPECT_TRUE(grown.failed());

    // Same size, new time stamp.
    write(path, "<p>eins</p>\n");
    DocumentReader touched;
    ASSERT_TRUE(touched.open(path, 4));
    write(path, "<p>zwei</p>\n");
    {
        // Setting a time needs an open file; two writes can share one clock tick.
        QFile stamped(path);
        ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
        ASSERT_TRUE(stamped.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                        QFileDevice::FileModificationTime));
    }
    while (touched.next(piece)) {
    }
    EXPECT_TRUE(touched.failed());

    DocumentReader missing;
    EXPECT_FALSE(missing.open(dir.filePath(QStringLiteral("gone.html"))));
    EXPECT_FALSE(missing.open(dir.path()));
}

// No piece ends where an "&...;" group could run on into the next one.
TEST(DocumentReader, NoCutCloseBehindAnAmpersand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    const QByteArray dots(25, '.');
    write(path, "<a>" + dots + "<b>&<c>" + dots + "<d>");
    DocumentReader reader;
    ASSERT_TRUE(reader.open(path, 1));
    QStringList pieces;
    QString piece;
    while (reader.next(piece))
        pieces << piece;
    EXPECT_EQ(pieces, (QStringList{QString::fromLatin1("<a>" + dots),
                                   QString::fromLatin1("<b>&<c>" + dots), u"<d>"_qs}));
}
