#pragma once

#include "common/editorbuffer.h"
#include "documents/editorsheet.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class DocumentList;

// Crash recovery: every modified document is journaled now and then to a file
// of its own in the recovery folder; a clean exit or a save removes it, so what
// the folder holds at start was left by a program that did not end cleanly.

// What a journal says about its document besides the text.
struct JournalHeader {
    // The file name, or the caption of an untitled document ("Unbenannt 3").
    QString name;
    bool hasDiskFile = false;
    TextEncoding encoding = TextEncoding::Utf8;
    bool hasBom = false;
    LineEnd format = LineEnd::CrLf;
    bool finalLineBreak = true;
    // When the text was taken from the editor.
    QDateTime time;
};

// A journal found on disk: its header and where its text starts.
struct JournalEntry {
    QString path;
    JournalHeader header;
    qint64 textOffset = 0;
    qint64 textSize = 0;
};

// `$XDG_STATE_HOME/tagloom/recovery`, else `~/.local/state/tagloom/recovery`.
QString RecoveryFolder();
// A journal name in `folder` that no other document of any run uses.
QString NewJournalPath(const QString &folder = RecoveryFolder());

// The journal's bytes: the header lines, a blank line, then the editor's text
// (UTF-8, the document's own line breaks).
QByteArray JournalHeaderBytes(const JournalHeader &header, qint64 textSize);
// Writes the journal through the safe writer, creating the folder when needed;
// safe to call from any thread.
bool WriteJournal(const QString &path, const JournalHeader &header, QByteArrayView utf8Text,
                  QString *error = nullptr);
// Reads only the header; nothing for a file that is not a complete journal
// (another file, a cut-off text).
std::optional<JournalEntry> ReadJournalHeader(const QString &path);
// The journal's text as the editor held it; nothing when it can no longer be read.
std::optional<QString> ReadJournalText(const JournalEntry &entry);
// The complete journals of `folder`, oldest first.
QList<JournalEntry> ListJournals(const QString &folder = RecoveryFolder());
// Removes what an interrupted journal write left behind in `folder` (only one
// program runs at a time, so no write is under way when this is called).
void RemoveUnfinishedJournalWrites(const QString &folder = RecoveryFolder());

// Opens the journal's text as a modified sheet with the document's name,
// encoding and line ends. Its file on disk is left as it is, and autosave stays
// off for the sheet until the user turns it on, so only the user's own save
// writes the recovered text there. Nothing when the text cannot be read.
TTLEditorSheet *RestoreJournal(DocumentList &docs, const JournalEntry &entry);
