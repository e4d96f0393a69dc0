#include "app/startup.h"
#include "app/ui/appwiring.h"
#include "app/ui/assembly.h"
#include "app/ui/qtdialogs.h"
#include "app/ui/tfmain.h"
#include "app/ui/tfsplash.h"
#include "checking/checkcommand.h"
#include "common/dialogs.h"
#include "projects/includecommand.h"
#include "platform/handoffchannel.h"
#include "platform/instancelock.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Site builds check pages without a window, a display or the instance lock.
    if (argc > 1 && qstrcmp(argv[1], "--check") == 0) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout), err(stderr);
        return RunCheckCommand(app.arguments().mid(2),
                               QCoreApplication::applicationDirPath() + QStringLiteral("/../html/"),
                               out, err);
    }
    if (argc > 1 && qstrcmp(argv[1], "--update-includes") == 0) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout), err(stderr);
        return RunUpdateIncludesCommand(app.arguments().mid(2), out, err);
    }
    // The embedded preview cannot sandbox itself when run as root.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The embedded preview shares its GL context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagloom"));
    InstallGermanTranslations(app);
    const QStringList args = app.arguments().mid(1);

    InstanceLock lock(kServiceName);
    QtDialogs dialogs;
    Dialogs::install(&dialogs);
    QString handOffFailure;
    if (SingleInstanceHandOff(lock, args, &handOffFailure)) {
        if (handOffFailure.isEmpty())
            return 0;
        Dialogs::instance().message(QStringLiteral("Tagloom"), handOffFailure, DlgIcon::Error, DlgButton::Ok);
        return 1;
    }
    // From the moment the lock is ours a second start may hand over its files;
    // they wait for the window.
    auto handoff = std::make_unique<HandoffServer>(kServiceName, kTopicName, nullptr);
    handoff->listen();

    auto *splash = new Tfsplash;
    splash->show();
    QApplication::processEvents();
    splash->SetSplashStatus(QStringLiteral("Erzeuge Fenster..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);

    Tfmain window(QCoreApplication::applicationDirPath() + u'/');
    AppWiring &wiring = AssembleMainWindow(window);
    const bool started = window.FormCreate(args, [splash](const QString &text) {
        splash->SetSplashStatus(text);
    });
    QApplication::restoreOverrideCursor();
    splash->SetSplashStatus(QString());
    delete splash;
    if (!started)
        return 1;
    window.startHandoffServer(std::move(handoff));
    ShowMainWindow(window, wiring);
    const int rc = app.exec();
    lock.unlock();
    return rc;
}
