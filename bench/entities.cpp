// Throughput of the entity conversions on a large German page.
// Run by hand: bench_entities [megabytes]

#include "authoring/entities.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// CPU time of this thread: on a busy machine wall time says little.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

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
    double bestWall = 1e30;
    qsizetype outSize = 0;
    for (int round = 0; round < 3; ++round) {
        timer.start();
        const double start = cpuSeconds();
        const QString out = convert(input, &count);
        best = std::min(best, cpuSeconds() - start);
        bestWall = std::min(bestWall, timer.nsecsElapsed() / 1e9);
        outSize = out.size();
    }
    const double mchars = input.size() / 1e6;
    const double mbytes = input.toUtf8().size() / 1e6;
    std::printf("%-30s %6.1f M chars  cpu %6.3f s  %7.1f M chars/s  %7.1f MB/s (UTF-8)"
                "  wall %6.3f s  count %d  out %lld\n",
                name, mchars, best, mchars / best, mbytes / best, bestWall, count,
                (long long)outSize);
}

} // namespace

int main(int argc, char **argv)
{
    // As the program itself runs: the heap on huge pages.
    const qsizetype megabytes = argc > 1 ? std::atoi(argv[1]) : 100;
    const QString page = makePage(megabytes * 1000 * 1000);
    // What a plain copy of the text costs: fresh memory of this size is paid for
    // by every conversion too.
    measure("copy (baseline)", page, [](const QString &t, int *) { return QString(t.data(), t.size()); });
    measure("CharsToEntities", page, [](const QString &t, int *c) { return CharsToEntities(t, c); });
    const QString converted = CharsToEntities(page);
    measure("EntitiesToChars", converted, [](const QString &t, int *c) { return EntitiesToChars(t, c); });
    measure("EntitiesToCharsOutsideScripts", converted,
            [](const QString &t, int *c) { return EntitiesToCharsOutsideScripts(t, c); });
    return 0;
}
