#include "authoring/insertmarkup.h"

#include <QStringList>

namespace markup {

int caretIndentation(const EditorBuffer &editor)
{
    const QString line = editor.line(editor.caretLine());
    qsizetype blanks = 0;
    while (blanks < line.size() && line.at(blanks) == u' ')
        ++blanks;
    if (blanks == line.size())
        return editor.caretColumn();
    return int(blanks);
}

QString normalizeTemplate(const QString &text, int indent, qsizetype *marker)
{
    // Lines with their offsets in `text`; a break at the very end adds no line.
    QStringList lines;
    QList<qsizetype> starts;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        starts.append(start);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // A marker behind a final break still stands on a line of its own.
    if (start < n || (marker && *marker == n && n > 0)) {
        lines.append(text.mid(start));
        starts.append(start);
    }

    const int prefix = lines.size() > 1 ? indent : 0;
    QString out;
    qsizetype moved = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += QStringLiteral("\r\n") + QString(prefix, u' ');
        if (marker && moved < 0 && *marker >= starts[i] && *marker <= starts[i] + lines[i].size())
            moved = out.size() + (*marker - starts[i]);
        out += lines[i];
    }
    if (marker)
        *marker = moved < 0 ? out.size() : moved;
    return out;
}

} // namespace markup

namespace {

// The selection with `indent` blanks in front of each of its later lines. A
// break at its very end stays, and nothing is put behind it.
QString indentSelection(const QString &selection, int indent)
{
    if (indent <= 0 || selection.isEmpty())
        return selection;
    const QString normal = convertLineEnds(selection, LineEnd::CrLf);
    const QString prefix(indent, u' ');
    QString out;
    qsizetype start = 0;
    for (;;) {
        const qsizetype brk = normal.indexOf(QStringLiteral("\r\n"), start);
        if (brk < 0) {
            out += normal.mid(start);
            break;
        }
        out += normal.mid(start, brk + 2 - start);
        start = brk + 2;
        if (start < normal.size())
            out += prefix;
        else
            break;
    }
    return out;
}

} // namespace

void InsertMarkupLiteral(EditorBuffer &editor, const QString &before, const QString &after,
                         bool replaceSelection, MarkupMarker marker, int selectionIndent)
{
    if (editor.isReadOnly())
        return;

    const int indent = markup::caretIndentation(editor);
    const QString selection = indentSelection(editor.selectedText(), selectionIndent);
    qsizetype headMarker = marker.offset;
    qsizetype tailMarker = marker.offset;
    const QString head = markup::normalizeTemplate(
        before, indent, marker.part == MarkupMarker::Before ? &headMarker : nullptr);
    const QString tail = markup::normalizeTemplate(
        after, indent, marker.part == MarkupMarker::After ? &tailMarker : nullptr);

    // The marker is placed by position, never searched in the composed text,
    // so a "|" of the selection stays text.
    const QString body = replaceSelection ? QString() : selection;
    const QString composed = head + body + tail;
    qsizetype target = 0;
    switch (marker.part) {
    case MarkupMarker::Before: target = headMarker; break;
    case MarkupMarker::After: target = head.size() + body.size() + tailMarker; break;
    case MarkupMarker::None:
        target = (replaceSelection || body.isEmpty()) ? head.size() : composed.size();
        break;
    }

    // A caret in virtual space inserts there; the blanks up to it become text.
    int from = editor.selectionStart();
    int to = editor.selectionEnd();
    QString padding;
    if (!editor.hasSelection() && editor.caretVirtualSpace() > 0) {
        from = to = editor.caret();
        padding = QString(editor.caretVirtualSpace(), u' ');
    }

    const LineEnd format = editor.lineEnd();
    const QString text = padding + convertLineEnds(composed, format);
    const int caret = from + int(padding.size())
                      + int(convertLineEnds(composed.left(target), format).size());

    editor.beginUndoAction();
    editor.replace(from, to, text);
    editor.endUndoAction();
    editor.setCaret(caret);
}

void InsertMarkup(EditorBuffer &editor, const QString &before, const QString &after,
                  bool replaceSelection, int selectionIndent)
{
    QString head = before;
    QString tail = after;
    MarkupMarker marker;
    if (const qsizetype at = head.indexOf(u'|'); at >= 0) {
        head.remove(at, 1);
        marker = {MarkupMarker::Before, at};
    } else if (const qsizetype at = tail.indexOf(u'|'); at >= 0) {
        tail.remove(at, 1);
        marker = {MarkupMarker::After, at};
    }
    InsertMarkupLiteral(editor, head, tail, replaceSelection, marker, selectionIndent);
}
