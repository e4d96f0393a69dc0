/*
 * A QFileSystemModel that can show check boxes in its name column, keeps the ticked paths cleaned
 * in m_checked, and reports a refused rename through the renameFailed callback. A path counts as
 * ticked when it or any folder above it is in the set, so ticking a folder shows ticks on
 * everything below it without storing them.
 */
#include "projects/ui/checkablefoldermodel.h"

#include <QDir>

CheckableFolderModel::CheckableFolderModel(QObject *parent) : QFileSystemModel(parent) {}

Qt::ItemFlags CheckableFolderModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QFileSystemModel::flags(index);
    if (m_checkable && index.isValid() && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool CheckableFolderModel::coveredByTick(const QString &path) const
{
    // Walks upward: "/a/b/c" tests "/a/b/c", "/a/b" and "/a". A slash at index 0 or none ends the
    // walk, so a bare root is never tested.
    QString p = QDir::cleanPath(path);
    while (!p.isEmpty()) {
        if (m_checked.contains(p))
            return true;
        const qsizetype slash = p.lastIndexOf(u'/');
        if (slash <= 0)
            break;
        p.truncate(slash);
    }
    return false;
}

QVariant CheckableFolderModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::CheckStateRole && index.column() == 0) {
        if (!m_checkable)
            return {};
        return coveredByTick(filePath(index)) ? Qt::Checked : Qt::Unchecked;
    }
    return QFileSystemModel::data(index, role);
}

bool CheckableFolderModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::EditRole && index.column() == 0) {
        // The file system model refuses a taken or invalid name without a word.
        const QString name = value.toString();
        // Keeping the same name counts as success without asking the base model.
        if (name == fileName(index))
            return true;
        if (QFileSystemModel::setData(index, value, role))
            return true;
        // The callback gets the old full path and the refused name.
        if (renameFailed)
            renameFailed(filePath(index), name);
        return false;
    }
    if (role != Qt::CheckStateRole || index.column() != 0 || !m_checkable)
        return QFileSystemModel::setData(index, value, role);
    setChecked(filePath(index), value.toInt() == Qt::Checked);
    // Children show the tick of their folder.
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    // layoutChanged makes views repaint the descendants whose ticks derive from this one.
    Q_EMIT layoutChanged();
    return true;
}

void CheckableFolderModel::setChecked(const QString &path, bool checked)
{
    const QString p = QDir::cleanPath(path);
    if (checked)
        m_checked.insert(p);
    else
        m_checked.remove(p);
}

void CheckableFolderModel::clearChecked()
{
    m_checked.clear();
    Q_EMIT layoutChanged();
}

QStringList CheckableFolderModel::checkedPaths() const
{
    // Sorted, since the set's own order is unspecified.
    QStringList out(m_checked.begin(), m_checked.end());
    out.sort();
    return out;
}
