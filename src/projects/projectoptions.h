#pragma once

#include "documents/openfiles.h"
#include "projects/project.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of the options dialog's file table.
struct ProjectFileRow {
    QString fileName;
    QString typeName;
    QString entry;
    // The "Pfad" column.
    QString folder() const;
    bool operator==(const ProjectFileRow &) const = default;
};

ProjectFileRow ProjectFileRowFor(const QString &entry);

// What the project options dialog shows and edits, in the form its fields hold:
// real line breaks, absolute folders and start page.
struct ProjectOptionsData {
    QString name;
    QString projectFolder;
    QString author;
    QString description;
    bool autoFiles = false;
    bool isStandardProject = false;
    QString internet;
    QString email;
    QString copyright;
    QString contact;
    QString includeDir;
    QString graphicsDir;
    QString userDir1;
    QString userDir2;
    QStringList templates;
    QList<ProjectFileRow> files;
    QString startPage;
};

ProjectOptionsData ProjectOptionsFromProject(const TTLProject &project);

// The dialog's OK: fills Project from `data`, updates the StandardProject setting
// (writing every setting when it changed) and saves the project. With the name
// emptied no project is open afterwards and nothing is saved.
void ApplyProjectOptions(const ProjectOptionsData &data);

// A folder field as it is stored: "./" for the project folder itself,
// otherwise absolute with a trailing "/"; empty stays empty.
QString StoredProjectFolder(const QString &text, const QString &projectFolder);

// "Dateien hinzufügen" of the file page: adds a row per new file; a file whose
// relative path is in the table already gives a warning.
void AddProjectFileRows(QList<ProjectFileRow> &rows, const QStringList &files,
                        const QString &projectFolder);
// Templates "Hinzufügen": entries relative to the project file (or its folder
// with a trailing "/"); a file that is a template already gives a warning.
void AddProjectTemplates(QStringList &templates, const QStringList &files,
                         const QString &projectFile);
// "Als Standard": swaps the entry with the first one.
void MakeDefaultTemplate(QStringList &templates, int index);

// The templates' file dialog uses the open route's kOpenDialogFilter.
