/*
 * Creates the main window's wiring, installs the German Qt translations, and shows the window with
 * the first-run and recovery steps in a fixed order. During a first run, ShowMainWindow holds the
 * first paint until runFirstRun has finished, so the first-paint work waits for the first-run
 * answers. Recovery is offered after that.
 */
#include "app/ui/assembly.h"

#include "app/ui/appwiring.h"
#include "app/ui/tfmain.h"
#include "documents/ui/documentjournal.h"
#include "documents/ui/tfrecover.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InstallGermanTranslations(QCoreApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale german(QLocale::German, QLocale::Germany);
    // "qt" pulls in qtbase and the other modules' catalogues that are installed.
    for (const char *catalogue : {"qt", "qtbase"}) {
        auto *t = new QTranslator(&app);
        // A catalogue that fails to load is deleted and not installed.
        if (t->load(german, QLatin1String(catalogue), QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
}

AppWiring &AssembleMainWindow(Tfmain &window)
{
    return *new AppWiring(window);
}

void ShowMainWindow(Tfmain &window, AppWiring &wiring,
                    const std::function<void(Tflaunchfirsttime &)> &fileTypeDialog)
{
    window.startHandoffServer();
    window.setFirstPaintHeld(window.firstRun);
    window.show();
    if (window.firstRun) {
        wiring.runFirstRun(fileTypeDialog);
        window.setFirstPaintHeld(false);
    }
    // What a run that did not end cleanly left behind.
    OfferRecovery(window.documents(), *wiring.journal(), &window);
}
