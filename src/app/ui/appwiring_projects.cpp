/*
 * Connects the project part to the main window through the ProjectEnv and DocumentEnv hooks,
 * creates the docked project manager, and wires the project menu items and the start-up and
 * shutdown hooks. ProjectEnv is filled before the manager is created, because the manager copies
 * openFile and showProjectOptions from it and then attaches to it. The busy hook is copied from
 * DocumentEnv, so DocumentEnv.setBusy must already be set when this runs.
 */
#include "app/settings.h"
#include "app/ui/appwiring.h"
#include "app/ui/tfmain.h"
#include "common/config.h"
#include "documents/documenthooks.h"
#include "documents/documentlist.h"
#include "documents/openfiles.h"
#include "documents/recentfiles.h"
#include "projects/project.h"
#include "projects/projectcommands.h"
#include "projects/ui/tfprojectmanager.h"
#include "projects/ui/tfprojectoptions.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

void AppWiring::wireProjects()
{
    Tfmain &w = m_window;
    DocumentList &docs = w.documents();
    ProjectEnv.documents = &docs;
    ProjectEnv.updateUi = [&w](const ProjectUiState &state) {
        w.setProjectName(state.projectName);
        w.action(QStringLiteral("miCloseProject"))->setEnabled(state.closeProjectEnabled);
        w.tabeditorsChange();
    };
    ProjectEnv.showProgress = [&w](const QString &text) {
        // Progress text is dropped while the window is hidden. Otherwise it goes to status panel
        // 5, is repainted, and pending events are processed without user input, so the text shows
        // during long work without letting the user act.
        if (!w.isVisible())
            return;
        w.statusPanel(5)->setText(text);
        w.statusBar()->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The std::function is copied now, so a later change to DocumentEnv.setBusy does not reach
    // ProjectEnv.
    ProjectEnv.setBusy = DocumentEnv.setBusy;
    ProjectEnv.openFile = [&docs](const QString &file) { OpenFile(docs, file); };
    ProjectEnv.addRecentFile = [](const QString &file) { RecentFileList().add(file); };
    ProjectEnv.refreshActiveDocument = [&w] { w.tabeditorsChange(); };
    ProjectEnv.writeSettings = [] { WriteConfiguration(); };
    ProjectEnv.showProjectOptions = [&w] { Tfprojectoptions::miProjectPropertiesClick(&w); };

    // A tool window docked at the side (or floating, as it was left last time),
    // never a bare child over the menu bar.
    auto *manager = new Tfprojectmanager(&w);
    w.addDockWidget(Qt::RightDockWidgetArea, manager);
    // The restored placement is applied before hide(), so the manager starts hidden and keeps that
    // placement for when the menu item shows it.
    manager->restorePlacement();
    manager->hide();
    manager->openFile = ProjectEnv.openFile;
    manager->showProjectOptions = ProjectEnv.showProjectOptions;
    manager->attachTo(ProjectEnv);

    DocumentEnv.loadProject = [](const QString &path) { OpenProjectFromOpenRoute(path); };
    // The project part shows its own message when it adds the document.
    DocumentEnv.addToProject = [](const QString &file) {
        AddSavedDocumentToProject(file);
        return false;
    };

    w.wire(QStringLiteral("miNewProject"), [] { miNewProjectClick(); });
    w.wire(QStringLiteral("Projektffnen1"), [] { Projektffnen1Click(); });
    w.wire(QStringLiteral("miCloseProject"), [] { miCloseProjectClick(); });
    w.wire(QStringLiteral("Projektschlieen1"), [] { miCloseProjectClick(); });
    w.wire(QStringLiteral("miAddToProject"), [] { miAddToProjectClick(); });
    w.wire(QStringLiteral("MitVerzeichnisabgleichen1"), [] { MitVerzeichnisabgleichen1Click(); });
    w.wire(QStringLiteral("miProjectOptions"), [&w] { Tfprojectoptions::miProjectPropertiesClick(&w); });
    w.wire(QStringLiteral("miProjectManager"), [manager] { manager->Projektmanageranzeigen1Click(); });

    w.startupHooks.updateProjectUI = [] { UpdateProjectUI(); };
    w.shutdownHooks.closeProject = [] { CloseProject(); };
    w.openStandardProject = [] { OpenStandardProject(); };
    // Returns nullopt when there is no default template file or it cannot be opened; otherwise it
    // returns the whole file decoded as UTF-8.
    w.projectTemplateText = []() -> std::optional<QString> {
        const std::optional<QString> file = DefaultTemplateFile();
        if (!file)
            return std::nullopt;
        QFile f(*file);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(f.readAll());
    };
}
