#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class DocumentList;
class EditorBuffer;

// The general open route: every way a file enters an editor sheet ends here.
// Failed entries are reported and never stop the entries after them.
void OpenFiles(DocumentList &docs, QStringList names);
void OpenFile(DocumentList &docs, const QString &name);

// Reads the sheet's file again; false (after the load error) when it could not
// be read, leaving the sheet as it was.
bool ReloadSheet(DocumentList &docs, int index);

// The filter of the open dialog.
extern const QString kOpenDialogFilter;

// Files dropped on an editor: the local files among the dropped addresses, for
// OpenFiles.
QStringList DroppedFileNames(const QList<QUrl> &urls);

// "Öffnen": the open dialog with multi-selection, then OpenFiles.
void OpenWithDialog(DocumentList &docs);
// "Neu laden".
void ReloadActiveSheet(DocumentList &docs);
// On every activation of the application: sheets whose file vanished or changed.
void CheckFilesOnDisk(DocumentList &docs);
// The same for one sheet (after autosave found its file changed by another program).
void CheckFileOnDisk(DocumentList &docs, int index);

// The file name around the caret: up to the nearest '"', '<', '>', '?', '|' or
// the line's ends on either side; blanks belong to the name.
QString WordAtCaretForFile(const EditorBuffer &editor);
// "Datei am Cursor öffnen".
void OpenFileAtCursor(DocumentList &docs);
// "Andere Datei...": inserts a file's text at the caret of the active sheet.
void InsertOtherFile(DocumentList &docs);
