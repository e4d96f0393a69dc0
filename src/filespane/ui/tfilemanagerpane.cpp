/*
 * A file-manager pane with a folder tree above a file list. The list is either a QListView or a
 * details QTreeView in a stack, and both sit over one FileMaskProxy over the list model. Tree
 * selection, the path box, menus and favourites all end in goTo and showFolderInList. These set
 * the model's root path, point the proxy at it and set both views' root index. The two views share
 * one selection model, so selectedFiles works in every style. Actions reaching outside the pane
 * (open a file, the active editor, the project folder) go through function members, which are
 * tested before each call.
 */
#include "filespane/ui/tfilemanagerpane.h"

#include "common/config.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/paths.h"
#include "filespane/favorites.h"
#include "filespane/ui/tffileproperties.h"
#include "filespane/ui/tffmfavorites.h"
#include "projects/ui/checkablefoldermodel.h"
#include "projects/ui/foldertree.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

// Admits the files of the listed folder by the filter text; folders above it
// pass so that the root index maps, folders inside it are not listed.
class FileMaskProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // A file-name pattern checked by FileMatchesMask; setMask replaces an empty mask with this
    // default.
    QString mask = QStringLiteral("*.*");
    // The source index of the listed folder. It is persistent so that it stays valid while the
    // model adds or removes rows. An invalid value means that no folder is listed.
    QPersistentModelIndex listRoot;

    // Must be called after mask or listRoot changes, because the proxy does not notice changes to
    // these fields on its own.
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        // Rows under any other parent pass, including every ancestor of the listed folder; without
        // them the root index could not be mapped through the proxy.
        if (parent != listRoot)
            return true;
        // The source is the list model set in the pane's constructor, and it is read as a
        // QFileSystemModel.
        auto *fs = static_cast<QFileSystemModel *>(sourceModel());
        const QModelIndex index = fs->index(row, 0, parent);
        // Inside the listed folder only files are shown; subfolders are reached through the tree.
        if (fs->isDir(index))
            return false;
        return FileMatchesMask(fs->fileName(index), mask);
    }
};

namespace {

// The standard provider looks up each file's MIME type on the GUI thread to
// name its type, which costs seconds on a folder of many thousand files.
class QuickIconProvider : public QFileIconProvider
{
public:
    // The type comes from the suffix alone. For example, "bild.png" gives "PNG-Datei", "Makefile"
    // gives "Datei" and any folder gives "Ordner".
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QStringLiteral("Ordner");
        const QString ext = info.suffix();
        return ext.isEmpty() ? QStringLiteral("Datei") : ext.toUpper() + QStringLiteral("-Datei");
    }
};

// With uniform item sizes the list measures its first item only; in the list
// styles every cell is as wide as the grid, so no name is cut to the width of
// the first one.
class FileCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Left invalid, the style measures each item; setViewStyle sets a fixed size for the list
    // styles.
    QSize cell;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The fixed size applies to every index, so all cells in a list style are the same width.
        return cell.isValid() ? cell : QStyledItemDelegate::sizeHint(option, index);
    }
};

