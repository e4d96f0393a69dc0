// The crash-recovery journals. Any bytes in the recovery folder read as a
// complete journal or as nothing, and a journal's text is exactly the length its
// header gives. A journal the writer made from the input (flags from the first
// byte, the name up to the first NUL byte, the rest as text) reads back with the
// same name, encoding, line ends, time and text.
#include "documents/recovery.h"

#include "fuzzcheck.h"
#include "scratch.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QString folder = FuzzScratch(QStringLiteral("journals"));
    const QString found = folder + QStringLiteral("/found.journal");
    QDir().mkpath(folder);
    if (!FuzzWrite(found, bytes))
        return 0;
    if (const auto entry = ReadJournalHeader(found)) {
        FUZZ_CHECK(!entry->header.name.isEmpty());
        FUZZ_CHECK(entry->header.time.isValid());
        FUZZ_CHECK(entry->textOffset + entry->textSize == bytes.size());
        const auto text = ReadJournalText(*entry);
        FUZZ_CHECK(text.has_value());
        FUZZ_CHECK(*text == QString::fromUtf8(bytes.sliced(entry->textOffset)));
    }
    FUZZ_CHECK(ListJournals(folder).size() <= 1);
    QFile::remove(found);

    const quint8 flags = bytes.isEmpty() ? 0 : quint8(bytes[0]);
    const QByteArray rest = bytes.isEmpty() ? QByteArray() : bytes.sliced(1);
    const qsizetype nul = rest.indexOf('\0');
    JournalHeader h;
    h.name = QString::fromUtf8(nul < 0 ? rest : rest.first(nul));
    if (h.name.isEmpty())
        h.name = QStringLiteral("Unbenannt 1");
    const QByteArray text = nul < 0 ? QByteArray() : rest.sliced(nul + 1);
    h.hasDiskFile = flags & 1;
    h.encoding = flags & 2 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    h.hasBom = flags & 4;
    h.format = flags & 8 ? LineEnd::Lf : flags & 16 ? LineEnd::Cr : LineEnd::CrLf;
    h.finalLineBreak = flags & 32;
    h.time = QDateTime::fromMSecsSinceEpoch(qint64(flags) * 86'400'123, Qt::UTC);

    const QString written = FuzzScratch(QStringLiteral("written.journal"));
    FUZZ_CHECK(WriteJournal(written, h, text));
    const auto entry = ReadJournalHeader(written);
    FUZZ_CHECK(entry.has_value());
    const JournalHeader &back = entry->header;
    FUZZ_CHECK(back.name == h.name);
    FUZZ_CHECK(back.hasDiskFile == h.hasDiskFile);
    FUZZ_CHECK(back.encoding == h.encoding);
    FUZZ_CHECK(back.hasBom == h.hasBom);
    FUZZ_CHECK(back.format == h.format);
    FUZZ_CHECK(back.finalLineBreak == h.finalLineBreak);
    FUZZ_CHECK(back.time == h.time);
    const auto readText = ReadJournalText(*entry);
    FUZZ_CHECK(readText.has_value());
    FUZZ_CHECK(*readText == QString::fromUtf8(text));
    return 0;
}
