// Timing of the project operations on large projects; run by hand:
//   cmake --build <build> --target bench_projects && <build>/bench/bench_projects
#include "common/config.h"
#include "projects/projectcommands.h"
#include "projects/ui/tfprojectmanager.h"
#include "projects/ui/projecttreemodel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

namespace {

// Pads the label to 58 columns and the time to 6, so the output lines up as a table.
void report(const char *what, qint64 ms)
{
    std::printf("%-58s %6lld ms\n", what, static_cast<long long>(ms));
}

} // namespace

int main(int argc, char **argv)
{
    // Both variables are set before QApplication is built, and the registry folder points into the
    // temporary directory, so the run keeps its settings there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir world;
    qputenv("TAGLOOM_REGISTRY", QFile::encodeName(world.path() + QStringLiteral("/registry")));
    QApplication app(argc, argv);

    const QString folder = world.path() + QStringLiteral("/site/");
    constexpr int kFiles = 20000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kFiles; ++i) {
        // Because 40 and 7 share no factor, the pair (i % 40, i % 7) repeats only every 280 files,
        // so the first 280 iterations create every folder; i = 41, for example, lands in d1/s6.
        const QString dir = folder + QStringLiteral("d%1/s%2/").arg(i % 40).arg(i % 7);
        if (i < 280)
            QDir().mkpath(dir);
        QFile f(dir + QStringLiteral("seite%1.html").arg(i));
        // Opening for writing creates the empty file, which closes when f leaves scope.
        f.open(QIODevice::WriteOnly);
    }
    report("creating 20,000 files (setup)", t.restart());

    // The project file holds only a name, so the folder sync is what fills it.
    TTLProject p;
    p.Name = QStringLiteral("Gross");
    WriteProjectFile(p, folder + QStringLiteral("gross.tlp"));
    LoadProject(folder + QStringLiteral("gross.tlp"));

    t.restart();
    const int found = SyncProjectWithFolder();
    report(qPrintable(QStringLiteral("SyncProjectWithFolder (%1 files)").arg(found)), t.restart());

    SaveProject();
    report("SaveProject", t.restart());
    // The LoadProject time also includes this CloseProject.
    CloseProject();
    LoadProject(folder + QStringLiteral("gross.tlp"));
    report("LoadProject", t.restart());

    // Every file of the project looked up as if it were an open document.
    QStringList open;
    for (const QString &entry : std::as_const(Project.Files))
        open.append(folder + entry);
    t.restart();
    int hits = 0;
    // Counts the lookups that return a non-negative index.
    for (const QString &file : std::as_const(open))
        hits += ProjectFileIndex(file) >= 0;
    report(qPrintable(QStringLiteral("ProjectFileIndex x %1 (%2 found)").arg(open.size()).arg(hits)),
           t.restart());

    Tfprojectmanager manager;
    manager.resize(300, 600);
    manager.show();
    t.restart();
    manager.projectLoaded();
    // Processing events lets the window build and paint before the time is read.
    app.processEvents();
    report("project manager: simple list built and painted", t.restart());
    manager.buildView(ProjectTree::Folders);
    app.processEvents();
    report("project manager: folder view built, expanded, painted", t.restart());
    manager.buildView(ProjectTree::FileTypes);
    app.processEvents();
    report("project manager: file-type view built and painted", t.restart());
    manager.model()->headerClicked(1);
    app.processEvents();
    report("project manager: sorted by path", t.restart());
    return 0;
}
