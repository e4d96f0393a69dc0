// The file manager pane on a folder of 20,000 files; run by hand:
//   cmake --build <build> --target bench_filemanager && <build>/bench/bench_filemanager
#include "filespane/ui/tfilemanagerpane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

void report(const char *what, double ms)
{
    std::printf("%-62s %8.1f ms\n", what, ms);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir world;
    qputenv("HOME", QFile::encodeName(world.path()));
    qputenv("TAGLOOM_REGISTRY", QFile::encodeName(world.path() + QStringLiteral("/registry")));
    QApplication app(argc, argv);

    const QString folder = world.path() + QStringLiteral("/big");
    QDir().mkpath(folder);
    constexpr int kFiles = 20000;
    const char *exts[] = {".html", ".css", ".gif", ".js", ".txt"};
    for (int i = 0; i < kFiles; ++i) {
        QFile f(folder + QStringLiteral("/file%1%2").arg(i, 5, 10, QLatin1Char('0')).arg(QLatin1String(exts[i % 5])));
        f.open(QIODevice::WriteOnly);
    }

    TFileManagerPane pane;
    pane.resize(300, 800);
    pane.show();

    // The window must keep answering while the folder loads: the longest gap
    // between two runs of a 5 ms timer tells how long the loop was blocked.
    QElapsedTimer sinceTick;
    double longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer t;
    t.start();
    sinceTick.start();
    tick.start(5);
    pane.goTo(folder, true);
    const double goToMs = t.nsecsElapsed() / 1e6;
    while (pane.visibleFileCount() < kFiles && t.elapsed() < 60000)
        app.processEvents(QEventLoop::AllEvents, 5);
    const double loadedMs = t.nsecsElapsed() / 1e6;
    tick.stop();
    report("goTo() returns", goToMs);
    report("all 20,000 files listed", loadedMs);
    report("longest pause of the event loop while loading", longestGap);

    // Let the model finish its own follow-up work before the filter is timed.
    for (int i = 0; i < 50; ++i)
        app.processEvents(QEventLoop::AllEvents, 10);
    const char *masks[] = {"*.htm;*.html;*.shtml;*.dhtml)", "*.bmp;*.gif;*.png;*.jpg;*.jpeg)", "*.*",
                           "*.htm;*.html;*.shtml;*.dhtml)"};
    for (const char *mask : masks) {
        t.restart();
        pane.setMask(QString::fromLatin1(mask));
        const double filterMs = t.nsecsElapsed() / 1e6;
        app.processEvents();
        const double ms = t.nsecsElapsed() / 1e6;
        std::printf("filter %-34s -> %5d files %8.1f ms (%.1f ms until painted)\n", mask,
                    pane.visibleFileCount(), filterMs, ms);
    }
    return 0;
}
