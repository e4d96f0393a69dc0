#pragma once

#include <QMainWindow>

class QTabWidget;
class QLabel;
class QsciScintilla;

// The main window: the editor tabs and the status bar with its six panels.
class Tfmain : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfmain(QWidget *parent = nullptr);

    QTabWidget *editorTabs() const { return m_tabs; }
    QsciScintilla *addEditor(const QString &caption);

private:
    QTabWidget *m_tabs = nullptr;
    QLabel *m_panels[6] = {};
};
