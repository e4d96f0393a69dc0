// The file manager pane, its favourites and the new-document dialogs, used the
// way a user reaches them on the assembled window.
#include "assembledwindow.h"

#include "app/ui/appwiring.h"
#include "app/ui/tfmain.h"
#include "common/config.h"
#include "documents/documentlist.h"
#include "documents/openfiles.h"
#include "filespane/ui/tffileproperties.h"
#include "filespane/ui/tffmfavorites.h"
#include "filespane/ui/tfilemanagerpane.h"
#include "filespane/ui/tfnew.h"
#include "filespane/ui/tfobjects.h"
#include "platform/registrystore.h"
#include "projects/project.h"
#include "projects/projectcommands.h"
#include "projects/ui/checkablefoldermodel.h"
#include "projects/ui/foldertree.h"
#include "projects/ui/tfsearchfiles.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

// Lets gtest print a QString in failure messages as readable text, not as raw bytes.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Runs `act` on the next modal dialog of type T once it is open.
template<typename T>
void whenOpen(std::function<void(T *)> act)
{
    // The caller's next step opens the dialog with a blocking exec, so the 10 ms poll runs inside
    // that modal loop. When a dialog of type T is active, the timer stops and schedules its own
    // deletion before act runs, so act runs once even if it opens another event loop. The timer
    // has no parent and is deleted only after a match.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start(10);
}

QAction *item(QMenu *menu, const char *name)
{
    // Finds the action by object name anywhere below the menu, submenus included. A missing one is
    // recorded as a failure, and null is returned without stopping the test.
    auto *a = menu->findChild<QAction *>(QLatin1String(name));
    if (!a)
        ADD_FAILURE() << "no item " << name;
    return a;
}

QStringList menuCaptions(QMenu *menu)
{
    QStringList out;
    // Each separator shows as "-", so the layout of a whole menu compares as one list.
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

class FilesPane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts from the default configuration and a fresh site folder. The folder
        // holds five files with the same two-line text, one of them with "|" in its name, plus an
        // empty sub-folder.
        ResetAppConfiguration();
        folder = TestEnv::freshFolder(QStringLiteral("site"));
        for (const char *f : {"page.HTM", "style.css", "logo.gif", "header.h", "x|y.html"})
            TestEnv::writeFile(folder + u'/' + QLatin1String(f), "<p>a|b</p>\n");
        QDir().mkpath(folder + QStringLiteral("/sub"));
        w = std::make_unique<AssembledWindow>();
        pane = w->wiring().fileManager();
        ASSERT_NE(pane, nullptr);
        // The favourites of the test's own world, not those of the built tree.
        pane->favoritesFile = TestEnv::freshFolder(QStringLiteral("favorites")) + QStringLiteral("/fmfavorites.tld");
        pane->loadFavorites();
        // Drops the dialogs recorded during start-up, so shown() and lastText() reflect only the
        // test's own steps.
        w->dialogs().clear(); // the first-run questions
    }
    void TearDown() override
    {
        // The window is destroyed first, then the global Project is reset, so the next test starts
        // without a project.
        w.reset();
        Project = TTLProject();
    }
    // The model reads folders in the background.
    bool waitForFiles(int count)
    {
        // The count changes only after the background read, so this waits up to five seconds and
        // returns false on timeout for an ASSERT to catch.
        return QTest::qWaitFor([&] { return pane->visibleFileCount() == count; }, 5000);
    }
    QString folder;
    std::unique_ptr<AssembledWindow> w;
    TFileManagerPane *pane = nullptr;
};

// The pane is tab 0 of the side pane. With "*.*" all five files are listed. The HTML filter lists
// three of them, header.h included because its extension occurs in the mask text.
TEST_F(FilesPane, IsTheFirstPageAndListsTheFolderThroughTheFilter)
{
    EXPECT_EQ(w->window().sidePane()->widget(0), pane);
    EXPECT_EQ(w->window().sidePane()->tabText(0), QStringLiteral("Dateimanager"));
    ASSERT_TRUE(pane->goTo(folder, true));
    EXPECT_EQ(pane->selectedFolder(), folder);
    EXPECT_EQ(pane->pathBox()->currentText(), folder);
    ASSERT_TRUE(waitForFiles(5)); // "*.*"; the sub-folder is not a file

    item(pane->listMenu(), "miFMFilter2")->trigger(); // "HTML Dateien (...)"
    EXPECT_EQ(AppConfig.FMMask, QStringLiteral("*.htm;*.html;*.shtml;*.dhtml)"));
    ASSERT_TRUE(waitForFiles(3)); // page.HTM, header.h, x|y.html

    // The answer is set before the menu item fires, because the input box is answered as it opens.
    // An empty answer becomes "*.*" and checks the menu entry that carries that mask.
    w->dialogs().answerInput(QString()); // an empty answer is "*.*"
    item(pane->listMenu(), "miFMFilterCustom")->trigger();
    EXPECT_EQ(w->dialogs().shown().last().caption, QStringLiteral("Filter"));
    EXPECT_EQ(w->dialogs().shown().last().text, QStringLiteral("Geben sie einen neuen Filter ein:"));
    EXPECT_EQ(pane->mask(), QStringLiteral("*.*"));
    EXPECT_TRUE(item(pane->listMenu(), "miFMFilter1")->isChecked());

    // A cancelled input keeps the current mask and the checked entry.
    w->dialogs().cancelInput();
    item(pane->listMenu(), "miFMFilterCustom")->trigger();
    EXPECT_EQ(pane->mask(), QStringLiteral("*.*"));
    EXPECT_TRUE(item(pane->listMenu(), "miFMFilter1")->isChecked());

    // A folder that does not exist leaves the tree where it is.
    EXPECT_FALSE(pane->goTo(folder + QStringLiteral("/gone"), true));
    EXPECT_EQ(pane->selectedFolder(), folder);
}

