/*
 * Carries out the project menu commands (create, open, close, save, add files, match with the
 * folder) on the global Project, and reaches the user interface only through the ProjectEnv hooks.
 * Each hook may be left unset, and call then skips it. LoadProject and NewProject close the
 * current project first, and CloseProject saves it before anything else, so switching projects
 * always writes the old one. Work that may take long runs under BusyCursor, whose shared counter
 * lets nested scopes switch the busy state only once.
 */
#include "projects/projectcommands.h"

#include "common/config.h"
#include "common/error.h"
#include "common/filecategory.h"
#include "common/paths.h"
#include "documents/documentlist.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

// Hooks filled in by the user interface; any left empty is skipped by call.
ProjectHooks ProjectEnv;

namespace {

const QString kCaption = QStringLiteral("Tagloom");
const QString kProjectFilter = QStringLiteral("Tagloom Projekte(*.tlp)|*.tlp");

// Number of BusyCursor objects alive right now, so nested scopes switch the busy state only at the
// outermost level.
int busyDepth = 0;

QString alreadyInProjectMessage(const QString &path)
{
    return QStringLiteral("Die Datei '") + path
        + QStringLiteral("' existiert bereits im aktuellen Projekt.\n")
        + QStringLiteral("Es ist nicht möglich, eine Datei zweimal hinzuzufügen.");
}

// The two backup name forms: ".bak" and ".~" followed by the original extension.
bool isBackupName(const QString &file)
{
    const QString ext = ExtractFileExt(file);
    // The comparison keeps letter case, so ".BAK" does not count as a backup.
    return ext == u".bak" || ext.startsWith(u".~");
}

// Walks the sheets from last to first, so closing sheet i does not shift the indexes still to
// visit.
void closeProjectDocuments(DocumentList &documents)
{
    for (int i = documents.SheetCount() - 1; i >= 0; --i) {
        TTLEditorSheet *sheet = documents.SheetAt(i);
        // Project is still set when this runs from CloseProject, so the index lookup sees the
        // project being closed.
        if (!sheet || !sheet->HasDiskFile || ProjectFileIndex(sheet->FileName) == -1)
            continue;
        if (sheet->Modified) {
            const DlgButton answer = Dialogs::instance().message(
                kCaption,
                QStringLiteral("Automatisches Schließen: \"") + sheet->Caption()
                    + QStringLiteral("\" wurde geändert. Wollen sie die Änderungen speichern?"),
                DlgIcon::Question, DlgButton::Yes | DlgButton::No | DlgButton::Cancel,
                DlgButton::Yes);
            // Cancel keeps this document and the ones still to come open with
            // their changes; closing them unsaved would throw the edits away.
            if (answer == DlgButton::Cancel)
                break;
            // A document whose save failed keeps its edits open too.
            if (answer == DlgButton::Yes && !(documents.saveSheet && documents.saveSheet(i)))
                continue;
        }
        // Reached for unmodified sheets, for "No" (changes dropped), and for "Yes" after a
        // successful save.
        documents.CloseEditorSheet(i, true);
    }
}

template <typename Hook, typename... Args>
void call(const Hook &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

BusyCursor::BusyCursor()
{
    // For example, a sync inside a load goes 1 to 2 and back to 1, so the cursor does not flicker.
    if (busyDepth++ == 0)
        call(ProjectEnv.setBusy, true);
}

BusyCursor::~BusyCursor()
{
    if (--busyDepth == 0)
        call(ProjectEnv.setBusy, false);
}

// Menu and toolbar are hidden only when no project is open and the config asks to hide them;
// otherwise they stay visible but disabled.
ProjectUiState ProjectUiStateFor(const TTLProject &project)
{
    const bool open = project.isOpen();
    ProjectUiState s;
    s.projectMenuVisible = open || !AppConfig.HideMenu;
    s.projectMenuEnabled = open;
    s.projectToolbarVisible = open || !AppConfig.HideToolbar;
    s.projectToolbarEnabled = open;
    s.closeProjectEnabled = open;
    s.statusText = open ? project.Name : QStringLiteral("kein Projekt");
    s.projectName = project.Name;
    return s;
}

void UpdateProjectUI()
{
    call(ProjectEnv.updateUi, ProjectUiStateFor(Project));
}

// Returns false both when no project is open and when the write fails, and shows an error only in
// the second case.
bool SaveProject()
{
    if (!Project.isOpen())
        return false;
    if (!WriteProjectFile(Project, Project.ProjectFile)) {
        showError(QStringLiteral("Die Projektdatei \"") + Project.ProjectFile
                  + QStringLiteral("\" konnte nicht geschrieben werden. Stellen sie sicher, dass "
                                   "sie für die Datei die Schreibrechte besitzen."));
        return false;
    }
    UpdateProjectUI();
    return true;
}

void CloseProject()
{
    if (!Project.isOpen())
        return;
    // Saving comes first; a failed save is reported but does not stop the close.
    SaveProject();
    if (AppConfig.CloseCloseFiles && ProjectEnv.documents) {
        BusyCursor busy;
        closeProjectDocuments(*ProjectEnv.documents);
    }
    call(ProjectEnv.addRecentFile, Project.ProjectFile);
    // An empty Name is what marks the project as closed.
    Project = TTLProject();
    call(ProjectEnv.projectClosed);
    UpdateProjectUI();
}

bool LoadProject(const QString &path)
{
    // The previous project is closed even if reading the new one then fails, which leaves no
    // project open.
    CloseProject();
    try {
        Project = ReadProjectFile(path);
    } catch (const TLError &e) {
        showError(e.message());
        return false;
    }
    // The file list is rebuilt from disk and written before the UI and the projectLoaded hook see
    // the project.
    if (Project.AutoFiles) {
        SyncProjectWithFolder();
        SaveProject();
    }
    UpdateProjectUI();
    call(ProjectEnv.projectLoaded);
    if (AppConfig.OpenCloseOpenFiles && ProjectEnv.documents)
        ProjectEnv.documents->CloseAllSheets();
    if (AppConfig.OpenMainPage && !Project.Standardpage.isEmpty())
        call(ProjectEnv.openFile, MakeAbsolutePath(Project.Standardpage, Project.ProjectFolder));
    return true;
}

void NewProject(const QString &path)
{
    CloseProject();
    const QFileInfo info(path);
    TTLProject p;
    p.ProjectFile = info.absoluteFilePath();
    p.ProjectFolder = IncludeTrailingSlash(info.absolutePath());
    p.Name = ExtractFileName(ChangeFileExt(p.ProjectFile, {}));
    if (p.Name.isEmpty()) // a file named only ".tlp"
        p.Name = info.fileName();
    p.Author = QStringLiteral("Unbekannt");
    Project = p;
    // The project file exists on disk at once, before the options hook runs.
    SaveProject();
    UpdateProjectUI();
    call(ProjectEnv.projectLoaded);
    call(ProjectEnv.showProjectOptions);
}

void AddFilesToProject(const QStringList &paths)
{
    if (!Project.isOpen())
        return;
    // Upper-cased keys catch entries that differ only in case, also among the new paths
    // themselves: adding "a.htm" and "A.HTM" together keeps the first and warns about the second.
    QSet<QString> known;
    known.reserve(Project.Files.size() + paths.size());
    for (const QString &entry : std::as_const(Project.Files))
        known.insert(entry.toUpper());
    for (const QString &path : paths) {
        const QString entry = MakeRelativePath(Project.ProjectFolder, path);
        const QString key = entry.toUpper();
        if (known.contains(key)) {
            Dialogs::instance().message(kCaption, alreadyInProjectMessage(path), DlgIcon::Warning,
                                        DlgButton::Ok);
            continue;
        }
        known.insert(key);
        Project.Files.append(entry);
    }
    // Saved even when every path was a duplicate.
    SaveProject();
}

// Replaces Files with what ListFiles finds, leaving out the project file itself and, when
// configured, backups. It does not save; callers do that. Returns the number of entries kept.
int SyncProjectWithFolder()
{
    if (!Project.isOpen())
        return 0;
    int count = 0;
    {
        BusyCursor busy;
        const QString folder = Project.ProjectFolder;
        QStringList list;
        ListFiles(
            folder, QStringLiteral("*.*"), list,
            [&folder](const QString &entered) {
                // Progress text shows each path the listing reports, relative to the project
                // folder.
                call(ProjectEnv.showProgress, QStringLiteral("Projekt abgleichen: ")
                                                  + MakeRelativePath(folder, entered));
            },
            true);
        Project.Files.clear();
        Project.Files.reserve(list.size());
        for (const QString &file : std::as_const(list)) {
            if (SamePath(file, Project.ProjectFile))
                continue;
            if (AppConfig.DontIncludeBackups && isBackupName(file))
                continue;
            Project.Files.append(MakeRelativePath(folder, file));
        }
        count = int(Project.Files.size());
    }
    call(ProjectEnv.refreshActiveDocument);
    return count;
}

QStringList ShowFileDialog(FileDialogRequest::Mode mode, const QString &filter, bool multiSelect,
                           const QString &title)
{
    FileDialogRequest request;
    request.mode = mode;
    request.filter = filter;
    request.multiSelect = multiSelect;
    request.title = title;
    // The dialog starts in the project folder, otherwise in the folder of the active saved
    // document; for an unsaved document, or with none, no folder is set.
    if (Project.isOpen()) {
        request.folder = Project.ProjectFolder;
    } else if (ProjectEnv.documents) {
        const TTLEditorSheet *sheet = ProjectEnv.documents->ActiveSheet();
        if (sheet && sheet->HasDiskFile)
            request.folder = ExtractFilePath(sheet->FileName);
    }
    return Dialogs::instance().fileDialog(request);
}

void miNewProjectClick()
{
    const QStringList chosen = ShowFileDialog(FileDialogRequest::Save, kProjectFilter, false,
                                              QStringLiteral("Neues Projekt anlegen"));
    if (chosen.isEmpty())
        return;
    QString path = chosen.first();
    // Only ".tlp" files are opened as projects later on.
    if (ExtractFileExt(path).isEmpty())
        path += QStringLiteral(".tlp");
    NewProject(path);
}

void Projektffnen1Click()
{
    const QStringList chosen = ShowFileDialog(FileDialogRequest::Open, kProjectFilter, false,
                                              QStringLiteral("Projekt öffnen"));
    if (!chosen.isEmpty())
        LoadProject(chosen.first());
}

void miCloseProjectClick()
{
    CloseProject();
}

void miAddToProjectClick()
{
    if (!Project.isOpen())
        return;
    const QStringList chosen = ShowFileDialog(FileDialogRequest::Open,
                                              QStringLiteral("Alle Dateien|*.*"), true,
                                              QStringLiteral("Dateien hinzufügen"));
    if (chosen.isEmpty())
        return;
    AddFilesToProject(chosen);
    call(ProjectEnv.projectFilesChanged);
}

void MitVerzeichnisabgleichen1Click()
{
    if (!Project.isOpen())
        return;
    SyncProjectWithFolder();
    SaveProject();
    call(ProjectEnv.projectFilesChanged);
    // The count is the size of the list after the sync, so backups and the project file are not
    // counted.
    Dialogs::instance().message(kCaption,
                                QStringLiteral("Es wurden ") + QString::number(Project.Files.size())
                                    + QStringLiteral(" Dateien gefunden und dem Projekt hinzugefügt."),
                                DlgIcon::Question, DlgButton::Ok);
}

// When AutoDisableReadOnly is set, a read-only project is loaded without touching its permissions.
// Otherwise the owner write bit is added, and only if that fails is the load refused.
bool OpenProjectFromOpenRoute(const QString &path)
{
    QFile file(path);
    const bool readOnly = file.exists() && !(file.permissions() & QFileDevice::WriteOwner);
    if (readOnly && !AppConfig.AutoDisableReadOnly
        && !file.setPermissions(file.permissions() | QFileDevice::WriteOwner)) {
        Dialogs::instance().message(
            kCaption,
            QStringLiteral("Das Projekt \"") + path
                + QStringLiteral("\" ist schreibgeschützt. Schreibgeschütze Projekte ")
                + QStringLiteral("können nicht geladen werden. Entfernen sie den Schreibschutz "
                                 "und laden sie das Projekt ")
                + QStringLiteral("erneut."),
            DlgIcon::Information, DlgButton::Ok);
        return false;
    }
    return LoadProject(path);
}

// Does nothing when no standard project is set or its file is missing. Otherwise it loads through
// the openFile hook when one is set, and throws if no project is open afterwards or the load
// threw.
void OpenStandardProject()
{
    const QString file = AppConfig.StandardProject;
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    bool failed = false;
    try {
        if (ProjectEnv.openFile)
            ProjectEnv.openFile(file);
        else
            OpenProjectFromOpenRoute(file);
        failed = !Project.isOpen();
    } catch (const TLError &) {
        failed = true;
    }
    if (failed)
        throw TLError(QStringLiteral("Das Standardprojekt konnte nicht geladen werden."));
}

// The first template, resolved against the project folder; nothing when no project is open, the
// list is empty, or the path is not a regular file.
std::optional<QString> DefaultTemplateFile()
{
    if (!Project.isOpen() || Project.Templates.isEmpty())
        return std::nullopt;
    const QString file = MakeAbsolutePath(Project.Templates.first(), Project.ProjectFolder);
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    return file;
}

// Only files not yet listed are added. The project is then saved, listeners are told, and the user
// is informed.
void AddSavedDocumentToProject(const QString &fileName)
{
    if (!Project.isOpen() || ProjectFileIndex(fileName) != -1)
        return;
    Project.Files.append(MakeRelativePath(Project.ProjectFolder, fileName));
    SaveProject();
    call(ProjectEnv.projectFilesChanged);
    Dialogs::instance().message(kCaption,
                                QStringLiteral("Das Dokument wurde dem aktuellen Projekt hinzugefügt."),
                                DlgIcon::Information, DlgButton::Ok);
}
