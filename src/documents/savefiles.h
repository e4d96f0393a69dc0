#pragma once

#include "common/editorbuffer.h"

#include <QObject>
#include <QString>

class DocumentList;
class QTimer;

// Saving documents. Every write lands in a complete new file that replaces the
// old one, so a failed or interrupted save leaves the old file as it was.

// "Speichern"; an untitled sheet goes through "Speichern unter...". True when the
// file was written.
bool SaveSheet(DocumentList &docs, int index);
// "Speichern unter..."; true when the file was written.
bool SaveSheetAs(DocumentList &docs, int index);
// "Alles speichern": every sheet in tab order, modified or not.
void SaveAllSheets(DocumentList &docs);

// The filter of the save dialog.
extern const QString kSaveDialogFilter;

// The line-end commands: the active document's format, and it is modified.
void SetFileFormat(DocumentList &docs, LineEnd format);

// index.html becomes index.bak (BackupType 1) or index.~html (BackupType 0).
QString BackupFileName(const QString &fileName);
// "Backupdatei erstellen": copies the file as it is on disk (not the editor
// text) to its backup name; silent on failure.
void CreateBackup(DocumentList &docs, int index);
// "Backup wiederherstellen": the editor takes the backup's text and the file on
// disk becomes the backup, so running it twice returns to where it started.
void RestoreBackup(DocumentList &docs, int index);

// One run of the autosave timer.
void RunAutoSave(DocumentList &docs);
// "Nicht automatisch speichern" on the active sheet.
void ToggleAutoSave(DocumentList &docs);

// Lets the document list save (closing, the unsaved-documents dialog) and fill
// the recent-files list through this part.
void ConnectDocumentList(DocumentList &docs);

// The autosave timer: every AutoSaveTime minutes, RunAutoSave.
class AutoSaveTimer : public QObject
{
    Q_OBJECT
public:
    explicit AutoSaveTimer(DocumentList &docs, QObject *parent = nullptr);
    // Takes a changed AutoSaveTime.
    void apply();

private:
    DocumentList &m_docs;
    QTimer *m_timer;
};
