/*
 * Replaces the first side-pane tab with a file manager pane and connects it to the open documents,
 * the project and the settings. It also wires the commands that create new documents. The pane
 * reaches documents only through callbacks set here, and each one asks the document list for the
 * active sheet at call time. Existing settings and project-UI hooks are wrapped, so earlier
 * handlers still run before the pane updates. New documents come from either the page dialog or
 * the object gallery; a gallery choice either creates a sheet directly or triggers another menu
 * action.
 */
#include "app/ui/appwiring.h"
#include "app/ui/tfmain.h"
#include "common/config.h"
#include "documents/documenthooks.h"
#include "documents/documentlist.h"
#include "documents/fileformat.h"
#include "documents/openfiles.h"
#include "filespane/newdocument.h"
#include "filespane/ui/tfilemanagerpane.h"
#include "filespane/ui/tfnew.h"
#include "filespane/ui/tfobjects.h"
#include "projects/project.h"
#include "projects/projectcommands.h"

#include <QAction>
#include <QFileInfo>
#include <QTabWidget>

#include <Qsci/qsciscintilla.h>

namespace {

// Takes a snapshot of the open project for the new-document dialogs; with no project open, only
// open=false is set and every other field keeps its default.
NewDocumentProject currentProject()
{
    NewDocumentProject p;
    p.open = Project.isOpen();
    if (p.open) {
        p.name = Project.Name;
        p.author = Project.Author;
        p.folder = Project.ProjectFolder;
        p.templates = Project.Templates;
    }
    return p;
}

// Highlighters of the new objects: PHP and XML.
constexpr int kPhpHighlighter = 6;
constexpr int kXmlHighlighter = 7;

} // namespace

