/*
 * Tests the project tree views and the project options logic. ProjectTree::build lays a flat list
 * of entries out as folders, as file-type categories or as a sortable simple list, and each file
 * node keeps its entry text and its index into that list. The ProjectOptions fixture fills the
 * global Project and installs a hook that counts settings writes. ProjectOptionsFromProject turns
 * the record into dialog data, and ApplyProjectOptions stores edited data back and saves the
 * project file. ScriptedDialogs collects the warnings shown when a file or template is added
 * twice.
 */
#include "projects/projectcommands.h"
#include "projects/projectoptions.h"
#include "projects/projecttree.h"

#include "common/config.h"
#include "scripteddialogs.h"
#include "testenv.h"

#include <gtest/gtest.h>

namespace {

// The tree as "name" lines, children indented by two blanks.
QStringList outline(const ProjectTreeNode &node, int depth = 0)
{
    // Each child gives one line, indented two blanks per level and followed by its own subtree, so
    // the list reads top to bottom like the view.
    QStringList out;
    for (const auto &child : node.children) {
        out.append(QString(depth * 2, u' ') + child->name);
        out += outline(*child, depth + 1);
    }
    return out;
}

// Searches depth first: a node's subtree is searched before its next sibling, and the first exact
// name match wins. Returns nullptr when nothing matches.
const ProjectTreeNode *find(const ProjectTreeNode &node, const QString &name)
{
    for (const auto &child : node.children) {
        if (child->name == name)
            return child.get();
        if (const ProjectTreeNode *hit = find(*child, name))
            return hit;
    }
    return nullptr;
}

} // namespace

TEST(ProjectTree, FolderViewMergesFoldersIgnoringCase)
{
    ProjectTree tree;
    // "sub" and "SUB" become one folder, named as first met; the file under "SUB" keeps its own
    // spelling in entry.
    tree.build(ProjectTree::Folders, {QStringLiteral("a.html"), QStringLiteral("sub/b.html"),
                                      QStringLiteral("SUB/c.html"), QStringLiteral("sub/x/d.gif")});
    EXPECT_EQ(outline(tree.root()), (QStringList{QStringLiteral("a.html"), QStringLiteral("sub"),
                                                 QStringLiteral("  b.html"), QStringLiteral("  c.html"),
                                                 QStringLiteral("  x"), QStringLiteral("    d.gif")}));
    EXPECT_FALSE(tree.hasHeader());
    // The folder view has no header and no sort column, which is shown as -1.
    EXPECT_EQ(tree.sortColumn(), -1);
    const ProjectTreeNode *c = find(tree.root(), QStringLiteral("c.html"));
    ASSERT_TRUE(c);
    // fileIndex is the position in the list passed to build: "SUB/c.html" is third, so its index
    // is 2.
    EXPECT_EQ(c->fileIndex, 2);
    EXPECT_EQ(c->entry, QStringLiteral("SUB/c.html"));
    EXPECT_FALSE(find(tree.root(), QStringLiteral("sub"))->isFile);
}

TEST(ProjectTree, FileTypeViewKeepsOnlyFilledCategories)
{
    ProjectTree tree;
    // Within a category, files are sorted by name without regard to case, so "A.htm" comes before
    // "b.html". A category with no files gets no node.
    tree.build(ProjectTree::FileTypes, {QStringLiteral("b.html"), QStringLiteral("pics/z.gif"),
                                        QStringLiteral("A.htm"), QStringLiteral("pics/a.GIF")});
    // ".GIF" is not a picture: the extension test is exact.
    EXPECT_EQ(outline(tree.root()),
              (QStringList{QStringLiteral("Dokumente"), QStringLiteral("  A.htm"),
                           QStringLiteral("  b.html"), QStringLiteral("Grafiken"),
                           QStringLiteral("  z.gif"), QStringLiteral("Sonstige Dateien"),
                           QStringLiteral("  a.GIF")}));
    // folder() gives the directory part of the entry with its trailing slash.
    EXPECT_EQ(find(tree.root(), QStringLiteral("z.gif"))->folder(), QStringLiteral("pics/"));

    const struct {
        int code;
        const char *node;
    } categories[] = {{2, "Dokumente"}, {5, "Grafiken"}, {3, "Stylesheets"}, {4, "Includes"},
                      {8, "Skripte"},   {6, "Multimedia"}, {0, "Sonstige Dateien"},
                      {1, "Sonstige Dateien"}, {7, "Sonstige Dateien"}};
    for (const auto &c : categories)
        EXPECT_EQ(ProjectTree::categoryNodeName(c.code), QString::fromUtf8(c.node));
}

