#pragma once

#include "projects/projecttree.h"

#include <QDockWidget>

#include <functional>

class QAction;
class QLabel;
class QTreeView;
class ProjectTreeModel;
struct ProjectHooks;

// "Projekt-Manager": a tool window beside the editor that lists the files of the
// open project in one of three views. It lives as long as the main window.
class Tfprojectmanager : public QDockWidget
{
    Q_OBJECT
public:
    explicit Tfprojectmanager(QWidget *parent = nullptr);
    ~Tfprojectmanager() override;

    // Opens a file of the project (the general open route).
    std::function<void(const QString &)> openFile;
    // "Die Projekteinstellungen anzeigen".
    std::function<void()> showProjectOptions;

    // Points the project commands' manager hooks at this window.
    void attachTo(ProjectHooks &hooks);

    // A project was loaded: its name in the label, the simple list when no view
    // was chosen yet.
    void projectLoaded();
    // The project was closed: no view and an empty tree.
    void projectClosed();
    // Rebuilds the current view (nothing without one).
    void rebuild();
    void buildView(ProjectTree::Mode mode);
    // "Projektmanager anzeigen": shows the window and refreshes it as after loading.
    void Projektmanageranzeigen1Click();

    void tbaddClick();
    void tbremoveClick();
    void VTreeDblClick(const QModelIndex &index);

    // The window's placement in "Stored\ProjectManager".
    void savePlacement() const;
    void restorePlacement();

    QTreeView *tree() const { return m_view; }
    ProjectTreeModel *model() const { return m_model; }
    QLabel *projectLabel() const { return m_label; }

private:
    void applyViewLayout();

    QLabel *m_label = nullptr;
    QTreeView *m_view = nullptr;
    ProjectTreeModel *m_model = nullptr;
    QAction *m_viewActions[3] = {};
};
