/*
 * Tests for the project manager window and the project options dialog, each run against a fixture
 * project whose four files are written to a fresh folder and loaded before the test. SetUp resets
 * the configuration and project hooks before loading, and TearDown clears the global Project and
 * the hooks again so no state reaches the next test. The shownNames helper reads column 0 of every
 * row under a parent, so view contents can be compared as plain name lists. The manager tests
 * cover the label, view modes, double-click opening, removal, header sorting, stored placement and
 * a large file list. The options test checks that the file order shown in the dialog is what gets
 * applied and saved.
 */
#include "projects/projectcommands.h"
#include "projects/ui/projecttreemodel.h"
#include "projects/ui/tfprojectmanager.h"
#include "projects/ui/tfprojectoptions.h"

#include "common/config.h"
#include "platform/registrystore.h"
#include "scripteddialogs.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class ProjectWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetAppConfiguration();
        ProjectEnv = ProjectHooks();
        // The trailing slash lets file names be appended directly, as in folder + "site.tlp" or
        // the opened path folder + "pics/x.gif".
        folder = TestEnv::freshFolder(QStringLiteral("win")) + u'/';
        TTLProject p;
        p.Name = QStringLiteral("Site");
        // The files are deliberately out of alphabetical order, and two of them sit under pics/,
        // so sorting, folder grouping and type grouping each have something to reorder.
        p.Files = {QStringLiteral("b.html"), QStringLiteral("pics/x.gif"), QStringLiteral("a.css"),
                   QStringLiteral("pics/y.png")};
        ASSERT_TRUE(WriteProjectFile(p, folder + QStringLiteral("site.tlp")));
        ASSERT_TRUE(LoadProject(folder + QStringLiteral("site.tlp")));
    }
    void TearDown() override
    {
        Project = TTLProject();
        ProjectEnv = ProjectHooks();
    }
    QStringList shownNames(const QAbstractItemModel &m, const QModelIndex &parent = {})
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(parent); ++r)
            out.append(m.index(r, 0, parent).data().toString());
        return out;
    }
    // Takes the answers the tests queue with answer() and answerFiles(), and records the texts,
    // icons and file requests of the dialogs shown, which the tests then check.
    ScriptedDialogs dialogs;
    QString folder;
};

} // namespace

TEST_F(ProjectWindows, ManagerShowsOpensAndRemoves)
{
    // Closing first means the manager is attached while nothing is loaded, so the following load
    // shows that it follows project changes through the hooks given to attachTo.
    CloseProject();
    Tfprojectmanager manager;
    manager.attachTo(ProjectEnv);
    QStringList opened;
    manager.openFile = [&](const QString &f) { opened.append(f); };
    EXPECT_EQ(manager.projectLabel()->text(), QStringLiteral("kein Projekt geladen"));
    ASSERT_TRUE(LoadProject(folder + QStringLiteral("site.tlp")));
    EXPECT_EQ(manager.projectLabel()->text(), QStringLiteral("Site"));
    ProjectTreeModel &model = *manager.model();
    EXPECT_EQ(model.tree().mode(), ProjectTree::SimpleList);
    // The simple list sorts by bare file name, so pics/x.gif lands at row 2, between b.html and
    // y.png, with its folder shown in column 1.
    EXPECT_EQ(shownNames(model), (QStringList{QStringLiteral("a.css"), QStringLiteral("b.html"),
                                              QStringLiteral("x.gif"), QStringLiteral("y.png")}));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Datei"));
    EXPECT_EQ(model.index(2, 1).data().toString(), QStringLiteral("pics/"));
    EXPECT_EQ(manager.findChild<QAction *>(QStringLiteral("tbviewsimple"))->isChecked(), true);

    // Row 2 is x.gif, and the callback receives the full path built from the project folder plus
    // the relative name.
    manager.VTreeDblClick(model.index(2, 0));
    EXPECT_EQ(opened, QStringList{folder + QStringLiteral("pics/x.gif")});

    manager.findChild<QAction *>(QStringLiteral("tbviewfiletypes"))->trigger();
    EXPECT_EQ(shownNames(model), (QStringList{QStringLiteral("Dokumente"), QStringLiteral("Grafiken"),
                                              QStringLiteral("Stylesheets")}));
    const QModelIndex pictures = model.index(1, 0);
    // A category node is not a file, so double-clicking it opens nothing and opened still holds
    // one entry.
    manager.VTreeDblClick(pictures);
    EXPECT_EQ(opened.size(), 1);

    // Removing the category node takes every picture out, and the file says so at once.
    manager.tree()->selectionModel()->select(pictures, QItemSelectionModel::ClearAndSelect
                                                           | QItemSelectionModel::Rows);
    // Yes is queued before the click because tbremoveClick asks for confirmation before it removes
    // anything.
    dialogs.answer(DlgButton::Yes);
    manager.tbremoveClick();
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Sollen die markierten Dateien wirklich aus dem Projekt gelöscht werden?"));
    // Both pictures under the category are gone, and the remaining files keep their original order
    // rather than the view's sorted order.
    EXPECT_EQ(Project.Files, (QStringList{QStringLiteral("b.html"), QStringLiteral("a.css")}));
    EXPECT_EQ(ReadProjectFile(Project.ProjectFile).Files, Project.Files);

    manager.findChild<QAction *>(QStringLiteral("tbviewdirs"))->trigger();
    EXPECT_TRUE(manager.tree()->isHeaderHidden());
    CloseProject();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(manager.projectLabel()->text(), QStringLiteral("kein Projekt geladen"));
}

