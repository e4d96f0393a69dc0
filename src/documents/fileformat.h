#pragma once

#include "common/editorbuffer.h"
#include "documents/editorsheet.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// How a document file becomes editor text and back, without losing a byte.

// A file's text as the editor holds it: one kind of line break (that of
// `format`) and no break after the last line; `finalLineBreak` tells whether
// the file had one, so that writing gives the same bytes back.
struct DocumentText {
    QString text;
    LineEnd format = LineEnd::CrLf;
    TextEncoding encoding = TextEncoding::Windows1252;
    bool hasBom = false;
    bool finalLineBreak = false;
};

// A byte below 32 other than tab, LF, CR and Ctrl-Z.
bool IsBinaryData(QByteArrayView bytes);
// Reads in blocks and stops at the first block holding such a byte. A file that
// cannot be read counts as binary; one that does not exist does not.
bool IsBinaryFile(const QString &path);

// A file's encoding, first rule that applies: a UTF-8 byte-order mark; a charset
// declared in the first 1024 bytes naming UTF-8 or Windows-1252/ISO-8859-1; valid
// UTF-8 (pure ASCII included); else Windows-1252. Bytes that are not valid UTF-8
// are never taken as UTF-8, whatever the page declares, so no byte is lost.
// `high` tells whether a byte above 127 occurs, when the caller knows.
TextEncoding DetectEncoding(QByteArrayView bytes, bool *hasBom = nullptr,
                            std::optional<bool> high = std::nullopt);

// The encoding of DetectEncoding; lines
// end at CR LF, CR or LF; a file holding both CR and LF in any other pairing
// than CR LF is made CR LF throughout. NUL bytes stay characters of the text.
DocumentText DecodeDocument(QByteArray bytes);
// Nothing when the file cannot be read.
std::optional<DocumentText> ReadDocument(const QString &path);

// The file's bytes for `text` (breaks of `format`, no final break). Nothing when
// the encoding cannot hold some character of the text.
std::optional<QByteArray> EncodeDocument(QStringView text, LineEnd format, TextEncoding encoding,
                                         bool hasBom, bool finalLineBreak);

// "Read-only" is the owner's write bit, whoever runs the program.
bool IsReadOnlyFile(const QString &path);
// Sets the owner's write bit; false when that failed.
bool ClearReadOnly(const QString &path);
QDateTime FileModificationTime(const QString &path);
// Remembers the file's time stamp and size as the sheet's own state of it.
void StampSheetFile(TTLEditorSheet &sheet, const QString &path);
// Whether the file's time stamp or size differ from what the sheet remembers.
bool FileChangedSince(const TTLEditorSheet &sheet, const QString &path);

// Writes a complete new file next to `path` and puts it in place only when all
// of it is on disk, keeping the old file's permissions (and owner, where
// allowed). On failure the old file is untouched.
bool WriteFileAtomically(const QString &path, QByteArrayView bytes);
