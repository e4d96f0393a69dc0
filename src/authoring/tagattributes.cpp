/*
 * Parses the text of one tag into its name and attributes with their character offsets, and finds
 * that text around the caret of an editor buffer. FindTagAtCaret scans backwards to "<" and
 * forwards to ">", and TextRange copies the span between them. ParseRawTag turns that span into a
 * RawTag whose gapFrom, from, to and insertAt offsets index the same text. A caller can then
 * splice one attribute by offset and look it up again by name with RawTag::find.
 */
#include "authoring/tagattributes.h"

namespace {

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

// The slice runs from the name through the value and leaves out the white space before it: in <hr
// width="50%"> it is text.mid(4, 11), that is width="50%".
QString RawTag::raw(int index) const
{
    const RawAttribute &a = attributes[index];
    return text.mid(a.from, a.to - a.from);
}

int RawTag::find(const QString &wanted) const
{
    for (int i = 0; i < attributes.size(); ++i)
        if (attributes[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

RawTag ParseRawTag(const QString &tagText)
{
    RawTag tag;
    tag.text = tagText;
    const int n = int(tagText.size());
    // Example: "<hr width="50%" noshade>" gives name "hr" and insertAt 3. The width attribute gets
    // gapFrom 3, from 4, value 50% and to 15, just past the closing quote. The noshade attribute
    // gets from 16, to 23 and no value, and insertAt ends at 23, just before ">".
    int end = n;
    if (end > 0 && tagText[end - 1] == u'>')
        --end;
    int i = tagText.startsWith(u'<') ? 1 : 0;
    // A slash belongs to the name unless it is the last character before ">", so "<br/>" names
    // "br" and leaves the slash for the self-closing test.
    while (i < end && !isSpace(tagText[i]) && !(tagText[i] == u'/' && i + 1 == end))
        tag.name += tagText[i++];
    tag.insertAt = i;
    while (i < end) {
        const int gap = i;
        while (i < end && isSpace(tagText[i]))
            ++i;
        if (i >= end)
            break;
        if (tagText[i] == u'/') {
            // "/>" closes an empty element; a stray slash elsewhere is skipped.
            int j = i + 1;
            while (j < end && isSpace(tagText[j]))
                ++j;
            if (j >= end) {
                tag.selfClosing = true;
                break;
            }
            ++i;
            continue;
        }
        RawAttribute a;
        a.gapFrom = gap;
        a.from = i;
        while (i < end && !isSpace(tagText[i]) && tagText[i] != u'='
               && !(tagText[i] == u'/' && i + 1 == end))
            a.name += tagText[i++];
        int j = i;
        while (j < end && isSpace(tagText[j]))
            ++j;
        if (j < end && tagText[j] == u'=') {
            a.hasValue = true;
            ++j;
            while (j < end && isSpace(tagText[j]))
                ++j;
            if (j < end && (tagText[j] == u'"' || tagText[j] == u'\'')) {
                const QChar quote = tagText[j];
                const int close = int(tagText.indexOf(quote, j + 1));
                // An unclosed quote, or one found only in the closing ">", runs the value to the
                // end of the tag.
                const int stop = close < 0 || close >= end ? end : close;
                a.value = tagText.mid(j + 1, stop - j - 1);
                i = stop < end ? stop + 1 : end;
            } else {
                int k = j;
                while (k < end && !isSpace(tagText[k]))
                    ++k;
                a.value = tagText.mid(j, k - j);
                i = k;
            }
        }
        a.to = i;
        // Only a leading "=" gives an empty name. Its value is still consumed so the loop moves
        // on, but no attribute is recorded.
        if (!a.name.isEmpty())
            tag.attributes << a;
        tag.insertAt = i;
    }
    return tag;
}

QString QuoteAttributeValue(const QString &value)
{
    return u'"' + QString(value).replace(u'"', QStringLiteral("&quot;")) + u'"';
}

QString TextRange(const EditorBuffer &editor, int from, int to)
{
    // Joins the lines with the buffer's own line break and cuts relative to the first line's
    // start. With lines "ab" and "cd" and "\r\n", from 1 to 5 gives "b\r\nc". The cut is right
    // only when the offsets count each break as br's length.
    if (to <= from)
        return QString();
    const int first = editor.lineOfOffset(from);
    const int last = editor.lineOfOffset(to);
    const QString br = lineBreakOf(editor.lineEnd());
    QString out;
    for (int l = first; l <= last; ++l) {
        out += editor.line(l);
        if (l < last)
            out += br;
    }
    const int base = editor.lineStart(first);
    return out.mid(from - base, to - from);
}

TagAtCaret FindTagAtCaret(const EditorBuffer &editor, int limit)
{
    TagAtCaret result;
    const int caret = editor.caret();
    const QString br = lineBreakOf(editor.lineEnd());
    // Backwards from the character before the caret to "<"; ">" means the caret
    // is not inside a tag.
    int line = editor.lineOfOffset(caret);
    int scanned = 0;
    int start = -1;
    for (int l = line; l >= 0 && scanned < limit; --l) {
        const QString text = editor.line(l);
        const int base = editor.lineStart(l);
        // On the caret's line the scan starts at the character before the caret. A caret at a line
        // start gives -1, so the scan moves straight to the line above.
        int i = l == line ? caret - base - 1 : int(text.size()) - 1;
        if (i >= text.size())
            i = int(text.size()) - 1;
        for (; i >= 0; --i, ++scanned) {
            // A ">" met first means the caret sits after a closed tag, as just behind "<b>", so
            // nothing is found.
            if (text[i] == u'>')
                return result;
            if (text[i] == u'<') {
                start = base + i;
                break;
            }
        }
        if (start >= 0)
            break;
        // Each crossed line break is counted too, so the limit bounds the work however many short
        // lines lie in between.
        scanned += int(br.size());
    }
    if (start < 0)
        return result;
    // Forwards from the character before the caret to ">".
    const int lines = editor.lineCount();
    const int from = qMax(start, caret - 1);
    int endOffset = -1;
    scanned = 0;
    for (int l = editor.lineOfOffset(from); l < lines && scanned < limit; ++l) {
        const QString text = editor.line(l);
        const int base = editor.lineStart(l);
        for (int i = l == editor.lineOfOffset(from) ? from - base : 0; i < text.size(); ++i, ++scanned) {
            if (text[i] == u'>') {
                endOffset = base + i + 1;
                break;
            }
        }
        if (endOffset >= 0)
            break;
    }
    // An unfinished tag, with no ">" within the limit, also yields nothing.
    if (endOffset < 0)
        return result;
    result.found = true;
    result.start = start;
    result.text = TextRange(editor, start, endOffset);
    return result;
}
