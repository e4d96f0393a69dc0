// The syntax checker on a generated page with 1,000,000 tags: nested and
// misnested elements, unclosed and unknown tags, comments and scripts.
// Run by hand: bench_syntaxcheck [tags]

#include "authoring/htmldatabase.h"
#include "checking/syntaxcheck.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Blocks of 20 tags. The outer <div> of every block stays open, so the page
// nests a little deeper with each block, as a broken template would.
QString makePage(int tags)
{
    const QString block = QStringLiteral(
        "<div class=\"box\">\r\n<p>Text <b>fett <i>kursiv</b></i> und <a\r\nhref=\"x.html\">Link</a>"
        "<br/><span>s</span><em>e</em></p>\r\n<!-- Hinweis --><ul><li>eins<li>zwei</ul><foo>\r\n");
    QString page = QStringLiteral("<!DOCTYPE html>\r\n<html><body>\r\n");
    page.reserve(qsizetype(tags) / 20 * block.size() + 64);
    for (int n = 3; n < tags; n += 20)
        page += block;
    page += QStringLiteral("</body></html>\r\n");
    return page;
}

} // namespace

int main(int argc, char **argv)
{
    const int tags = argc > 1 ? std::atoi(argv[1]) : 1000000;
    LoadHtmlDatabase(QStringLiteral(TREE "/html/"));
    const SyntaxTagTable table = SyntaxTagsFromDatabase();
    const QString page = makePage(tags);
    double best = 1e30, bestWall = 1e30;
    qsizetype findings = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        const double start = cpuSeconds();
        findings = CheckSyntax(page, table).size();
        best = std::min(best, cpuSeconds() - start);
        bestWall = std::min(bestWall, timer.nsecsElapsed() / 1e9);
    }
    std::printf("CheckSyntax: %d tags, %.1f M chars, %lld findings: cpu %.3f s, wall %.3f s\n", tags,
                page.size() / 1e6, (long long)findings, best, bestWall);
    return 0;
}
