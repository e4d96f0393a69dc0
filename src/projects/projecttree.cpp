/*
 * Builds the project manager's tree from the Files list in one of three shapes and keeps it sorted
 * and consistent. Every node owns its children through unique_ptr and holds a raw parent pointer
 * and its row; addChild and renumber keep row equal to the node's position after every build, sort
 * and removal. File nodes carry fileIndex into the list: build sets it from the list position, and
 * remove renumbers it in tree order to match the list of entries it returns.
 */
#include "projects/projecttree.h"

#include "common/filecategory.h"
#include "common/paths.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

struct CategoryNode {
    const char16_t *name;
    std::initializer_list<int> codes;
};

// Every code not listed goes to "Sonstige Dateien".
const CategoryNode kCategoryNodes[] = {
    {u"Dokumente", {fcDocument}},     {u"Grafiken", {fcGraphic}},
    {u"Stylesheets", {fcStylesheet}}, {u"Includes", {fcInclude}},
    {u"Skripte", {fcScript}},         {u"Multimedia", {fcMultimedia}},
    {u"Sonstige Dateien", {}},
};

// Parent and row are set before the push, so row equals the new index. The returned pointer stays
// valid when the vector grows, because the node itself lives on the heap.
ProjectTreeNode *addChild(ProjectTreeNode &parent, std::unique_ptr<ProjectTreeNode> node)
{
    node->parent = &parent;
    node->row = int(parent.children.size());
    parent.children.push_back(std::move(node));
    return parent.children.back().get();
}

std::unique_ptr<ProjectTreeNode> fileNode(const QString &entry, int index)
{
    auto node = std::make_unique<ProjectTreeNode>();
    node->fileIndex = index;
    node->name = ExtractFileName(entry);
    node->entry = entry;
    node->isFile = true;
    return node;
}

std::unique_ptr<ProjectTreeNode> groupNode(const QString &name)
{
    auto node = std::make_unique<ProjectTreeNode>();
    node->name = name;
    return node;
}

void renumber(ProjectTreeNode &node)
{
    for (size_t i = 0; i < node.children.size(); ++i)
        node.children[i]->row = int(i);
}

// stable_sort keeps nodes with equal keys in their previous order, and descending uses c > 0
// rather than negating, so equal keys stay stable there as well. The recursion sorts every level
// below.
void sortLevel(ProjectTreeNode &node, int column, bool ascending)
{
    const auto key = [column](const ProjectTreeNode &n) {
        return column == ProjectTree::PathColumn ? n.folder() : n.name;
    };
    std::stable_sort(node.children.begin(), node.children.end(),
                     [&](const auto &a, const auto &b) {
                         const int c = QString::compare(key(*a), key(*b), Qt::CaseInsensitive);
                         return ascending ? c < 0 : c > 0;
                     });
    renumber(node);
    for (auto &child : node.children)
        sortLevel(*child, column, ascending);
}

void collectEntries(const ProjectTreeNode &node, QStringList &out)
{
    for (const auto &child : node.children) {
        if (child->isFile)
            out.append(child->entry);
        collectEntries(*child, out);
    }
}

// After a removal the file list is rebuilt in tree order; the nodes follow it.
void renumberFiles(ProjectTreeNode &node, int &next)
{
    for (auto &child : node.children) {
        if (child->isFile)
            child->fileIndex = next++;
        renumberFiles(*child, next);
    }
}

void removeMarked(ProjectTreeNode &node, const QSet<const ProjectTreeNode *> &marked)
{
    auto &c = node.children;
    // The set is only used to compare pointers, so marked nodes freed along with an erased
    // ancestor are never looked at again.
    c.erase(std::remove_if(c.begin(), c.end(), [&](const auto &n) { return marked.contains(n.get()); }),
            c.end());
    renumber(node);
    for (auto &child : c)
        removeMarked(*child, marked);
}

} // namespace

QString ProjectTreeNode::folder() const
{
    return ExtractFilePath(entry);
}

ProjectTree::ProjectTree() = default;

