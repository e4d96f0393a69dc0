#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class IniFile;

// The open project: a named set of files below the folder of its project file.
// Paths in memory use "/"; relative ones are written with "\" (see storedPath).
struct TTLProject {
    // The project counts as open exactly while Name is not empty.
    QString Name;
    // Folder of the project file, with a trailing "/". Not stored in the file.
    QString ProjectFolder;
    // Full path of the project file. Not stored in the file.
    QString ProjectFile;
    QString Author;
    // Line breaks are kept as the two characters "\n".
    QString Description;
    bool AutoFiles = false;
    // Start page relative to ProjectFolder; empty for none.
    QString Standardpage;
    // The folders: absolute, or "./" for the project folder; end with "/" when set.
    QString IncludeDir;
    QString GraphicsDir;
    QString UserDir1;
    QString UserDir2;
    QString Internet;
    QString Email;
    QString Copyright;
    // Line breaks kept as "\n", like Description.
    QString Contact;
    // Relative to ProjectFolder (absolute when the file lies elsewhere).
    QStringList Files;
    // Templates for new documents; the first is the default.
    QStringList Templates;

    bool isOpen() const { return !Name.isEmpty(); }
    bool operator==(const TTLProject &) const = default;
};

extern TTLProject Project;

constexpr qint32 kProjectFormatNumber = 1402;

// The binary project file. Folders and file entries are written in stored form.
QByteArray ProjectToBytes(const TTLProject &project);
// Throws TLError naming `fileName` when the bytes end early or a length or count
// does not fit the rest of them. ProjectFolder and ProjectFile stay empty.
TTLProject ProjectFromBytes(const QByteArray &bytes, const QString &fileName);

// The older INI form, read only: an INI file with a "Project" section. A
// "TemplateFile" value is appended to Templates and removed from the file at once.
bool IsLegacyProject(const QByteArray &bytes);
TTLProject ReadLegacyProject(const QString &fileName);
// The same from a file already read; may rewrite it (see the template key).
TTLProject ReadLegacyProject(IniFile &ini);

// Reads either form from disk and fills ProjectFolder and ProjectFile. Throws
// TLError with the message to show when the file cannot be read or is damaged.
TTLProject ReadProjectFile(const QString &fileName);
// Writes through a temporary file, so a failed write keeps the previous file.
// A file without the owner's write bit counts as not writable.
bool WriteProjectFile(const TTLProject &project, const QString &fileName);

// Relative paths in project files separate with "\"; absolute ones and web
// addresses are written as they are.
QString storedPath(const QString &path);
QString pathFromStored(const QString &stored);

// Index of the absolute `path` in Project.Files, or -1. Letter case is ignored.
int ProjectFileIndex(const QString &path);
// The same test for an entry already in relative form.
int ProjectEntryIndex(const TTLProject &project, const QString &entry);