TEST(ProjectTree, RemovingACategoryDropsItsFiles)
{
    ProjectTree tree;
    tree.build(ProjectTree::FileTypes, {QStringLiteral("b.html"), QStringLiteral("x.gif"),
                                        QStringLiteral("a.html"), QStringLiteral("y.png")});
    // remove returns the entries left after the removal, in the order the tree shows them.
    const QStringList files = tree.remove({find(tree.root(), QStringLiteral("Grafiken"))});
    // Tree order, as shown: the documents sorted by name.
    EXPECT_EQ(files, (QStringList{QStringLiteral("a.html"), QStringLiteral("b.html")}));
    // The remaining nodes are renumbered: b.html goes from index 0 in the old list to index 1 in
    // the new list of two, and it sits in row 1 under Dokumente.
    EXPECT_EQ(find(tree.root(), QStringLiteral("b.html"))->fileIndex, 1);
    EXPECT_EQ(find(tree.root(), QStringLiteral("b.html"))->row, 1);
}

TEST(ProjectTree, HeaderClicksToggleOnlyTheSortColumn)
{
    ProjectTree tree;
    tree.build(ProjectTree::SimpleList, {QStringLiteral("b/c.html"), QStringLiteral("a/D.html"),
                                         QStringLiteral("c/a.html")});
    // The simple list shows names only, sorted ascending without regard to case: a, c, D.
    EXPECT_EQ(outline(tree.root()), (QStringList{QStringLiteral("a.html"), QStringLiteral("c.html"),
                                                 QStringLiteral("D.html")}));
    // Clicking the column that is already sorted flips the direction.
    tree.headerClicked(ProjectTree::NameColumn);
    EXPECT_FALSE(tree.ascending());
    EXPECT_EQ(outline(tree.root()).first(), QStringLiteral("D.html"));
    // Clicking another column sorts by that column and resets to ascending: the paths a/D, b/c and
    // c/a give D.html, c.html, a.html.
    tree.headerClicked(ProjectTree::PathColumn);
    EXPECT_TRUE(tree.ascending());
    EXPECT_EQ(outline(tree.root()), (QStringList{QStringLiteral("D.html"), QStringLiteral("c.html"),
                                                 QStringLiteral("a.html")}));
    // Going back to the name column counts as a change of column, so the order starts ascending
    // again.
    tree.headerClicked(ProjectTree::NameColumn);
    EXPECT_TRUE(tree.ascending());
    tree.setNoView();
    EXPECT_EQ(tree.mode(), ProjectTree::NoView);
    // NoView changes the mode but keeps the nodes already built.
    EXPECT_EQ(tree.root().children.size(), 3u);
}

namespace {

class ProjectOptions : public ::testing::Test
{
protected:
    // Resets the configuration and hooks so that each test starts alike, and counts the
    // writeSettings calls.
    void SetUp() override
    {
        ResetAppConfiguration();
        ProjectEnv = ProjectHooks();
        ProjectEnv.writeSettings = [this] { ++settingsWritten; };
        folder = TestEnv::freshFolder(QStringLiteral("opt")) + u'/';
        Project = TTLProject();
        Project.Name = QStringLiteral("Site");
        Project.ProjectFolder = folder;
        Project.ProjectFile = folder + QStringLiteral("site.tlp");
        // "\\n" is a backslash followed by an n, which is the stored form of a line break.
        Project.Description = QStringLiteral("eins\\nzwei");
        Project.IncludeDir = QStringLiteral("./");
        Project.GraphicsDir = QStringLiteral("/srv/pics/");
        Project.Standardpage = QStringLiteral("de/index.html");
        Project.Files = {QStringLiteral("b.css"), QStringLiteral("de/index.html")};
        Project.Templates = {QStringLiteral("t/a.html"), QStringLiteral("t/b.html")};
    }
    // Clears the globals so that a later test sees neither this project nor the counting hook.
    void TearDown() override
    {
        Project = TTLProject();
        ProjectEnv = ProjectHooks();
    }
    // Records the message texts that the code under test shows, in place of real dialogs.
    ScriptedDialogs dialogs;
    QString folder;
    int settingsWritten = 0;
};

} // namespace

