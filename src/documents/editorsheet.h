#pragma once

#include "common/editorbuffer.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

// How a document's bytes become text and back.
enum class TextEncoding { Windows1252, Utf8 };

// One open document: its editor and its file state. The main window shows each
// sheet as a tab page; the fields are those every command reads.
class TTLEditorSheet
{
public:
    explicit TTLEditorSheet(std::unique_ptr<EditorBuffer> editor);
    virtual ~TTLEditorSheet();

    EditorBuffer &editor() { return *m_editor; }
    const EditorBuffer &editor() const { return *m_editor; }

    // Called by SetFileName when the sheet had a name before.
    std::function<void(TTLEditorSheet &)> OnFileNameChanged;
    bool Modified = false;
    QString FileName;
    bool ShowColorHints = true;
    bool HasDiskFile = false;
    bool AutoSaveEnabled = true;
    bool ConfirmReplace = true;
    int HighlighterIndex = 8;
    QDateTime FileTime;
    // The file's size as last loaded or saved; with FileTime it tells whether
    // another program wrote the file since (-1: not known).
    qint64 FileSize = -1;
    // Autosave left the file alone because another program changed it: the
    // change question comes when the sheet is next active.
    bool DiskCheckPending = false;
    bool AddToProjectOnSave = false;
    bool XHTML = false;
    // How the file was read, so that it is written back the same way.
    TextEncoding Encoding = TextEncoding::Utf8;
    bool HasBom = false;
    // Whether the file's last line ended with a line break (new documents: yes).
    bool FinalLineBreak = true;

    void SetModified(bool value);
    void SetFileName(const QString &name);
    void SetHighlighter(int index);
    // The tab caption: the file name without its folder.
    QString Caption() const;
    LineEnd FileFormat() const { return m_editor->lineEnd(); }

    // Set by the window layer to follow caption and highlighter changes.
    std::function<void(TTLEditorSheet &)> onCaptionChanged;
    std::function<void(TTLEditorSheet &, int)> onHighlighterChanged;
    // The window layer's page for this sheet (not owned here).
    void *view = nullptr;

private:
    std::unique_ptr<EditorBuffer> m_editor;
};
