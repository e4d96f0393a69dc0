/*
 * Keeps a sheet's modified flag in step with its editor and reports caption, name and highlighter
 * changes through the callbacks, each called only when set.
 */
#include "documents/editorsheet.h"

#include "common/paths.h"

TTLEditorSheet::TTLEditorSheet(std::unique_ptr<EditorBuffer> editor)
    : m_editor(std::move(editor))
{
}

TTLEditorSheet::~TTLEditorSheet() = default;

void TTLEditorSheet::SetModified(bool value)
{
    Modified = value;
    m_editor->setModified(value);
}

void TTLEditorSheet::SetFileName(const QString &name)
{
    const QString old = FileName;
    FileName = name;
    // The caption callback runs for every name, the first included, and it runs before
    // OnFileNameChanged.
    if (onCaptionChanged)
        onCaptionChanged(*this);
    // A first name, given when the old name is empty, does not call OnFileNameChanged.
    if (OnFileNameChanged && !old.isEmpty())
        OnFileNameChanged(*this);
}

void TTLEditorSheet::SetHighlighter(int index)
{
    HighlighterIndex = index;
    if (onHighlighterChanged)
        onHighlighterChanged(*this, index);
}

QString TTLEditorSheet::Caption() const
{
    return ExtractFileName(FileName);
}