class BusyCursor
{
public:
    // Sets the wait cursor for the object's lifetime; the destructor restores it even when the
    // scope is left by an exception.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The trash lives in the data folder; a fresh account may not have one yet.
bool moveToTrash(const QString &path)
{
    // The result of mkpath is ignored. A failed move shows up as false from moveToTrash, and the
    // callers collect it.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return QFile::moveToTrash(path);
}

// The index is the view style number: 0 large icons, 1 small icons, 2 list, 3 details, 4
// thumbnails. setViewStyle's switch depends on this order.
const char16_t *const kViewNames[] = {u"Große Symbole", u"Kleine Symbole", u"Liste", u"Details",
                                      u"Miniaturansicht"};

QAction *addItem(QMenu *menu, const QString &name, const QString &caption)
{
    // The object name lets other code find the action: the context menus enable entries by name,
    // and aboutToShow looks one up with findChild.
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

TFileManagerPane::TFileManagerPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FileManagerPage"));

    // The folder tree is the one the search-in-files dialog shows, without ticks.
    m_tree = new FolderTree(false, QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden, this);
    m_tree->setObjectName(QStringLiteral("DirTreeView"));
    // Only the platform edit key or an explicit edit() call starts renaming, so a click on a
    // folder never does.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_treeModel = m_tree->folderModel();
    // Inline renaming writes through the model, which fails while it is read-only.
    m_treeModel->setReadOnly(false);

    m_listModel = new CheckableFolderModel(this);
    m_listModel->setCheckable(false);
    // Both models use the provider without owning it. The pane owns it, and the destructor relies
    // on it outliving the models.
    m_iconProvider = std::make_unique<QuickIconProvider>();
    m_listModel->setIconProvider(m_iconProvider.get());
    m_treeModel->setIconProvider(m_iconProvider.get());
    // Hidden and system entries are listed too; the proxy then drops the folders directly inside
    // the listed one.
    m_listModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    m_listModel->setReadOnly(false);
    m_proxy = new FileMaskProxy(this);
    m_proxy->setSourceModel(m_listModel);

    // Both models report a rejected rename through the same handler, so the message is the same in
    // tree and list.
    auto reportRename = [this](const QString &path, const QString &name) { renameFailed(path, name); };
    m_treeModel->renameFailed = reportRename;
    m_listModel->renameFailed = reportRename;
    // A renamed folder that the list shows (or lies in) is listed under its new name.
    connect(m_treeModel, &QFileSystemModel::fileRenamed, this,
            [this](const QString &parent, const QString &oldName, const QString &newName) {
                // For example, with parent "/home/a" renamed from "docs" to "text" and the list
                // showing "/home/a/docs/img", the list moves to "/home/a/text/img". The trailing
                // '/' keeps "/home/a/docs2" from matching.
                const QString oldPath = QDir(parent).filePath(oldName);
                if (m_listFolder == oldPath || m_listFolder.startsWith(oldPath + u'/'))
                    showFolderInList(QDir(parent).filePath(newName) + m_listFolder.mid(oldPath.size()));
            });

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("FileListView"));
    m_list->setModel(m_proxy);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // With uniform sizes, only one item is measured. FileCellDelegate keeps that measure from
    // cutting longer names.
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new FileCellDelegate(m_list));
    // Batched layout places items in portions between events, so a large folder does not block the
    // window while it is laid out.
    m_list->setLayoutMode(QListView::Batched);
    m_details = new QTreeView(this);
    m_details->setObjectName(QStringLiteral("FileDetailsView"));
    m_details->setModel(m_proxy);
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setUniformRowHeights(true);
    // Sharing the list's selection model needs both views on the same proxy. The selection then
    // survives a change of view style, and selectedFiles reads just one model.
    m_details->setSelectionModel(m_list->selectionModel());
    m_details->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_details->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_views = new QStackedWidget(this);
    m_views->addWidget(m_list);
    m_views->addWidget(m_details);

    m_path = new QComboBox(this);
    m_path->setObjectName(QStringLiteral("DirComboBox"));
    m_path->setEditable(true);
    // Typed text is not added on Enter; only showFolderInList adds history entries, and only once
    // the folder has been shown.
    m_path->setInsertPolicy(QComboBox::NoInsert);
    connect(m_path->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString folder = normalizeSeparators(m_path->currentText().trimmed());
        // Empty text does nothing. Any path that goTo rejects, whether it is missing, not a folder
        // or not reachable in the tree, gets the error message.
        if (!folder.isEmpty() && !goTo(folder, true))
            showError(u"Das Verzeichnis \"" % folder % u"\" existiert nicht.");
    });
    // Picking a history entry always leaves a custom root, like typing a path.
    connect(m_path, &QComboBox::activated, this, [this](int i) { goTo(m_path->itemText(i), true); });

    buildToolbar();
    buildMenus();

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_tree);
    split->addWidget(m_views);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_path);
    layout->addWidget(split, 1);

    // The tree's current folder drives the list; an invalid current index, for example while the
    // model resets, is ignored.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    showFolderInList(m_treeModel->filePath(current));
            });
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(m_list),
                                 static_cast<QAbstractItemView *>(m_details)}) {
        connect(v, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
            const QModelIndex source = m_proxy->mapToSource(index);
            // Only files go on to doubleClicked; the double-click action for a folder ends here.
            if (!m_listModel->isDir(source))
                doubleClicked(m_listModel->filePath(source));
        });
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint &p) {
            // With nothing selected, only Refresh and the View and Filter submenus stay usable.
            // The submenus are matched through the object names of their menu actions.
            const bool any = !selectedFiles().isEmpty();
            for (QAction *a : m_listMenu->actions())
                if (!a->isSeparator())
                    a->setEnabled(any || a->objectName() == u"miFMRefresh"
                                  || a->objectName() == u"miFMView" || a->objectName() == u"miFMFilter");
            m_listMenu->popup(v->viewport()->mapToGlobal(p));
        });
    }
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // With no current folder in the tree, only Refresh stays enabled.
        const bool any = !selectedFolder().isEmpty();
        for (QAction *a : m_treeMenu->actions())
            if (!a->isSeparator())
                a->setEnabled(any || a->objectName() == u"miFMTreeRefresh");
        m_treeMenu->popup(m_tree->viewport()->mapToGlobal(p));
    });

    // These calls need objects made above: m_viewGroup from buildMenus and m_projectButton from
    // buildToolbar. The start in the home folder also drops any custom root.
    setViewStyle(1);
    setProjectOpen(false);
    goTo(QDir::homePath(), true);
}

TFileManagerPane::~TFileManagerPane()
{
    // The models' reader threads use the icon provider: they end first.
    m_list->setModel(nullptr);
    m_details->setModel(nullptr);
    m_tree->setModel(nullptr);
    delete m_proxy;
    delete m_listModel;
    delete m_treeModel;
}

