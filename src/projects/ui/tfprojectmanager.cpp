/*
 * Dock pane that lists the open project's files through ProjectTreeModel, in one of three views: a
 * flat list, by folder or by file type. The view actions form an exclusive group and call
 * buildView. rebuild repeats the current mode, and applyViewLayout then sets the header, the
 * expand handles, the sort indicator and the checked action from the tree. attachTo wires the
 * project hooks so that loading, closing and file changes refresh the pane. Removing files
 * rewrites Project.Files and saves at once. Placement is written to the current user's store on
 * destruction and read back at the end of the constructor.
 */
#include "projects/ui/tfprojectmanager.h"

#include "common/dialogs.h"
#include "common/paths.h"
#include "platform/registrystore.h"
#include "projects/projectcommands.h"
#include "projects/ui/projecttreemodel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Key under which the pane's placement values are stored.
const QString kPlacementKey = QStringLiteral("Software\\Vantreel\\Tagloom\\Stored\\ProjectManager");

// One view button: object name, tooltip, the mode it selects and its standard icon.
struct ViewButton {
    const char *objectName;
    const char16_t *hint;
    ProjectTree::Mode mode;
    QStyle::StandardPixmap icon;
};

// The order here is the order of m_viewActions, and applyViewLayout pairs the two arrays by index.
const ViewButton kViewButtons[] = {
    {"tbviewsimple", u"Anzeige als einfache Liste", ProjectTree::SimpleList,
     QStyle::SP_FileDialogListView},
    {"tbviewdirs", u"Anzeige Nach Verzeichnissen", ProjectTree::Folders,
     QStyle::SP_DirOpenIcon},
    {"tbviewfiletypes", u"Anzeige nach Dateitypen", ProjectTree::FileTypes,
     QStyle::SP_FileDialogDetailedView},
};

} // namespace

