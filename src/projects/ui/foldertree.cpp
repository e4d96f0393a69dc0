#include "projects/ui/foldertree.h"

#include "projects/ui/checkablefoldermodel.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

FolderTree::FolderTree(bool checkable, QDir::Filters filters, QWidget *parent)
    : QTreeView(parent)
{
    m_model = new CheckableFolderModel(this);
    m_model->setCheckable(checkable);
    m_model->setFilter(filters);
    m_model->setRootPath(QDir::rootPath());
    setModel(m_model);
    // Only the names: size, type and date columns would need every entry's details.
    for (int c = 1; c < m_model->columnCount(); ++c)
        hideColumn(c);
    header()->hide();
    // As wide as its deepest shown folder, so that one can be scrolled to.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    // Rows appear only once the reader thread has listed their folder, and
    // folders listed above the target push it down.
    auto *later = new QTimer(this);
    later->setSingleShot(true);
    later->setInterval(20);
    connect(later, &QTimer::timeout, this, &FolderTree::scrollToTarget);
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] { scrollToTarget(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, later, [this, later] {
        if (!m_scrollTarget.isEmpty())
            later->start();
    });
    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { m_scrollTarget.clear(); });
}

void FolderTree::setRootFolder(const QString &folder)
{
    m_root = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    if (!m_model)
        return;
    // The model watches and reads ahead below its root path.
    m_model->setRootPath(m_root.isEmpty() ? QDir::rootPath() : m_root);
    if (m_root.isEmpty()) {
        setRootIndex(QModelIndex());
        return;
    }
    const QModelIndex index = m_model->index(m_root);
    setRootIndex(index);
    // The root shows its contents; its own row is not part of the tree.
    setCurrentIndex(index);
}

QString FolderTree::currentFolder() const
{
    const QModelIndex index = currentIndex();
    if (m_model && index.isValid())
        return m_model->filePath(index);
    return m_root;
}

void FolderTree::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    QTimer::singleShot(0, this, [this] { scrollToTarget(); });
}

void FolderTree::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    scrollToTarget();
}

void FolderTree::scrollToTarget()
{
    // While the tree is hidden its rows cannot be scrolled to; the target waits.
    if (m_scrollTarget.isEmpty() || !m_model || !isVisible())
        return;
    const QModelIndex index = m_model->index(m_scrollTarget);
    if (!index.isValid()) {
        m_scrollTarget.clear();
        return;
    }
    scrollTo(index);
    const QRect row = visualRect(index);
    if (!row.isValid())
        return;
    // A deep folder's name starts far to the right: it is shown from its
    // start, one level of the tree's lines in front of it.
    const int left = row.left() - indentation();
    if (left < 0 || row.left() + qMin(row.width(), viewport()->width() / 2) > viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left);
    // Folders above it may still be read, on a busy machine for seconds: it
    // stays the target until the user takes the tree over or jumps elsewhere.
}

void FolderTree::mousePressEvent(QMouseEvent *event)
{
    m_scrollTarget.clear();
    QTreeView::mousePressEvent(event);
}

void FolderTree::wheelEvent(QWheelEvent *event)
{
    m_scrollTarget.clear();
    QTreeView::wheelEvent(event);
}

void FolderTree::keyPressEvent(QKeyEvent *event)
{
    m_scrollTarget.clear();
    QTreeView::keyPressEvent(event);
}

bool FolderTree::browseTo(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    if (!m_model || path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    const QModelIndex index = m_model->index(path);
    if (!index.isValid())
        return false;
    setCurrentIndex(index);
    if (path != m_root) {
        expand(index);
        scrollTo(index);
        m_scrollTarget = path;
    }
    return true;
}

void FolderTree::refresh()
{
    if (!m_model)
        return;
    // The shown folders: those expanded below the root, the root and the current one.
    QStringList folders{m_model->filePath(rootIndex())};
    QList<QModelIndex> pending{rootIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeLast();
        for (int row = 0, rows = m_model->rowCount(parent); row < rows; ++row) {
            const QModelIndex child = m_model->index(row, 0, parent);
            if (isExpanded(child)) {
                folders << m_model->filePath(child);
                pending << child;
            }
        }
    }
    if (currentIndex().isValid())
        folders << m_model->filePath(currentIndex());
    folders.removeDuplicates();
    folders.removeAll(QString());

    // The model lists a folder once; leaving it as its root path marks it to
    // be listed again, which the next fetch does in the background.
    const QString root = m_model->rootPath();
    for (const QString &folder : std::as_const(folders)) {
        if (folder == root) {
            const QString other = root == QDir::rootPath() ? QDir::homePath() : QDir::rootPath();
            m_model->setRootPath(other);
            m_model->setRootPath(root);
        } else {
            m_model->setRootPath(folder);
            m_model->setRootPath(root);
        }
        m_model->fetchMore(m_model->index(folder));
    }
}
