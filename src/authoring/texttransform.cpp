/*
 * String rewrites for the selection commands, plus TransformSelection, which passes the selected
 * text through one of them and writes the result back as a single undo step. Line-wise commands
 * split with splitLines and join with CR LF, so the result is converted to the document's line
 * ends before it is written.
 */
#include "authoring/texttransform.h"

#include "authoring/entities.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

QString replaced(QStringView text, QChar from, QStringView to)
{
    QString out = text.toString();
    out.replace(from, to.toString());
    return out;
}

// A final line break ends the last line instead of starting an empty one.
QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.sliced(start).toString());
    return lines;
}

QString joinLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

QStringList sortedLines(QStringView text)
{
    QStringList lines = splitLines(text);
    // The current locale's collator decides the order without regard to case. Because stable_sort
    // is used, lines that compare equal, such as "Ab" and "ab", keep their original order.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(lines.begin(), lines.end(), [&collator](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    return lines;
}

} // namespace

QString TextToUpper(QStringView text)
{
    return QLocale().toUpper(text.toString());
}

QString TextToLower(QStringView text)
{
    return QLocale().toLower(text.toString());
}

QString EscapeAngleBrackets(QStringView text)
{
    QString out = replaced(text, u'<', u"&lt;");
    return out.replace(u'>', QStringLiteral("&gt;"));
}

QString BackslashToSlash(QStringView text)
{
    return replaced(text, u'\\', u"/");
}

QString EscapeDoubleQuotes(QStringView text)
{
    return replaced(text, u'"', u"\\\"");
}

QString EscapeSingleQuotes(QStringView text)
{
    return replaced(text, u'\'', u"\\'");
}

QString RemoveTags(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'<', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'>', open + 1);
        // An unmatched "<" ends the scan, so it and everything after it are kept.
        if (close < 0)
            break;
        out.append(text.sliced(pos, open - pos));
        pos = close + 1;
    }
    out.append(text.sliced(pos));
    return out;
}

QString SelectionToEntities(QStringView text)
{
    return CharsToEntities(text);
}

QString SelectionToChars(QStringView text)
{
    return EntitiesToChars(text);
}

QString AppendLineBreakTags(QStringView text)
{
    QStringList lines = splitLines(text);
    for (QString &line : lines)
        line += u"<br>";
    return joinLines(lines);
}

QString QuoteLines(QStringView text)
{
    QStringList lines = splitLines(text);
    for (QString &line : lines)
        line.prepend(u'>');
    return joinLines(lines);
}

QString SortLinesAscending(QStringView text)
{
    return joinLines(sortedLines(text));
}

QString SortLinesDescending(QStringView text)
{
    QStringList lines = sortedLines(text);
    // Reversing the ascending result also reverses the order of lines that compare equal.
    std::reverse(lines.begin(), lines.end());
    return joinLines(lines);
}

bool TransformSelection(EditorBuffer &editor, TextTransform transform)
{
    if (!editor.hasSelection() || editor.isReadOnly())
        return false;
    const int from = editor.selectionStart();
    const int to = editor.selectionEnd();
    // Line-wise transforms return CR LF, and convertLineEnds adapts the result. from and to are
    // read before the replacement changes the selection.
    const QString result = convertLineEnds(transform(editor.selectedText()), editor.lineEnd());
    editor.beginUndoAction();
    editor.replace(from, to, result);
    editor.endUndoAction();
    return true;
}

bool ConvertSelectionToEntities(EditorBuffer &editor)
{
    return TransformSelection(editor, SelectionToEntities);
}

bool ConvertSelectionToChars(EditorBuffer &editor)
{
    return TransformSelection(editor, SelectionToChars);
}
