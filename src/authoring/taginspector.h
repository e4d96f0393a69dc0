#pragma once

#include "authoring/tagattributes.h"
#include "common/editorbuffer.h"

#include <QList>
#include <QString>

// The rows of the side pane's tag inspector for the tag at the caret, and the
// write-back of one edited row. The window shows the rows; everything that
// reads or writes the document is here.

enum class InspectorRowKind { Text = 0, Color = 1, CheckBox = 2 };

struct InspectorRow {
    QString caption;       // the attribute name, lower case
    InspectorRowKind kind = InspectorRowKind::Text;
    QString value;
    bool checked = false;
};

class TagInspectorModel
{
public:
    // Reads the tag at the caret (only the lines around it). Returns true when
    // the set of rows changed (another tag index), false when only values did.
    bool refresh(const EditorBuffer &editor, const void *sheet);
    void clear();

    int tagIndex() const { return m_tagIndex; }
    // Which tag the rows were last read from: its sheet and the offset of its "<".
    bool sameTagAs(const void *sheet, bool hasTag, int tagStart) const
    {
        return sheet == m_sheet && hasTag == m_hasTag && (!hasTag || tagStart == m_tagStart);
    }
    const void *sheet() const { return m_sheet; }
    bool hasTag() const { return m_hasTag; }
    int tagStart() const { return m_tagStart; }
    const QList<InspectorRow> &rows() const { return m_rows; }

    // Writes the row's new value into the tag the rows were built from, as one
    // undo step, touching only that attribute. Nothing is written (false) when
    // the sheet is another one or the tag is no longer where it was, unchanged.
    bool commitText(EditorBuffer &editor, const void *sheet, int row, const QString &text,
                    bool xhtml);
    bool commitChecked(EditorBuffer &editor, const void *sheet, int row, bool checked, bool xhtml);

private:
    bool write(EditorBuffer &editor, const void *sheet, int from, int to, const QString &text);

    int m_tagIndex = 0;
    QList<InspectorRow> m_rows;
    const void *m_sheet = nullptr;
    bool m_hasTag = false;
    int m_tagStart = 0;
    RawTag m_tag;
};