void TFileManagerPane::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tbfilemanager"));
    m_toolbar->setIconSize(QSize(16, 16));
    // InstantPopup opens the menu on the first click. NoFocus keeps keyboard focus in the tree or
    // list while the menus are used.
    auto dropDown = [this](const QString &name, const QString &hint, QStyle::StandardPixmap icon,
                           QMenu *menu) {
        auto *b = new QToolButton(m_toolbar);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setFocusPolicy(Qt::NoFocus);
        m_toolbar->addWidget(b);
        return b;
    };
    m_systemMenu = new QMenu(this);
    m_systemMenu->setObjectName(QStringLiteral("PUFileManagerSystemDirs"));
    m_projectMenu = new QMenu(this);
    m_projectMenu->setObjectName(QStringLiteral("PUFileManagerChangeDir"));
    m_favoritesMenu = new QMenu(this);
    m_favoritesMenu->setObjectName(QStringLiteral("PUFileManagerFavorites"));
    dropDown(QStringLiteral("tbbfilemanagerStandardMenus"), QStringLiteral("Systemverzeichnisse"),
             QStyle::SP_DirHomeIcon, m_systemMenu);
    m_projectButton = dropDown(QStringLiteral("tbbfilemanagerProjektDir"),
                               QStringLiteral("Öffnet das Projektverzeichnis"),
                               QStyle::SP_DirLinkIcon, m_projectMenu);
    dropDown(QStringLiteral("tbfilemanagerFavorites"), QStringLiteral("Favoriten"),
             QStyle::SP_DialogYesButton, m_favoritesMenu);
    m_rootButton = new QToolButton(m_toolbar);
    m_rootButton->setObjectName(QStringLiteral("tbbFileManagerSetAsRoot"));
    m_rootButton->setToolTip(QStringLiteral("Setzt das aktuell markierte Verzeichnis auf die oberste Ebene"));
    m_rootButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    // The checked state shows whether a custom root is in force; setCustomRoot keeps it matching.
    m_rootButton->setCheckable(true);
    m_rootButton->setFocusPolicy(Qt::NoFocus);
    // A click flips the check before toggleRoot runs, and toggleRoot may set it back.
    connect(m_rootButton, &QToolButton::clicked, this, [this] { toggleRoot(); });
    m_toolbar->addWidget(m_rootButton);
}

