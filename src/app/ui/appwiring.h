#pragma once

#include <QObject>

#include "authoring/markupcommands.h"

#include <functional>
#include <memory>

class AutoCorrector;
class Tfeditoroptions;
class Tfmain;
class Tfproperties;
struct TCodeTemplate;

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

    // The autocorrect list and the code templates of the running program.
    AutoCorrector &autoCorrector() { return *m_autoCorrect; }
    QList<TCodeTemplate> &codeTemplates() { return *m_codeTemplates; }
    // Run the two preference dialogs instead of exec() (tests).
    std::function<void(Tfproperties &)> propertiesDialog;
    std::function<void(Tfeditoroptions &)> editorOptionsDialog;

private:
    void wireAuthoring();
    void wireTagTools();
    void wireProjects();
    void wireChecking();
    // Includes, search and replace in files, the to-do list.
    void wireProjectWork();
    void wirePreferences();
    void wireFilesPane();
    // The colour line, tip of the day, news and updates, and the first paint.
    void wireColoursAndInfo();
    // Browsers, the internal preview and the HTML reference.
    void wirePreview();
    // Import, export, printing and the viewers.
    void wireIo();

    std::shared_ptr<AutoCorrector> m_autoCorrect;
    std::shared_ptr<QList<TCodeTemplate>> m_codeTemplates;

    Tfmain &m_window;
    class TFileManagerPane *m_fileManager = nullptr;

public:
    TFileManagerPane *fileManager() const { return m_fileManager; }
    // Outside programs and plugins.
    class ExtensionsWiring &extensions() const { return *m_extensions; }
    class InternalPreview *internalPreview() const { return m_preview; }
    // Runs the HTML reference window instead of exec() (tests).
    std::function<void(class Tftagonlinehelp &)> referenceDialog;

    // Journals modified documents for crash recovery.
    class DocumentJournal *journal() const { return m_journal; }

private:
    DocumentJournal *m_journal = nullptr;
    ExtensionsWiring *m_extensions = nullptr;
    InternalPreview *m_preview = nullptr;
};
