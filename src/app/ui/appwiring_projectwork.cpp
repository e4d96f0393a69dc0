/*
 * Wires project-wide work to the main window: updating includes, inserting includes and to-do
 * markers, the to-do list window, and searching and replacing across files with results in the
 * main window's search list. Open documents take part through their editors rather than their
 * files. Search looks up editor text by cleaned path, and replace edits open sheets in place and
 * rewrites only files that are not open. runFilesCommand gets the file list from the dialog,
 * disables its action while working and hands over to runSearch or runReplace. Each result row
 * stores its file and position, which openSearchResult uses to jump back.
 */
#include "app/ui/appwiring.h"

#include "app/ui/tfmain.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/paths.h"
#include "common/safewrite.h"
#include "documents/documentlist.h"
#include "documents/editorsheet.h"
#include "documents/fileformat.h"
#include "documents/openfiles.h"
#include "projects/filesearch.h"
#include "projects/project.h"
#include "projects/projectcommands.h"
#include "projects/todo.h"
#include "projects/ui/tfinsertinclude.h"
#include "projects/ui/tfinserttodo.h"
#include "projects/ui/tfprojectreloadincludes.h"
#include "projects/ui/tfsearchfiles.h"
#include "projects/ui/tfsearchstatus.h"
#include "projects/ui/tftodolist.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QTreeWidget>