void TFileManagerPane::buildMenus()
{
    // System folders. The browser's favourites folder has no counterpart here.
    auto special = [this](const char *name, const char16_t *caption, QStandardPaths::StandardLocation loc) {
        connect(addItem(m_systemMenu, QLatin1String(name), QString::fromUtf16(caption)),
                &QAction::triggered, this,
                [this, loc] { goToSpecial(QStandardPaths::writableLocation(loc)); });
    };
    special("miFMDesktop", u"Desktop", QStandardPaths::DesktopLocation);
    special("miFMPersonal", u"Eigene Dateien", QStandardPaths::DocumentsLocation);
    special("miFMHome", u"Persönlicher Ordner", QStandardPaths::HomeLocation);
    m_systemMenu->addSeparator();
    connect(addItem(m_systemMenu, QStringLiteral("miFMCurrentDocument"), QStringLiteral("Aktuelles Dokument")),
            &QAction::triggered, this, [this] {
                const QString file = activeDocumentFile ? activeDocumentFile() : QString();
                if (!file.isEmpty())
                    goTo(ExtractFilePath(file), true);
            });
    connect(addItem(m_systemMenu, QStringLiteral("miFMCurrentProject"), QStringLiteral("Aktuelle Projekt")),
            &QAction::triggered, this, [this] {
                const QString folder = projectFolder ? projectFolder() : QString();
                if (!folder.isEmpty())
                    goTo(folder, true);
            });
    connect(m_systemMenu, &QMenu::aboutToShow, this, [this] {
        // Checked each time the menu opens, since the project can open or close between uses.
        // findChild finds the action because addItem named it and the menu owns it.
        m_systemMenu->findChild<QAction *>(QStringLiteral("miFMCurrentProject"))
            ->setEnabled(projectFolder && !projectFolder().isEmpty());
    });

    connect(addItem(m_projectMenu, QStringLiteral("miFMProjectDir"), QStringLiteral("Projektverzeichnis")),
            &QAction::triggered, this, [this] {
                const QString folder = projectFolder ? projectFolder() : QString();
                if (!folder.isEmpty())
                    goTo(folder, false);
            });
    const char16_t *dirCaptions[] = {u"Include-Verzeichnis", u"Grafik-Verzeichnis",
                                     u"Benutzerdefiniertes Verzeichnis 1",
                                     u"Benutzerdefiniertes Verzeichnis 2"};
    for (int i = 0; i < 4; ++i) {
        connect(addItem(m_projectMenu, QStringLiteral("miFMProjectDir%1").arg(i + 1),
                        QString::fromUtf16(dirCaptions[i])),
                &QAction::triggered, this, [this, i] {
                    const QString folder = projectFolder ? projectFolder() : QString();
                    const QStringList dirs = projectDirs ? projectDirs() : QStringList();
                    // Entry i uses the i-th project directory, resolved against the project
                    // folder. A missing or empty entry leaves the menu item with no effect.
                    if (folder.isEmpty() || i >= dirs.size() || dirs[i].isEmpty())
                        return;
                    goTo(MakeAbsolutePath(dirs[i], folder), false);
                });
    }

    // Needs m_favoritesMenu, so buildToolbar must run before buildMenus.
    rebuildFavoritesMenu();

    // The file list.
    m_listMenu = new QMenu(this);
    m_listMenu->setObjectName(QStringLiteral("PUFileListView"));
    connect(addItem(m_listMenu, QStringLiteral("miFMOpen"), QStringLiteral("Datei laden")),
            &QAction::triggered, this, &TFileManagerPane::openSelected);
    m_listMenu->addSeparator();
    const std::pair<const char *, const char16_t *> inserts[] = {
        {"miFMInsertLink", u"Als Link einfügen"}, {"miFMInsertName", u"Dateinamen einfügen"},
        {"miFMInsertText", u"Als Text einfügen"}, {"miFMInsertPicture", u"Als Bild einfügen"}};
    // Parallel to inserts: entry i of one array goes with entry i of the other.
    const FileInsertKind kinds[] = {FileInsertKind::Link, FileInsertKind::FileName,
                                    FileInsertKind::Text, FileInsertKind::Picture};
    for (int i = 0; i < 4; ++i) {
        const FileInsertKind kind = kinds[i];
        connect(addItem(m_listMenu, QLatin1String(inserts[i].first), QString::fromUtf16(inserts[i].second)),
                &QAction::triggered, this, [this, kind] { insertSelected(kind); });
    }
    m_listMenu->addSeparator();
    connect(addItem(m_listMenu, QStringLiteral("miFMRename"), QStringLiteral("Umbenennen")),
            &QAction::triggered, this, &TFileManagerPane::renameSelected);
    connect(addItem(m_listMenu, QStringLiteral("miFMDelete"), QStringLiteral("Löschen")),
            &QAction::triggered, this, &TFileManagerPane::deleteSelected);
    m_listMenu->addSeparator();
    QMenu *views = m_listMenu->addMenu(QStringLiteral("Ansicht"));
    views->menuAction()->setObjectName(QStringLiteral("miFMView"));
    m_viewGroup = new QActionGroup(this);
    // The group is exclusive, so one style is ticked at a time; index i matches kViewNames and
    // setViewStyle.
    for (int i = 0; i < 5; ++i) {
        QAction *a = addItem(views, QStringLiteral("miFMView%1").arg(i), QString::fromUtf16(kViewNames[i]));
        a->setCheckable(true);
        m_viewGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { setViewStyle(i); });
    }
    m_filterMenu = m_listMenu->addMenu(QStringLiteral("Filter"));
    m_filterMenu->menuAction()->setObjectName(QStringLiteral("miFMFilter"));
    m_filterGroup = new QActionGroup(this);
    for (int i = 0; i < kFilterMenuSize; ++i) {
        QAction *a = addItem(m_filterMenu, QStringLiteral("miFMFilter%1").arg(i),
                             QString::fromUtf16(kFilterMenu[i].caption));
        a->setCheckable(true);
        m_filterGroup->addAction(a);
        // Each entry's mask is worked out once, here, and captured by value.
        const QString mask = FilterMenuMask(kFilterMenu[i]);
        connect(a, &QAction::triggered, this, [this, mask] { setMask(mask); });
    }
    // The custom entry is added last. setMask relies on this and ticks the last action for any
    // mask that no entry in the menu has.
    QAction *custom = addItem(m_filterMenu, QStringLiteral("miFMFilterCustom"),
                              QStringLiteral("Benutzerdefiniert..."));
    custom->setCheckable(true);
    m_filterGroup->addAction(custom);
    connect(custom, &QAction::triggered, this, &TFileManagerPane::chooseCustomFilter);
    m_listMenu->addSeparator();
    connect(addItem(m_listMenu, QStringLiteral("miFMRefresh"), QStringLiteral("Aktualisieren")),
            &QAction::triggered, this, &TFileManagerPane::refresh);
    connect(addItem(m_listMenu, QStringLiteral("miFMDefault"), QStringLiteral("Standardverwendung")),
            &QAction::triggered, this, &TFileManagerPane::openWithDefault);
    connect(addItem(m_listMenu, QStringLiteral("miFMProperties"), QStringLiteral("Eigenschaften")),
            &QAction::triggered, this, [this] {
                const QStringList files = selectedFiles();
                // Only the first selected path is shown.
                if (!files.isEmpty())
                    showProperties(files.first());
            });

    // The folder tree.
    m_treeMenu = new QMenu(this);
    m_treeMenu->setObjectName(QStringLiteral("PUFileManagerTree"));
    connect(addItem(m_treeMenu, QStringLiteral("miFMTreeBrowse"), QStringLiteral("Verzeichnis im Dateimanager öffnen")),
            &QAction::triggered, this, &TFileManagerPane::openFolderInFileBrowser);
    connect(addItem(m_treeMenu, QStringLiteral("miFMTreeTerminal"), QStringLiteral("Konsole hier öffnen")),
            &QAction::triggered, this, &TFileManagerPane::openTerminal);
    m_treeMenu->addSeparator();
    connect(addItem(m_treeMenu, QStringLiteral("miFMTreeRename"), QStringLiteral("Verzeichnis umbennen")),
            &QAction::triggered, this, [this] {
                const QModelIndex i = m_tree->currentIndex();
                if (i.isValid())
                    m_tree->edit(i);
            });
    connect(addItem(m_treeMenu, QStringLiteral("miFMTreeDelete"), QStringLiteral("Verzeichnis löschen")),
            &QAction::triggered, this, &TFileManagerPane::deleteFolder);
    m_treeMenu->addSeparator();
    connect(addItem(m_treeMenu, QStringLiteral("miFMTreeOpenAll"), QStringLiteral("Alle enthaltenen Dateien öffnen")),
            &QAction::triggered, this, &TFileManagerPane::openAllPages);
    connect(addItem(m_treeMenu, QStringLiteral("miFMTreeLower"),
                    QStringLiteral("Alle Dateien in Kleinbuchstaben umwandeln")),
            &QAction::triggered, this, [this] { lowerCaseNames(false); });
    connect(addItem(m_treeMenu, QStringLiteral("miFMTreeLowerRecursive"),
                    QStringLiteral("Rekursiv alle Dateien in Kleinbuchstaben umwandeln")),
            &QAction::triggered, this, [this] { lowerCaseNames(true); });
    m_treeMenu->addSeparator();
    connect(addItem(m_treeMenu, QStringLiteral("miFMTreeRefresh"), QStringLiteral("Aktualisieren")),
            &QAction::triggered, this, [this] {
                // The tree is reloaded as well as the list, unlike the list menu's Refresh.
                m_tree->refresh();
                refresh();
            });
    connect(addItem(m_treeMenu, QStringLiteral("miFMTreeProperties"), QStringLiteral("Eigenschaften")),
            &QAction::triggered, this, [this] {
                const QString folder = selectedFolder();
                if (!folder.isEmpty())
                    showProperties(folder);
            });
}

