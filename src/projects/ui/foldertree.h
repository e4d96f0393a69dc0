#pragma once

#include <QDir>
#include <QPointer>
#include <QTreeView>

class CheckableFolderModel;

// The folder tree of the file manager pane and of the search-in-files dialog:
// the file system below a root folder, read in the background, with tick boxes
// where the user picks folders and without them where the user browses.
class FolderTree : public QTreeView
{
    Q_OBJECT
public:
    FolderTree(bool checkable, QDir::Filters filters, QWidget *parent = nullptr);

    CheckableFolderModel *folderModel() const { return m_model; }

    // "" shows the whole file system.
    void setRootFolder(const QString &folder);
    QString rootFolder() const { return m_root; }
    // The current folder, else the root folder.
    QString currentFolder() const;
    // Makes `folder` current and expanded, scrolls to it and keeps it in view
    // while the folders above it are read, until the user scrolls, clicks or
    // types in the tree. False when it does not exist; the tree then stays.
    bool browseTo(const QString &folder);
    // Reads the shown folders again: without watching, folders that other
    // programs made or removed appear or go only then.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The user takes the tree over: a pending jump is dropped.
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void scrollToTarget();

    QPointer<CheckableFolderModel> m_model;
    QString m_root;
    QString m_scrollTarget;
};
