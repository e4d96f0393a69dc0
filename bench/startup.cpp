// Start-up of the editor until the first paint of its main window, without a
// document: the program's own main() steps in one process.
//   bench_startup [runs]     (under xvfb-run, or with QT_QPA_PLATFORM=offscreen)
#include "app/ui/appwiring.h"
#include "app/ui/qtdialogs.h"
#include "app/ui/tfmain.h"
#include "platform/registrystore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer total;
    total.start();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    const qint64 appReady = total.elapsed();
    QtDialogs dialogs;
    Dialogs::install(&dialogs);

    QTemporaryDir registry;
    // A second start: settings exist, no first-run questions.
    RegistryStore::setInstanceFolder(registry.path());
    {
        Tfmain warm(QStringLiteral(TREE) + QStringLiteral("/bin/"));
        AppWiring wiring(warm);
        warm.FormCreate({}, {});
    }
    std::printf("QApplication ready after %lld ms\n", static_cast<long long>(appReady));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        Tfmain window(QStringLiteral(TREE) + QStringLiteral("/bin/"));
        AppWiring wiring(window);
        if (!window.FormCreate({}, {}))
            return 1;
        const qint64 created = t.elapsed();
        QEventLoop loop;
        QObject::connect(&window, &Tfmain::firstPaint, &loop, &QEventLoop::quit);
        window.show();
        loop.exec();
        std::printf("run %d: main window created %lld ms, first paint %lld ms\n", i + 1,
                    static_cast<long long>(created), static_cast<long long>(t.elapsed()));
    }
    return 0;
}