QTreeView *TFileManagerPane::tree() const
{
    return m_tree;
}

void TFileManagerPane::setCustomRoot(const QString &folder)
{
    // Empty clears the custom root; otherwise the path is cleaned, for example "/home/a/../b/"
    // becomes "/home/b".
    m_customRoot = folder.isEmpty() ? QString() : QDir::cleanPath(normalizeSeparators(folder));
    m_tree->setRootFolder(m_customRoot);
    m_rootButton->setChecked(!m_customRoot.isEmpty());
}

bool TFileManagerPane::goTo(const QString &folder, bool toNormalRoot)
{
    // The target must exist and be a folder, or nothing changes and false is returned.
    const QString path = QDir::cleanPath(normalizeSeparators(folder));
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    if (toNormalRoot && !m_customRoot.isEmpty())
        setCustomRoot(QString());
    // A folder outside the custom root cannot be shown below it.
    if (!m_customRoot.isEmpty() && path != m_customRoot
        && !path.startsWith(IncludeTrailingSlash(m_customRoot)))
        setCustomRoot(QString());
    // If the tree cannot select the folder, the list keeps its old folder.
    if (!m_tree->browseTo(path))
        return false;
    showFolderInList(path);
    return true;
}

void TFileManagerPane::toggleRoot()
{
    // Turning the root on uses the tree's current folder. With none, the check that the click just
    // set is undone.
    if (m_customRoot.isEmpty()) {
        const QString folder = selectedFolder();
        if (folder.isEmpty()) {
            m_rootButton->setChecked(false);
            return;
        }
        setCustomRoot(folder);
        showFolderInList(folder);
    } else {
        // The root is copied before it is cleared so that goTo can reselect the same folder in the
        // full tree.
        const QString remembered = m_customRoot;
        setCustomRoot(QString());
        goTo(remembered, false);
    }
}

void TFileManagerPane::goToSpecial(const QString &folder)
{
    goTo(folder, true);
}

QString TFileManagerPane::selectedFolder() const
{
    return m_tree->currentFolder();
}

QString TFileManagerPane::listFolder() const
{
    return m_listFolder;
}

QModelIndex TFileManagerPane::listRootIndex() const
{
    // The proxy index of listRoot, which is invalid when no folder is listed.
    return m_proxy->mapFromSource(m_proxy->listRoot);
}

void TFileManagerPane::showFolderInList(const QString &folder)
{
    // The same folder is skipped only while its root index is valid. refresh clears both values to
    // force a reload.
    if (folder == m_listFolder && m_proxy->listRoot.isValid())
        return;
    m_listFolder = folder;
    const QModelIndex source = m_listModel->setRootPath(folder);
    m_proxy->listRoot = source;
    // The filter is applied again so the mask is checked against the rows of the new folder before
    // its root is mapped.
    m_proxy->refilter();
    const QModelIndex root = listRootIndex();
    m_list->setRootIndex(root);
    m_details->setRootIndex(root);
    if (m_path->currentText() != folder) {
        m_path->setEditText(folder);
        // The history keeps the newest folder first, at most 20 entries. A folder already listed
        // is not moved.
        if (m_path->findText(folder) < 0) {
            m_path->insertItem(0, folder);
            while (m_path->count() > 20)
                m_path->removeItem(m_path->count() - 1);
        }
    }
}

