#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One node of the project manager's tree: a file of the project, or a folder or
// category node that groups files.
struct ProjectTreeNode {
    // Index of the file in Files; -1 for folder and category nodes.
    int fileIndex = -1;
    QString name;
    // The Files entry; empty for folder and category nodes.
    QString entry;
    bool isFile = false;
    ProjectTreeNode *parent = nullptr;
    // Position among the parent's children, kept current for the views.
    int row = 0;
    std::vector<std::unique_ptr<ProjectTreeNode>> children;

    // The "Pfad" column: the folder part of the entry.
    QString folder() const;
};

// The three views of the project manager over a file list, their sorting, and
// the removal of nodes. No window involved, so the rules are testable alone.
class ProjectTree
{
public:
    enum Mode { NoView = 0, SimpleList = 1, Folders = 2, FileTypes = 3 };
    enum Column { NameColumn = 0, PathColumn = 1 };

    ProjectTree();

    // Empties the tree and builds `mode` over `files`, sorted as the mode says.
    void build(Mode mode, const QStringList &files);
    // The project was closed: no view, though the nodes stay until the next build.
    void setNoView() { m_mode = NoView; }
    Mode mode() const { return m_mode; }
    bool hasHeader() const { return m_mode != Folders; }

    const ProjectTreeNode &root() const { return m_root; }
    ProjectTreeNode &root() { return m_root; }

    // -1 while unsorted (the folder view keeps the order of the list).
    int sortColumn() const { return m_sortColumn; }
    bool ascending() const { return m_ascending; }
    // Sorts every level; letter case is ignored.
    void sort(int column, bool ascending);
    // A click on a column header: ascending, or descending when that column is
    // the sort column and ascending already.
    void headerClicked(int column);

    // Deletes the nodes and everything below them; returns the entries of the
    // remaining file nodes in tree order.
    QStringList remove(const QList<const ProjectTreeNode *> &nodes);
    QStringList entriesInTreeOrder() const;

    // The category node names of the file-type view, in their order.
    static const QStringList &categoryNodeNames();
    // The category node of a file-type code.
    static QString categoryNodeName(int fileCategory);

private:
    ProjectTreeNode m_root;
    Mode m_mode = NoView;
    int m_sortColumn = -1;
    bool m_ascending = true;
};
