// Timing of "Dateiübergreifendes Suchen" on a generated tree of 20,000 HTML
// files (about 300 MB), warm cache, against `rg -F` on the same tree when that
// program is installed (Debian ripgrep); run by hand:
//   cmake --build <build> --target bench_filesearch && <build>/bench/bench_filesearch
#include "projects/filesearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFiles = 20000;
const QString kNeedle = QStringLiteral("Suchbegriff");

// The cancel flag is never set, so every file is searched in full. The timing covers only the
// SearchFiles call.
qint64 searchMs(const QStringList &files, bool matchCase, int *hits)
{
    FileSearchOptions o;
    o.text = kNeedle;
    o.matchCase = matchCase;
    // The empty {} arguments pass default values to SearchFiles.
    std::atomic_bool cancel{false};
    QElapsedTimer t;
    t.start();
    *hits = SearchFiles(files, o, {}, {}, cancel);
    return t.elapsed();
}

// rg's output goes to /dev/null, so terminal output is left out of its time. Its exit status is
// not checked, only whether the shell could be started; a negative result returns -1.
qint64 rgMs(const QString &rg, const QString &folder, bool ignoreCase)
{
    const QByteArray cmd = QFile::encodeName(rg) + " -F " + (ignoreCase ? "-i " : "")
                           + "Suchbegriff '" + QFile::encodeName(folder) + "' > /dev/null";
    QElapsedTimer t;
    t.start();
    if (std::system(cmd.constData()) < 0)
        return -1;
    return t.elapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir world;
    const QString folder = world.path() + QStringLiteral("/baum");
    QElapsedTimer t;
    t.start();
    QByteArray line;
    QStringList files;
    qint64 bytes = 0;
    // The directory is chosen by i % 50 and i % 8, which repeat together every 200 files. For
    // example, i = 237 lands in d37/s5, like i = 37. Creating directories for the first 400
    // indices therefore covers every directory the loop uses.
    for (int i = 0; i < kFiles; ++i) {
        const QString dir = folder + QStringLiteral("/d%1/s%2").arg(i % 50).arg(i % 8);
        if (i < 400)
            QDir().mkpath(dir);
        QByteArray page = "<!DOCTYPE html>\n<html><head><title>Seite " + QByteArray::number(i)
                          + "</title></head>\n<body>\n";
        // Each page is padded with paragraphs to at least 15000 bytes. Every link carries the
        // current size, so the lines differ from each other.
        while (page.size() < 15000)
            page += "<p class=\"text\">Gr\xc3\xb6\xc3\x9f" "ere Abs\xc3\xa4tze mit Verweisen <a href=\"seite"
                    + QByteArray::number(page.size()) + ".html\">weiter</a> und etwas mehr Text.</p>\n";
        // Every hundredth file, 200 in all, gets the needle once in its exact case and once in
        // capitals. The capital form can only match when case is ignored.
        if (i % 100 == 0)
            page += "<p>Hier steht der Suchbegriff einmal, und SUCHBEGRIFF gro\xc3\x9f.</p>\n";
        page += "</body></html>\n";
        files << dir + QStringLiteral("/seite%1.html").arg(i);
        QFile f(files.last());
        f.open(QIODevice::WriteOnly);
        f.write(page);
        bytes += page.size();
    }
    std::printf("creating %d files, %.0f MB (setup): %lld ms\n", kFiles, bytes / 1e6,
                static_cast<long long>(t.elapsed()));

    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    // Warm the cache, then take the best of three runs of each.
    int hits = 0;
    // Untimed runs of both tools, so that the timed runs read files from a warm cache.
    searchMs(files, true, &hits);
    if (!rg.isEmpty())
        rgMs(rg, folder, false);
    for (bool matchCase : {true, false}) {
        qint64 ours = -1, theirs = -1;
        for (int run = 0; run < 3; ++run) {
            const qint64 a = searchMs(files, matchCase, &hits);
            // Keeps the fastest of the three runs. The hit count printed is the one from the last
            // run.
            ours = ours < 0 ? a : qMin(ours, a);
            if (!rg.isEmpty()) {
                const qint64 b = rgMs(rg, folder, !matchCase);
                theirs = theirs < 0 ? b : qMin(theirs, b);
            }
        }
        std::printf("%s: SearchFiles %lld ms (%d hits)", matchCase ? "case-sensitive  " : "ignoring case   ",
                    static_cast<long long>(ours), hits);
        // With rg missing, `theirs` stays -1 and no ratio is printed.
        if (theirs > 0)
            std::printf(", rg -F%s %lld ms, ratio %.2f", matchCase ? "" : " -i",
                        static_cast<long long>(theirs), double(ours) / double(theirs));
        else
            std::printf(" (rg not installed: no ratio)");
        std::printf("\n");
    }
    return 0;
}