QStringList TFileManagerPane::selectedFiles() const
{
    QStringList files;
    // The list view selects single cells, the details view whole rows.
    const QModelIndexList cells = m_list->selectionModel()->selectedIndexes();
    // In the details view a selected row covers every column; keeping only column 0 gives one path
    // per row. Paths come in selection order, not display order.
    for (const QModelIndex &i : cells)
        if (i.column() == 0)
            files.append(m_listModel->filePath(m_proxy->mapToSource(i)));
    return files;
}

bool TFileManagerPane::selectFile(const QString &path)
{
    // Returns false when the path is not in the list, for example when the mask filters it out or
    // the model has not loaded it yet.
    const QModelIndex source = m_listModel->index(path);
    const QModelIndex index = m_proxy->mapFromSource(source);
    if (!index.isValid())
        return false;
    // ClearAndSelect with Rows makes this file the whole selection in either view.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                         | QItemSelectionModel::Rows);
    return true;
}

int TFileManagerPane::visibleFileCount() const
{
    // Counts only what the model has loaded so far, since it reads folders asynchronously.
    return m_proxy->rowCount(listRootIndex());
}

void TFileManagerPane::setMask(const QString &mask)
{
    // The mask is stored in the configuration straight away, as well as in the proxy.
    m_mask = mask.isEmpty() ? QStringLiteral("*.*") : mask;
    AppConfig.FMMask = m_mask;
    m_proxy->mask = m_mask;
    m_proxy->refilter();
    const int index = FilterMenuIndexOf(m_mask);
    const QList<QAction *> items = m_filterGroup->actions();
    // For example, a mask such as "*.abc" with no menu entry gives index -1, and the last action,
    // the custom entry, gets the tick.
    items.value(index < 0 ? items.size() - 1 : index)->setChecked(true);
}

void TFileManagerPane::chooseCustomFilter()
{
    QString value = m_mask;
    if (Dialogs::instance().input(QStringLiteral("Filter"), QStringLiteral("Geben sie einen neuen Filter ein:"),
                                  value))
        setMask(value.isEmpty() ? QStringLiteral("*.*") : value);
    else
        setMask(m_mask); // the tick goes back to the filter in force
}

void TFileManagerPane::setWatching(bool watch)
{
    m_watching = watch;
    // The option is inverted: watching means not setting DontWatchForChanges.
    m_treeModel->setOption(QFileSystemModel::DontWatchForChanges, !watch);
    m_listModel->setOption(QFileSystemModel::DontWatchForChanges, !watch);
}

void TFileManagerPane::setViewStyle(int style)
{
    // Out-of-range values are clamped, so 7 becomes 4 (thumbnails).
    m_viewStyle = qBound(0, style, 4);
    m_viewGroup->actions().at(m_viewStyle)->setChecked(true);
    // Style 3 switches to the details view and leaves the list view's settings as they were.
    if (m_viewStyle == 3) {
        m_views->setCurrentWidget(m_details);
        return;
    }
    m_views->setCurrentWidget(m_list);
    auto *cells = static_cast<FileCellDelegate *>(m_list->itemDelegate());
    // The 166×20 cell fits inside the 170×20 grid of styles 1 and 2; the icon styles measure with
    // the style.
    cells->cell = m_viewStyle == 1 || m_viewStyle == 2 ? QSize(166, 20) : QSize();
    // The measured size of the first item is kept until the option changes.
    m_list->setUniformItemSizes(false);
    m_list->setUniformItemSizes(true);
    switch (m_viewStyle) {
    case 0:
        m_list->setViewMode(QListView::IconMode);
        m_list->setIconSize(QSize(32, 32));
        m_list->setGridSize(QSize(80, 64));
        break;
    // The list styles share one cell width: uniform cells keep a folder of
    // many thousand files fast, and no name is cut to the first one's width.
    case 1:
        m_list->setViewMode(QListView::ListMode);
        m_list->setFlow(QListView::LeftToRight);
        m_list->setWrapping(true);
        m_list->setIconSize(QSize(16, 16));
        m_list->setGridSize(QSize(170, 20));
        break;
    case 2:
        m_list->setViewMode(QListView::ListMode);
        m_list->setFlow(QListView::TopToBottom);
        m_list->setWrapping(true);
        m_list->setIconSize(QSize(16, 16));
        m_list->setGridSize(QSize(170, 20));
        break;
    case 4:
        m_list->setViewMode(QListView::IconMode);
        m_list->setIconSize(QSize(64, 64));
        m_list->setGridSize(QSize(96, 96));
        break;
    }
    // Adjust lays the items out again whenever the view is resized, so wrapped rows or columns
    // follow the width.
    m_list->setResizeMode(QListView::Adjust);
}

void TFileManagerPane::setPathBoxVisible(bool visible)
{
    m_path->setVisible(visible);
}

void TFileManagerPane::setProjectOpen(bool open)
{
    m_projectButton->setEnabled(open);
}

