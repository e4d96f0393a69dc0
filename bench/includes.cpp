// Timing of "Includes aktualisieren" on a generated project of 2,000 pages with
// three includes each (one of them nested); run by hand:
//   cmake --build <build> --target bench_includes && <build>/bench/bench_includes
#include "projects/includecommand.h"
#include "projects/project.h"
#include "projects/projectcommands.h"
#include "projects/ui/tfprojectreloadincludes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// Prints the label padded to 62 characters, then the milliseconds.
void report(const char *what, qint64 ms)
{
    std::printf("%-62s %6lld ms\n", what, static_cast<long long>(ms));
}

void put(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folder first. For example, `.../site/inc/head.inc` creates
    // `.../site/inc`.
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A page of about 4 KB with a head, a menu and a footer block, all empty.
QByteArray page(int i)
{
    QByteArray body;
    for (int p = 0; p < 30; ++p)
        body += "    <p>Absatz " + QByteArray::number(p) + " der Seite " + QByteArray::number(i)
                + " mit etwas Text, damit die Seite eine übliche Größe hat.</p>\r\n";
    // Each page holds three empty INC blocks: head, menu and foot. The head marker carries the
    // page number after the `|`, so every page asks for different head text. The foot include
    // itself contains an INC block for copy.inc, which makes it the nested one.
    return "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
           "  <!--INC:\"head.inc|Seite " + QByteArray::number(i) + "\"-->\r\n"
           "  <!--/INC:\"head.inc\"-->\r\n</head>\r\n<body>\r\n"
           "  <!--INC:\"menu.inc|links\"(links=links)-->\r\n  <!--/INC:\"menu.inc\"-->\r\n"
           + body +
           "  <!--INC:\"foot.inc\"-->\r\n  <!--/INC:\"foot.inc\"-->\r\n</body>\r\n</html>\r\n";
}

// Output and error text both go to one string that is then dropped, so console printing is not
// part of the timing. The command's return value is reported as its exit code.
int runCommand(const QString &project)
{
    QString sink;
    QTextStream out(&sink), err(&sink);
    return RunUpdateIncludesCommand({project}, out, err);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir world;
    // Points the registry at the temporary folder before the QApplication is built.
    qputenv("TAGLOOM_REGISTRY", QFile::encodeName(world.path() + QStringLiteral("/registry")));
    QApplication app(argc, argv);

    const QString root = world.path() + QStringLiteral("/site/");
    constexpr int kPages = 2000;
    QElapsedTimer t;
    t.start();
    put(root + QStringLiteral("inc/head.inc"),
        "<title>%par1%</title>\r\n<link rel=\"stylesheet\" href=\"/~/css/site.css\">");
    put(root + QStringLiteral("inc/menu.inc"),
        "<ul class=\"%par1%\">\r\n  <li><a href=\"/~/index.html\">Start</a></li>\r\n"
        "  <li><a href=\"/~/kontakt.html\">Kontakt</a></li>\r\n</ul>");
    put(root + QStringLiteral("inc/foot.inc"),
        "<footer>\r\n<!--INC:\"copy.inc|2026\"-->\r\n<!--/INC:\"copy.inc\"-->\r\n</footer>");
    put(root + QStringLiteral("inc/copy.inc"), "<small>&copy; %par1% Vantreel</small>");
    TTLProject p;
    p.Name = QStringLiteral("Bench");
    // The project stores the include folder and its file entries with backslashes, so each page
    // path has its '/' replaced.
    p.IncludeDir = QStringLiteral("inc\\");
    for (int i = 0; i < kPages; ++i) {
        // Each page goes into one of 20 folders by i % 20. For example, page 45 becomes
        // bereich5/seite45.html.
        const QString entry = QStringLiteral("bereich%1/seite%2.html").arg(i % 20).arg(i);
        put(root + entry, page(i));
        p.Files << QString(entry).replace(u'/', u'\\');
    }
    for (const char *inc : {"head", "menu", "foot", "copy"})
        p.Files << QStringLiteral("inc\\%1.inc").arg(QLatin1String(inc));
    const QString project = root + QStringLiteral("bench.tlp");
    WriteProjectFile(p, project);
    // restart() returns the time elapsed so far, so each report shows the span since the previous
    // restart.
    report("creating 2,000 pages (setup)", t.restart());

    // The first run fills all 2000 pages. The second finds nothing to change.
    int rc = runCommand(project);
    report(qPrintable(QStringLiteral("--update-includes, every page filled (exit %1)").arg(rc)),
           t.restart());
    rc = runCommand(project);
    report(qPrintable(QStringLiteral("--update-includes again, nothing changed (exit %1)").arg(rc)),
           t.restart());
    // copy.inc is reached only through foot.inc, and every page has a foot block. This edit
    // therefore affects every page through the nested include.
    put(root + QStringLiteral("inc/copy.inc"), "<small>&copy; %par1%-2027 Vantreel</small>");
    // Restarted after the write, so writing the include is not part of the timing.
    t.restart();
    rc = runCommand(project);
    report(qPrintable(QStringLiteral("--update-includes after a nested include changed (exit %1)")
                          .arg(rc)),
           t.restart());

    // The dialog as the user runs it, status line and all.
    put(root + QStringLiteral("inc/copy.inc"), "<small>&copy; %par1%-2028 Vantreel</small>");
    // copy.inc was changed again just before this, so the dialog finds every page changed. The
    // project is loaded and the dialog shown before the timer restarts, so only bOkClick is timed.
    LoadProject(project);
    Tfprojectreloadincludes dialog(nullptr);
    dialog.show();
    app.processEvents();
    t.restart();
    dialog.bOkClick();
    report("\"Includes aktualisieren\" dialog, every page changed", t.restart());
    CloseProject();
    return 0;
}
