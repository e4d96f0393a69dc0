/*
 * Holds line-break conversion, the editor-independent helpers of EditorBuffer, and MemoryBuffer.
 * MemoryBuffer keeps its text as one string already converted to its line-end format, so line
 * queries only search for that one break. The index conversions rely on the concrete editor's
 * lineOfOffset and lineStart, and appendPieces relies on replace leaving the caret behind the new
 * text.
 */
#include "common/editorbuffer.h"

QString lineBreakOf(LineEnd format)
{
    switch (format) {
    case LineEnd::Lf: return QStringLiteral("\n");
    case LineEnd::Cr: return QStringLiteral("\r");
    case LineEnd::CrLf: break;
    }
    return QStringLiteral("\r\n");
}

QString convertLineEnds(const QString &text, LineEnd format)
{
    const QString brk = lineBreakOf(format);
    QString out;
    // Leaves room for a sixteenth more, for the growth when single breaks become CR LF.
    out.reserve(text.size() + text.size() / 16);
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(p + runStart, i - runStart);
        out += brk;
        // A CR directly followed by LF is one break, so 'a CR LF b CR c' converted to Lf gives 'a
        // LF b LF c'.
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        runStart = i + 1;
    }
    out.append(p + runStart, n - runStart);
    return out;
}

void EditorBuffer::loadPieces(const TextPieces &pieces, qsizetype sizeHint)
{
    QString text;
    text.reserve(sizeHint);
    QString piece;
    while (pieces(piece))
        text += piece;
    loadText(text);
}

void EditorBuffer::appendPieces(const TextPieces &pieces, qsizetype)
{
    // Each replace at the end moves the caret there, so the selection is saved first and put back
    // afterwards; sizeHint is not used here.
    const int anchorAt = anchor();
    const int caretAt = caret();
    QString piece;
    while (pieces(piece)) {
        const int end = length();
        replace(end, end, piece);
    }
    setSelection(anchorAt, caretAt);
}

QString EditorBuffer::selectedText() const
{
    return text().mid(selectionStart(), selectionEnd() - selectionStart());
}

int EditorBuffer::offsetToIndex(int offset) const
{
    return offset + 1 + lineOfOffset(offset) * (2 - int(lineBreakOf(lineEnd()).size()));
}

int EditorBuffer::indexToOffset(int index) const
{
    const int perBreak = 2 - int(lineBreakOf(lineEnd()).size());
    if (perBreak == 0)
        return qBound(0, index - 1, length());
    // Find the line whose index range holds `index`.
    int lo = 0, hi = lineCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (lineStart(mid) + mid * perBreak + 1 <= index)
            lo = mid;
        else
            hi = mid - 1;
    }
    const int offset = index - 1 - lo * perBreak;
    return qBound(0, offset, length());
}

MemoryBuffer::MemoryBuffer(const QString &text, LineEnd format)
    : m_text(convertLineEnds(text, format))
    , m_lineEnd(format)
{
}

QByteArrayView EditorBuffer::utf8Text() const
{
    // The bytes are kept in a member so that the returned view stays valid until the next call.
    m_utf8 = text().toUtf8();
    return m_utf8;
}

int MemoryBuffer::lineCount() const
{
    return int(m_text.count(lineBreakOf(m_lineEnd))) + 1;
}

int MemoryBuffer::lineStart(int line) const
{
    const QString brk = lineBreakOf(m_lineEnd);
    int pos = 0;
    for (int i = 0; i < line; ++i) {
        const qsizetype next = m_text.indexOf(brk, pos);
        // Lines past the last one start at the end of the text.
        if (next < 0)
            return int(m_text.size());
        pos = int(next + brk.size());
    }
    return pos;
}

QString MemoryBuffer::line(int line) const
{
    const int start = lineStart(line);
    qsizetype end = m_text.indexOf(lineBreakOf(m_lineEnd), start);
    if (end < 0)
        end = m_text.size();
    return m_text.mid(start, end - start);
}

int MemoryBuffer::lineOfOffset(int offset) const
{
    return int(QStringView(m_text).left(qBound(0, offset, int(m_text.size())))
                   .count(lineBreakOf(m_lineEnd)));
}

void MemoryBuffer::setSelection(int anchor, int caret)
{
    m_anchor = qBound(0, anchor, length());
    m_caret = qBound(0, caret, length());
    m_virtualSpace = 0;
}

void MemoryBuffer::replace(int from, int to, const QString &text)
{
    if (m_readOnly)
        return;
    from = qBound(0, from, length());
    to = qBound(from, to, length());
    m_text.replace(from, to - from, text);
    m_caret = m_anchor = from + int(text.size());
    m_virtualSpace = 0;
    m_modified = true;
    // Outside an undo group each replace counts as a step; inside one it only marks the group as
    // changed.
    if (m_undoDepth == 0)
        ++m_undoSteps;
    else
        m_changedInGroup = true;
}

void MemoryBuffer::endUndoAction()
{
    // Only the outermost end closes a group, and a group without a change adds no step. An end
    // without a matching begin is ignored.
    if (m_undoDepth > 0 && --m_undoDepth == 0 && m_changedInGroup) {
        ++m_undoSteps;
        m_changedInGroup = false;
    }
}

void MemoryBuffer::setLineEnd(LineEnd format)
{
    if (format == m_lineEnd)
        return;
    m_lineEnd = format;
    m_text = convertLineEnds(m_text, format);
    // Converting to a shorter break can shrink the text, so both ends are clamped to its new
    // length.
    m_caret = qMin(m_caret, length());
    m_anchor = qMin(m_anchor, length());
}
