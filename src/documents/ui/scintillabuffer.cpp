/*
 * Adapts a QsciScintilla control to EditorBuffer, translating between the UTF-16 offsets callers
 * use and the control's UTF-8 byte positions. Conversions go through the control's per-line UTF-16
 * index, which the constructor allocates. An offset is first placed on its line, then counted in
 * code units from that line's start. Loading and appending feed text in pieces and slices to bound
 * memory; loading runs with undo collection off and the read-only flag lifted, then restores both.
 * Reads go by length rather than NUL termination, so NUL characters in a document survive.
 */
#include "documents/ui/scintillabuffer.h"

#include "common/cp1252.h"
#include "common/largebuffer.h"

#include <Qsci/qsciscintilla.h>

#include <cstring>

namespace {

// Shorthand for messages with integer arguments; calls that pass a buffer pointer go to
// SendScintilla directly.
long send(QsciScintilla *e, unsigned int msg, unsigned long w = 0, long l = 0)
{
    return e->SendScintilla(msg, w, l);
}

} // namespace

ScintillaBuffer::ScintillaBuffer(QsciScintilla *editor)
    : m_editor(editor)
{
    // Keeps a UTF-16 index per line, so offsets convert without scanning the text.
    send(m_editor, QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX,
         QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
}

// Clamps the offset into 0..length(), finds its line through the UTF-16 line index, then steps
// from that line's byte start by the remaining code units. Example: offset 12 on a line whose
// offset is 10 and byte position 15 steps two units; if they are 'ä' and 'b', the result is 15 + 2
// + 1 = 18.
long ScintillaBuffer::positionOf(int offset) const
{
    offset = qBound(0, offset, length());
    const int line = lineOfOffset(offset);
    const long lineStartPos = send(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    return send(m_editor, QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, lineStartPos,
                offset - lineStart(line));
}

// Inverse of positionOf: the UTF-16 start of the position's line plus the code units counted from
// that line's byte start up to the position.
int ScintillaBuffer::offsetOf(long position) const
{
    const int line = int(send(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, position));
    const long lineStartPos = send(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    return lineStart(line)
         + int(send(m_editor, QsciScintillaBase::SCI_COUNTCODEUNITS, lineStartPos, position));
}

QString ScintillaBuffer::text() const
{
    // Read with the length: a NUL in the document must not end the text.
    const long len = send(m_editor, QsciScintillaBase::SCI_GETLENGTH);
    // One byte more than the length, because GETTEXT ends what it writes with a NUL; the truncate
    // then drops that byte.
    QByteArray buf(len + 1, Qt::Uninitialized);
    m_editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, len + 1, buf.data());
    buf.truncate(len);
    return Cp1252::decodeUtf8(buf);
}

QByteArrayView ScintillaBuffer::utf8Text() const
{
    // The control's own bytes, made contiguous once: no copy of the document.
    const auto *bytes = reinterpret_cast<const char *>(
        send(m_editor, QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    // The view points into the control's own storage, so it is only good until the next change to
    // the document.
    return QByteArrayView(bytes, send(m_editor, QsciScintillaBase::SCI_GETLENGTH));
}

QByteArray ScintillaBuffer::utf8Copy() const
{
    // The two sides of the control's gap are copied where they are: making the
    // text contiguous would move the whole part behind the caret, twice, as the
    // next key moves the gap back.
    using B = QsciScintillaBase;
    const long total = send(m_editor, B::SCI_GETLENGTH);
    // Clamped so that both copies stay inside the text, even if the reported gap lies outside it.
    const long gap = qBound(0L, send(m_editor, B::SCI_GETGAPPOSITION), total);
    QByteArray out = LargeByteBuffer(qsizetype(total));
    // Each requested range lies wholly on one side of the gap, so asking for its pointer does not
    // move the gap.
    if (gap > 0)
        std::memcpy(out.data(), reinterpret_cast<const char *>(send(m_editor, B::SCI_GETRANGEPOINTER, 0, gap)),
                    size_t(gap));
    if (total > gap)
        std::memcpy(out.data() + gap,
                    reinterpret_cast<const char *>(send(m_editor, B::SCI_GETRANGEPOINTER, gap, total - gap)),
                    size_t(total - gap));
    return out;
}

// The UTF-16 index of the last line's start plus the code units from that line's byte start to the
// end, so only the last line is counted, not the whole document.
int ScintillaBuffer::length() const
{
    const int last = lineCount() - 1;
    const long lastStart = send(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, last);
    return int(send(m_editor, QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, last,
                    QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16)
               + send(m_editor, QsciScintillaBase::SCI_COUNTCODEUNITS, lastStart,
                      send(m_editor, QsciScintillaBase::SCI_GETLENGTH)));
}

int ScintillaBuffer::lineCount() const
{
    return m_editor->lines();
}

QString ScintillaBuffer::line(int line) const
{
    const long len = send(m_editor, QsciScintillaBase::SCI_LINELENGTH, line);
    QByteArray buf(len + 1, Qt::Uninitialized);
    m_editor->SendScintilla(QsciScintillaBase::SCI_GETLINE, line, buf.data());
    buf.truncate(len);
    QString t = Cp1252::decodeUtf8(buf);
    // Strips the CR, LF or CRLF that LINELENGTH and GETLINE include at the end of every line but
    // the last.
    while (t.endsWith(u'\n') || t.endsWith(u'\r'))
        t.chop(1);
    return t;
}

int ScintillaBuffer::lineStart(int line) const
{
    // A line past the end maps to the text's length, so the start of the line after the last one
    // can be asked for.
    if (line >= lineCount())
        return length();
    return int(send(m_editor, QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line,
                    QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
}

int ScintillaBuffer::lineOfOffset(int offset) const
{
    return int(send(m_editor, QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, offset,
                    QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
}

int ScintillaBuffer::caret() const
{
    return offsetOf(send(m_editor, QsciScintillaBase::SCI_GETCURRENTPOS));
}

int ScintillaBuffer::caretVirtualSpace() const
{
    // How far the main selection's caret stands past the end of its line in virtual space; this is
    // not part of the text.
    return int(send(m_editor, QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE,
                    send(m_editor, QsciScintillaBase::SCI_GETMAINSELECTION)));
}

int ScintillaBuffer::anchor() const
{
    return offsetOf(send(m_editor, QsciScintillaBase::SCI_GETANCHOR));
}

void ScintillaBuffer::setSelection(int anchor, int caret)
{
    send(m_editor, QsciScintillaBase::SCI_SETSEL, positionOf(anchor), positionOf(caret));
}

void ScintillaBuffer::replace(int from, int to, const QString &text)
{
    // On a read-only buffer nothing is replaced and the selection stays as it was.
    if (isReadOnly())
        return;
    // Both ends are converted before the edit, because the replacement shifts every position after
    // from.
    const long a = positionOf(from);
    const long b = positionOf(to);
    const QByteArray bytes = text.toUtf8();
    send(m_editor, QsciScintillaBase::SCI_BEGINUNDOACTION);
    send(m_editor, QsciScintillaBase::SCI_SETTARGETSTART, a);
    send(m_editor, QsciScintillaBase::SCI_SETTARGETEND, b);
    m_editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, bytes.size(), bytes.constData());
    send(m_editor, QsciScintillaBase::SCI_ENDUNDOACTION);
    // The caret goes after the inserted bytes: a start of 10 and the text "äb" put it at 13.
    const long end = a + bytes.size();
    send(m_editor, QsciScintillaBase::SCI_SETSEL, end, end);
}

namespace {

// The exact UTF-8 size of the text without converting it, used as the allocation hint: "aä€" gives
// 1 + 2 + 3 = 6.
qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A surrogate pair is four bytes: two for each half.
        bytes += u < 0x80 ? 1 : u < 0x800 || QChar::isSurrogate(u) ? 2 : 3;
    }
    return bytes;
}

} // namespace

void ScintillaBuffer::loadText(const QString &text)
{
    // The callback hands over the whole text on its first call and reports that nothing is left on
    // the second, so a single text loads through loadPieces.
    bool given = false;
    loadPieces(
        [&](QString &piece) {
            if (given)
                return false;
            piece = text;
            given = true;
            return true;
        },
        utf8Length(text));
}

void ScintillaBuffer::loadPieces(const TextPieces &pieces, qsizetype sizeHint)
{
    // The read-only flag is lifted because appendPieces does nothing on a read-only buffer, and it
    // is restored at the end.
    const bool readOnly = isReadOnly();
    m_editor->setReadOnly(false);
    // Undo collection is off during the load and the undo buffer is emptied after it, so undo
    // cannot take the document back to empty.
    send(m_editor, QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    // Appending with a length keeps NUL characters that SETTEXT would stop at.
    send(m_editor, QsciScintillaBase::SCI_CLEARALL);
    appendPieces(pieces, sizeHint);
    send(m_editor, QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    send(m_editor, QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
    send(m_editor, QsciScintillaBase::SCI_SETSEL, 0, 0);
    m_editor->setReadOnly(readOnly);
}

void ScintillaBuffer::appendPieces(const TextPieces &pieces, qsizetype sizeHint)
{
    // A read-only buffer takes nothing; loadPieces lifts the flag before calling here.
    if (isReadOnly())
        return;
    // One allocation up front instead of the buffer growing step by step, with
    // room for typing: otherwise the first key copies the whole text.
    const long length = send(m_editor, QsciScintillaBase::SCI_GETLENGTH);
    // Example: an empty document with a 1,000,000-byte hint reserves 1,000,000 + 1 + 15,625 +
    // 65,536 = 1,081,162 bytes.
    send(m_editor, QsciScintillaBase::SCI_ALLOCATE, length + sizeHint + 1 + sizeHint / 64 + 65536);
    // Converted a slice at a time, so that the text never exists as a whole
    // in UTF-8 beside the control's copy.
    constexpr qsizetype kSlice = 1 << 20;
    QString piece;
    while (pieces(piece)) {
        for (qsizetype from = 0; from < piece.size();) {
            qsizetype to = qMin(piece.size(), from + kSlice);
            // A slice never ends between the two halves of a surrogate pair: the end moves one
            // unit on, so the pair is encoded whole and not as two invalid halves.
            if (to < piece.size() && piece[to - 1].isHighSurrogate())
                ++to;
            const QByteArray bytes = QStringView(piece).sliced(from, to - from).toUtf8();
            m_editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, bytes.size(), bytes.constData());
            from = to;
        }
        // Released before the next call, so that only one piece is held beside the control's copy.
        piece = QString();
    }
}

void ScintillaBuffer::beginUndoAction()
{
    m_editor->beginUndoAction();
}

void ScintillaBuffer::endUndoAction()
{
    m_editor->endUndoAction();
}

bool ScintillaBuffer::isReadOnly() const
{
    return m_editor->isReadOnly();
}

void ScintillaBuffer::setReadOnly(bool readOnly)
{
    m_editor->setReadOnly(readOnly);
}

bool ScintillaBuffer::isModified() const
{
    return m_editor->isModified();
}

void ScintillaBuffer::setModified(bool modified)
{
    m_editor->setModified(modified);
}

LineEnd ScintillaBuffer::lineEnd() const
{
    // Any mode other than Unix or Mac reports CRLF.
    switch (m_editor->eolMode()) {
    case QsciScintilla::EolUnix: return LineEnd::Lf;
    case QsciScintilla::EolMac: return LineEnd::Cr;
    case QsciScintilla::EolWindows: break;
    }
    return LineEnd::CrLf;
}

void ScintillaBuffer::setLineEnd(LineEnd format)
{
    const QsciScintilla::EolMode mode = format == LineEnd::Lf ? QsciScintilla::EolUnix
                                      : format == LineEnd::Cr ? QsciScintilla::EolMac
                                                              : QsciScintilla::EolWindows;
    // An unchanged format returns here, so it costs no pass over the text.
    if (mode == m_editor->eolMode())
        return;
    // Sets the line end used for new lines, then converts the existing line ends to it.
    m_editor->setEolMode(mode);
    m_editor->convertEols(mode);
}

bool ScintillaBuffer::canUndo() const
{
    return m_editor->isUndoAvailable();
}

bool ScintillaBuffer::canRedo() const
{
    return m_editor->isRedoAvailable();
}
