#include "app/startup.h"
#include "app/ui/appwiring.h"
#include "app/ui/qtdialogs.h"
#include "app/ui/tfmain.h"
#include "app/ui/tfsplash.h"
#include "common/dialogs.h"
#include "platform/instancelock.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    // The embedded preview cannot sandbox itself when run as root.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom"));
    const QStringList args = app.arguments().mid(1);

    InstanceLock lock(kServiceName);
    if (SingleInstanceHandOff(lock, args))
        return 0;

    QtDialogs dialogs;
    Dialogs::install(&dialogs);

    auto *splash = new Tfsplash;
    splash->show();
    QApplication::processEvents();
    splash->SetSplashStatus(QStringLiteral("Erzeuge Fenster..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);

    Tfmain window(QCoreApplication::applicationDirPath() + u'/');
    AppWiring wiring(window);
    const bool started = window.FormCreate(args, [splash](const QString &text) {
        splash->SetSplashStatus(text);
    });
    QApplication::restoreOverrideCursor();
    splash->SetSplashStatus(QString());
    delete splash;
    if (!started)
        return 1;
    window.startHandoffServer();
    window.show();

    if (window.firstRun)
        wiring.runFirstRun();
    const int rc = app.exec();
    lock.unlock();
    return rc;
}
