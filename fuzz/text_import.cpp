// The two import wizards' conversions. The input's first two bytes choose the
// text import's options; the rest, up to a NUL byte, is the text file, and what
// follows the NUL the background picture's name. The whole input is also read
// as a rich-text document. In both pages every '<' and '>' belongs to a tag the
// import wrote: the text, its addresses and the picture's name never open or
// close one.
#include "io/rtf.h"
#include "io/textimport.h"

#include "fuzzcheck.h"
#include "scratch.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

namespace {

// A tag with its attributes, whose values are in double quotes.
const QRegularExpression kTag(QStringLiteral(R"(<[A-Za-z/][^<>"]*(?:"[^"]*"[^<>"]*)*>)"));

void checkTagsOnly(const QStringList &page)
{
    for (const QString &line : page) {
        // The expression engine refuses text with unpaired surrogates (a
        // rich-text character code may give one); they cannot be part of a tag.
        QString text = QString::fromUtf8(line.toUtf8());
        text.remove(kTag);
        if (text.contains(u'<') || text.contains(u'>'))
            std::fprintf(stderr, "line: %s\n", qPrintable(line));
        FUZZ_CHECK(!text.contains(u'<') && !text.contains(u'>'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkTagsOnly(RichTextToHtml(Rtf::read(bytes)));

    if (bytes.size() < 2)
        return 0;
    const quint8 a = quint8(bytes[0]), b = quint8(bytes[1]);
    TextImportOptions o;
    o.firstLineHeading = a & 1;
    o.detectHeadings = a & 2;
    o.detectRules = a & 4;
    o.detectParagraphs = a & 8;
    o.links = a & 16;
    o.firstLineAlign = (a >> 5) & 3;
    o.firstLineSize = b & 7;
    o.headingSize = (b >> 3) & 7;
    o.headingAlign = (b >> 6) & 3;
    o.textSize = (a ^ b) & 7;
    o.pageColor = a & 128 ? TColor(b * 0x10101) : clDefault;
    const QByteArray rest = bytes.sliced(2);
    const qsizetype nul = rest.indexOf('\0');
    if (nul >= 0)
        o.backgroundPicture = QString::fromUtf8(rest.sliced(nul + 1));
    const QString file = FuzzScratch(QStringLiteral("import.txt"));
    if (!FuzzWrite(file, nul < 0 ? rest : rest.first(nul)))
        return 0;
    const QStringList page = ImportTextFile(file, o);
    FUZZ_CHECK(page.size() >= 8);
    FUZZ_CHECK(page.first() == QStringLiteral("<html>") && page.last() == QStringLiteral("</html>"));
    checkTagsOnly(page);
    return 0;
}
