#pragma once

#include "projects/projecttree.h"

#include <QAbstractItemModel>
#include <QIcon>

// The project manager's tree as an item model, so that the view draws only the
// rows it shows: a project of many thousand files fills at once.
class ProjectTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit ProjectTreeModel(QObject *parent = nullptr);

    ProjectTree &tree() { return m_tree; }
    const ProjectTree &tree() const { return m_tree; }
    void build(ProjectTree::Mode mode, const QStringList &files);
    void clear();
    void headerClicked(int column);
    // Removes the nodes of `indexes` with everything below them; the remaining
    // file entries in tree order.
    QStringList remove(const QModelIndexList &indexes);

    const ProjectTreeNode *node(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    ProjectTree m_tree;
    QIcon m_folderIcon;
    QIcon m_fileIcon;
};