void TFileManagerPane::openSelected()
{
    // Each selected file is opened in turn; nothing happens without an openFile handler.
    for (const QString &file : selectedFiles())
        if (openFile)
            openFile(file);
}

void TFileManagerPane::insertSelected(FileInsertKind kind)
{
    const QStringList files = selectedFiles();
    EditorBuffer *editor = activeEditor ? activeEditor() : nullptr;
    // Only the first selected file is inserted, and only into an active editor.
    if (files.isEmpty() || !editor)
        return;
    try {
        InsertFromFileList(*editor, kind, files.first(),
                           activeDocumentFile ? activeDocumentFile() : QString(),
                           activeXhtml && activeXhtml(), [](const QString &file) {
                               return Dialogs::instance().message(
                                          QStringLiteral("Tagloom"),
                                          u"Die Datei \"" % file
                                              % u"\" ist keine Textdatei. Soll sie trotzdem als Text "
                                                u"eingefügt werden?",
                                          DlgIcon::Question, DlgButton::Yes | DlgButton::No, DlgButton::No)
                                      == DlgButton::Yes;
                           });
    } catch (const TLError &e) {
        showError(e.message());
        return;
    }
    if (afterInsert)
        afterInsert();
}

void TFileManagerPane::doubleClicked(const QString &file)
{
    // The action depends on the configured setting and the file.
    switch (DoubleClickActionFor(AppConfig.FMDblClickAction, file)) {
    case DoubleClickAction::Open:
        if (openFile)
            openFile(file);
        return;
    case DoubleClickAction::InsertLink:
        // Selecting the file first makes it the only selection, so insertSelected takes this file.
        selectFile(file);
        insertSelected(FileInsertKind::Link);
        return;
    case DoubleClickAction::InsertPicture:
        selectFile(file);
        insertSelected(FileInsertKind::Picture);
        return;
    }
}

void TFileManagerPane::renameSelected()
{
    // Renames the current item of whichever view is visible, whether or not it is selected.
    QAbstractItemView *view = fileView();
    if (view->currentIndex().isValid())
        view->edit(view->currentIndex());
}

void TFileManagerPane::deleteSelected()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    // For example, three selected files give "Sollen diese 3 Elemente …", while one gives its own
    // name.
    const QString question = files.size() == 1
        ? u"Soll \"" % ExtractFileName(files.first()) % u"\" in den Papierkorb verschoben werden?"
        : QStringLiteral("Sollen diese %1 Elemente in den Papierkorb verschoben werden?").arg(files.size());
    if (Dialogs::instance().message(QStringLiteral("Löschen"), question, DlgIcon::Question,
                                    DlgButton::Yes | DlgButton::No, DlgButton::No)
        != DlgButton::Yes)
        return;
    QStringList failed;
    // Each file is tried even after a failure, and all failures are listed in one message.
    for (const QString &file : files)
        if (!moveToTrash(file))
            failed.append(file);
    if (!failed.isEmpty())
        showError(u"Folgende Dateien konnten nicht in den Papierkorb verschoben werden:\n"
                  % failed.join(u'\n'));
}

void TFileManagerPane::deleteFolder()
{
    const QString folder = selectedFolder();
    // Nothing happens without a current folder, and the filesystem root is never offered for
    // deletion.
    if (folder.isEmpty() || folder == QDir::rootPath())
        return;
    if (Dialogs::instance().message(QStringLiteral("Löschen"),
                                    u"Soll der Ordner \"" % ExtractFileName(folder)
                                        % u"\" mit allen enthaltenen Dateien in den Papierkorb "
                                          u"verschoben werden?",
                                    DlgIcon::Question, DlgButton::Yes | DlgButton::No, DlgButton::No)
        != DlgButton::Yes)
        return;
    // The parent is taken before the move, while the folder still exists.
    const QString parent = QFileInfo(folder).absolutePath();
    if (!moveToTrash(folder)) {
        showError(u"Der Ordner \"" % folder % u"\" konnte nicht in den Papierkorb verschoben werden.");
        return;
    }
    // For example, deleting "/p/a" while the custom root is "/p/a/b" matches "/p/a/" and drops the
    // root.
    if (!m_customRoot.isEmpty() && (folder == m_customRoot || m_customRoot.startsWith(folder + u'/')))
        setCustomRoot(QString());
    goTo(parent, false);
}

void TFileManagerPane::renameFailed(const QString &path, const QString &newName)
{
    const QString folder = ExtractFilePath(path);
    QString reason;
    // A reason is added only for a name that cannot be used or that already exists in the same
    // folder; otherwise only the failure is reported.
    if (newName.isEmpty() || newName.contains(u'/') || newName == u"." || newName == u"..")
        reason = u"Der Name \"" % newName % u"\" ist nicht erlaubt.";
    else if (QFileInfo::exists(folder + newName))
        reason = u"Es gibt dort schon \"" % newName % u"\".";
    showError(u"\"" % ExtractFileName(path) % u"\" konnte nicht in \"" % newName
              % u"\" umbenannt werden." % (reason.isEmpty() ? QString() : u' ' + reason));
}

