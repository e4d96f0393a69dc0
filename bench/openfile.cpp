// Opening a 50 MB page with HideSpecialChars on, up to the text the editor
// takes: binary test, read, decode, line split and entity restore.
// Run by hand: bench_openfile [folder]
#include "authoring/entities.h"
#include "common/config.h"
#include "documents/fileformat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "benchpage.h"

#include <cstdio>


int main(int argc, char **argv)
{
    // As the program itself runs: the heap on huge pages.
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/benchXXXXXX")
                               : QString());
    const QString path = tmp.path() + QStringLiteral("/gross.html");
    const qint64 size = writePage(path);
    const long before = peakKb();

    QElapsedTimer total;
    total.start();
    const bool binary = IsBinaryFile(path);
    const qint64 tBinary = total.elapsed();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    file.close();
    const qint64 tBytes = total.elapsed();
    std::optional<DocumentText> doc = DecodeDocument(std::move(bytes));
    const qint64 tRead = total.elapsed();
    doc->text = EntitiesToCharsOutsideScripts(doc->text);
    const qint64 tAll = total.elapsed();

    std::printf("file %.1f MB, binary %d, %d characters\n", size / 1048576.0, binary,
                int(doc->text.size()));
    std::printf("binary test %lld ms, read %lld ms, decode+split %lld ms, entities %lld ms, "
                "total %lld ms\n",
                tBinary, tBytes - tBinary, tRead - tBytes, tAll - tRead, tAll);
    std::printf("peak memory %.1f MB (%.2f x file size; %.1f MB before opening)\n",
                peakKb() / 1024.0, peakKb() * 1024.0 / size, before / 1024.0);
    return 0;
}
