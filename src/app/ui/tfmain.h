#pragma once

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

#include "app/settings.h"

class DocumentList;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QsciScintilla;
class TTLEditorPage;
class TTLEditorSheet;
class HandoffServer;

// Flags of ActiveEditorStatusChange.
enum StatusFlag : unsigned {
    sfCaretX = 1,
    sfCaretY = 2,
    sfInsertMode = 4,
    sfModified = 8,
    sfSelection = 16,
    sfAll = 31,
};

// The main window: toolbar area, menus, editor tabs, preview panel, status
// pane, side pane and status bar, and the frame's own commands.
class Tfmain : public QMainWindow
{
    Q_OBJECT
public:
    // `programFolder` is the folder of the executable with a trailing "/".
    explicit Tfmain(const QString &programFolder, QWidget *parent = nullptr);
    ~Tfmain() override;

    // The start-up sequence. False after its one message when a step failed:
    // the program must end.
    bool FormCreate(const QStringList &args, const std::function<void(const QString &)> &splash);

    QString programFolder() const { return m_programFolder; }
    DocumentList &documents() { return *m_documents; }
    TTLEditorSheet *ActiveSheet() const;
    QsciScintilla *activeEditor() const;
    TTLEditorPage *pageOf(TTLEditorSheet *sheet) const;

    QAction *action(const QString &id) const { return m_actions.value(id); }
    QMenu *menu(const QString &id) const { return m_menus.value(id); }
    QToolBar *toolbar(const QString &id) const { return m_toolbars.value(id); }
    QList<QToolBar *> bands() const { return m_bandOrder; }
    QLabel *statusPanel(int index) const { return m_panels[index]; }
    QTabWidget *editorTabs() const { return m_tabs; }
    QTabWidget *sidePane() const { return m_side; }
    QTabBar *statusTabs() const { return m_statusTabs; }
    QTreeWidget *searchList() const { return m_lwSearch; }
    QTreeWidget *syntaxList() const { return m_lwSyntaxCheck; }
    QWidget *statusPane() const { return m_pstatus; }

    void UpdateTitle(const QString &text = {});
    void ActiveEditorStatusChange(unsigned flags);
    void UpdateSaveAllState();
    void ApplySettings();
    void ApplyEditorOptionsToAll();
    void tabeditorsChange();
    void ShowStatusPane(bool visible, bool searchList, bool selectTab);
    void ShowHelpPage(const QString &path);

    // The project's name while one is open (set by the project part).
    void setProjectName(const QString &name);
    QString projectName() const { return m_projectName; }

    // Toolbar positions: the designed ones are noted when the bands are built,
    // the stored ones live in "Toolbars" as pixel left and top per band.
    void RestoreToolbarPositions();
    void ResetToolbarPositions();
    void SaveToolbarPositions();

    // Bookmarks of the active editor.
    void SetBookmark(int n);
    void GotoBookmark(int n);
    bool HasBookmark(int n) const;
    // Ctrl+3 and Ctrl+6 belong to a bookmark jump and a special character: the
    // jump wins while its bookmark exists.
    void dispatchSharedKey(int digit);
    // Called for Ctrl+3 / Ctrl+6 when no bookmark takes the key.
    std::function<void(int digit)> sharedKeyFallback;

    // Hooks of later parts: the paste conversion, the autosave timer, the
    // internal preview, and what else follows ApplySettings.
    std::function<QString(const QString &)> pasteFilter;
    std::function<void(int msec)> autoSaveTimerChanged;
    std::function<bool(const QString &path)> showInInternalPreview;
    std::function<void()> settingsApplied;
    // A new sheet's page exists (completion popup, drop target ...).
    std::function<void(TTLEditorSheet *, TTLEditorPage *)> sheetPageCreated;
    // After every status change of the active editor (caret, selection, text).
    std::function<void()> activeEditorStatusChanged;
    // After the menus' states were updated for a menu about to open.
    std::function<void()> menuStatesUpdated;

    // Connects a command of a later part to its menu item and enables it.
    void wire(const QString &id, const std::function<void()> &handler);

    // Runs a command: a TLError is shown once, the state stays as it was.
    void runCommand(const std::function<void()> &command);

    // The steps of the start-up sequence that other parts fill in; unset steps
    // are skipped.
    struct StartupHooks {
        SettingsHooks settings;
        std::function<void()> registerFileTypes;
        std::function<void()> createBrowsers;
        std::function<void()> buildPalette;
        std::function<void()> updateProjectUI;
        std::function<void()> loadHtmlDatabase;
        std::function<void()> loadSpecialCharacters;
        std::function<void()> loadTools;
        std::function<void()> loadPlugins;
        std::function<void()> loadAutocorrect;
        std::function<void()> loadFavorites;
        std::function<void()> loadCodeTemplates;
    } startupHooks;
    struct ShutdownHooks {
        std::function<void()> closeProject;
        std::function<void()> unloadPlugins;
        std::function<void()> shutdownFileManager;
    } shutdownHooks;
    // Opens files through the general open route.
    std::function<void(const QStringList &)> openFilesHook;
    std::function<std::optional<QString>()> projectTemplateText;
    std::function<void()> openStandardProject;
    // Set by FormCreate when the settings key did not exist.
    bool firstRun = false;
    // While held, the first-paint work waits (the first-run questions are open).
    void setFirstPaintHeld(bool held);

    // What the macros of a second start do.
    void DDEExecuteMacro(const QString &macro);
    // Runs the macros of later starts from now on; `server` may already have
    // queued some. Without one, the server given before is kept or a new one opened.
    bool startHandoffServer(std::unique_ptr<HandoffServer> server);
    bool startHandoffServer();


Q_SIGNALS:
    void firstPaint();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void buildMenus();
    void buildToolbars();
    struct BandPlace {
        int row = 0;
        int left = 0;
    };
    // Puts the bands into rows by their places, each row ordered by left.
    void layoutBands(const QHash<QString, BandPlace> &places);
    void connectCommands();
    void connectDocuments();
    void updateMenuStates();
    void disableUnwired();
    void FormDestroy();
    void openInitialDocuments(const QStringList &args);
    void fillHighlighterMenu();
    void restoreStored();
    void saveStored();

    QString m_programFolder;
    std::unique_ptr<DocumentList> m_documents;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QToolBar *> m_toolbars;
    QList<QToolBar *> m_bandOrder;
    QHash<QString, BandPlace> m_designed;
    QHash<QString, BandPlace> m_currentPlaces;
    bool m_bandsLaidOut = false;
    QLabel *m_panels[6] = {};
    QTabWidget *m_tabs = nullptr;
    QTabWidget *m_side = nullptr;
    QSplitter *m_splitterRight = nullptr;
    QSplitter *m_splitterStatus = nullptr;
    QWidget *m_peditor = nullptr;
    QWidget *m_pbrowser = nullptr;
    QWidget *m_pstatus = nullptr;
    QStackedWidget *m_statusStack = nullptr;
    QTreeWidget *m_lwSearch = nullptr;
    QTreeWidget *m_lwSyntaxCheck = nullptr;
    QTabBar *m_statusTabs = nullptr;
    int m_lastStatusTab = 0;
    QMenu *m_editorMenu = nullptr;
    QString m_projectName;
    std::unique_ptr<HandoffServer> m_handoff;
    bool m_firstPaintDone = false;
    bool m_firstPaintHeld = false;
    bool m_paintedWhileHeld = false;
    bool m_closing = false;
    bool m_destroyed = false;
};
