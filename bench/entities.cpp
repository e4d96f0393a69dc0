// Throughput of the entity conversions on a large German page.
// Run by hand: bench_entities [megabytes]

#include "authoring/entities.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

QString makePage(qsizetype targetChars)
{
    const QString paragraph = QString::fromUtf16(
        u"<p class=\"text\">Größere Änderungen an der Übersicht: Grüße aus Köln, "
        u"schöne Straßen &amp; Plätze, Café für 5&nbsp;€.</p>\r\n"
        u"<script type=\"text/javascript\">var s = 'Bär'; if (a<b) t = \"&ouml;\";</script>\r\n"
        u"<div>Plain ASCII text with some markup <b>bold</b> and <i>italic</i> words.</div>\r\n");
    QString page;
    page.reserve(targetChars + paragraph.size());
    while (page.size() < targetChars)
        page += paragraph;
    return page;
}

template <typename F>
void measure(const char *name, const QString &input, F convert)
{
    int count = 0;
    QElapsedTimer timer;
    double best = 1e30;
    qsizetype outSize = 0;
    for (int round = 0; round < 3; ++round) {
        timer.start();
        const QString out = convert(input, &count);
        best = std::min(best, timer.nsecsElapsed() / 1e9);
        outSize = out.size();
    }
    const double mchars = input.size() / 1e6;
    const double mbytes = input.toUtf8().size() / 1e6;
    std::printf("%-32s %8.1f M chars  %7.3f s  %8.1f M chars/s  %8.1f MB/s (UTF-8)  count %d  out %lld\n",
                name, mchars, best, mchars / best, mbytes / best, count, (long long)outSize);
}

} // namespace

int main(int argc, char **argv)
{
    const qsizetype megabytes = argc > 1 ? std::atoi(argv[1]) : 100;
    const QString page = makePage(megabytes * 1000 * 1000);
    measure("CharsToEntities", page, [](const QString &t, int *c) { return CharsToEntities(t, c); });
    const QString converted = CharsToEntities(page);
    measure("EntitiesToChars", converted, [](const QString &t, int *c) { return EntitiesToChars(t, c); });
    measure("EntitiesToCharsOutsideScripts", converted,
            [](const QString &t, int *c) { return EntitiesToCharsOutsideScripts(t, c); });
    return 0;
}