TEST_F(FilesPane, DoubleClickInsertsPictureOrLinkByTheSetting)
{
    // Setting 1 inserts a picture for an image and a link for any other file. The editor's
    // document has no file name, so the inserted paths are absolute.
    AppConfig.FMDblClickAction = 1;
    ASSERT_TRUE(pane->goTo(folder, true));
    ASSERT_TRUE(waitForFiles(5));
    w->setText(QString());
    QAbstractItemView *view = pane->fileView();
    // The single click makes the row current; the double click on the same point then triggers the
    // action.
    auto doubleClick = [&](const QString &name) {
        ASSERT_TRUE(pane->selectFile(folder + u'/' + name));
        const QRect r = view->visualRect(view->currentIndex());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    };
    doubleClick(QStringLiteral("logo.gif"));
    EXPECT_EQ(w->text(), u"<img src=\"" % folder % u"/logo.gif\">");
    w->setText(QString());
    doubleClick(QStringLiteral("x|y.html"));
    // The link wraps the empty selection, and "|" in the name is encoded as %7C.
    EXPECT_EQ(w->text(), u"<a href=\"" % folder % u"/x%7Cy.html\"></a>");
    // Typing goes on in the editor.
    EXPECT_TRUE(w->editor()->hasFocus());

    // Setting 0 opens the file instead, and it becomes the active sheet.
    AppConfig.FMDblClickAction = 0; // "Datei laden"
    doubleClick(QStringLiteral("page.HTM"));
    ASSERT_NE(w->window().documents().ActiveSheet(), nullptr);
    EXPECT_EQ(w->window().documents().ActiveSheet()->FileName, folder + QStringLiteral("/page.HTM"));
}

TEST_F(FilesPane, ContextMenuInsertsRawTextAndNames)
{
    ASSERT_TRUE(pane->goTo(folder, true));
    ASSERT_TRUE(waitForFiles(5));
    // Chosen with the mouse, as a user does.
    ASSERT_TRUE(pane->selectFile(folder + QStringLiteral("/x|y.html")));
    QAbstractItemView *view = pane->fileView();
    const QRect r = view->visualRect(view->currentIndex());
    // The selection is cleared first, so the click alone decides what selectedFiles returns.
    view->clearSelection();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(pane->selectedFiles(), QStringList{folder + QStringLiteral("/x|y.html")});
    w->setText(QStringLiteral("[]"));
    // Puts the caret between the brackets with nothing selected.
    w->setSelection(1, 1);
    item(pane->listMenu(), "miFMInsertText")->trigger();
    // The raw file text goes in with the editor's CRLF line ends, and the caret stays after it, so
    // the name inserted next follows the text.
    EXPECT_EQ(w->text(), QStringLiteral("[<p>a|b</p>\r\n]"));
    item(pane->listMenu(), "miFMInsertName")->trigger();
    EXPECT_EQ(w->text(), u"[<p>a|b</p>\r\n" % folder % u"/x|y.html]");
}

TEST_F(FilesPane, BinaryTextInsertAsksFirst)
{
    // The NUL byte marks bin.dat as binary, and the added file makes six listed files.
    TestEnv::writeFile(folder + QStringLiteral("/bin.dat"), QByteArray("a\0b", 3));
    ASSERT_TRUE(pane->goTo(folder, true));
    ASSERT_TRUE(waitForFiles(6));
    ASSERT_TRUE(pane->selectFile(folder + QStringLiteral("/bin.dat")));
    w->setText(QString());
    // "No" is queued before the question appears; the question names the file, and with "No"
    // nothing is inserted.
    w->dialogs().answer(DlgButton::No);
    item(pane->listMenu(), "miFMInsertText")->trigger();
    EXPECT_EQ(w->dialogs().lastText(),
              u"Die Datei \"" % folder % u"/bin.dat\" ist keine Textdatei. Soll sie trotzdem als Text eingefügt werden?");
    EXPECT_EQ(w->text(), QString());
}

TEST_F(FilesPane, LowerCasingSkipsCollisionsAndSaysSo)
{
    TestEnv::writeFile(folder + QStringLiteral("/Index.HTML"), "1");
    TestEnv::writeFile(folder + QStringLiteral("/Page.htm"), "2");
    TestEnv::writeFile(folder + QStringLiteral("/page.htm"), "3");
    ASSERT_TRUE(pane->goTo(folder, true));
    // The fixture's page.HTM meets the page.htm written here, so both capitalised "Page" files
    // stay. Index.HTML is renamed. One message lists each skipped file, one path per line,
    // Page.htm before page.HTM.
    item(pane->treeMenu(), "miFMTreeLower")->trigger();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/index.html")));
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("/page.htm")), "3");
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("/Page.htm")), "2");
    ASSERT_FALSE(w->dialogs().shown().isEmpty());
    EXPECT_EQ(w->dialogs().lastText(),
              u"Diese Dateien wurden nicht umbenannt, weil es den kleingeschriebenen Namen schon gibt oder "
              u"die Umbenennung fehlschlug:\n" % folder % u"/Page.htm\n" % folder % u"/page.HTM");
}

