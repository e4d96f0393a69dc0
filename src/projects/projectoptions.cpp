/*
 * Converts between the open project's record and the form the project options dialog edits, and
 * writes the dialog's result back. ProjectOptionsFromProject turns stored backslash-n pairs into
 * real line breaks and stored folders into absolute paths. ApplyProjectOptions reverses both,
 * updates the StandardProject setting, and then either saves the project or, when Project no
 * longer reports itself open, replaces it with an empty one. The file-table and template helpers
 * work on the dialog's own copies before OK, and each refuses an entry already present, ignoring
 * letter case, with a warning box.
 */
#include "projects/projectoptions.h"

#include "common/config.h"
#include "common/dialogs.h"
#include "common/filecategory.h"
#include "common/paths.h"
#include "projects/projectcommands.h"

#include <QSet>



namespace {

// The record keeps line breaks as the two characters backslash and n.
QString fromStoredLines(QString text)
{
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

QString toStoredLines(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Each CR, LF or CRLF becomes one backslash-n pair: "a\r\nb\rc" is stored as "a\nb\nc" in that
    // two-character form. Skipping the LF after a CR keeps a Windows line break from counting
    // twice.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            out += QStringLiteral("\\n");
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString shownFolder(const QString &stored, const QString &projectFolder)
{
    // An empty stored value stays an empty field; anything else is resolved against the project
    // folder for display.
    return stored.isEmpty() ? QString() : MakeAbsolutePath(stored, projectFolder);
}

void warn(const QString &text)
{
    Dialogs::instance().message(QStringLiteral("Tagloom"), text, DlgIcon::Warning, DlgButton::Ok);
}

} // namespace

QString ProjectFileRow::folder() const
{
    return ExtractFilePath(entry);
}

ProjectFileRow ProjectFileRowFor(const QString &entry)
{
    return ProjectFileRow{ExtractFileName(entry), CategoryName(FileCategory(entry)), entry};
}

ProjectOptionsData ProjectOptionsFromProject(const TTLProject &p)
{
    // The hourglass stays on until the data is returned, since every Files entry is classified by
    // FileCategory for its row.
    BusyCursor busy;
    ProjectOptionsData d;
    d.name = p.Name;
    d.projectFolder = p.ProjectFolder;
    d.author = p.Author;
    d.description = fromStoredLines(p.Description);
    d.autoFiles = p.AutoFiles;
    // The tick is derived, not stored in the project: it is on only when the setting names exactly
    // this project's file.
    d.isStandardProject = AppConfig.StandardProject == p.ProjectFile;
    d.internet = p.Internet;
    d.email = p.Email;
    d.copyright = p.Copyright;
    d.contact = fromStoredLines(p.Contact);
    d.includeDir = shownFolder(p.IncludeDir, p.ProjectFolder);
    d.graphicsDir = shownFolder(p.GraphicsDir, p.ProjectFolder);
    d.userDir1 = shownFolder(p.UserDir1, p.ProjectFolder);
    d.userDir2 = shownFolder(p.UserDir2, p.ProjectFolder);
    d.startPage = shownFolder(p.Standardpage, p.ProjectFolder);
    d.templates = p.Templates;
    d.files.reserve(p.Files.size());
    for (const QString &entry : p.Files)
        d.files.append(ProjectFileRowFor(entry));
    return d;
}

QString StoredProjectFolder(const QString &text, const QString &projectFolder)
{
    if (text.isEmpty())
        return {};
    const QString folder = normalizeSeparators(text);
    if (SamePath(folder, projectFolder))
        return QStringLiteral("./");
    return IncludeTrailingSlash(MakeAbsolutePath(folder, projectFolder));
}

void ApplyProjectOptions(const ProjectOptionsData &d)
{
    TTLProject &p = Project;
    p.Name = d.name;
    p.Author = d.author;
    p.Internet = d.internet;
    p.Email = d.email;
    p.Copyright = d.copyright;
    p.Description = toStoredLines(d.description);
    p.Contact = toStoredLines(d.contact);
    p.AutoFiles = d.autoFiles;
    // Unlike the folder fields, the start page is stored relative to the project folder.
    p.Standardpage = MakeRelativePath(p.ProjectFolder, normalizeSeparators(d.startPage));
    p.IncludeDir = StoredProjectFolder(d.includeDir, p.ProjectFolder);
    p.GraphicsDir = StoredProjectFolder(d.graphicsDir, p.ProjectFolder);
    p.UserDir1 = StoredProjectFolder(d.userDir1, p.ProjectFolder);
    p.UserDir2 = StoredProjectFolder(d.userDir2, p.ProjectFolder);

    // Settings are written only when the tick changed. Unticking clears the setting only if it
    // named this project; a setting naming another project is left alone.
    const bool isStandard = AppConfig.StandardProject == p.ProjectFile;
    if (d.isStandardProject != isStandard) {
        AppConfig.StandardProject = d.isStandardProject ? p.ProjectFile : QString();
        if (ProjectEnv.writeSettings)
            ProjectEnv.writeSettings();
    }

    // The dialog's rows replace Files wholesale, so their order becomes the list order.
    p.Files.clear();
    p.Files.reserve(d.files.size());
    for (const ProjectFileRow &row : d.files)
        p.Files.append(row.entry);
    p.Templates = d.templates;

    // Hooks run before UpdateProjectUI, so the project manager has dropped its view when the menus
    // are recomputed.
    if (!p.isOpen()) {
        // An emptied name closes the project without saving; its file stays.
        Project = TTLProject();
        if (ProjectEnv.projectClosed)
            ProjectEnv.projectClosed();
        UpdateProjectUI();
        return;
    }
    // The project manager is told after the save, so its view is rebuilt from the new Files.
    SaveProject();
    if (ProjectEnv.projectFilesChanged)
        ProjectEnv.projectFilesChanged();
}

void AddProjectFileRows(QList<ProjectFileRow> &rows, const QStringList &files,
                        const QString &projectFolder)
{
    // Keys are upper-cased: "Index.htm" and "INDEX.HTM" count as one entry. Each accepted file
    // joins the set too, so a duplicate inside `files` itself is also refused.
    QSet<QString> known;
    for (const ProjectFileRow &row : std::as_const(rows))
        known.insert(row.entry.toUpper());
    for (const QString &file : files) {
        const QString entry = MakeRelativePath(projectFolder, file);
        if (known.contains(entry.toUpper())) {
            warn(QStringLiteral("Die Datei '") + file
                 + QStringLiteral("' existiert bereits im aktuellen Projekt.\n")
                 + QStringLiteral("Es ist nicht möglich, eine Datei zweimal hinzuzufügen."));
            continue;
        }
        known.insert(entry.toUpper());
        rows.append(ProjectFileRowFor(entry));
    }
}

void AddProjectTemplates(QStringList &templates, const QStringList &files,
                         const QString &projectFile)
{
    for (const QString &file : files) {
        // Relative to the project file, not the project folder as the file rows are.
        const QString entry = MakeRelativePath(projectFile, file);
        if (templates.contains(entry, Qt::CaseInsensitive)) {
            warn(QStringLiteral("Die Datei '") + file + QStringLiteral("' ist bereits eine Vorlage."));
            continue;
        }
        templates.append(entry);
    }
}

void MakeDefaultTemplate(QStringList &templates, int index)
{
    // Index 0 or out of range does nothing. It is a swap, not a move: [a, b, c] with index 2 gives
    // [c, b, a].
    if (index > 0 && index < templates.size())
        templates.swapItemsAt(0, index);
}
