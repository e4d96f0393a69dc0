#pragma once

#include "scripteddialogs.h"

#include <QKeyCombination>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AppWiring;
class QAction;
class QMenu;
class QsciScintilla;
class QWidget;
class Tflaunchfirsttime;
class Tfmain;

// The main window as the program assembles it (every part wired, the HTML
// database and data of the built tree, a private registry folder), shown
// offscreen and active, the editor focused. Keys arrive through the normal
// path: shortcut override, the shortcut map, then the focused widget.
class AssembledWindow
{
public:
    struct Options {
        QStringList args;
        // Keeps the first-run questions for the test: the window is shown but
        // the questions are not asked (call showFirstRun()).
        bool holdFirstRun = false;
        // Called with a fresh registry folder before the start-up sequence.
        std::function<void(const QString &registryFolder)> prepareRegistry;
    };

    AssembledWindow();
    explicit AssembledWindow(const Options &options);
    ~AssembledWindow();

    Tfmain &window() { return *m_window; }
    AppWiring &wiring() { return *m_wiring; }
    ScriptedDialogs &dialogs() { return m_dialogs; }
    QString registryFolder() const { return m_registry; }

    // Shows the window as main() does; on a first run the questions are asked
    // (answered by the scripted dialogs) and the file-type dialog is applied.
    void showFirstRun(const std::function<void(Tflaunchfirsttime &)> &fileTypeDialog = {});

    // The editor control of the active sheet, given the keyboard focus.
    QsciScintilla *editor();
    // Makes the window active and the editor focused, as after a click into it.
    void focusEditor();

    // One key press and release through the normal event path, sent to the
    // widget that has the focus (the editor unless the test moved it).
    void pressKey(QKeyCombination key);
    // Types text into the focused widget, key by key.
    void type(const QString &text);

    // The menu action found by its captions ("Bearbeiten/Einfügen"), mnemonics
    // ignored; nullptr when there is none.
    QAction *menuAction(const QString &path);
    // Triggers it (fails the test when it is missing or disabled).
    void triggerMenu(const QString &path);

    void setText(const QString &text);
    QString text();
    // Selection by character offsets into text().
    void setSelection(int from, int to);
    int caret();
    QString selectedText();

    // Runs the pending events (queued calls, deferred deletes).
    static void settle();

private:
    std::unique_ptr<Tfmain> m_window;
    AppWiring *m_wiring = nullptr;
    ScriptedDialogs m_dialogs;
    QString m_registry;
};