// Delete asks first: "No" keeps the file, and "Yes" moves it into the trash folder under the home
// folder.
TEST_F(FilesPane, DeleteMovesToTheTrashAfterTheQuestion)
{
    ASSERT_TRUE(pane->goTo(folder, true));
    ASSERT_TRUE(waitForFiles(5));
    ASSERT_TRUE(pane->selectFile(folder + QStringLiteral("/style.css")));
    w->dialogs().answer(DlgButton::No);
    item(pane->listMenu(), "miFMDelete")->trigger();
    EXPECT_EQ(w->dialogs().lastText(), QStringLiteral("Soll \"style.css\" in den Papierkorb verschoben werden?"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/style.css")));
    w->dialogs().answer(DlgButton::Yes);
    item(pane->listMenu(), "miFMDelete")->trigger();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/style.css")));
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/.local/share/Trash/files/style.css")));
}

TEST_F(FilesPane, FollowsOpenedFilesAndProjects)
{
    // With all three follow settings on, opening the project file makes the project's folder the
    // custom root, checks the root button and enables the project button.
    AppConfig.FMOpenFile = AppConfig.FMOpenProject = AppConfig.FMOpenProjectRoot = true;
    TTLProject p;
    p.Name = QStringLiteral("Site");
    p.IncludeDir = QStringLiteral("sub/");
    ASSERT_TRUE(WriteProjectFile(p, folder + QStringLiteral("/site.tlp")));
    OpenFiles(w->window().documents(), {folder + QStringLiteral("/site.tlp")});
    EXPECT_EQ(pane->customRoot(), folder);
    EXPECT_TRUE(pane->rootButton()->isChecked());
    EXPECT_TRUE(pane->projectButton()->isEnabled());

    // Project menu entry 1 goes to the include folder sub/, given relative to the project, and
    // leaves the custom root unchanged.
    item(pane->projectMenu(), "miFMProjectDir1")->trigger(); // include folder
    EXPECT_EQ(pane->selectedFolder(), folder + QStringLiteral("/sub"));
    EXPECT_EQ(pane->customRoot(), folder);

    // A file outside the custom root sends the tree back to the normal root.
    const QString other = TestEnv::freshFolder(QStringLiteral("elsewhere"));
    TestEnv::writeFile(other + QStringLiteral("/a.html"), "a");
    OpenFiles(w->window().documents(), {other + QStringLiteral("/a.html")});
    EXPECT_EQ(pane->customRoot(), QString());
    EXPECT_EQ(pane->selectedFolder(), other);

    // Closing the project disables the project button again.
    miCloseProjectClick();
    EXPECT_FALSE(pane->projectButton()->isEnabled());
}

TEST_F(FilesPane, SetAsRootTogglesAndReturns)
{
    // The first click makes the selected folder the custom root. The second clears the root but
    // keeps the selection in place.
    ASSERT_TRUE(pane->goTo(folder + QStringLiteral("/sub"), true));
    pane->rootButton()->click();
    EXPECT_EQ(pane->customRoot(), folder + QStringLiteral("/sub"));
    EXPECT_TRUE(pane->rootButton()->isChecked());
    pane->rootButton()->click();
    EXPECT_EQ(pane->customRoot(), QString());
    EXPECT_FALSE(pane->rootButton()->isChecked());
    EXPECT_EQ(pane->selectedFolder(), folder + QStringLiteral("/sub"));
}

TEST_F(FilesPane, FavoritesAddManageAndChoose)
{
    const QString file = pane->favoritesFile;
    // The menu has two fixed entries and a separator, and each favourite follows after them, which
    // is why the captions are compared from index 3 on.
    EXPECT_EQ(menuCaptions(pane->favoritesMenu()),
              (QStringList{QStringLiteral("Zu den Favoriten hinzufügen"), QStringLiteral("Favoriten verwalten"),
                           QStringLiteral("-")}));
    ASSERT_TRUE(pane->goTo(folder, true));
    item(pane->favoritesMenu(), "miFMAddFavorite")->trigger();
    // Adding the same folder twice keeps both entries, and each add rewrites the file at once.
    item(pane->favoritesMenu(), "miFMAddFavorite")->trigger();
    ASSERT_TRUE(pane->goTo(folder + QStringLiteral("/sub"), true));
    item(pane->favoritesMenu(), "miFMAddFavorite")->trigger();
    EXPECT_EQ(menuCaptions(pane->favoritesMenu()).mid(3), (QStringList{folder, folder, folder + QStringLiteral("/sub")}));
    EXPECT_EQ(TestEnv::readFile(file), (folder + u"\r\n" + folder + u"\r\n" + folder + u"/sub\r\n").toUtf8());

    // Moving keeps the moved folder selected; OK writes the new order.
    whenOpen<Tffmfavorites>([](Tffmfavorites *d) {
        // The list starts as [folder, folder, sub]. Moving row 2 up twice gives [sub, folder,
        // folder], and the selection follows to row 0. A third up on row 0 changes nothing.
        // Deleting row 2 then leaves [sub, folder], which OK writes out.
        d->lbfilemanager()->setCurrentRow(2);
        d->upClick();
        d->upClick();
        EXPECT_EQ(d->lbfilemanager()->currentRow(), 0);
        d->upClick(); // first entry: nothing
        d->lbfilemanager()->setCurrentRow(2);
        d->deleteClick();
        d->findChild<QPushButton *>(QStringLiteral("bok"))->click();
    });
    item(pane->favoritesMenu(), "miFMManageFavorites")->trigger();
    EXPECT_EQ(pane->favorites, (QStringList{folder + QStringLiteral("/sub"), folder}));
    EXPECT_EQ(TestEnv::readFile(file), (folder + u"/sub\r\n" + folder + u"\r\n").toUtf8());

    // "Abbrechen" drops the changes.
    whenOpen<Tffmfavorites>([](Tffmfavorites *d) {
        d->lbfilemanager()->setCurrentRow(0);
        d->deleteClick();
        // Rejecting the dialog discards the deletion, so two favourites remain.
        d->reject();
    });
    item(pane->favoritesMenu(), "miFMManageFavorites")->trigger();
    EXPECT_EQ(pane->favorites.size(), 2);

    // Choosing a favourite moves the tree; a vanished one leaves it.
    pane->favoritesMenu()->actions().at(3)->trigger();
    EXPECT_EQ(pane->selectedFolder(), folder + QStringLiteral("/sub"));
    QDir(folder + QStringLiteral("/sub")).removeRecursively();
    ASSERT_TRUE(pane->goTo(folder, true));
    pane->favoritesMenu()->actions().at(3)->trigger();
    EXPECT_EQ(pane->selectedFolder(), folder);
}

TEST_F(FilesPane, FavoritesWriteFailureIsReported)
{
    // A folder at the favourites path makes the save fail. The pane reports this in a message
    // rather than letting TLError escape, and the folder is removed afterwards.
    QDir().mkpath(pane->favoritesFile); // a folder where the file belongs
    ASSERT_TRUE(pane->goTo(folder, true));
    item(pane->favoritesMenu(), "miFMAddFavorite")->trigger();
    EXPECT_EQ(w->dialogs().lastText(),
              u"Die Favoritenliste \"" % pane->favoritesFile % u"\" konnte nicht gespeichert werden.");
    QDir(pane->favoritesFile).removeRecursively();
}

TEST_F(FilesPane, MenusShowThePathBoxAndThePane)
{
    // The menu entry toggles the path box off and back on.
    w->triggerMenu(QStringLiteral("Ansicht/Dateimanager/Verzeichnis-ComboBox anzeigen"));
    EXPECT_FALSE(pane->pathBox()->isVisible());
    w->triggerMenu(QStringLiteral("Ansicht/Dateimanager/Verzeichnis-ComboBox anzeigen"));
    EXPECT_TRUE(pane->pathBox()->isVisible());
    // F8 hides and shows the side pane, and showing it switches to the file manager tab (index 0)
    // even though tab 2 was current.
    w->window().sidePane()->setCurrentIndex(2);
    w->pressKey(Qt::Key_F8);
    EXPECT_FALSE(w->window().sidePane()->isVisible());
    w->pressKey(Qt::Key_F8);
    EXPECT_TRUE(w->window().sidePane()->isVisible());
    EXPECT_EQ(w->window().sidePane()->currentIndex(), 0);
    // The insert-link-from-favourites menu item must either not exist or be hidden.
    EXPECT_FALSE(w->menuAction(QStringLiteral("Einfügen/Link aus Favoriten"))
                 && w->menuAction(QStringLiteral("Einfügen/Link aus Favoriten"))->isVisible());
}

TEST_F(FilesPane, NewDocumentDialogBuildsTheEscapedSkeleton)
{
    // The editor already holds text, so the sheet count shows that the new document got a sheet of
    // its own.
    w->setText(QStringLiteral("kept")); // the new document gets a sheet of its own
    const int before = w->window().documents().SheetCount();
    whenOpen<Tfnew>([](Tfnew *d) {
        d->etitel->setText(QStringLiteral("Tom & Jerry"));
        d->eautor->setText(QStringLiteral("<Ann>"));
        d->eversion->setEditText(QString());
        d->findChild<QPushButton *>(QStringLiteral("bcreate"))->click();
    });
    // Ctrl+N opens the dialog. The title and author come out escaped in the skeleton with CRLF
    // ends, the sheet is untitled, and it is not marked for adding to a project. The cleared
    // version box leaves the stored Version value empty.
    w->pressKey(Qt::CTRL | Qt::Key_N);
    DocumentList &docs = w->window().documents();
    ASSERT_EQ(docs.SheetCount(), before + 1);
    EXPECT_EQ(docs.ActiveSheet()->editor().text(),
              QStringLiteral("<html>\r\n <head>\r\n  <title>Tom &amp; Jerry</title>\r\n"
                             "  <meta name=\"author\" content=\"&lt;Ann&gt;\">\r\n"
                             "  <meta name=\"generator\" content=\"Tagloom\">\r\n </head>\r\n <body>\r\n\r\n"
                             " </body>\r\n</html>"));
    EXPECT_TRUE(docs.ActiveSheet()->FileName.startsWith(u"Unbenannt "));
    EXPECT_FALSE(docs.ActiveSheet()->AddToProjectOnSave);
    // The version text typed last is kept.
    EXPECT_EQ(RegistryStore::instance().readString(Hive::CurrentUser, Tfnew::storedKey(), QStringLiteral("Version")),
              QString());
}

TEST_F(FilesPane, NewDocumentTemplatesAndTheProjectBox)
{
    TTLProject p;
    p.Name = QStringLiteral("Site");
    p.Author = QStringLiteral("Ann");
    p.Templates = {QStringLiteral("gone.html"), QStringLiteral("page.HTM")};
    ASSERT_TRUE(WriteProjectFile(p, folder + QStringLiteral("/site.tlp")));
    ASSERT_TRUE(LoadProject(folder + QStringLiteral("/site.tlp")));
    DocumentList &docs = w->window().documents();

    // A missing template: the message, the field cleared, the dialog stays;
    // unticking builds the skeleton.
    whenOpen<Tfnew>([this](Tfnew *d) {
        EXPECT_EQ(d->eautor->text(), QStringLiteral("Ann"));
        EXPECT_TRUE(d->cbaddtoproject->isEnabled());
        EXPECT_TRUE(d->cbaddtoproject->isChecked());
        EXPECT_TRUE(d->cbusetemplate->isChecked());
        EXPECT_EQ(d->etemplate->text(), folder + QStringLiteral("/gone.html"));
        d->bcreateClick();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->etemplate->text(), QString());
        EXPECT_EQ(w->dialogs().lastText(),
                  QStringLiteral("Fehler bei Öffnen der Vorlage! Wahrscheinlich existiert die Datei nicht."));
        d->templateMenu->actions().at(1)->trigger(); // page.HTM
        d->bcreateClick();
    });
    w->triggerMenu(QStringLiteral("Datei/Neues Dokument"));
    EXPECT_EQ(docs.ActiveSheet()->editor().text(), QStringLiteral("<p>a|b</p>"));
    EXPECT_TRUE(docs.ActiveSheet()->AddToProjectOnSave);

    // "Leeres Dokument erstellen" joins the project only when the box is ticked.
    for (bool ticked : {false, true}) {
        whenOpen<Tfnew>([ticked](Tfnew *d) {
            d->cbaddtoproject->setChecked(ticked);
            d->findChild<QPushButton *>(QStringLiteral("bempty"))->click();
        });
        w->triggerMenu(QStringLiteral("Datei/Neues Dokument"));
        EXPECT_EQ(docs.ActiveSheet()->editor().text(), QString());
        EXPECT_EQ(docs.ActiveSheet()->AddToProjectOnSave, ticked);
    }
}

TEST_F(FilesPane, ObjectGalleryCreatesStandardProjectAndUserObjects)
{
    TTLProject p;
    p.Name = QStringLiteral("Site");
    p.Templates = {QStringLiteral("page.HTM"), QStringLiteral("style.css")};
    ASSERT_TRUE(WriteProjectFile(p, folder + QStringLiteral("/site.tlp")));
    ASSERT_TRUE(LoadProject(folder + QStringLiteral("/site.tlp")));
    DocumentList &docs = w->window().documents();

    // Tab 1 is named after the project and lists its templates by base name. Standard row 6 is the
    // XML skeleton, which starts with the XML declaration and sets the sheet's highlighter index
    // to 7.
    whenOpen<Tfobjects>([](Tfobjects *d) {
        EXPECT_EQ(d->pages()->tabText(1), QStringLiteral("Projekt: Site"));
        EXPECT_EQ(d->description()->text(), QString()); // descriptions belong to the user's objects
        EXPECT_EQ(d->projectList()->item(0)->text(), QStringLiteral("page"));
        EXPECT_EQ(d->projectList()->item(1)->text(), QStringLiteral("style"));
        d->standardList()->setCurrentRow(6); // "XML Gerüst"
        EXPECT_EQ(d->standardList()->currentItem()->text(), QStringLiteral("XML Gerüst"));
        d->okClick();
    });
    w->triggerMenu(QStringLiteral("Datei/Neu..."));
    EXPECT_TRUE(docs.ActiveSheet()->editor().text().startsWith(u"<?xml version=\"1.0\" standalone=\"yes\"?>"));
    EXPECT_EQ(docs.ActiveSheet()->HighlighterIndex, 7);

    // Project row 1 is style.css, whose text is the same paragraph as the pages.
    whenOpen<Tfobjects>([](Tfobjects *d) {
        d->pages()->setCurrentIndex(1);
        d->projectList()->setCurrentRow(1);
        d->okClick();
    });
    w->triggerMenu(QStringLiteral("Datei/Neu..."));
    EXPECT_EQ(docs.ActiveSheet()->editor().text(), QStringLiteral("<p>a|b</p>"));

    // The shipped objects: choosing the page shows the first one's description.
    whenOpen<Tfobjects>([](Tfobjects *d) {
        d->pages()->setCurrentIndex(2);
        ASSERT_GE(d->userList()->count(), 8);
        EXPECT_FALSE(d->description()->text().isEmpty());
        d->userList()->clearSelection();
        d->okClick(); // nothing selected: the message, the gallery stays
        EXPECT_TRUE(d->isVisible());
        d->userList()->setCurrentRow(0);
        d->okClick();
    });
    w->triggerMenu(QStringLiteral("Datei/Neu..."));
    EXPECT_EQ(w->dialogs().lastText(), QStringLiteral("Sie müssen ein Objekt auswählen, das erstellt werden soll"));
    EXPECT_FALSE(docs.ActiveSheet()->editor().text().isEmpty());
}

TEST_F(FilesPane, ProgramEndKeepsTheFilterAndLeavesTheRoot)
{
    // Closing the window clears the custom root and stops watching. It also stores the filter 3
    // mask under "FMMask" in the configuration key.
    ASSERT_TRUE(pane->goTo(folder, true));
    item(pane->listMenu(), "miFMFilter3")->trigger();
    pane->rootButton()->click();
    w->window().close();
    EXPECT_EQ(pane->customRoot(), QString());
    EXPECT_FALSE(pane->watching());
    EXPECT_EQ(RegistryStore::instance().readString(Hive::CurrentUser,
                                                   QStringLiteral("Software\\Vantreel\\Tagloom\\Configuration"),
                                                   QStringLiteral("FMMask")),
              QStringLiteral("*.bmp;*.gif;*.png;*.jpg;*.jpeg)"));
}

QString labelText(QDialog *d, const char *name)
{
    auto *l = d->findChild<QLabel *>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("<none>");
}

TEST_F(FilesPane, RenameInPlaceRenamesOrSaysWhyNot)
{
    ASSERT_TRUE(pane->goTo(folder, true));
    ASSERT_TRUE(waitForFiles(5));
    // Triggers the rename command and finds the in-place line editor in the view's viewport. It
    // types the new name and presses Enter, and settle lets the rename finish before the checks.
    auto renameIn = [&](QAbstractItemView *view, QMenu *menu, const char *command, const QString &to) {
        item(menu, command)->trigger();
        auto *editor = view->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(to);
        QTest::keyClick(editor, Qt::Key_Return);
        AssembledWindow::settle();
    };
    ASSERT_TRUE(pane->selectFile(folder + QStringLiteral("/style.css")));
    // A free name is renamed with no dialog shown; the stream message lists any texts shown.
    renameIn(pane->fileView(), pane->listMenu(), "miFMRename", QStringLiteral("main.css"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/main.css")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/style.css")));
    EXPECT_TRUE(w->dialogs().shown().isEmpty()) << w->dialogs().texts().join(u'|').toStdString();

    // A taken name never replaces the other file, and the user is told.
    TestEnv::writeFile(folder + QStringLiteral("/logo.gif"), "logo");
    ASSERT_TRUE(pane->selectFile(folder + QStringLiteral("/page.HTM")));
    renameIn(pane->fileView(), pane->listMenu(), "miFMRename", QStringLiteral("logo.gif"));
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("/logo.gif")), "logo");
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/page.HTM")));
    EXPECT_EQ(w->dialogs().lastText(),
              QStringLiteral("\"page.HTM\" konnte nicht in \"logo.gif\" umbenannt werden. Es gibt dort schon \"logo.gif\"."));

    // A renamed folder stays the listed one under its new name.
    ASSERT_TRUE(pane->goTo(folder + QStringLiteral("/sub"), true));
    EXPECT_EQ(item(pane->treeMenu(), "miFMTreeRename")->text(), QStringLiteral("Verzeichnis umbennen"));
    renameIn(pane->tree(), pane->treeMenu(), "miFMTreeRename", QStringLiteral("neu"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/neu")).isDir());
    EXPECT_EQ(pane->listFolder(), folder + QStringLiteral("/neu"));
}

TEST_F(FilesPane, PropertiesShowSizeTimesAndRights)
{
    const QString file = folder + QStringLiteral("/style.css");
    // The permissions are set so the dialog must show exactly rw-r--r--.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(pane->goTo(folder, true));
    ASSERT_TRUE(waitForFiles(5));
    ASSERT_TRUE(pane->selectFile(file));
    int shown = 0;
    whenOpen<Tffileproperties>([&](Tffileproperties *d) {
        ++shown;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Eigenschaften von style.css"));
        EXPECT_EQ(labelText(d, "ltype"), QStringLiteral("Datei"));
        // The fixture text "<p>a|b</p>\n" is 3 + 3 + 4 + 1 = 11 bytes.
        EXPECT_EQ(labelText(d, "lsize"), QStringLiteral("11 Bytes"));
        EXPECT_EQ(labelText(d, "lpermissions"), QStringLiteral("rw-r--r--"));
        EXPECT_EQ(labelText(d, "lmodified"),
                  QFileInfo(file).lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        d->accept();
    });
    item(pane->listMenu(), "miFMProperties")->trigger();
    whenOpen<Tffileproperties>([&](Tffileproperties *d) {
        ++shown;
        EXPECT_EQ(labelText(d, "ltype"), QStringLiteral("Ordner"));
        // The folder's size is its entry count: five files and sub make six.
        EXPECT_EQ(labelText(d, "lsize"), QStringLiteral("6 Einträge")); // five files and "sub"
        d->accept();
    });
    item(pane->treeMenu(), "miFMTreeProperties")->trigger();
    EXPECT_EQ(shown, 2);
    // Sizes below 1024 are given in bytes with a dot thousands separator. 2048 is given as "2,0
    // kB" with a comma decimal, plus the exact byte count.
    EXPECT_EQ(Tffileproperties::sizeText(1023), QStringLiteral("1.023 Bytes"));
    EXPECT_EQ(Tffileproperties::sizeText(2048), QStringLiteral("2,0 kB (2.048 Bytes)"));
}

TEST_F(FilesPane, TerminalStartsInTheFolderWithNoCommand)
{
    const QString bin = TestEnv::freshFolder(QStringLiteral("bin"));
    const QString log = bin + QStringLiteral("/log");
    const QString script = bin + QStringLiteral("/x-terminal-emulator");
    // The fake terminal, found first in PATH, logs its real working directory (pwd -P) and its
    // argument count. The log is compared with the canonical path for this reason.
    TestEnv::writeFile(script, ("#!/bin/sh\n{ pwd -P; echo \"$#\"; } > '" + log + "'\n").toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    // Quotes and a command substitution in the name stay a name.
    const QString odd = folder + QStringLiteral("/it's \"odd\" $(touch x)");
    QDir().mkpath(odd);
    ASSERT_TRUE(pane->goTo(odd, true));
    item(pane->treeMenu(), "miFMTreeTerminal")->trigger();
    // Waits until the script has written both lines.
    EXPECT_TRUE(QTest::qWaitFor([&] { return TestEnv::readFile(log).endsWith("\n0\n"); }, 5000));
    EXPECT_EQ(TestEnv::readFile(log), (QFileInfo(odd).canonicalFilePath() + u"\n0\n").toUtf8());
    EXPECT_FALSE(QFileInfo::exists(odd + QStringLiteral("/x")));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/x")));
    EXPECT_TRUE(w->dialogs().shown().isEmpty()) << w->dialogs().texts().join(u'|').toStdString();

    // With PATH pointing at an empty folder the terminal cannot start, so a message names it. PATH
    // is restored before the check.
    qputenv("PATH", QFile::encodeName(TestEnv::freshFolder(QStringLiteral("emptybin"))));
    item(pane->treeMenu(), "miFMTreeTerminal")->trigger();
    qputenv("PATH", oldPath);
    EXPECT_EQ(w->dialogs().lastText(), QStringLiteral("Das Terminal (x-terminal-emulator) konnte nicht gestartet werden."));
}

TEST_F(FilesPane, FolderMenuOpensItsPagesAndTrashesIt)
{
    TestEnv::writeFile(folder + QStringLiteral("/sub/deep.html"), "deep");
    ASSERT_TRUE(pane->goTo(folder, true));
    // Opening all pages of the folder opens only the pages directly in it, page.HTM and x|y.html,
    // not sub/deep.html. Only sheets with a disk file are collected, and they are sorted so the
    // open order does not matter.
    item(pane->treeMenu(), "miFMTreeOpenAll")->trigger();
    DocumentList &docs = w->window().documents();
    QStringList open;
    for (int i = 0; i < docs.SheetCount(); ++i)
        if (docs.SheetAt(i)->HasDiskFile)
            open << docs.SheetAt(i)->FileName;
    open.sort();
    EXPECT_EQ(open, (QStringList{folder + QStringLiteral("/page.HTM"), folder + QStringLiteral("/x|y.html")}));

    ASSERT_TRUE(pane->goTo(folder + QStringLiteral("/sub"), true));
    // The question names the folder. "No" keeps it; "Yes" moves it with its contents to the trash
    // and leaves the parent folder selected.
    w->dialogs().answer(DlgButton::No);
    item(pane->treeMenu(), "miFMTreeDelete")->trigger();
    EXPECT_EQ(w->dialogs().lastText(),
              QStringLiteral("Soll der Ordner \"sub\" mit allen enthaltenen Dateien in den Papierkorb verschoben werden?"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/sub/deep.html")));
    w->dialogs().answer(DlgButton::Yes);
    item(pane->treeMenu(), "miFMTreeDelete")->trigger();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/sub")));
    EXPECT_TRUE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/.local/share/Trash/files/sub/deep.html")));
    EXPECT_EQ(pane->selectedFolder(), folder);
}

TEST_F(FilesPane, SystemFoldersPathBoxAndTheCurrentDocument)
{
    // The follow rule is switched off here, so opening page.HTM later does not move the tree.
    AppConfig.FMOpenFile = false; // the follow rule would move the tree itself
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    ASSERT_TRUE(pane->goTo(folder + QStringLiteral("/sub"), true));
    pane->rootButton()->click();
    ASSERT_EQ(pane->customRoot(), folder + QStringLiteral("/sub"));
    // The personal-files entry drops the custom root and goes to the documents folder, and home
    // goes to the home folder.
    item(pane->systemMenu(), "miFMPersonal")->trigger(); // "Eigene Dateien"
    EXPECT_EQ(pane->customRoot(), QString());
    EXPECT_EQ(pane->selectedFolder(), documents);
    item(pane->systemMenu(), "miFMHome")->trigger();
    EXPECT_EQ(pane->selectedFolder(), QDir::homePath());
    // No desktop folder in this home: the tree stays where it is.
    ASSERT_FALSE(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    item(pane->systemMenu(), "miFMDesktop")->trigger();
    EXPECT_EQ(pane->selectedFolder(), QDir::homePath());

    // The menu sets its enabled items as it is about to show. With no project loaded, the
    // current-project entry and the project button are both disabled.
    emit pane->systemMenu()->aboutToShow();
    EXPECT_FALSE(item(pane->systemMenu(), "miFMCurrentProject")->isEnabled());
    EXPECT_FALSE(pane->projectButton()->isEnabled());
    OpenFiles(w->window().documents(), {folder + QStringLiteral("/page.HTM")});
    ASSERT_EQ(pane->selectedFolder(), QDir::homePath());
    // The current-document entry moves the tree to the open page's folder.
    item(pane->systemMenu(), "miFMCurrentDocument")->trigger();
    EXPECT_EQ(pane->selectedFolder(), folder);

    // The path box: a typed folder and Enter; a wrong one is named.
    QLineEdit *path = pane->pathBox()->lineEdit();
    path->setText(folder + QStringLiteral("/sub"));
    QTest::keyClick(path, Qt::Key_Return);
    EXPECT_EQ(pane->selectedFolder(), folder + QStringLiteral("/sub"));
    path->setText(folder + QStringLiteral("/gone"));
    QTest::keyClick(path, Qt::Key_Return);
    EXPECT_EQ(w->dialogs().lastText(), u"Das Verzeichnis \"" % folder % u"/gone\" existiert nicht.");
    EXPECT_EQ(pane->selectedFolder(), folder + QStringLiteral("/sub"));
}

TEST_F(FilesPane, ListMenuFollowsTheSelectionAndViewsShareIt)
{
    ASSERT_TRUE(pane->goTo(folder, true));
    ASSERT_TRUE(waitForFiles(5));
    // Requesting the context menu updates which items are enabled. The helper collects the enabled
    // items that are not separators, then closes the menu again.
    auto enabledItems = [&] {
        emit pane->fileView()->customContextMenuRequested(QPoint(1, 1));
        QStringList on;
        for (QAction *a : pane->listMenu()->actions())
            if (!a->isSeparator() && a->isEnabled())
                on << a->objectName();
        pane->listMenu()->close();
        return on;
    };
    pane->fileView()->clearSelection();
    // With nothing selected only the view, filter and refresh items are enabled; one selected file
    // enables twelve.
    EXPECT_EQ(enabledItems(), (QStringList{QStringLiteral("miFMView"), QStringLiteral("miFMFilter"),
                                           QStringLiteral("miFMRefresh")}));
    ASSERT_TRUE(pane->selectFile(folder + QStringLiteral("/style.css")));
    EXPECT_EQ(enabledItems().size(), 12);

    // "Details" lists the same files with the same selection.
    item(pane->listMenu(), "miFMView3")->trigger();
    EXPECT_EQ(pane->fileView()->objectName(), QStringLiteral("FileDetailsView"));
    EXPECT_EQ(pane->fileView()->model()->rowCount(pane->fileView()->rootIndex()), 5);
    EXPECT_EQ(pane->selectedFiles(), QStringList{folder + QStringLiteral("/style.css")});
    item(pane->listMenu(), "miFMView0")->trigger();
    EXPECT_EQ(pane->fileView()->objectName(), QStringLiteral("FileListView"));
    EXPECT_EQ(pane->viewStyle(), 0);
}

TEST_F(FilesPane, StartUpReadsTheFilterAndSettingsSwitchWatching)
{
    w.reset();
    AssembledWindow::Options options;
    // The mask is put into the configuration store before the window is built, so start-up reads
    // "*.css". No menu entry carries that mask, so the custom entry is checked and only style.css
    // is listed.
    options.prepareRegistry = [](const QString &) {
        RegistryStore::instance().writeString(Hive::CurrentUser,
                                              QStringLiteral("Software\\Vantreel\\Tagloom\\Configuration"),
                                              QStringLiteral("FMMask"), QStringLiteral("*.css"));
    };
    w = std::make_unique<AssembledWindow>(options);
    pane = w->wiring().fileManager();
    EXPECT_EQ(pane->mask(), QStringLiteral("*.css"));
    EXPECT_TRUE(item(pane->listMenu(), "miFMFilterCustom")->isChecked());
    ASSERT_TRUE(pane->goTo(folder, true));
    EXPECT_TRUE(waitForFiles(1));

    // Applying settings starts or stops watching according to the notifier setting.
    AppConfig.FMUseNotifierThread = false;
    w->window().settingsApplied();
    EXPECT_FALSE(pane->watching());
    AppConfig.FMUseNotifierThread = true;
    w->window().settingsApplied();
    EXPECT_TRUE(pane->watching());
}

// A deep folder with many folders around it is scrolled to and shown from
// the start of its name, also when the folders above it are read only later.
TEST_F(FilesPane, TreeScrollsToADeepFolder)
{
    // Builds eight levels of 30 sibling folders each, and the path descends through the last of
    // each level: a29/b29/…/h29.
    QString deep = folder;
    for (const char *level : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        for (int i = 0; i < 30; ++i)
            QDir().mkpath(deep + QStringLiteral("/%1%2").arg(QLatin1String(level)).arg(i));
        deep += u'/' + QLatin1String(level) + QStringLiteral("29");
    }
    auto *tree = qobject_cast<FolderTree *>(pane->tree());
    tree->window()->show();
    // The small tree means the deep row has to be scrolled into view.
    tree->resize(160, 160);
    ASSERT_TRUE(pane->goTo(deep, true));
    auto shown = [&] {
        // The current row must be the deep folder, and a point two pixels into its left edge must
        // lie inside the viewport. So the start of the name is visible, not just some part of the
        // row.
        const QRect row = tree->visualRect(tree->currentIndex());
        return tree->folderModel()->filePath(tree->currentIndex()) == deep && row.isValid()
            && tree->viewport()->rect().contains(QPoint(row.left() + 2, row.center().y()));
    };
    EXPECT_TRUE(QTest::qWaitFor(shown, 5000));
    // Still so once every folder on the way is read.
    QTest::qWait(500);
    EXPECT_TRUE(shown());
}

// Without watching, "Aktualisieren" in the tree shows folders made and
// removed by other programs.
TEST_F(FilesPane, TreeRefreshReadsTheShownFoldersAgain)
{
    AppConfig.FMUseNotifierThread = false;
    w->window().settingsApplied();
    ASSERT_FALSE(pane->watching());
    auto *tree = qobject_cast<FolderTree *>(pane->tree());
    ASSERT_TRUE(pane->goTo(folder, true));
    QFileSystemModel *model = tree->folderModel();
    // Asking the model for a path's index would add that path itself: the rows count.
    auto listed = [&](const QString &path) {
        const QModelIndex parent = model->index(QFileInfo(path).path());
        for (int row = 0; row < model->rowCount(parent); ++row)
            if (model->filePath(model->index(row, 0, parent)) == path)
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(folder + QStringLiteral("/sub")); }, 5000));

    QDir().mkpath(folder + QStringLiteral("/neu"));
    QDir(folder + QStringLiteral("/sub")).removeRecursively();
    // After 300 ms the new folder is still not listed, which shows the model is not watching.
    QTest::qWait(300);
    EXPECT_FALSE(listed(folder + QStringLiteral("/neu"))) << "the model watches after all";

    // Refresh reads the shown folders again: neu appears, sub disappears, and the selection stays.
    item(pane->treeMenu(), "miFMTreeRefresh")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed(folder + QStringLiteral("/neu")); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !listed(folder + QStringLiteral("/sub")); }, 5000));
    EXPECT_EQ(pane->selectedFolder(), folder);
}

TEST_F(FilesPane, SearchInFilesTicksFoldersInTheSameTree)
{
    TestEnv::writeFile(folder + QStringLiteral("/sub/deep.html"), "<p>a|b</p>");
    // The pane's tree is the shared one, without tick boxes.
    auto *paneTree = qobject_cast<FolderTree *>(pane->tree());
    ASSERT_NE(paneTree, nullptr);
    ASSERT_TRUE(pane->goTo(folder, true));
    EXPECT_FALSE(paneTree->model()->flags(paneTree->currentIndex()) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(paneTree->model()->data(paneTree->currentIndex(), Qt::CheckStateRole).isValid());

    // With page.HTM open, the dialog starts in folder mode, preset to the page's folder.
    OpenFiles(w->window().documents(), {folder + QStringLiteral("/page.HTM")});
    for (bool excludeSub : {false, true}) {
        SCOPED_TRACE(excludeSub);
        bool ran = false;
        whenOpen<Tfsearchfiles>([&](Tfsearchfiles *d) {
            ran = true;
            EXPECT_TRUE(d->rbdir->isChecked());
            EXPECT_EQ(d->edirectory->text(), folder);
            EXPECT_EQ(d->stDir->rootFolder(), folder);
            d->cbincludesubdirs->setChecked(true);
            d->cbusemask->setChecked(false);
            const QModelIndex sub = d->dirModel->index(folder + QStringLiteral("/sub"));
            EXPECT_TRUE(d->stDir->model()->flags(sub) & Qt::ItemIsUserCheckable);
            // Ticking sub also ticks deep.html below it, and a ticked folder is left out of the
            // search.
            if (excludeSub)
                d->stDir->model()->setData(sub, Qt::Checked, Qt::CheckStateRole);
            // A tick covers what lies below.
            EXPECT_EQ(d->dirModel->data(d->dirModel->index(folder + QStringLiteral("/sub/deep.html")),
                                        Qt::CheckStateRole).toInt(),
                      excludeSub ? Qt::Checked : Qt::Unchecked);
            d->msearchtext->setPlainText(QStringLiteral("a|b"));
            d->bstartClick();
        });
        w->triggerMenu(QStringLiteral("Tools/Dateiübergreifendes Suchen"));
        EXPECT_TRUE(ran);
        // The mask is off, so all five fixture files are searched, each holding "a|b" once, plus
        // sub/deep.html: 6 hits. With sub ticked, 5.
        EXPECT_EQ(w->dialogs().lastText(), QStringLiteral("Die Suche erbrachte %1 Treffer").arg(excludeSub ? 5 : 6));
    }
}

} // namespace