namespace {

// Paths of the open documents that have a file, with their editor text.
QHash<QString, QString> openDocumentTexts(DocumentList &docs, bool modifiedOnly)
{
    QHash<QString, QString> texts;
    for (int i = 0; i < docs.SheetCount(); ++i) {
        TTLEditorSheet *sheet = docs.SheetAt(i);
        // Only sheets with an absolute file name count. Keys go through cleanPath, so every lookup
        // must clean its path the same way.
        if (!sheet->HasDiskFile || !QFileInfo(sheet->FileName).isAbsolute())
            continue;
        if (modifiedOnly && !sheet->Modified)
            continue;
        texts.insert(QDir::cleanPath(sheet->FileName), sheet->editor().text());
    }
    return texts;
}

// Activates the sheet of `path` or opens it; the sheet, or nullptr.
TTLEditorSheet *showFile(DocumentList &docs, const QString &path)
{
    int index = docs.SheetIndexOf(path);
    if (index < 0) {
        OpenFile(docs, path);
        // If opening fails, or the sheet ends up under another path, this second lookup gives -1
        // and the function returns nullptr.
        index = docs.SheetIndexOf(path);
    }
    if (index < 0)
        return nullptr;
    docs.SetActiveIndex(index);
    return docs.SheetAt(index);
}

void focusEditor(Tfmain &w)
{
    if (QsciScintilla *editor = w.activeEditor()) {
        editor->ensureCursorVisible();
        editor->setFocus();
    }
}

void runSearch(Tfmain &w, Tfsearchfiles &dialog, const QStringList &files)
{
    const FileSearchOptions options = dialog.options();
    QTreeWidget *list = w.searchList();
    w.ShowStatusPane(true, true, true);
    list->clear();
    Tfsearchstatus status(options.text, &w);
    status.show();
    const QHash<QString, QString> open = openDocumentTexts(w.documents(), false);
    int hits = 0;
    // The worker captures locals by reference: status, list, hits and open. They stay valid
    // because this function waits in a local event loop until the thread finishes. UI changes are
    // posted back as queued calls, so the tree and `hits` are only touched on the GUI thread.
    QThread *worker = QThread::create([&] {
        FileSearchProgress progress;
        progress.file = [&](const QString &file) {
            QMetaObject::invokeMethod(&status, [&status, file] { status.setFile(file); },
                                      Qt::QueuedConnection);
        };
        progress.hits = [&](const QList<FileHit> &found) {
            QMetaObject::invokeMethod(list, [&, found] {
                QList<QTreeWidgetItem *> rows;
                for (const FileHit &h : found) {
                    auto *row = new QTreeWidgetItem(QStringList{
                        h.file, h.snippet, h.position < 0 ? QString() : QString::number(h.position)});
                    // openSearchResult reads the UserRole data on columns 0 and 2.
                    row->setData(0, Qt::UserRole, h.file);
                    row->setData(2, Qt::UserRole, h.position);
                    rows << row;
                }
                list->addTopLevelItems(rows);
                hits += int(found.size());
                status.setHits(hits);
            }, Qt::QueuedConnection);
        };
        SearchFiles(files, options,
                    [&open](const QString &f) -> std::optional<QString> {
                        const auto it = open.constFind(QDir::cleanPath(f));
                        if (it == open.constEnd())
                            return std::nullopt;
                        return *it;
                    },
                    progress, status.cancelled());
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The local loop keeps the GUI running, including the status window and the queued row
    // updates, while the search runs.
    loop.exec();
    // wait() makes sure the thread has fully ended before it is deleted.
    worker->wait();
    delete worker;
    // Rows queued by the worker's last block.
    QCoreApplication::sendPostedEvents(list);
    // Flushes the status window's queued file and hit updates before it is hidden.
    QCoreApplication::sendPostedEvents(&status);
    status.hide();
    // The summary row has no UserRole data, so openSearchResult ignores it.
    auto *summary = new QTreeWidgetItem(QStringList{QStringLiteral("Treffer:  ") + QString::number(hits)});
    list->addTopLevelItem(summary);
    Dialogs::instance().message(QStringLiteral("Suchergebnis"),
                                QStringLiteral("Die Suche erbrachte %1 Treffer").arg(hits),
                                DlgIcon::Information, DlgButton::Ok);
}

void runReplace(Tfmain &w, Tfsearchfiles &dialog, const QStringList &files)
{
    const FileSearchOptions options = dialog.options();
    DocumentList &docs = w.documents();
    Tfsearchstatus status(options.text, &w);
    status.show();
    QStringList failures;
    // All backups are made before anything is replaced. One failed backup stops the whole command
    // with no file changed.
    if (dialog.cbbackup->isChecked()) {
        status.setFile(QStringLiteral("Erstelle Backup"));
        QCoreApplication::processEvents();
        const QString backupFolder = dialog.ebackup->text();
        for (const QString &file : files) {
            if (options.excludeBinary && IsBinaryFile(file))
                continue;
            QFile in(file);
            const QString target = BackupPathFor(file, dialog.baseFolder(), backupFolder);
            if (!in.open(QIODevice::ReadOnly) || !QDir().mkpath(ExtractFilePath(target))
                || !SafeWriteFile(target, in.readAll()))
                failures << QStringLiteral("Backup von \"%1\" konnte nicht angelegt werden.").arg(file);
        }
        if (!failures.isEmpty()) {
            status.hide();
            showError(failures.join(u'\n') + QStringLiteral("\n\nEs wurde nichts ersetzt."));
            return;
        }
    }
    int total = 0;
    for (const QString &file : files) {
        // Pending events are processed before each file so that the cancel button takes effect.
        // Files already handled stay replaced.
        QCoreApplication::processEvents();
        if (status.cancelled())
            break;
        status.setFile(file);
        const int index = docs.SheetIndexOf(file);
        try {
            if (index >= 0) {
                // The editor's text is what the user sees; the file stays as saved.
                EditorBuffer &editor = docs.SheetAt(index)->editor();
                // Read-only open documents are skipped and add nothing to the count.
                if (editor.isReadOnly())
                    continue;
                int count = 0;
                const QString text = ReplaceHits(editor.text(), options, &count);
                if (count > 0) {
                    const int caret = editor.caret();
                    // The replacement is one undo action, so a single undo restores the whole old
                    // text.
                    editor.beginUndoAction();
                    editor.replace(0, editor.length(), text);
                    editor.endUndoAction();
                    // The caret is clamped because the new text may be shorter. For example, a
                    // caret at 120 with a new length of 100 ends up at 100.
                    editor.setCaret(qMin(caret, editor.length()));
                    docs.SheetAt(index)->SetModified(true);
                }
                total += count;
            } else {
                if (options.excludeBinary && IsBinaryFile(file))
                    continue;
                total += ReplaceInFile(file, options);
            }
        } catch (const TLError &e) {
            failures << e.message();
        }
        status.setHits(total);
    }
    status.hide();
    // Refreshes the status after open editors may have changed.
    w.ActiveEditorStatusChange(sfAll);
    if (!failures.isEmpty())
        showError(failures.join(u'\n'));
    Dialogs::instance().message(QStringLiteral("Suchergebnis"),
                                QStringLiteral("Ihr Text wurde an %1 Stellen ersetzt.").arg(total),
                                DlgIcon::Information, DlgButton::Ok);
}

void runFilesCommand(Tfmain &w, bool replace)
{
    QAction *action = w.action(replace ? QStringLiteral("miReplaceInFiles")
                                       : QStringLiteral("miSearchInFiles"));
    DocumentList &docs = w.documents();
    QStringList openFiles;
    for (int i = 0; i < docs.SheetCount(); ++i)
        if (docs.SheetAt(i)->HasDiskFile)
            openFiles << docs.SheetAt(i)->FileName;
    TTLEditorSheet *active = docs.ActiveSheet();
    Tfsearchfiles dialog(replace, openFiles, active ? active->FileName : QString(), &w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    bool ok = true;
    QStringList files;
    {
        BusyCursor busy;
        // The busy cursor is shown only while the file list is gathered.
        files = dialog.fileList(&ok);
    }
    // When the dialog reports failure, nothing is searched or replaced.
    if (!ok)
        return;
    action->setEnabled(false);
    struct Reenable {
        QAction *a;
        // The destructor re-enables the action on every exit from this function, including an
        // exception.
        ~Reenable() { a->setEnabled(true); }
    } reenable{action};
    if (replace)
        runReplace(w, dialog, files);
    else
        runSearch(w, dialog, files);
}

void openSearchResult(Tfmain &w, QTreeWidgetItem *row)
{
    // The summary row and any row without a stored file are ignored.
    if (!row || !row->data(0, Qt::UserRole).isValid())
        return;
    TTLEditorSheet *sheet = showFile(w.documents(), row->data(0, Qt::UserRole).toString());
    if (!sheet)
        return;
    const int position = row->data(2, Qt::UserRole).toInt();
    if (position >= 0) {
        EditorBuffer &buffer = sheet->editor();
        // The stored position is shifted by one before it becomes an editor offset; position 0
        // goes in as indexToOffset(1).
        buffer.setCaret(buffer.indexToOffset(position + 1));
    }
    focusEditor(w);
}

} // namespace

void AppWiring::wireProjectWork()
{
    Tfmain &w = m_window;
    DocumentList &docs = w.documents();

    w.wire(QStringLiteral("miUpdateIncludes"), [&w, &docs] {
        Tfprojectreloadincludes::Includesaktualisieren1Click(&docs, &w);
        w.tabeditorsChange();
    });
    QMenu *insert = w.menu(QStringLiteral("miInsert"));
    // The action is looked up inside the Insert menu. If the menu or the action is missing,
    // nothing is wired. The handler runs through runCommand.
    auto connectInsert = [&w, insert](const char *name, const std::function<void()> &handler) {
        QAction *a = insert ? insert->findChild<QAction *>(QLatin1String(name)) : nullptr;
        if (!a)
            return;
        a->setProperty("wired", true);
        a->setEnabled(true);
        connect(a, &QAction::triggered, &w, [&w, handler] { w.runCommand(handler); });
    };
    const auto insertInclude = [&w, &docs] {
        if (TTLEditorSheet *sheet = docs.ActiveSheet())
            Tfinsertinclude::miInsertIncludeClick(sheet->editor(), sheet->FileName, &w);
    };
    const auto insertToDo = [&w, &docs] {
        if (TTLEditorSheet *sheet = docs.ActiveSheet())
            Tfinserttodo::miInsertToDoClick(sheet->editor(), sheet->HighlighterIndex, &w);
    };
    connectInsert("miInsertInclude", insertInclude);
    connectInsert("miInsertToDo", insertToDo);
    // The same handler is also wired under the id miInsertTodo.
    w.wire(QStringLiteral("miInsertTodo"), insertToDo);

    // "ToDo Liste": one window for the program's life.
    auto *todo = new Tftodolist(&w);
    todo->hide();
    // Only modified open documents are offered. Any other path gives nullopt.
    todo->openText = [&docs](const QString &path) -> std::optional<QString> {
        const QHash<QString, QString> texts = openDocumentTexts(docs, true);
        const auto it = texts.constFind(QDir::cleanPath(path));
        if (it == texts.constEnd())
            return std::nullopt;
        return *it;
    };
    todo->gotoItem = [&w, &docs](const QString &path, int line, int) {
        TTLEditorSheet *sheet = showFile(docs, path);
        if (!sheet)
            return;
        EditorBuffer &buffer = sheet->editor();
        const int l = qBound(0, line, buffer.lineCount() - 1);
        buffer.setCaret(buffer.lineStart(l) + TodoMarkerColumn(buffer.line(l)));
        w.activateWindow();
        focusEditor(w);
    };
    w.wire(QStringLiteral("miTodoList"), [todo] {
        todo->show();
        todo->raise();
    });

    w.wire(QStringLiteral("miSearchInFiles"), [&w] { runFilesCommand(w, false); });
    w.wire(QStringLiteral("miReplaceInFiles"), [&w] { runFilesCommand(w, true); });
    QTreeWidget *list = w.searchList();
    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [&w](QTreeWidgetItem *row) { openSearchResult(w, row); });
    // The action is looked up with findChild. If it does not exist, nothing is wired.
    if (auto *open = w.findChild<QAction *>(QStringLiteral("miOpenSearchResult"))) {
        open->setEnabled(true);
        connect(open, &QAction::triggered, this,
                [&w, list] { openSearchResult(w, list->currentItem()); });
    }
}
