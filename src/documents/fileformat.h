#pragma once

#include "common/editorbuffer.h"
#include "documents/editorsheet.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <memory>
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
// `validUtf8` tells whether all of the file's bytes are valid UTF-8, when the
// caller knows; `bytes` may then be only the file's first 1024 bytes.
TextEncoding DetectEncoding(QByteArrayView bytes, bool *hasBom = nullptr,
                            std::optional<bool> high = std::nullopt,
                            std::optional<bool> validUtf8 = std::nullopt);

// The encoding of DetectEncoding; lines
// end at CR LF, CR or LF; a file holding both CR and LF in any other pairing
// than CR LF is made CR LF throughout. NUL bytes stay characters of the text.
DocumentText DecodeDocument(QByteArray bytes);
// Nothing when the file cannot be read.
std::optional<DocumentText> ReadDocument(const QString &path);

// A document file read a piece at a time, decoded as DecodeDocument decodes: a
// first pass over the file finds its line ends and encoding, the second hands
// out its text, so that the whole file is never in memory, as bytes or as text.
class DocumentReader
{
public:
    // False when the file cannot be read. `pieceSize` is the least number of
    // bytes a piece is made of, the last one excepted.
    bool open(const QString &path, qsizetype pieceSize = 1 << 20);
    // The next piece of the text, its line breaks those of `format`; each but
    // the last ends right before a "<" and holds no "&" among the seven
    // characters before it, which keeps line breaks, characters and entities
    // whole. False
    // once the text is done, or when reading failed.
    bool next(QString &piece, bool *last = nullptr);
    // Reading failed, or the file changed while it was read: what was handed
    // out is not the file's text.
    bool failed() const { return m_failed; }

    qint64 fileSize() const { return m_size; }
    // Time stamp and size as found when opening; a change since then is a
    // change behind the editor's back.
    QDateTime modified() const { return m_modified; }
    LineEnd format() const { return m_format; }
    TextEncoding encoding() const { return m_encoding; }
    bool hasBom() const { return m_hasBom; }
    // Known once the last piece is out.
    bool finalLineBreak() const { return m_finalLineBreak; }

private:
    QString m_path;
    std::unique_ptr<QFile> m_file;
    qsizetype m_pieceSize = 0;
    qint64 m_size = 0;
    qint64 m_read = 0;
    QDateTime m_modified;
    LineEnd m_format = LineEnd::CrLf;
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_high = false;
    bool m_mixed = false;
    bool m_hasBom = false;
    bool m_finalLineBreak = false;
    bool m_first = true;
    bool m_done = false;
    bool m_failed = false;
    QByteArray m_pending;
    qsizetype m_scanned = 0;
};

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
