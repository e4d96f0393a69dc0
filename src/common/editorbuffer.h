#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Line-end formats of a document, as the settings and files number them.
enum class LineEnd { CrLf = 0, Lf = 1, Cr = 2 };

QString lineBreakOf(LineEnd format);
// Replaces every CR LF, CR and LF of `text` by the line break of `format`.
QString convertLineEnds(const QString &text, LineEnd format);

// A text handed over a piece at a time: each call gives the next piece; false
// when none is left.
using TextPieces = std::function<bool(QString &piece)>;

// What the program needs from an editor. The editor sheet implements it over the
// source-code control; tests use MemoryBuffer. Offsets count UTF-16 units of
// text(), whose line breaks are those of lineEnd().
class EditorBuffer
{
public:
    virtual ~EditorBuffer() = default;

    virtual QString text() const = 0;
    // The same text as UTF-8, without a copy where the editor stores it so;
    // valid until the next change.
    virtual QByteArrayView utf8Text() const;
    // A copy of utf8Text() that leaves the editor's own storage as it is.
    virtual QByteArray utf8Copy() const
    {
        const QByteArrayView all = utf8Text();
        return QByteArray(all.data(), all.size());
    }
    virtual int length() const { return int(text().size()); }
    virtual int lineCount() const = 0;
    // Without its line break.
    virtual QString line(int line) const = 0;
    virtual int lineStart(int line) const = 0;
    virtual int lineOfOffset(int offset) const = 0;

    virtual int caret() const = 0;
    // Columns of virtual space behind the end of the caret line (0 when the caret
    // stands inside the text).
    virtual int caretVirtualSpace() const { return 0; }
    virtual int anchor() const = 0;
    virtual void setSelection(int anchor, int caret) = 0;

    // Replaces [from, to) as one undo step; the caret is left behind the new text.
    virtual void replace(int from, int to, const QString &text) = 0;
    virtual void beginUndoAction() {}
    virtual void endUndoAction() {}

    virtual bool isReadOnly() const = 0;
    // The document's read-only state (loading sets it from the file).
    virtual void setReadOnly(bool readOnly) {}
    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    virtual LineEnd lineEnd() const = 0;
    // Changes the document's line-end format, converting the text it holds.
    virtual void setLineEnd(LineEnd format) = 0;
    // Undo history (editors that have none answer false).
    virtual bool canUndo() const { return false; }
    virtual bool canRedo() const { return false; }

    // Conveniences over the primitives above.
    int selectionStart() const { return qMin(anchor(), caret()); }
    int selectionEnd() const { return qMax(anchor(), caret()); }
    bool hasSelection() const { return anchor() != caret(); }
    QString selectedText() const;
    void setCaret(int offset) { setSelection(offset, offset); }
    int caretLine() const { return lineOfOffset(caret()); }
    // Column of the caret in characters, virtual space included.
    int caretColumn() const { return caret() - lineStart(caretLine()) + caretVirtualSpace(); }
    void setText(const QString &text) { replace(0, length(), text); }
    // The text of a freshly loaded document: nothing to undo afterwards.
    virtual void loadText(const QString &text) { setText(text); }
    // The same for a text that comes in pieces, so that it need not exist as a
    // whole beside the editor's own copy; `sizeHint` is about its UTF-8 size.
    virtual void loadPieces(const TextPieces &pieces, qsizetype sizeHint);
    // Appends a text that comes in pieces, undoable like typing, with room for
    // it made up front; the selection stays where it is.
    virtual void appendPieces(const TextPieces &pieces, qsizetype sizeHint);

    // The program's "index": 1-based, every line break counted as two characters,
    // whatever the document's line ends are.
    int offsetToIndex(int offset) const;
    int indexToOffset(int index) const;

private:
    mutable QByteArray m_utf8;
};

// A plain in-memory editor for tests and for work on files that are not open.
class MemoryBuffer : public EditorBuffer
{
public:
    explicit MemoryBuffer(const QString &text = {}, LineEnd format = LineEnd::CrLf);

    QString text() const override { return m_text; }
    int length() const override { return int(m_text.size()); }
    int lineCount() const override;
    QString line(int line) const override;
    int lineStart(int line) const override;
    int lineOfOffset(int offset) const override;
    int caret() const override { return m_caret; }
    int caretVirtualSpace() const override { return m_virtualSpace; }
    int anchor() const override { return m_anchor; }
    void setSelection(int anchor, int caret) override;
    void replace(int from, int to, const QString &text) override;
    void beginUndoAction() override { ++m_undoDepth; }
    void endUndoAction() override;
    bool isReadOnly() const override { return m_readOnly; }
    bool isModified() const override { return m_modified; }
    void setModified(bool modified) override { m_modified = modified; }
    LineEnd lineEnd() const override { return m_lineEnd; }
    void setLineEnd(LineEnd format) override;

    void setReadOnly(bool readOnly) override { m_readOnly = readOnly; }
    // Puts the caret `columns` beyond the end of its line.
    void setCaretVirtualSpace(int columns) { m_virtualSpace = columns; }
    // Undo steps recorded so far; a replace inside begin/endUndoAction counts once.
    int undoSteps() const { return m_undoSteps; }

private:
    QString m_text;
    LineEnd m_lineEnd;
    int m_caret = 0;
    int m_anchor = 0;
    int m_virtualSpace = 0;
    int m_undoDepth = 0;
    int m_undoSteps = 0;
    bool m_changedInGroup = false;
    bool m_readOnly = false;
    bool m_modified = false;
};
