/*
 * Keeps a recovery journal for each modified sheet of a DocumentList: per sheet an idle timer and
 * a longest-wait timer trigger a snapshot, the text is copied on the calling thread and written by
 * one worker thread, and the outcome comes back as a queued call to written. Entries are keyed by
 * sheet pointer but worker results find their entry by id, so a result for a forgotten sheet is
 * dropped. Journal files are removed when the sheet returns to its saved state or closes, and
 * replaced journals only after a successful write.
 */
#include "documents/ui/documentjournal.h"

#include "documents/documentlist.h"
#include "documents/ui/scintillabuffer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

DocumentJournal::DocumentJournal(DocumentList &docs, QObject *parent)
    : QObject(parent)
    , m_docs(docs)
    , m_folder(RecoveryFolder())
{
    m_worker.setMaxThreadCount(1);
    // With one thread that never expires, writes and removals for every sheet run one at a time on
    // the same worker.
    m_worker.setExpiryTimeout(-1);
    connect(&docs, &DocumentList::sheetCreated, this, [this](TTLEditorSheet *sheet, int) { track(sheet); });
    connect(&docs, &DocumentList::sheetClosing, this, [this](TTLEditorSheet *sheet, int) { forget(sheet); });
    for (int i = 0; i < docs.SheetCount(); ++i)
        track(docs.SheetAt(i));
}

DocumentJournal::~DocumentJournal()
{
    // Removals queued by the program's end must happen before it ends.
    m_worker.waitForDone();
}

void DocumentJournal::setIntervals(int idleMs, int longestMs)
{
    m_idleMs = idleMs;
    m_longestMs = longestMs;
    for (Entry &e : m_entries) {
        e.idle->setInterval(idleMs);
        e.longest->setInterval(longestMs);
    }
}

void DocumentJournal::track(TTLEditorSheet *sheet)
{
    if (m_entries.contains(sheet))
        return;
    auto *buffer = dynamic_cast<ScintillaBuffer *>(&sheet->editor());
    // Sheets whose editor is not a ScintillaBuffer have no change signals to follow and are never
    // journalled.
    if (!buffer)
        return;
    Entry &e = m_entries[sheet];
    e.id = ++m_nextId;
    e.sheet = sheet;
    e.idle = new QTimer(this);
    e.longest = new QTimer(this);
    for (QTimer *t : {e.idle, e.longest}) {
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, [this, sheet] {
            if (auto it = m_entries.find(sheet); it != m_entries.end())
                journal(*it);
        });
    }
    e.idle->setInterval(m_idleMs);
    e.longest->setInterval(m_longestMs);
    QsciScintilla *editor = buffer->widget();
    connect(editor, &QsciScintilla::textChanged, this, [this, sheet] {
        if (auto it = m_entries.find(sheet); it != m_entries.end())
            edited(*it);
    });
    connect(editor, &QsciScintilla::modificationChanged, this, [this, sheet](bool modified) {
        auto it = m_entries.find(sheet);
        if (it == m_entries.end())
            return;
        if (modified)
            edited(*it);
        else
            saved(*it);
    });
}

void DocumentJournal::edited(Entry &e)
{
    // Nothing here may cost more than restarting a timer.
    e.idle->start();
    // The idle timer restarts on every edit while the longest timer keeps running, so steady
    // typing still produces a snapshot once the longest interval has passed.
    if (!e.longest->isActive())
        e.longest->start();
}

void DocumentJournal::saved(Entry &e)
{
    // Back at the saved state (a save, or undo up to it): the file holds the text.
    if (e.sheet->Modified)
        return;
    e.idle->stop();
    e.longest->stop();
    e.again = false;
    removeLater(e.path);
    for (const QString &old : std::as_const(e.replaces))
        removeLater(old);
    e.replaces.clear();
}

void DocumentJournal::forget(TTLEditorSheet *sheet)
{
    auto it = m_entries.find(sheet);
    if (it == m_entries.end())
        return;
    // Closed without saving is the user's choice: the journal goes with it.
    removeLater(it->path);
    for (const QString &old : std::as_const(it->replaces))
        removeLater(old);
    delete it->idle;
    delete it->longest;
    m_entries.erase(it);
}

void DocumentJournal::journal(Entry &e)
{
    e.idle->stop();
    e.longest->stop();
    if (!e.sheet->Modified) {
        saved(e);
        return;
    }
    // One snapshot at a time per sheet; the next follows when this one is written.
    if (e.writing) {
        e.again = true;
        return;
    }
    // A sheet keeps one journal path for its whole life, so each snapshot overwrites the previous
    // file.
    if (e.path.isEmpty())
        e.path = NewJournalPath(m_folder);
    const TTLEditorSheet &s = *e.sheet;
    JournalHeader header;
    header.name = s.FileName;
    header.hasDiskFile = s.HasDiskFile;
    header.encoding = s.Encoding;
    header.hasBom = s.HasBom;
    header.format = s.FileFormat();
    header.finalLineBreak = s.FinalLineBreak;
    header.time = QDateTime::currentDateTimeUtc();
    // The text is copied here so the worker never touches the editor; later edits do not change
    // the snapshot.
    QByteArray snapshot = s.editor().utf8Copy();
    e.writing = true;
    const int id = e.id;
    const QString path = e.path;
    m_worker.start([this, id, path, header, snapshot = std::move(snapshot)] {
        const bool ok = WriteJournal(path, header, snapshot);
        QMetaObject::invokeMethod(this, [this, id, ok] { written(id, ok); }, Qt::QueuedConnection);
    });
}

DocumentJournal::Entry *DocumentJournal::entryById(int id)
{
    for (Entry &e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

void DocumentJournal::written(int id, bool ok)
{
    Entry *e = entryById(id);
    if (!e)
        return;
    e->writing = false;
    // Replaced journals are removed only after the new one is written, so a failed write leaves
    // the older recovery file in place.
    if (ok) {
        for (const QString &old : std::as_const(e->replaces))
            removeLater(old);
        e->replaces.clear();
    }
    Q_EMIT journalWritten(e->path, ok);
    if (e->again) {
        e->again = false;
        // A snapshot asked for during the write restarts the timers instead of writing at once.
        edited(*e);
    }
}

void DocumentJournal::removeLater(const QString &path)
{
    if (path.isEmpty())
        return;
    // Removal goes through the worker so it runs one at a time with the writes instead of on the
    // calling thread.
    m_worker.start([path] { QFile::remove(path); });
}

void DocumentJournal::adopt(TTLEditorSheet *sheet, const QString &oldJournal)
{
    track(sheet);
    auto it = m_entries.find(sheet);
    if (it == m_entries.end())
        return;
    // The old journal is listed as replaced and a new snapshot starts at once; the old file goes
    // only after that write succeeds.
    it->replaces << oldJournal;
    journal(*it);
}

QString DocumentJournal::journalOf(const TTLEditorSheet *sheet) const
{
    const auto it = m_entries.constFind(sheet);
    return it == m_entries.constEnd() ? QString() : it->path;
}

void DocumentJournal::waitForWrites()
{
    m_worker.waitForDone();
    // Delivers the queued written calls so journalWritten fires before this returns.
    QCoreApplication::sendPostedEvents(this);
}
