// Saving a 50 MB page with SaveReplaceSpecialChars on: entity conversion,
// encoding and the complete write that replaces the old file.
// Run by hand: bench_savefile [folder]
#include "authoring/entities.h"
#include "common/config.h"
#include "documents/fileformat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include "benchpage.h"

namespace {

// The editor's text of a 50 MB page whose umlauts are shown as characters.
QString pageText()
{
    const QString line = QStringLiteral("<p class=\"text\">Grüße aus Köln &amp; München, schöne "
                                        "Tage – bis bald.</p>");
    QString text;
    text.reserve(50 << 20);
    text += QStringLiteral("<html><head><script>var s='ä';</script></head><body>");
    while (text.size() < (50 << 20) - line.size())
        text += QStringLiteral("\r\n") + line;
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    // As the program itself runs: the heap on huge pages.
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/benchXXXXXX")
                               : QString());
    const QString path = tmp.path() + QStringLiteral("/gross.html");
    QString text = pageText();
    WriteFileAtomically(path, "alt\r\n");
    const long before = peakKb();

    QElapsedTimer timer;
    timer.start();
    QString converted = CharsToEntities(text);
    const qint64 tConvert = timer.elapsed();
    std::optional<QByteArray> bytes = EncodeDocument(converted, LineEnd::CrLf,
                                                     TextEncoding::Windows1252, false, true);
    converted = QString();
    const qint64 tEncode = timer.elapsed();
    const bool ok = bytes && WriteFileAtomically(path, *bytes);
    const qint64 tAll = timer.elapsed();

    const qint64 size = QFileInfo(path).size();
    std::printf("text %.1f M characters, file %.1f MB, written %d\n", text.size() / 1048576.0,
                size / 1048576.0, ok);
    std::printf("entities %lld ms, encode %lld ms, write %lld ms, total %lld ms\n", tConvert,
                tEncode - tConvert, tAll - tEncode, tAll);
    std::printf("peak memory %.1f MB (%.2f x file size; %.1f MB held by the editor text before)\n",
                peakKb() / 1024.0, peakKb() * 1024.0 / size, before / 1024.0);
    return 0;
}