void TFileManagerPane::showProperties(const QString &path)
{
    Tffileproperties dialog(path, this);
    dialog.exec();
}

void TFileManagerPane::openWithDefault()
{
    // Each selected file goes to the desktop's default handler.
    for (const QString &file : selectedFiles())
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void TFileManagerPane::openFolderInFileBrowser()
{
    const QString folder = selectedFolder();
    if (!folder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void TFileManagerPane::openTerminal()
{
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    // The folder is the working directory, never part of a command line.
    if (!QProcess::startDetached(QStringLiteral("x-terminal-emulator"), {}, folder))
        showError(QStringLiteral("Das Terminal (x-terminal-emulator) konnte nicht gestartet werden."));
}

void TFileManagerPane::openAllPages()
{
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    // All the files that PagesInFolder returns are handed over in one call, and only when there
    // are any.
    const QStringList pages = PagesInFolder(folder);
    if (!pages.isEmpty() && openFiles)
        openFiles(pages);
}

void TFileManagerPane::lowerCaseNames(bool recursive)
{
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    QStringList skipped;
    {
        // The busy cursor lives in this block only, so it is gone before the warning appears. The
        // current mask limits which names are changed.
        BusyCursor busy;
        skipped = LowerCaseFileNames(folder, recursive, m_mask);
    }
    if (!skipped.isEmpty())
        showWarning(QStringLiteral("Diese Dateien wurden nicht umbenannt, weil es den kleingeschriebenen "
                                   "Namen schon gibt oder die Umbenennung fehlschlug:\n")
                    + skipped.join(u'\n'));
    refresh();
}

void TFileManagerPane::refresh()
{
    // The models re-read a folder when its root path is set anew.
    const QString folder = m_listFolder;
    // Clearing the folder and root gets past showFolderInList's early return.
    m_listFolder.clear();
    m_proxy->listRoot = QPersistentModelIndex();
    if (!m_watching) {
        m_listModel->setOption(QFileSystemModel::DontWatchForChanges, false);
        m_listModel->setOption(QFileSystemModel::DontWatchForChanges, true);
    }
    // Moving the model's root away makes setting the folder again count as a new root.
    m_listModel->setRootPath(QString());
    if (!folder.isEmpty())
        showFolderInList(folder);
}

QAbstractItemView *TFileManagerPane::fileView() const
{
    return m_viewStyle == 3 ? static_cast<QAbstractItemView *>(m_details) : m_list;
}

void TFileManagerPane::loadFavorites()
{
    // Cleared first, so a failed read leaves an empty list. The menu is rebuilt in either case.
    favorites.clear();
    try {
        favorites = ReadFavorites(favoritesFile);
    } catch (const TLError &e) {
        showError(e.message());
    }
    rebuildFavoritesMenu();
}

void TFileManagerPane::writeFavorites()
{
    // Write errors are shown, not passed on.
    try {
        WriteFavorites(favoritesFile, favorites);
    } catch (const TLError &e) {
        showError(e.message());
    }
}

void TFileManagerPane::addFavorite()
{
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    // The menu is rebuilt and the file written after each addition.
    favorites.append(folder);
    rebuildFavoritesMenu();
    writeFavorites();
}

void TFileManagerPane::manageFavorites()
{
    Tffmfavorites dialog(favorites, this);
    // On cancel, neither the list nor the file changes.
    if (dialog.exec() != QDialog::Accepted)
        return;
    favorites = dialog.favorites();
    rebuildFavoritesMenu();
    writeFavorites();
}

void TFileManagerPane::rebuildFavoritesMenu()
{
    // Clearing also removes the two fixed entries, so they are added and connected again each
    // time.
    m_favoritesMenu->clear();
    connect(addItem(m_favoritesMenu, QStringLiteral("miFMAddFavorite"),
                    QStringLiteral("Zu den Favoriten hinzufügen")),
            &QAction::triggered, this, &TFileManagerPane::addFavorite);
    connect(addItem(m_favoritesMenu, QStringLiteral("miFMManageFavorites"),
                    QStringLiteral("Favoriten verwalten")),
            &QAction::triggered, this, &TFileManagerPane::manageFavorites);
    m_favoritesMenu->addSeparator();
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    for (int i = 0; i < favorites.size(); ++i) {
        QAction *a = m_favoritesMenu->addAction(icon, favorites[i]);
        a->setData(i);
        // "&" in a folder name is text, not a mnemonic.
        a->setText(QString(favorites[i]).replace(u'&', QStringLiteral("&&")));
        const QString folder = favorites[i];
        // The path is captured by value, so later changes to favorites do not change this action.
        connect(a, &QAction::triggered, this, [this, folder] { goTo(folder, true); });
    }
}

void TFileManagerPane::shutdown()
{
    // Stores the mask, drops any custom root, stops watching and detaches the views; the
    // destructor later detaches them again.
    AppConfig.FMMask = m_mask;
    setCustomRoot(QString());
    setWatching(false);
    m_list->setModel(nullptr);
    m_details->setModel(nullptr);
    m_tree->setModel(nullptr);
}
