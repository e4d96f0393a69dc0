/*
 * Keeps one row for each attribute the HTML database lists for the tag at the caret, and writes
 * row edits back into the editor buffer. refresh must run first: it records the tag's text, its
 * offset and the sheet. write later checks that the buffer still holds exactly that text at that
 * offset before splicing. commitText and commitChecked turn a row change into a range of the tag
 * text and go through write. write re-parses the tag, so the next commit works on fresh offsets.
 */
#include "authoring/taginspector.h"

#include "authoring/htmldatabase.h"

void TagInspectorModel::clear()
{
    // Index 0 stands for no rows, so the next refresh on a known tag rebuilds them.
    m_tagIndex = 0;
    m_rows.clear();
    m_hasTag = false;
    m_sheet = nullptr;
}

bool TagInspectorModel::refresh(const EditorBuffer &editor, const void *sheet)
{
    const TagAtCaret at = FindTagAtCaret(editor);
    m_sheet = sheet;
    m_hasTag = at.found;
    m_tagStart = at.start;
    m_tag = at.found ? ParseRawTag(at.text) : RawTag();
    const int idx = m_tag.name.isEmpty() ? 0 : FindTag(m_tag.name);

    bool rebuilt = false;
    // Rows are rebuilt only when the tag index changes; for the same tag only their values are
    // refreshed below. The return value tells the caller which of the two happened.
    if (idx != m_tagIndex) {
        rebuilt = true;
        m_tagIndex = idx;
        m_rows.clear();
        if (idx > 0) {
            for (const QString &entry : TagAttributeList(HTMLTags[idx])) {
                const int a = FindAttribute(entry);
                // Attributes the database cannot find and event handlers, whose names begin with
                // "on", get no row.
                if (a == 0 || entry.left(2).toLower() == u"on")
                    continue;
                InspectorRow row;
                row.caption = entry.toLower();
                const quint8 kind = HTMLAttributes[a].ValueKind;
                row.kind = kind == 1 ? InspectorRowKind::Color
                         : kind == 2 ? InspectorRowKind::CheckBox
                                     : InspectorRowKind::Text;
                m_rows << row;
            }
        }
    }
    for (InspectorRow &row : m_rows) {
        const int i = m_tag.find(row.caption);
        if (i < 0) {
            row.value.clear();
            row.checked = false;
        } else {
            const RawAttribute &a = m_tag.attributes[i];
            // An attribute without "=" shows its own name, so a bare "noshade" reads as checked;
            // one written as x="" reads as unchecked.
            row.value = a.hasValue ? a.value : a.name;
            row.checked = !row.value.isEmpty();
        }
    }
    return rebuilt;
}

bool TagInspectorModel::write(EditorBuffer &editor, const void *sheet, int from, int to,
                              const QString &text)
{
    if (!m_hasTag || sheet != m_sheet || editor.isReadOnly())
        return false;
    const int length = int(m_tag.text.size());
    // The buffer may have changed since refresh. Unless the same text still stands at the same
    // offset, nothing is written.
    if (m_tagStart + length > editor.length()
        || TextRange(editor, m_tagStart, m_tagStart + length) != m_tag.text)
        return false;
    QString tagText = m_tag.text;
    tagText.replace(from, to - from, text);
    editor.replace(m_tagStart + from, m_tagStart + to, text);
    // With the caret just after "<", the next FindTagAtCaret meets "<" at once and finds this tag
    // again.
    editor.setCaret(m_tagStart + 1);
    // Re-parsing the edited copy updates the offsets for the next commit.
    m_tag = ParseRawTag(tagText);
    return true;
}

bool TagInspectorModel::commitText(EditorBuffer &editor, const void *sheet, int row,
                                   const QString &text, bool xhtml)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    const QString caption = m_rows[row].caption;
    const int i = m_tag.find(caption);
    bool done;
    if (i >= 0) {
        const RawAttribute &a = m_tag.attributes[i];
        if (text.isEmpty())
            done = write(editor, sheet, a.gapFrom, a.to, QString());
        else
            done = write(editor, sheet, a.from, a.to, a.name + u'=' + QuoteAttributeValue(text));
    } else {
        done = write(editor, sheet, m_tag.insertAt, m_tag.insertAt,
                     u' ' + caption + u'=' + QuoteAttributeValue(text));
    }
    if (done)
        m_rows[row].value = text;
    return done;
}

bool TagInspectorModel::commitChecked(EditorBuffer &editor, const void *sheet, int row,
                                      bool checked, bool xhtml)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    const QString caption = m_rows[row].caption;
    const int i = m_tag.find(caption);
    // When the tag already matches the box, nothing is written and the box state is only recorded.
    bool done = true;
    if (i >= 0 && !checked) {
        const RawAttribute &a = m_tag.attributes[i];
        done = write(editor, sheet, a.gapFrom, a.to, QString());
    } else if (i < 0 && checked) {
        done = write(editor, sheet, m_tag.insertAt, m_tag.insertAt,
                     xhtml ? QString(u" " + caption + u"=\"" + caption + u"\"") : QString(u" " + caption));
    }
    if (done)
        m_rows[row].checked = checked;
    return done;
}
