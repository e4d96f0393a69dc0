#pragma once

#include <QTimer>
#include <QWidget>

#include <Qsci/qsciscintilla.h>

class QLabel;
class ScintillaBuffer;
class TTLEditorSheet;

// The hint that shows a colour value under the mouse: its text centred, two
// pixels below the top edge, on the colour itself.
class TTLHintWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TTLHintWindow(QWidget *parent = nullptr);
    void showHint(const QString &text, const QColor &background, const QColor &foreground,
                  const QRect &screenRect);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_background;
    QColor m_foreground;
};

// The source-code control of a sheet. The control's own accessibility and
// input-method answers count characters from the start of the document (or of
// the paragraph, which in a page without blank lines is the same) on every key
// and caret move: here they cover the caret line only. For the same reason the
// control reports insertions and deletions only before they happen, and
// textChanged() comes once the event that changed the text is done.
class TTLSourceEdit : public QsciScintilla
{
    Q_OBJECT
public:
    explicit TTLSourceEdit(QWidget *parent = nullptr);

    // The text from the start up to here is styled as the lexer reads it;
    // behind it the lines of a jump may still show styles from a guessed
    // start until the background reaches them.
    long styledThrough();

protected:
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    void styleSlice();
    void styleShownLines();
    bool styledByLexer();

    QTimer *m_changed;
    // The text behind what is shown is styled in the background, in slices of
    // about two milliseconds and only once typing has paused: the control's
    // own idle styling takes slices ten times as long, which a key waits for,
    // and would start over behind every key.
    QTimer *m_styleLater;
    QTimer *m_styleSlice;
    long m_sliceLines = 256;
    long m_styledThrough = 0;
    // Lines of a jump were styled ahead of the styled text.
    bool m_styledAhead = false;
};

// The tab page of one editor sheet: the source-code control filling it.
class TTLEditorPage : public QWidget
{
    Q_OBJECT
public:
    explicit TTLEditorPage(QWidget *parent = nullptr);
    ~TTLEditorPage() override;

    QsciScintilla *editor() const { return m_editor; }
    // The seam over the control; the sheet takes ownership.
    std::unique_ptr<ScintillaBuffer> takeBuffer();
    TTLHintWindow *hintWindow() const { return m_hint; }

    TTLEditorSheet *sheet = nullptr;

    // The colour hint of a word: the text and its colours, or nothing.
    static bool colorHintFor(const QString &word, QColor &background, QColor &foreground);
    void hideHint();

Q_SIGNALS:
    void statusChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateGutterDigits();

    QsciScintilla *m_editor;
    std::unique_ptr<ScintillaBuffer> m_buffer;
    TTLHintWindow *m_hint;
    int m_gutterDigits = 0;
};