const QStringList &ProjectTree::categoryNodeNames()
{
    // Built once on first use, in the order of kCategoryNodes.
    static const QStringList names = [] {
        QStringList out;
        for (const CategoryNode &c : kCategoryNodes)
            out.append(QString::fromUtf16(c.name));
        return out;
    }();
    return names;
}

QString ProjectTree::categoryNodeName(int fileCategory)
{
    for (const CategoryNode &c : kCategoryNodes)
        for (int code : c.codes)
            if (code == fileCategory)
                return QString::fromUtf16(c.name);
    // Any code not listed falls to the last name, "Sonstige Dateien".
    return categoryNodeNames().last();
}

void ProjectTree::build(Mode mode, const QStringList &files)
{
    // Rebuilding resets the sort state; the Folders view keeps sortColumn at -1 and the list
    // order.
    m_root.children.clear();
    m_sortColumn = -1;
    m_ascending = true;

    switch (mode) {
    case NoView:
        break;
    case SimpleList:
        m_root.children.reserve(files.size());
        for (int i = 0; i < files.size(); ++i)
            addChild(m_root, fileNode(files[i], i));
        break;
    case Folders: {
        // Folder nodes by their path in upper case, so that "sub" and "SUB" meet
        // without searching the children of every level.
        QHash<QString, ProjectTreeNode *> folders;
        for (int i = 0; i < files.size(); ++i) {
            const QString entry = normalizeSeparators(files[i]);
            ProjectTreeNode *parent = &m_root;
            QString path;
            // Example: "sub/a.htm" and "SUB/b.htm" both give the key "SUB/", so they share one
            // folder node named after the first spelling met, "sub". Empty parts are skipped, so
            // "a//b/x.htm" gives two levels.
            for (const QString &part : ExtractFilePath(entry).split(u'/', Qt::SkipEmptyParts)) {
                path += part.toUpper() + u'/';
                ProjectTreeNode *&folder = folders[path];
                if (!folder)
                    folder = addChild(*parent, groupNode(part));
                parent = folder;
            }
            // The file node keeps the entry as listed, not the normalized one, so
            // entriesInTreeOrder returns Files spellings unchanged.
            addChild(*parent, fileNode(files[i], i));
        }
        break;
    }
    case FileTypes: {
        QHash<QString, ProjectTreeNode *> byName;
        // All category nodes are created first in their fixed order; byName.value never misses,
        // because categoryNodeName always returns one of those names.
        for (const QString &name : categoryNodeNames())
            byName.insert(name, addChild(m_root, groupNode(name)));
        for (int i = 0; i < files.size(); ++i)
            addChild(*byName.value(categoryNodeName(FileCategory(files[i]))), fileNode(files[i], i));
        auto &c = m_root.children;
        // Categories that received no file are dropped, and the rows of the rest are renumbered.
        c.erase(std::remove_if(c.begin(), c.end(), [](const auto &n) { return n->children.empty(); }),
                c.end());
        renumber(m_root);
        break;
    }
    }

    m_mode = mode;
    if (mode == SimpleList || mode == FileTypes)
        sort(NameColumn, true);
}

void ProjectTree::sort(int column, bool ascending)
{
    m_sortColumn = column;
    m_ascending = ascending;
    sortLevel(m_root, column, ascending);
}

void ProjectTree::headerClicked(int column)
{
    // Example on the Path column: first click ascending, second descending, third ascending again;
    // a click on another column always starts ascending.
    sort(column, !(column == m_sortColumn && m_ascending));
}

QStringList ProjectTree::remove(const QList<const ProjectTreeNode *> &nodes)
{
    const QSet<const ProjectTreeNode *> marked(nodes.begin(), nodes.end());
    removeMarked(m_root, marked);
    // Numbering restarts at 0 and runs across the whole tree, so fileIndex matches the position in
    // the returned list.
    int next = 0;
    renumberFiles(m_root, next);
    return entriesInTreeOrder();
}

QStringList ProjectTree::entriesInTreeOrder() const
{
    QStringList out;
    collectEntries(m_root, out);
    return out;
}
