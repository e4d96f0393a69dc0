#pragma once

#include "common/dialogs.h"
#include "projects/project.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DocumentList;

// What the main window shows about the project.
struct ProjectUiState {
    bool projectMenuVisible = true;
    bool projectMenuEnabled = false;
    bool projectToolbarVisible = true;
    bool projectToolbarEnabled = false;
    // "Projekt schließen" and the file manager's project-folder button.
    bool closeProjectEnabled = false;
    // Status panel 4.
    QString statusText;
    // For the title ("Tagloom 1.4b - [ Name ]" in one of the title modes).
    QString projectName;
};

// The menu and toolbar rule of the settings HideMenu and HideToolbar; the main
// window applies it again whenever the active document changes.
ProjectUiState ProjectUiStateFor(const TTLProject &project);

// The places the project commands reach outside this subsystem. The main window
// fills them in; tests record them. Unset hooks are skipped.
struct ProjectHooks {
    DocumentList *documents = nullptr;
    // Applies the state and refreshes the title.
    std::function<void(const ProjectUiState &)> updateUi;
    // Status panel 5 during synchronisation, repainted at once (and pending
    // window messages run) while the main window is visible.
    std::function<void(const QString &)> showProgress;
    // The hourglass cursor on and off.
    std::function<void(bool)> setBusy;
    // The general open route for one file.
    std::function<void(const QString &)> openFile;
    std::function<void(const QString &)> addRecentFile;
    // Refreshes the active document's state in the main window.
    std::function<void()> refreshActiveDocument;
    // The project manager: a project was loaded, was closed, or its file list
    // changed (rebuild the current view when it is active).
    std::function<void()> projectLoaded;
    std::function<void()> projectClosed;
    std::function<void()> projectFilesChanged;
    // Runs the project options dialog ("Projekteinstellungen").
    std::function<void()> showProjectOptions;
    // Writes every setting at once.
    std::function<void()> writeSettings;
};

extern ProjectHooks ProjectEnv;

// The hourglass for the lifetime of the object.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

void UpdateProjectUI();

// Closes the open project, then reads `path`; false (with an error box naming the
// file) when it cannot be read, leaving no project open.
bool LoadProject(const QString &path);
// False after the error box when the file could not be written; the previous
// file stays as it was.
bool SaveProject();
void CloseProject();
void NewProject(const QString &path);
void AddFilesToProject(const QStringList &paths);
// Rebuilds Files from the project folder; returns the number of files.
int SyncProjectWithFolder();

// Runs a main-window file dialog: the initial folder is the project folder, or
// the folder of the active document. Empty when the user cancelled.
QStringList ShowFileDialog(FileDialogRequest::Mode mode, const QString &filter, bool multiSelect,
                           const QString &title);

// The menu commands.
void miNewProjectClick();
void Projektffnen1Click();
void miCloseProjectClick();
void miAddToProjectClick();
void MitVerzeichnisabgleichen1Click();

// A ".tlp" file reached through the general open route: a read-only file is made
// writable first (unless the route has tried already). False when skipped.
bool OpenProjectFromOpenRoute(const QString &path);

// Start-up without command-line arguments: loads the standard project through
// the open route. Throws TLError "Das Standardprojekt konnte nicht geladen
// werden." when that fails.
void OpenStandardProject();
// The default template for a new untitled document at start-up, when the open
// project names one that exists.
std::optional<QString> DefaultTemplateFile();

// A document saved for the first time that asked to join the project.
void AddSavedDocumentToProject(const QString &fileName);
