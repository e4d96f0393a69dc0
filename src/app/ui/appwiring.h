#pragma once

#include <QObject>

#include "authoring/markupcommands.h"

#include <functional>

class Tfmain;

// Connects the parts of the program to the main window: the commands of the
// menus, the hooks of the start-up sequence and of the program's end.
class AppWiring : public QObject
{
    Q_OBJECT
public:
    explicit AppWiring(Tfmain &window);

    // Registers the program as the browser's source editor (shell integration).
    std::function<void()> registerAsSourceEditor;

    // The questions of the very first run, then the file-type dialog; writes
    // the configuration. `fileTypeDialog` runs the dialog (tests replace it).
    void runFirstRun(const std::function<void(class Tflaunchfirsttime &)> &fileTypeDialog = {});

    // What the markup commands need from the active sheet and the project.
    MarkupEnvironment markupEnvironment() const;

private:
    void wireAuthoring();
    void wireTagTools();
    void wireProjects();
    void wireChecking();

    Tfmain &m_window;
};
