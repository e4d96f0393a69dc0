/*
 * Connects the document list, the document environment callbacks, the file menu and the toolbar's
 * open button to the main window, then hands the remaining areas to the private wire methods in a
 * fixed order. Most commands are lambdas that capture the window and its document list by
 * reference and act on the active sheet or index at the moment they run. runFirstRun asks the
 * first-run questions, runs the file-type dialog, calls the registration hooks and writes the
 * configuration.
 */
#include "app/ui/appwiring.h"

#include "app/settings.h"
#include "common/config.h"
#include "app/ui/extensionswiring.h"
#include "app/ui/tflaunchfirsttime.h"
#include "app/ui/tfmain.h"
#include "common/dialogs.h"
#include "documents/documentlist.h"
#include "documents/documenthooks.h"
#include "documents/openfiles.h"
#include "documents/recentfiles.h"
#include "documents/savefiles.h"
#include "documents/ui/documentjournal.h"
#include "documents/ui/tfgoto.h"
#include "documents/ui/ttextsearchdialog.h"
#include "documents/ui/recentfilesmenu.h"
#include "documents/ui/tfopenurl.h"
#include "documents/ui/tfreload.h"
#include "documents/ui/tfunsaved.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>

// The window is the QObject parent, so the window deletes this object.
AppWiring::AppWiring(Tfmain &window)
    : QObject(&window)
    , m_window(window)
{
    DocumentList &docs = window.documents();
    ConnectDocumentList(docs);
    docs.askUnsaved = [&window](const QStringList &names) { return Tfunsaved::ask(names, &window); };

    // QApplication stacks override cursors: each setBusy(true) pushes one and each setBusy(false)
    // pops one, so the calls must come in pairs.
    DocumentEnv.setBusy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    DocumentEnv.activeSheetChanged = [&window] { window.tabeditorsChange(); };
    // The status text goes to the window's status panel 5.
    DocumentEnv.setStatusText = [&window](const QString &text) { window.statusPanel(5)->setText(text); };

    window.openFilesHook = [&docs](const QStringList &files) { OpenFiles(docs, files); };
    DocumentEnv.askMissingFile = [&window](const QString &file) { return Tfreload::ask(file, &window); };
    // The same recent-files list is attached to two menus: the file menu's submenu here and the
    // toolbar drop-down below. The "wired" property is set on the actions this class connects.
    AttachRecentFilesMenu(window.menu(QStringLiteral("miRecent")), docs);
    window.action(QStringLiteral("miRecent"))->setProperty("wired", true);
    // "Zuletzt geöffnet" is offered only while the list holds a file.
    connect(window.menu(QStringLiteral("miFile")), &QMenu::aboutToShow, this, [&window] {
        // The list is read again each time the file menu opens, so the submenu's state follows the
        // current list.
        window.action(QStringLiteral("miRecent"))->setEnabled(!RecentFileList().isEmpty());
    });
    // The toolbar's "Öffnen" drops down the same list.
    auto *recentDropDown = new QMenu(&window);
    recentDropDown->setObjectName(QStringLiteral("PUrecentfiles"));
    AttachRecentFilesMenu(recentDropDown, docs);
    QToolBar *fileBand = window.toolbar(QStringLiteral("tbfile"));
    QAction *openButton = fileBand->findChild<QAction *>(QStringLiteral("tbbmiopen"));
    // If the toolbar shows no tool button for the open action, the cast yields null and the button
    // gets no drop-down.
    if (auto *open = qobject_cast<QToolButton *>(fileBand->widgetForAction(openButton))) {
        open->setMenu(recentDropDown);
        // With MenuButtonPopup the button's main part still runs the open command, and only its
        // arrow shows the list.
        open->setPopupMode(QToolButton::MenuButtonPopup);
    }
    window.wire(QStringLiteral("miOpenURL"), [&window, &docs] { Tfopenurl::run(docs, &window); });

    m_journal = new DocumentJournal(docs, this);
    auto *autoSave = new AutoSaveTimer(docs, this);
    // The timer re-reads its setting whenever the window reports a change; the int argument is
    // ignored.
    window.autoSaveTimerChanged = [autoSave](int) { autoSave->apply(); };

    // Opening and saving.
    window.wire(QStringLiteral("miopen"), [&docs] { OpenWithDialog(docs); });
    window.wire(QStringLiteral("miReload"), [&docs] { ReloadActiveSheet(docs); });
    window.wire(QStringLiteral("miOpenFileAtCursor"), [&docs] { OpenFileAtCursor(docs); });
    // The save commands take the index that is active when the command runs, not when it was
    // wired.
    window.wire(QStringLiteral("misave"), [&docs] { SaveSheet(docs, docs.ActiveIndex()); });
    window.wire(QStringLiteral("misaveas"), [&docs] { SaveSheetAs(docs, docs.ActiveIndex()); });
    window.wire(QStringLiteral("misaveall"), [&docs] { SaveAllSheets(docs); });
    window.wire(QStringLiteral("miCreateBackup"), [&docs] { CreateBackup(docs, docs.ActiveIndex()); });
    window.wire(QStringLiteral("miRestoreBackup"), [&docs] { RestoreBackup(docs, docs.ActiveIndex()); });
    window.wire(QStringLiteral("miFormatDOS"), [&docs] { SetFileFormat(docs, LineEnd::CrLf); });
    window.wire(QStringLiteral("miFormatUNIX"), [&docs] { SetFileFormat(docs, LineEnd::Lf); });
    window.wire(QStringLiteral("miFormatMac"), [&docs] { SetFileFormat(docs, LineEnd::Cr); });
    window.wire(QStringLiteral("miNoAutoSave"), [&docs] { ToggleAutoSave(docs); });

    // Search inside the document.
    auto onSheet = [&window](auto f) {
        return [&window, f] {
            if (TTLEditorSheet *sheet = window.ActiveSheet())
                f(*sheet);
        };
    };
    window.wire(QStringLiteral("miSearch"),
                onSheet([&window](TTLEditorSheet &s) { ShowSearchDialog(&window, s, false); }));
    window.wire(QStringLiteral("miReplace"),
                onSheet([&window](TTLEditorSheet &s) { ShowSearchDialog(&window, s, true); }));
    window.wire(QStringLiteral("miSearchAgain"),
                onSheet([&window](TTLEditorSheet &s) { SearchAgain(&window, s); }));
    window.wire(QStringLiteral("miGoto"),
                onSheet([&window](TTLEditorSheet &s) { ShowGotoDialog(&window, s); }));

    // The HTML documentation: the local copy of the settings, else the online one.
    window.wire(QStringLiteral("miHTMLDocumentation"), [] {
        // A configured local copy is opened as a file URL; when the setting is empty, the online
        // reference opens instead.
        QDesktopServices::openUrl(AppConfig.HTMLDocumentation.isEmpty()
                                      ? QUrl(QStringLiteral("https://wiki.selfhtml.org/"))
                                      : QUrl::fromLocalFile(AppConfig.HTMLDocumentation));
    });

    // The About window: program name and version.
    window.wire(QStringLiteral("miAbout"), [&window] {
        QMessageBox::about(&window, QStringLiteral("Info..."),
                           QStringLiteral("<b>Tagloom 1.4b</b><p>Ein Editor für Webseiten, die von "
                                          "Hand geschrieben werden.</p>"));
    });

    wireAuthoring();
    wireTagTools();
    wireProjects();
    wireChecking();
    wireProjectWork();
    wirePreferences();
    wireFilesPane();
    wireColoursAndInfo();
    // m_extensions is created between these calls: wirePreview and wireIo run with extensions()
    // already valid, while the wire methods before this line would dereference a null pointer if
    // they called it.
    m_extensions = new ExtensionsWiring(window, *this);
    wirePreview();
    wireIo();

    // Files that changed on disk are looked at whenever the program comes back.
    connect(qApp, &QApplication::applicationStateChanged, this, [&docs](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            CheckFilesOnDisk(docs);
    });
}

void AppWiring::runFirstRun(const std::function<void(Tflaunchfirsttime &)> &fileTypeDialog)
{
    Dialogs &d = Dialogs::instance();
    // Each answer goes straight into AppConfig; both are saved by WriteConfiguration at the end.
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
    // The dialog's result is not checked: the hooks below run however it was closed.
    if (fileTypeDialog)
        fileTypeDialog(types);
    else
        types.exec();
    if (m_window.startupHooks.registerFileTypes)
        m_window.startupHooks.registerFileTypes();
    // The source-editor registration runs only when the check box is ticked and a registration
    // callback has been set.
    if (types.registerIE()->isChecked() && registerAsSourceEditor)
        registerAsSourceEditor();
    WriteConfiguration();
}
