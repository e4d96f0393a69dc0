#pragma once

#include "documents/recovery.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

class DocumentList;
class QTimer;
class TTLEditorSheet;

// Journals every modified document of the list for crash recovery: a few
// seconds after the last edit, and at least every half minute while typing goes
// on. An edit only restarts a timer; when it runs out, the editor's bytes are
// copied once and written by a worker thread, so typing never waits for the
// disk. A save, closing the document and a clean exit remove its journal.
class DocumentJournal : public QObject
{
    Q_OBJECT
public:
    explicit DocumentJournal(DocumentList &docs, QObject *parent = nullptr);
    ~DocumentJournal() override;

    // Quiet time after the last edit, and the longest wait while edits go on.
    void setIntervals(int idleMs, int longestMs);
    QString folder() const { return m_folder; }
    // A sheet restored from `oldJournal`: it is journaled at once, and the old
    // file goes only once the new one is written.
    void adopt(TTLEditorSheet *sheet, const QString &oldJournal);
    // The sheet's journal file (empty while it has none).
    QString journalOf(const TTLEditorSheet *sheet) const;
    // Waits until the worker has written and removed all it was given.
    void waitForWrites();

Q_SIGNALS:
    // A journal was written (ok) or could not be (the next edit tries again).
    void journalWritten(const QString &path, bool ok);

private:
    struct Entry {
        int id = 0;
        TTLEditorSheet *sheet = nullptr;
        QTimer *idle = nullptr;
        QTimer *longest = nullptr;
        QString path;
        // Journals this sheet replaces once its own is written.
        QStringList replaces;
        bool writing = false;
        bool again = false;
    };
    void track(TTLEditorSheet *sheet);
    void forget(TTLEditorSheet *sheet);
    void edited(Entry &entry);
    void saved(Entry &entry);
    void journal(Entry &entry);
    void written(int id, bool ok);
    void removeLater(const QString &path);
    Entry *entryById(int id);

    DocumentList &m_docs;
    QString m_folder;
    int m_idleMs = 3000;
    int m_longestMs = 30000;
    int m_nextId = 0;
    QHash<const TTLEditorSheet *, Entry> m_entries;
    // One thread: writes and removals happen in the order they were asked for.
    QThreadPool m_worker;
};