void AppWiring::wireFilesPane()
{
    Tfmain &w = m_window;
    DocumentList &docs = w.documents();

    // The old first tab is removed from the tab widget before it is deleted, then the pane takes
    // index 0 and becomes the current tab.
    auto *pane = new TFileManagerPane(w.sidePane());
    QWidget *old = w.sidePane()->widget(0);
    w.sidePane()->removeTab(0);
    delete old;
    w.sidePane()->insertTab(0, pane, QStringLiteral("Dateimanager"));
    w.sidePane()->setCurrentIndex(0);
    m_fileManager = pane;

    pane->openFile = [&docs](const QString &file) { OpenFile(docs, file); };
    pane->openFiles = [&docs](const QStringList &files) { OpenFiles(docs, files); };
    pane->activeEditor = [&docs]() -> EditorBuffer * {
        TTLEditorSheet *sheet = docs.ActiveSheet();
        return sheet ? &sheet->editor() : nullptr;
    };
    pane->activeDocumentFile = [&docs] {
        TTLEditorSheet *sheet = docs.ActiveSheet();
        // Gives an empty string for a sheet with no disk file, rather than its untitled name.
        return sheet && sheet->HasDiskFile ? sheet->FileName : QString();
    };
    pane->activeXhtml = [&docs] {
        TTLEditorSheet *sheet = docs.ActiveSheet();
        return sheet && sheet->XHTML;
    };
    pane->afterInsert = [&w] {
        if (QsciScintilla *e = w.activeEditor())
            e->setFocus();
    };
    // An empty folder tells the pane that no project is open.
    pane->projectFolder = [] { return Project.isOpen() ? Project.ProjectFolder : QString(); };
    pane->projectDirs = [] {
        return QStringList{Project.IncludeDir, Project.GraphicsDir, Project.UserDir1, Project.UserDir2};
    };
    // The path is built from the program folder, going up one level into the sibling data
    // directory.
    pane->favoritesFile = w.programFolder() + QStringLiteral("../data/fmfavorites.tld");

    w.startupHooks.loadFavorites = [pane] { pane->loadFavorites(); };
    w.startupHooks.settings.setFileManagerMask = [pane](const QString &mask) { pane->setMask(mask); };
    w.shutdownHooks.shutdownFileManager = [pane] { pane->shutdown(); };
    // The previous handler is copied in and called first, so any settings handler installed
    // earlier keeps working.
    auto previousApplied = w.settingsApplied;
    w.settingsApplied = [previousApplied, pane] {
        if (previousApplied)
            previousApplied();
        pane->setWatching(AppConfig.FMUseNotifierThread);
    };
    // Applied once now, so watching matches the configuration even before the first settings
    // change.
    pane->setWatching(AppConfig.FMUseNotifierThread);

    // Following what the open route opened.
    DocumentEnv.fileManagerRoot = [pane] { return pane->customRoot(); };
    // An empty folder clears the custom root. A non-empty folder is taken only when no root is set
    // yet and goTo succeeds, so the first folder that was opened stays the root.
    DocumentEnv.setFileManagerRoot = [pane](const QString &folder) {
        if (folder.isEmpty()) {
            pane->setCustomRoot(QString());
        } else if (pane->customRoot().isEmpty() && pane->goTo(folder, false)) {
            pane->setCustomRoot(folder);
        }
    };
    DocumentEnv.fileManagerGoTo = [pane](const QString &folder) { pane->goTo(folder, false); };

    auto previousUi = ProjectEnv.updateUi;
    // Wrapped the same way as settingsApplied: the earlier project-UI handler runs first, then the
    // pane learns whether a project is open.
    ProjectEnv.updateUi = [previousUi, pane](const ProjectUiState &state) {
        if (previousUi)
            previousUi(state);
        pane->setProjectOpen(state.closeProjectEnabled);
    };

    QAction *combo = w.action(QStringLiteral("miShowDirCombo"));
    // The action starts checked; each trigger then shows or hides the path box according to the
    // checked state.
    combo->setChecked(true);
    w.wire(QStringLiteral("miShowDirCombo"), [pane, combo] { pane->setPathBoxVisible(combo->isChecked()); });
    // Only checking the action brings the file manager tab forward; unchecking does nothing here.
    connect(w.action(QStringLiteral("miShowFileManager")), &QAction::triggered, this, [&w](bool shown) {
        if (shown)
            w.sidePane()->setCurrentIndex(0);
    });

    // The browser's favourites folder has no counterpart on this system.
    if (auto *favoriteLink = w.findChild<QAction *>(QStringLiteral("insert.favoritelink"))) {
        favoriteLink->setVisible(false);
        favoriteLink->setEnabled(false);
    }

    // New documents.
    auto create = [&docs](const QString &text, bool addToProject, int highlighter = -1) {
        TTLEditorSheet *sheet = text.isEmpty() ? docs.NewUntitledSheet()
                                               : docs.NewUntitledSheet(text);
        if (!sheet)
            return;
        sheet->AddToProjectOnSave = addToProject;
        if (highlighter >= 0)
            sheet->SetHighlighter(highlighter);
    };
    auto newDocumentDialog = [&w, create] {
        Tfnew dialog(currentProject(), &w);
        // This callback never passes a highlighter, so documents made by the page dialog always
        // get the default.
        dialog.createDocument = [create](const QString &text, bool add) { create(text, add); };
        dialog.exec();
    };
    w.wire(QStringLiteral("miNewDocument"), newDocumentDialog);
    w.wire(QStringLiteral("miNew"), [&w, create, newDocumentDialog] {
        Tfobjects gallery(w.programFolder() + QStringLiteral("../objects/"), currentProject(), &w);
        // Stops here if the gallery is cancelled or nothing is chosen.
        if (gallery.exec() != QDialog::Accepted || !gallery.chosen())
            return;
        const Tfobjects::Choice choice = *gallery.chosen();
        // A non-standard choice is a file; if it is missing or can't be read, nothing is created.
        if (!choice.standard) {
            if (!QFileInfo::exists(choice.file))
                return;
            if (const std::optional<DocumentText> doc = ReadDocument(choice.file))
                create(doc->text, false);
            return;
        }
        // An action that is missing or disabled is skipped silently, so the gallery can't run a
        // command the menu currently refuses.
        auto trigger = [&w](const char *id) {
            if (QAction *a = w.action(QLatin1String(id)); a && a->isEnabled())
                a->trigger();
        };
        switch (*choice.standard) {
        case Tfobjects::ImportAscii: trigger("miImportASCII"); break;
        case Tfobjects::ImportRtf: trigger("miImportRTF"); break;
        case Tfobjects::EmptyPage: create(QString(), false); break;
        case Tfobjects::Php: create(PhpObjectText(), false, kPhpHighlighter); break;
        case Tfobjects::NewProject: trigger("miNewProject"); break;
        case Tfobjects::PageAssistant: newDocumentDialog(); break;
        case Tfobjects::XmlSkeleton: create(XmlSkeletonText(), false, kXmlHighlighter); break;
        }
    });
}