TEST_F(ProjectOptions, ShowsAndStoresEveryField)
{
    ProjectOptionsData d = ProjectOptionsFromProject(Project);
    // The escape becomes a real line break in the dialog data.
    EXPECT_EQ(d.description, QStringLiteral("eins\nzwei"));
    // "./" is shown as the project folder itself; the start page is likewise shown as an absolute
    // path.
    EXPECT_EQ(d.includeDir, folder);
    EXPECT_EQ(d.graphicsDir, QStringLiteral("/srv/pics/"));
    EXPECT_TRUE(d.userDir1.isEmpty());
    EXPECT_EQ(d.startPage, folder + QStringLiteral("de/index.html"));
    // A row holds the file name, the type name and the entry relative to the project folder.
    EXPECT_EQ(d.files[1], (ProjectFileRow{QStringLiteral("index.html"), QStringLiteral("Dokument"),
                                          QStringLiteral("de/index.html")}));
    EXPECT_EQ(d.files[0].typeName, QStringLiteral("Stylesheet"));

    // Untouched, OK gives the same record.
    const TTLProject before = Project;
    // Applying unchanged data leaves the record equal and still writes the project file, which is
    // read back below.
    ApplyProjectOptions(d);
    EXPECT_EQ(Project, before);
    EXPECT_EQ(ReadProjectFile(Project.ProjectFile).Files, Project.Files);

    // CRLF, LF and a lone CR each come back as a single "\\n" escape.
    d.description = QStringLiteral("a\r\nb\nc\rd");
    d.contact = QStringLiteral("Weg 1\nOrt");
    d.userDir1 = QStringLiteral("bilder");
    d.userDir2 = QStringLiteral("/abs/ordner");
    d.graphicsDir = folder.chopped(1); // without its trailing slash it is just a folder
    d.startPage = QString();
    // Sorted by type in the dialog, the list takes the shown order.
    std::swap(d.files[0], d.files[1]);
    ApplyProjectOptions(d);
    EXPECT_EQ(Project.Description, QStringLiteral("a\\nb\\nc\\nd"));
    EXPECT_EQ(Project.Contact, QStringLiteral("Weg 1\\nOrt"));
    // The project folder with its trailing slash is stored back as "./".
    EXPECT_EQ(Project.IncludeDir, QStringLiteral("./"));
    // A relative folder is taken to lie under the project folder and an absolute one is kept; both
    // get a trailing slash.
    EXPECT_EQ(Project.UserDir1, folder + QStringLiteral("bilder/"));
    EXPECT_EQ(Project.UserDir2, QStringLiteral("/abs/ordner/"));
    // The project folder without its slash is stored as that full path, not as "./".
    EXPECT_EQ(Project.GraphicsDir, folder);
    EXPECT_TRUE(Project.Standardpage.isEmpty());
    EXPECT_EQ(Project.Files, (QStringList{QStringLiteral("de/index.html"), QStringLiteral("b.css")}));
}

TEST_F(ProjectOptions, StandardProjectSettingIsWrittenOnChange)
{
    ProjectOptionsData d = ProjectOptionsFromProject(Project);
    EXPECT_FALSE(d.isStandardProject);
    d.isStandardProject = true;
    ApplyProjectOptions(d);
    // Marking the project as standard stores its file path in AppConfig.
    EXPECT_EQ(AppConfig.StandardProject, Project.ProjectFile);
    EXPECT_EQ(settingsWritten, 1);
    ApplyProjectOptions(d);
    // Applying the same choice again does not write the settings again; only a change does.
    EXPECT_EQ(settingsWritten, 1);
    d = ProjectOptionsFromProject(Project);
    EXPECT_TRUE(d.isStandardProject);
    d.isStandardProject = false;
    // Clearing the flag empties the setting and writes the settings once more.
    ApplyProjectOptions(d);
    EXPECT_TRUE(AppConfig.StandardProject.isEmpty());
    EXPECT_EQ(settingsWritten, 2);
}

TEST_F(ProjectOptions, EmptiedNameClosesWithoutSaving)
{
    ProjectOptionsData d = ProjectOptionsFromProject(Project);
    // Saves first, so there is a file whose bytes can be compared afterwards.
    ASSERT_TRUE(SaveProject());
    const QByteArray before = TestEnv::readFile(Project.ProjectFile);
    const QString file = Project.ProjectFile;
    d.name.clear();
    d.author = QStringLiteral("Anders");
    // An empty name closes the project and drops the other edits, so the author change never
    // reaches the file.
    ApplyProjectOptions(d);
    EXPECT_FALSE(Project.isOpen());
    EXPECT_TRUE(Project.Files.isEmpty());
    EXPECT_EQ(TestEnv::readFile(file), before);
}

TEST_F(ProjectOptions, AddingFilesAndTemplatesWarnsOnDuplicates)
{
    QList<ProjectFileRow> rows = ProjectOptionsFromProject(Project).files;
    // The check against existing rows ignores case, so "B.CSS" is refused with a warning and only
    // the picture is added.
    AddProjectFileRows(rows, {folder + QStringLiteral("B.CSS"), folder + QStringLiteral("img/l.png")},
                       folder);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2], (ProjectFileRow{QStringLiteral("l.png"), QStringLiteral("Grafik"),
                                       QStringLiteral("img/l.png")}));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Die Datei '") + folder
                                           + QStringLiteral("B.CSS' existiert bereits im aktuellen "
                                                            "Projekt.\nEs ist nicht möglich, eine "
                                                            "Datei zweimal hinzuzufügen.")});

    dialogs.clear();
    QStringList templates = Project.Templates;
    // Templates are stored relative to the folder of the given project file. "T/A.html" matches
    // "t/a.html" and is refused.
    AddProjectTemplates(templates, {folder + QStringLiteral("T/A.html"), folder + QStringLiteral("c.html")},
                        Project.ProjectFile);
    EXPECT_EQ(templates, (QStringList{QStringLiteral("t/a.html"), QStringLiteral("t/b.html"),
                                      QStringLiteral("c.html")}));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Die Datei '") + folder
                                           + QStringLiteral("T/A.html' ist bereits eine Vorlage.")});
    // The chosen template swaps places with the first one: index 2 and index 0 trade, which leaves
    // "t/b.html" in the middle.
    MakeDefaultTemplate(templates, 2);
    EXPECT_EQ(templates, (QStringList{QStringLiteral("c.html"), QStringLiteral("t/b.html"),
                                      QStringLiteral("t/a.html")}));
}
