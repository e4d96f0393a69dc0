#pragma once

#include "authoring/completion.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QListView;
class QStringListModel;
class QsciScintilla;

// The completion popup of one editor sheet: a borderless, resizable list below
// the caret with a grey header. It watches the editor's keys (Shift+Space, the
// trigger characters, and every key while it is open) and leaves all decisions
// to CodeCompletion.
class TTLCompletionPopup : public QWidget
{
    Q_OBJECT
public:
    // `buffer` is the sheet's EditorBuffer over `editor`; without one the popup
    // works on the editor directly. The popup belongs to the editor.
    explicit TTLCompletionPopup(QsciScintilla *editor, EditorBuffer *buffer = nullptr);
    ~TTLCompletionPopup() override;

    CodeCompletion &completion() { return m_completion; }
    // The sheet's XHTML flag.
    void setXhtmlSource(std::function<bool()> isXhtml) { m_completion.isXhtml = std::move(isXhtml); }
    // AutoCodeCompletion, CCTime and ShowHeader of the settings.
    void applySettings();

    // What Shift+Space does: open the list at the caret.
    void activate();
    void closePopup();

    // Whether the application counts as active when the delay ends (tests
    // replace it).
    std::function<bool()> applicationActive;

    QLabel *header() const { return m_header; }
    QListView *list() const { return m_list; }
    QTimer &delayTimer() { return m_delay; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool editorKeyPress(QKeyEvent *event);
    bool openKeyPress(QKeyEvent *event);
    void delayElapsed();
    void showList();
    void refresh();
    void placeAtCaret();
    int visibleRows() const;

    QsciScintilla *m_editor;
    std::unique_ptr<EditorBuffer> m_ownBuffer;
    CodeCompletion m_completion;
    QLabel *m_header = nullptr;
    QListView *m_list = nullptr;
    QStringListModel *m_model = nullptr;
    QTimer m_delay;
};

// The toolbar button "Code Completion aufrufen (Shift+Space)": acts like the
// shortcut in the active editor.
void miCodeCompletionClick(TTLCompletionPopup &popup);

inline const QString kCodeCompletionButtonHint = QStringLiteral("Code Completion aufrufen (Shift+Space)");