TEST_F(ProjectWindows, ManagerHeaderSortsAndPlacementIsKept)
{
    {
        // The inner scope destroys this manager, which is what writes its placement to the
        // registry before the key is read below.
        Tfprojectmanager manager;
        manager.projectLoaded();
        // The simple list starts sorted ascending by name, so a click on section 0 reverses it and
        // y.png comes first.
        manager.tree()->header()->sectionClicked(0);
        EXPECT_EQ(shownNames(*manager.model()).first(), QStringLiteral("y.png"));
        manager.setFloating(true);
        manager.setGeometry(40, 50, 300, 420);
    }
    const QString key = QStringLiteral("Software\\Vantreel\\Tagloom\\Stored\\ProjectManager");
    EXPECT_EQ(RegistryStore::instance().readDWord(Hive::CurrentUser, key, QStringLiteral("Width")),
              300u);
    // A new manager reads the stored placement back and takes the saved 300 by 420 size.
    Tfprojectmanager again;
    EXPECT_EQ(again.size(), QSize(300, 420));
}

TEST_F(ProjectWindows, ManagerHoldsTwentyThousandFiles)
{
    Project.Files.clear();
    for (int i = 0; i < 20000; ++i)
        Project.Files.append(QStringLiteral("d%1/seite%2.html").arg(i % 50).arg(i));
    Tfprojectmanager manager;
    manager.resize(300, 400);
    // The manager is shown and events are processed so the large list is laid out and painted like
    // a real window before the rows are counted.
    manager.show();
    manager.projectLoaded();
    QApplication::processEvents();
    EXPECT_EQ(manager.model()->rowCount(), 20000);
    manager.buildView(ProjectTree::Folders);
    EXPECT_EQ(manager.model()->rowCount(), 50);
}

TEST_F(ProjectWindows, OptionsDialogKeepsTheShownOrder)
{
    Tfprojectoptions dialog(ProjectOptionsFromProject(Project));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Projekteinstellungen"));
    EXPECT_EQ(dialog.pages()->currentIndex(), 0);
    EXPECT_EQ(dialog.pages()->tabText(4), QStringLiteral("Dateien"));

    // The file list is sorted by its type column before anything is added, and that shown order is
    // what ApplyProjectOptions later stores.
    dialog.lwfilesColumnClick(1); // "Typ"
    // B.HTML differs from the existing b.html only in case and draws a warning, while neu.inc is
    // new and is added.
    dialogs.answerFiles({folder + QStringLiteral("B.HTML"), folder + QStringLiteral("neu.inc")});
    dialog.bfilesaddClick();
    EXPECT_EQ(dialogs.shown().last().icon, DlgIcon::Warning);
    EXPECT_EQ(dialogs.fileRequests().last().folder, folder);
    EXPECT_TRUE(dialogs.fileRequests().last().multiSelect);

    dialogs.answerFiles({folder + QStringLiteral("t/a.html"), folder + QStringLiteral("t/b.html")});
    dialog.btemplateaddClick();
    // Row 1 holds t/b.html, and making it the default moves it to the front of the stored
    // templates.
    dialog.templateList()->setCurrentRow(1);
    dialog.btemplatedefaultClick();

    ApplyProjectOptions(dialog.data());
    // Sorted by type: Dokument, Grafik, Grafik, Stylesheet, then the added include.
    EXPECT_EQ(Project.Files, (QStringList{QStringLiteral("b.html"), QStringLiteral("pics/x.gif"),
                                          QStringLiteral("pics/y.png"), QStringLiteral("a.css"),
                                          QStringLiteral("neu.inc")}));
    EXPECT_EQ(Project.Templates, (QStringList{QStringLiteral("t/b.html"), QStringLiteral("t/a.html")}));
    EXPECT_EQ(ReadProjectFile(Project.ProjectFile).Files, Project.Files);
}