Tfprojectmanager::Tfprojectmanager(QWidget *parent)
    : QDockWidget(QStringLiteral("Projekt-Manager"), parent)
{
    setObjectName(QStringLiteral("fprojectmanager"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);

    m_label = new QLabel(QStringLiteral("kein Projekt geladen"), body);
    m_label->setObjectName(QStringLiteral("lprojectname"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    layout->addWidget(m_label);

    auto *bar = new QToolBar(body);
    bar->setIconSize(QSize(16, 16));
    QStyle *style = QApplication::style();
    // QActionGroup is exclusive by default, so at most one view action is checked.
    auto *group = new QActionGroup(this);
    for (int i = 0; i < 3; ++i) {
        const ViewButton &b = kViewButtons[i];
        QAction *a = bar->addAction(style->standardIcon(b.icon), QString::fromUtf16(b.hint));
        a->setObjectName(QLatin1String(b.objectName));
        a->setCheckable(true);
        group->addAction(a);
        // The mode is copied into the lambda, so each action keeps its own value after the loop
        // ends.
        const ProjectTree::Mode mode = b.mode;
        connect(a, &QAction::triggered, this, [this, mode] { buildView(mode); });
        m_viewActions[i] = a;
    }
    bar->addSeparator();
    // Reloads with the current mode, and does nothing while no view has been built.
    QAction *reload = bar->addAction(style->standardIcon(QStyle::SP_BrowserReload),
                                     QStringLiteral("Tabelle"), this, &Tfprojectmanager::rebuild);
    reload->setObjectName(QStringLiteral("tbReload"));
    QAction *add = bar->addAction(style->standardIcon(QStyle::SP_FileDialogNewFolder),
                                  QStringLiteral("Dateien zum Projekt hinzufügen"), this,
                                  &Tfprojectmanager::tbaddClick);
    add->setObjectName(QStringLiteral("tbadd"));
    QAction *remove = bar->addAction(style->standardIcon(QStyle::SP_TrashIcon),
                                     QStringLiteral("Die markierten Dateien aus dem Projekt entfernen"),
                                     this, &Tfprojectmanager::tbremoveClick);
    remove->setObjectName(QStringLiteral("tbremove"));
    QAction *options = bar->addAction(style->standardIcon(QStyle::SP_FileDialogInfoView),
                                      QStringLiteral("Die Projekteinstellungen anzeigen"), this, [this] {
                                          if (showProjectOptions)
                                              showProjectOptions();
                                      });
    options->setObjectName(QStringLiteral("tbprojectproperties"));
    layout->addWidget(bar);

    m_model = new ProjectTreeModel(this);
    m_view = new QTreeView(body);
    m_view->setObjectName(QStringLiteral("VTree"));
    m_view->setModel(m_model);
    // Uniform row heights let the view skip measuring each row, which keeps large projects fast.
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->header()->setSectionsClickable(true);
    m_view->header()->setStretchLastSection(true);
    // Sorting is done by the tree, not by QTreeView, so the layout is reapplied afterwards to show
    // the new indicator.
    connect(m_view->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_model->headerClicked(column);
        applyViewLayout();
    });
    connect(m_view, &QTreeView::activated, this, &Tfprojectmanager::VTreeDblClick);
    layout->addWidget(m_view, 1);

    setWidget(body);
    // Runs after setWidget, so the restored size applies to the finished dock.
    restorePlacement();
}

Tfprojectmanager::~Tfprojectmanager()
{
    // Placement is written when the pane is destroyed, not when it moves.
    savePlacement();
}

void Tfprojectmanager::attachTo(ProjectHooks &hooks)
{
    // The hooks capture this, so they must not be called after the pane is destroyed.
    hooks.projectLoaded = [this] { projectLoaded(); };
    hooks.projectClosed = [this] { projectClosed(); };
    hooks.projectFilesChanged = [this] {
        // A hidden pane skips the rebuild; Projektmanageranzeigen1Click refreshes it when it is
        // shown.
        if (isVisible())
            rebuild();
    };
}

void Tfprojectmanager::applyViewLayout()
{
    const ProjectTree &tree = m_model->tree();
    m_view->setHeaderHidden(!tree.hasHeader());
    // The flat list has no levels, so it needs no expand handles.
    m_view->setRootIsDecorated(tree.mode() != ProjectTree::SimpleList);
    if (tree.hasHeader()) {
        // The name column is reset to 150 pixels on every apply, also after a header click.
        m_view->header()->resizeSection(ProjectTree::NameColumn, 150);
        // A negative sort column means unsorted, so the indicator is hidden.
        m_view->header()->setSortIndicatorShown(tree.sortColumn() >= 0);
        if (tree.sortColumn() >= 0)
            m_view->header()->setSortIndicator(tree.sortColumn(), tree.ascending()
                                                                      ? Qt::AscendingOrder
                                                                      : Qt::DescendingOrder);
    }
    // In NoView no button matches, so every action is set unchecked.
    for (int i = 0; i < 3; ++i)
        m_viewActions[i]->setChecked(kViewButtons[i].mode == tree.mode());
}

void Tfprojectmanager::buildView(ProjectTree::Mode mode)
{
    // Without a project nothing is built, but the buttons are still set from the model's current
    // mode.
    if (!Project.isOpen()) {
        applyViewLayout();
        return;
    }
    // The busy cursor lasts until the function returns.
    BusyCursor busy;
    m_model->build(mode, Project.Files);
    applyViewLayout();
    // The folder view is opened fully after every build, because the reset collapses it.
    if (mode == ProjectTree::Folders)
        m_view->expandAll();
}

void Tfprojectmanager::rebuild()
{
    // NoView means nothing has been built, or the model was cleared; the pane stays empty until a
    // view is picked.
    if (m_model->tree().mode() != ProjectTree::NoView)
        buildView(m_model->tree().mode());
}

void Tfprojectmanager::projectLoaded()
{
    m_label->setText(Project.Name);
    // The first load after start or after closing falls back to the simple list.
    if (m_model->tree().mode() == ProjectTree::NoView)
        buildView(ProjectTree::SimpleList);
    else
        rebuild();
}

void Tfprojectmanager::projectClosed()
{
    m_label->setText(QStringLiteral("kein Projekt geladen"));
    // The nodes would name files of a project that is gone.
    m_model->clear();
    // The model is now NoView, so the header is hidden and no view button stays checked.
    applyViewLayout();
}

void Tfprojectmanager::Projektmanageranzeigen1Click()
{
    // projectLoaded also refreshes a view whose rebuilds were skipped while the pane was hidden.
    if (isHidden())
        show();
    raise();
    if (Project.isOpen())
        projectLoaded();
}

void Tfprojectmanager::tbaddClick()
{
    // Adding may change Project.Files; rebuild does nothing if no view is built.
    miAddToProjectClick();
    rebuild();
}

void Tfprojectmanager::tbremoveClick()
{
    // Removal needs the tree's nodes, which exist only while a view is built.
    if (!Project.isOpen() || m_model->tree().mode() == ProjectTree::NoView)
        return;
    // selectedRows gives one index per fully selected row, so a row is not counted twice across
    // two columns.
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // No is the default button, so pressing Enter keeps the files.
    if (Dialogs::instance().message(
            QStringLiteral("Tagloom"),
            QStringLiteral("Sollen die markierten Dateien wirklich aus dem Projekt gelöscht werden?"),
            DlgIcon::Question, DlgButton::Yes | DlgButton::No, DlgButton::No)
        != DlgButton::Yes)
        return;
    BusyCursor busy;
    // The model returns the remaining file entries in tree order, so Project.Files takes the order
    // of the current view.
    Project.Files = m_model->remove(selected);
    applyViewLayout();
    // The model reset collapsed everything, so the folder view is opened again.
    if (m_model->tree().mode() == ProjectTree::Folders)
        m_view->expandAll();
    // There is no unsaved project state: the removal goes to disk at once.
    SaveProject();
}

void Tfprojectmanager::VTreeDblClick(const QModelIndex &index)
{
    const ProjectTreeNode *node = m_model->node(index);
    // Folder and group rows are ignored, as is the case when no openFile callback is set.
    if (!node || !node->isFile || !Project.isOpen() || !openFile)
        return;
    // The entry is resolved against the project folder before it is opened.
    openFile(MakeAbsolutePath(node->entry, Project.ProjectFolder));
}

void Tfprojectmanager::savePlacement() const
{
    // A floating pane stores geometry(), which restorePlacement gives back through setGeometry.
    const QRect r = isFloating() ? geometry() : QRect(pos(), size());
    RegistryStore::instance().update(Hive::CurrentUser, [&](HiveData &hive) {
        // Every value is stored as an unsigned 32-bit number. A negative coordinate such as -20 is
        // stored as 4294967276 and turned back into -20 by the qint32 cast when it is read.
        const auto dword = [](const char *name, int v) {
            RegValue value;
            value.name = QLatin1String(name);
            value.type = RegValue::DWord;
            value.dword = quint32(v);
            return value;
        };
        hive.setValue(kPlacementKey, dword("Left", r.x()));
        hive.setValue(kPlacementKey, dword("Top", r.y()));
        hive.setValue(kPlacementKey, dword("Width", r.width()));
        hive.setValue(kPlacementKey, dword("Height", r.height()));
        hive.setValue(kPlacementKey, dword("Floating", isFloating() ? 1 : 0));
        // The main window may already be hidden at program end.
        hive.setValue(kPlacementKey, dword("Visible", isHidden() ? 0 : 1));
        return true;
    });
}

void Tfprojectmanager::restorePlacement()
{
    RegistryStore &store = RegistryStore::instance();
    const auto value = [&](const char *name) {
        return store.readDWord(Hive::CurrentUser, kPlacementKey, QLatin1String(name));
    };
    const auto width = value("Width");
    const auto height = value("Height");
    // Without a saved width and height, nothing is restored and the default placement stays.
    if (!width || !height)
        return;
    // Sizes are clamped to 80..4000: a stored 10 becomes 80, and 9000 becomes 4000.
    const int w = qBound(80, int(*width), 4000);
    const int h = qBound(80, int(*height), 4000);
    // A missing Floating value makes the pane float, and a missing Visible value keeps it hidden.
    setFloating(value("Floating").value_or(1) != 0);
    if (isFloating())
        setGeometry(int(qint32(value("Left").value_or(100))), int(qint32(value("Top").value_or(100))),
                    w, h);
    else
        resize(w, h);
    setVisible(value("Visible").value_or(0) != 0);
}
