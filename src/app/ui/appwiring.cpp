#include "app/ui/appwiring.h"

#include "app/settings.h"
#include "app/ui/tflaunchfirsttime.h"
#include "app/ui/tfmain.h"
#include "common/dialogs.h"
#include "documents/documentlist.h"
#include "documents/ui/tfunsaved.h"

#include <QCheckBox>

AppWiring::AppWiring(Tfmain &window)
    : QObject(&window)
    , m_window(window)
{
    DocumentList &docs = window.documents();
    docs.askUnsaved = [&window](const QStringList &names) { return Tfunsaved::ask(names, &window); };
}

void AppWiring::runFirstRun(const std::function<void(Tflaunchfirsttime &)> &fileTypeDialog)
{
    Dialogs &d = Dialogs::instance();
    AppConfig.CheckUpdates = d.question(
        QStringLiteral("Tagloom"),
        QStringLiteral("Sie starten Tagloom nun zum ersten Mal. Soll Tagloom in Zukunft "
                       "selbständig prüfen ob neue Updates zur Verfügung stehen und sie "
                       "darüber informieren?\rSie können dies auch nachträglich in den "
                       "Einstellungen entscheiden."));
    AppConfig.CheckNews = d.question(
        QStringLiteral("Tagloom"),
        QStringLiteral("Soll beim Starten nach Neuigkeiten rund um Tagloom (z.B. aktuelle "
                       "Betas) gesucht und falls vorhanden angezeigt werden?\rSie können "
                       "dies auch nachträglich in den Einstellungen entscheiden."));
    Tflaunchfirsttime types(&m_window);
    if (fileTypeDialog)
        fileTypeDialog(types);
    else
        types.exec();
    if (m_window.startupHooks.registerFileTypes)
        m_window.startupHooks.registerFileTypes();
    if (types.registerIE()->isChecked() && registerAsSourceEditor)
        registerAsSourceEditor();
    WriteConfiguration();
}
