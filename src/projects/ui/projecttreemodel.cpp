/*
 * Presents a ProjectTree as a Qt item model in which each index carries a pointer to its
 * ProjectTreeNode, and the tree's root node stands for the invalid index. build, clear and remove
 * rebuild the tree inside a model reset, so every index and persistent index held by views is
 * dropped. headerClicked instead reorders the tree in place and moves persistent indexes along
 * with their nodes to the nodes' new rows. The column count follows whether the tree has a header:
 * one name column, or two with a path column.
 */
#include "projects/ui/projecttreemodel.h"

#include <QApplication>
#include <QStyle>

ProjectTreeModel::ProjectTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_folderIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon))
    , m_fileIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
{
}

void ProjectTreeModel::build(ProjectTree::Mode mode, const QStringList &files)
{
    beginResetModel();
    m_tree.build(mode, files);
    endResetModel();
}

void ProjectTreeModel::clear()
{
    beginResetModel();
    m_tree.build(ProjectTree::NoView, {});
    endResetModel();
}

void ProjectTreeModel::headerClicked(int column)
{
    if (!m_tree.hasHeader() || m_tree.mode() == ProjectTree::NoView)
        return;
    Q_EMIT layoutAboutToBeChanged();
    // The nodes are read out before the tree reorders, because afterwards a persistent index's old
    // row would point at whatever node moved into it.
    const QModelIndexList before = persistentIndexList();
    QList<const ProjectTreeNode *> nodes;
    for (const QModelIndex &i : before)
        nodes.append(node(i));
    m_tree.headerClicked(column);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(nodes[i] ? createIndex(nodes[i]->row, before[i].column(),
                                            const_cast<ProjectTreeNode *>(nodes[i]))
                              : QModelIndex());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

QStringList ProjectTreeModel::remove(const QModelIndexList &indexes)
{
    // Node pointers are collected before the reset begins, and invalid indexes are skipped, so the
    // tree only sees real nodes.
    QList<const ProjectTreeNode *> nodes;
    for (const QModelIndex &i : indexes)
        if (const ProjectTreeNode *n = node(i))
            nodes.append(n);
    beginResetModel();
    const QStringList files = m_tree.remove(nodes);
    endResetModel();
    return files;
}

const ProjectTreeNode *ProjectTreeModel::node(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<const ProjectTreeNode *>(index.internalPointer()) : nullptr;
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // An invalid parent means top level, that is, the children of the tree's root, which has no
    // row of its own.
    const ProjectTreeNode *p = parent.isValid() ? node(parent) : &m_tree.root();
    // A row or column out of range gives an invalid index instead of reading past the children.
    if (row < 0 || size_t(row) >= p->children.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, p->children[row].get());
}

QModelIndex ProjectTreeModel::parent(const QModelIndex &child) const
{
    const ProjectTreeNode *n = node(child);
    // Top-level nodes have the root as parent, and the root is the invalid index, so they report
    // no parent.
    if (!n || !n->parent || n->parent == &m_tree.root())
        return {};
    return createIndex(n->parent->row, 0, n->parent);
}

int ProjectTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, as Qt trees expect.
    if (parent.column() > 0)
        return 0;
    const ProjectTreeNode *p = parent.isValid() ? node(parent) : &m_tree.root();
    return int(p->children.size());
}

int ProjectTreeModel::columnCount(const QModelIndex &) const
{
    // The path column exists only in views that have a header.
    return m_tree.hasHeader() ? 2 : 1;
}

QVariant ProjectTreeModel::data(const QModelIndex &index, int role) const
{
    const ProjectTreeNode *n = node(index);
    if (!n)
        return {};
    if (role == Qt::DisplayRole) {
        if (index.column() == ProjectTree::NameColumn)
            return n->name;
        // The second column shows a file's folder, and folder rows leave it empty.
        return n->isFile ? n->folder() : QString();
    }
    if (role == Qt::DecorationRole && index.column() == ProjectTree::NameColumn)
        return n->isFile ? m_fileIcon : m_folderIcon;
    return {};
}

QVariant ProjectTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Any section other than the name column gets the path label.
    return section == ProjectTree::NameColumn ? QStringLiteral("Datei") : QStringLiteral("Pfad");
}
