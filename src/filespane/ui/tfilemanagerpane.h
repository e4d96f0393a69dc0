#pragma once

#include "filespane/filemanager.h"

#include <QWidget>

#include <functional>
#include <memory>

class EditorBuffer;
class QAbstractItemView;
class QActionGroup;
class QComboBox;
class QFileSystemModel;
class QListView;
class QMenu;
class QModelIndex;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeView;
class FileMaskProxy;
class FolderTree;
class CheckableFolderModel;
class QFileIconProvider;

// The "Dateimanager" page of the side pane: a folder tree over the whole file
// system (or a custom root), the path box and the file list of the selected
// folder. The models read folders in the background, so a large folder never
// blocks the window.
class TFileManagerPane : public QWidget
{
    Q_OBJECT
public:
    explicit TFileManagerPane(QWidget *parent = nullptr);
    ~TFileManagerPane() override;

    // What the pane needs from the rest of the program.
    std::function<void(const QString &)> openFile;
    std::function<void(const QStringList &)> openFiles;
    // The active document's editor, its file (empty when untitled) and mode.
    std::function<EditorBuffer *()> activeEditor;
    std::function<QString()> activeDocumentFile;
    std::function<bool()> activeXhtml;
    // After text went into the editor: typing goes on there.
    std::function<void()> afterInsert;
    // The open project's folder ("" when none) and its four stored folders
    // (include, graphics, user 1, user 2).
    std::function<QString()> projectFolder;
    std::function<QStringList()> projectDirs;

    // Navigation. "" as root is the whole file system (the normal root).
    QString customRoot() const { return m_customRoot; }
    void setCustomRoot(const QString &folder);
    // Moves the tree to `folder`, first back to the normal root when asked; a
    // folder that does not exist leaves the tree where it is (false).
    bool goTo(const QString &folder, bool toNormalRoot);
    // The set-as-root button.
    void toggleRoot();
    QString selectedFolder() const;
    // The file list's folder and the files selected in it.
    QString listFolder() const;
    QStringList selectedFiles() const;
    bool selectFile(const QString &path);

    // The filter text (FMMask).
    QString mask() const { return m_mask; }
    void setMask(const QString &mask);
    void chooseCustomFilter();
    // Whether the models follow changes on disk (FMUseNotifierThread).
    void setWatching(bool watch);
    bool watching() const { return m_watching; }
    // 0 "Große Symbole" .. 4 "Miniaturansicht".
    void setViewStyle(int style);
    int viewStyle() const { return m_viewStyle; }
    void setPathBoxVisible(bool visible);
    void setProjectOpen(bool open);

    // Commands of the menus.
    void openSelected();
    void insertSelected(FileInsertKind kind);
    void doubleClicked(const QString &file);
    void renameSelected();
    void deleteSelected();
    void deleteFolder();
    void showProperties(const QString &path);
    void openWithDefault();
    void openFolderInFileBrowser();
    void openTerminal();
    void openAllPages();
    void lowerCaseNames(bool recursive);
    void refresh();

    // Favourite folders.
    QString favoritesFile;
    QStringList favorites;
    void loadFavorites();
    void addFavorite();
    void manageFavorites();
    void rebuildFavoritesMenu();

    // Program end: back to the normal root, watching off, views detached.
    void shutdown();

    QTreeView *tree() const;
    QAbstractItemView *fileView() const;
    QComboBox *pathBox() const { return m_path; }
    QToolBar *toolbar() const { return m_toolbar; }
    QMenu *listMenu() const { return m_listMenu; }
    QMenu *treeMenu() const { return m_treeMenu; }
    QMenu *systemMenu() const { return m_systemMenu; }
    QMenu *projectMenu() const { return m_projectMenu; }
    QMenu *favoritesMenu() const { return m_favoritesMenu; }
    QToolButton *rootButton() const { return m_rootButton; }
    QToolButton *projectButton() const { return m_projectButton; }
    // How many files the list shows now (after the filter).
    int visibleFileCount() const;

private:
    void buildToolbar();
    void buildMenus();
    void showFolderInList(const QString &folder);
    void writeFavorites();
    void goToSpecial(const QString &folder);
    void renameFailed(const QString &path, const QString &newName);
    QModelIndex listRootIndex() const;

    QToolBar *m_toolbar = nullptr;
    QComboBox *m_path = nullptr;
    FolderTree *m_tree = nullptr;
    QStackedWidget *m_views = nullptr;
    QListView *m_list = nullptr;
    QTreeView *m_details = nullptr;
    CheckableFolderModel *m_treeModel = nullptr;
    CheckableFolderModel *m_listModel = nullptr;
    FileMaskProxy *m_proxy = nullptr;
    std::unique_ptr<QFileIconProvider> m_iconProvider;
    QMenu *m_listMenu = nullptr;
    QMenu *m_treeMenu = nullptr;
    QMenu *m_systemMenu = nullptr;
    QMenu *m_projectMenu = nullptr;
    QMenu *m_favoritesMenu = nullptr;
    QMenu *m_filterMenu = nullptr;
    QActionGroup *m_filterGroup = nullptr;
    QActionGroup *m_viewGroup = nullptr;
    QToolButton *m_rootButton = nullptr;
    QToolButton *m_projectButton = nullptr;
    QString m_customRoot;
    QString m_mask = QStringLiteral("*.*");
    QString m_listFolder;
    bool m_watching = true;
    int m_viewStyle = 1;
};
