#include "authoring/insertmarkup.h"

#include <QStringList>

namespace markup {

namespace {

// Splits at CR LF, CR and LF. A break at the very end adds no empty last line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

} // namespace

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

QString normalizeTemplate(const QString &text, int indent)
{
    QStringList lines = splitLines(text);
    if (lines.size() > 1) {
        const QString prefix(indent, u' ');
        for (qsizetype i = 1; i < lines.size(); ++i)
            lines[i].prepend(prefix);
    }
    return lines.join(QStringLiteral("\r\n"));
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

void InsertMarkup(EditorBuffer &editor, const QString &before, const QString &after,
                  bool replaceSelection, int selectionIndent)
{
    if (editor.isReadOnly())
        return;

    const int indent = markup::caretIndentation(editor);
    const QString selection = indentSelection(editor.selectedText(), selectionIndent);
    QString head = markup::normalizeTemplate(before, indent);
    QString tail = markup::normalizeTemplate(after, indent);

    // The marker is located while composing, so a "|" of the selected text is
    // never taken for it.
    const QString body = replaceSelection ? QString() : selection;
    qsizetype marker = -1;
    if (const qsizetype at = head.indexOf(u'|'); at >= 0) {
        head.remove(at, 1);
        marker = at;
    } else if (const qsizetype at = tail.indexOf(u'|'); at >= 0) {
        tail.remove(at, 1);
        marker = head.size() + body.size() + at;
    }
    const QString composed = head + body + tail;
    if (marker < 0)
        marker = (replaceSelection || body.isEmpty()) ? head.size() : composed.size();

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
    const int target = from + int(padding.size())
                       + int(convertLineEnds(composed.left(marker), format).size());

    editor.beginUndoAction();
    editor.replace(from, to, text);
    editor.endUndoAction();
    editor.setCaret(target);
}
