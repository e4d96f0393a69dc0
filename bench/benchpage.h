#pragma once

// What the document benchmarks share: the peak memory of the process and a
// 50 MB page of markup with umlauts written as entities.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/resource.h>

inline long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// About 50 MB in 1 MB pieces, with a script holding an entity at the top.
inline qint64 writePage(const QString &path)
{
    QByteArray block;
    while (block.size() < (1 << 20))
        block += "<p class=\"text\">Gr&uuml;&szlig;e aus K&ouml;ln &amp; M&uuml;nchen, "
                 "sch&ouml;ne Tage &ndash; bis bald.</p>\r\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<html><head><script>var s='&auml;';</script></head><body>\r\n");
    for (int i = 0; i < 50; ++i)
        file.write(block);
    file.write("</body></html>\r\n");
    return file.size();
}
