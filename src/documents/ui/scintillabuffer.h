#pragma once

#include "common/editorbuffer.h"

class QsciScintilla;

// The editor seam over the source-code control. Offsets count UTF-16 units of
// text(); the control counts UTF-8 bytes, so every call converts.
class ScintillaBuffer final : public EditorBuffer
{
public:
    explicit ScintillaBuffer(QsciScintilla *editor);

    QsciScintilla *widget() const { return m_editor; }

    QString text() const override;
    QByteArrayView utf8Text() const override;
    QByteArray utf8Copy() const override;
    int length() const override;
    int lineCount() const override;
    QString line(int line) const override;
    int lineStart(int line) const override;
    int lineOfOffset(int offset) const override;
    int caret() const override;
    int caretVirtualSpace() const override;
    int anchor() const override;
    void setSelection(int anchor, int caret) override;
    void replace(int from, int to, const QString &text) override;
    void loadText(const QString &text) override;
    void loadPieces(const TextPieces &pieces, qsizetype sizeHint) override;
    void appendPieces(const TextPieces &pieces, qsizetype sizeHint) override;
    void beginUndoAction() override;
    void endUndoAction() override;
    bool isReadOnly() const override;
    void setReadOnly(bool readOnly) override;
    bool isModified() const override;
    void setModified(bool modified) override;
    LineEnd lineEnd() const override;
    void setLineEnd(LineEnd format) override;
    bool canUndo() const override;
    bool canRedo() const override;

    // Editor positions (bytes) and offsets (UTF-16 units) of the same place.
    long positionOf(int offset) const;
    int offsetOf(long position) const;

private:
    QsciScintilla *m_editor;
};
