/*
 * End-to-end tests of project work in the fully assembled main window: updating includes, search
 * and replace across files, inserting to-do items and includes, and the to-do list. Each test
 * builds a ProjectWindow, which writes two pages and an include into a fresh folder, loads them as
 * a project, and closes the project when it is destroyed. Modal dialogs are driven through
 * onNextModal, which must be called before the menu item or key that opens the dialog, because the
 * dialog's exec blocks until the queued action closes it. Results are checked in the files on
 * disk, the editor text and caret, and the texts the scripted dialogs recorded.
 */
#include "assembledwindow.h"

#include "app/ui/tfmain.h"
#include "documents/documentlist.h"
#include "documents/editorsheet.h"
#include "projects/project.h"
#include "projects/projectcommands.h"
#include "projects/ui/checkablefoldermodel.h"
#include "projects/ui/tfinsertinclude.h"
#include "projects/ui/tfinserttodo.h"
#include "projects/ui/tfprojectreloadincludes.h"
#include "projects/ui/tfsearchfiles.h"
#include "projects/ui/tftodolist.h"
#include "testenv.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestEnv::readFile;
using TestEnv::writeFile;

// Polls every 10 ms until a QDialog becomes the active modal widget, then stops the timer and
// schedules its deletion before running act, so act runs once, for the first modal dialog only.
void onNextModal(std::function<void(QDialog &)> act)
{
    // The timer is parented to the application because onNextModal returns long before the dialog
    // opens.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*d);
        }
    });
    timer->start();
}

// A project with two pages and an include, loaded in an assembled window.
struct ProjectWindow {
    // Declared before w, so the folder exists before the window is assembled and before the
    // constructor body writes the project into it.
    QString root = TestEnv::freshFolder(QStringLiteral("work"));
    AssembledWindow w;
    ProjectWindow()
    {
        writeFile(root + QStringLiteral("/head.inc"), "<h1>Kopf</h1>");
        // a.html holds an empty include block for head.inc with CRLF line ends, which the include
        // update fills in.
        writeFile(root + QStringLiteral("/a.html"),
                  "<p>alt</p>\r\n<!--INC:\"head.inc\"-->\r\n<!--/INC:\"head.inc\"-->\r\nEnde");
        // The hit counts below show the search ignores case: "alt" and "ALT" here, plus "alt" in
        // a.html, give 3, with ALT at offset 8 in this line.
        writeFile(root + QStringLiteral("/b.html"), "alt und ALT\r\n");
        TTLProject p;
        p.Name = QStringLiteral("Work");
        p.Files = {QStringLiteral("a.html"), QStringLiteral("b.html"), QStringLiteral("head.inc")};
        WriteProjectFile(p, root + QStringLiteral("/work.tlp"));
        LoadProject(root + QStringLiteral("/work.tlp"));
        // The first-run questions of a fresh registry are not ours.
        w.dialogs().clear();
    }
    ~ProjectWindow() { CloseProject(); }
    QString path(const char *name) const { return root + u'/' + QLatin1String(name); }
    // The sheet is only active once settle() has run the queued open, and it can still be null if
    // opening failed.
    TTLEditorSheet *open(const char *name)
    {
        w.window().openFilesHook({path(name)});
        AssembledWindow::settle();
        return w.window().ActiveSheet();
    }
};

TEST(ProjectWork, UpdateIncludesSavesReloadsAndKeepsTheCaretLine)
{
    ProjectWindow p;
    TTLEditorSheet *sheet = p.open("a.html");
    ASSERT_NE(sheet, nullptr);
    // The editor text differs from the file ("neu" instead of "alt"), so the expected file content
    // below shows the unsaved edit was saved before the includes were reloaded.
    p.w.setText(QStringLiteral("<p>neu</p>\r\n<!--INC:\"head.inc\"-->\r\n<!--/INC:\"head.inc\"-->\r\nEnde"));
    sheet->editor().setCaret(sheet->editor().lineStart(3) + 2);
    onNextModal([](QDialog &d) {
        auto *dialog = qobject_cast<Tfprojectreloadincludes *>(&d);
        ASSERT_NE(dialog, nullptr);
        dialog->bOkClick();
    });
    p.w.triggerMenu(QStringLiteral("Projekt/Includes aktualisieren"));
    const QByteArray want =
        "<p>neu</p>\r\n<!--INC:\"head.inc\"-->\r\n<h1>Kopf</h1>\r\n<!--/INC:\"head.inc\"-->\r\nEnde";
    EXPECT_EQ(readFile(p.path("a.html")), want);
    EXPECT_EQ(p.w.text(), QString::fromLatin1(want));
    EXPECT_EQ(sheet->editor().caretLine(), 3);
    // The sheet holds exactly what was written to disk after the reload, so it must not count as
    // modified.
    EXPECT_FALSE(sheet->Modified);
    // Any unexpected message would be recorded here, and the stream prints all of them when the
    // check fails.
    EXPECT_TRUE(p.w.dialogs().texts().isEmpty()) << p.w.dialogs().texts().join(u'|').toStdString();
}

TEST(ProjectWork, SearchInFilesByKeyListsHitsAndOpensThem)
{
    ProjectWindow p;
    onNextModal([](QDialog &d) {
        auto *dialog = qobject_cast<Tfsearchfiles *>(&d);
        ASSERT_NE(dialog, nullptr);
        // Searching in the project is the default scope when the dialog opens from this key.
        EXPECT_TRUE(dialog->rbproject->isChecked());
        dialog->bstartClick();  // empty: refused
        dialog->msearchtext->setPlainText(QStringLiteral("alt"));
        dialog->bstartClick();
    });
    // The dialog is modal, so this key press returns only after the queued action has run both
    // searches.
    p.w.pressKey(Qt::CTRL | Qt::ALT | Qt::Key_F);
    EXPECT_EQ(p.w.dialogs().texts(),
              (QStringList{QStringLiteral("Bitte geben sie einen Suchtext ein."),
                           QStringLiteral("Die Suche erbrachte 3 Treffer")}));
    QTreeWidget *list = p.w.window().searchList();
    // Three hit rows plus the summary row, which comes last.
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(3)->text(0), QStringLiteral("Treffer:  3"));
    // Column 2 holds the hit offset: in "alt und ALT" the second hit starts at 8.
    EXPECT_EQ(list->topLevelItem(2)->text(2), QStringLiteral("8"));
    emit list->itemDoubleClicked(list->topLevelItem(3), 0);  // the summary row: nothing
    emit list->itemDoubleClicked(list->topLevelItem(2), 0);
    ASSERT_NE(p.w.window().ActiveSheet(), nullptr);
    EXPECT_EQ(p.w.window().ActiveSheet()->FileName, p.path("b.html"));
    // The caret lands at the hit's offset 8 in b.html.
    EXPECT_EQ(p.w.caret(), 8);

    // "Sucherergebnis öffnen" in the status pane's context menu.
    list->setCurrentItem(list->topLevelItem(0));
    QAction *open = p.w.window().findChild<QAction *>(QStringLiteral("miOpenSearchResult"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    AssembledWindow::settle();
    EXPECT_EQ(p.w.window().ActiveSheet()->FileName, p.path("a.html"));
    // Row 0 is the hit in "<p>alt</p>" of a.html, so the caret goes to offset 3.
    EXPECT_EQ(p.w.caret(), 3);
}

TEST(ProjectWork, ReplaceInFilesEditsOpenDocumentsAndWritesOnlyHitFiles)
{
    ProjectWindow p;
    TTLEditorSheet *sheet = p.open("b.html");
    // The open copy of b.html differs from its file on disk, so it is clear which of the two the
    // replacement uses.
    p.w.setText(QStringLiteral("alt ungespeichert"));
    const QByteArray headBefore = readFile(p.path("head.inc"));
    onNextModal([](QDialog &d) {
        auto *dialog = qobject_cast<Tfsearchfiles *>(&d);
        ASSERT_NE(dialog, nullptr);
        dialog->msearchtext->setPlainText(QStringLiteral("alt"));
        dialog->mreplacetext->setPlainText(QStringLiteral("neu"));
        dialog->bstartClick();
    });
    p.w.triggerMenu(QStringLiteral("Tools/Dateiübergreifendes Ersetzen"));
    // The two places are "alt" in the editor copy of b.html and "<p>alt</p>" in a.html on disk;
    // b.html's file is left alone because it is open and is edited in the editor instead.
    EXPECT_EQ(p.w.dialogs().lastText(), QStringLiteral("Ihr Text wurde an 2 Stellen ersetzt."));
    EXPECT_EQ(sheet->editor().text(), QStringLiteral("neu ungespeichert"));
    EXPECT_EQ(readFile(p.path("b.html")), QByteArray("alt und ALT\r\n"));
    // One undo step takes the whole replacement back.
    p.w.editor()->undo();
    EXPECT_EQ(sheet->editor().text(), QStringLiteral("alt ungespeichert"));
    EXPECT_TRUE(readFile(p.path("a.html")).startsWith("<p>neu</p>"));
    // head.inc holds no hit and is not rewritten.
    EXPECT_EQ(readFile(p.path("head.inc")), headBefore);
}

TEST(ProjectWork, ToDoItemFromTheInsertMenu)
{
    ProjectWindow p;
    p.w.setText(QString());
    onNextModal([](QDialog &d) {
        auto *dialog = qobject_cast<Tfinserttodo *>(&d);
        ASSERT_NE(dialog, nullptr);
        // The description holds a "|" and a "-->", the second of which would end the comment early
        // unless escaped.
        dialog->edesc->setText(QStringLiteral("Bilder | einbauen -->"));
        dialog->cbpriority->setCurrentIndex(2);
        dialog->eperson->setText(QStringLiteral("Webmaster"));
        dialog->accept();
    });
    p.w.triggerMenu(QStringLiteral("Einfügen/ToDo Item"));
    // The ">" of the description becomes "&gt;" while the "|" stays, and the test expects priority
    // index 2 to give the "+" marker.
    EXPECT_EQ(p.w.text(), QStringLiteral("<!--tlTODO+ \"Webmaster\" Bilder | einbauen --&gt;-->"));
}

TEST(ProjectWork, UpdateIncludesReportsALoopAndAsksOnceForOutsideIncludes)
{
    ProjectWindow p;
    const QString outside = TestEnv::freshFolder(QStringLiteral("elsewhere")) + QStringLiteral("/x.inc");
    writeFile(outside, "fremd");
    // loop.inc includes itself, which is reported as a loop instead of being expanded.
    writeFile(p.path("loop.inc"), "<!--INC:\"loop.inc\"--><!--/INC:\"loop.inc\"-->");
    const QByteArray a = QStringLiteral("<!--INC:\"%1\"--><!--/INC:\"%1\"-->\r\n"
                                        "<!--INC:\"loop.inc\"--><!--/INC:\"loop.inc\"-->")
                             .arg(outside).toUtf8();
    const QByteArray b = QStringLiteral("<!--INC:\"%1\"-->alt<!--/INC:\"%1\"-->").arg(outside).toUtf8();
    writeFile(p.path("a.html"), a);
    writeFile(p.path("b.html"), b);
    // Only one No is queued: the outside include is asked about once, in a.html, and the same
    // include in b.html is then skipped and listed in the final report.
    p.w.dialogs().answer(DlgButton::No);
    onNextModal([](QDialog &d) { qobject_cast<Tfprojectreloadincludes *>(&d)->bOkClick(); });
    p.w.triggerMenu(QStringLiteral("Projekt/Includes aktualisieren"));
    EXPECT_EQ(p.w.dialogs().texts(),
              (QStringList{
                  QStringLiteral("Das Include \"%1\" liegt außerhalb des Projektordners und des "
                                 "Include-Verzeichnisses.\n\nSoll es trotzdem gelesen werden?").arg(outside),
                  QStringLiteral("Beim Aktualisieren der Includes in a.html ist ein Fehler aufgetreten."
                                 "\n\nDas Include \"loop.inc\" bindet sich selbst ein: loop.inc → loop.inc"
                                 "\n\nBitte achten sie auf die korrekte Syntax"),
                  QStringLiteral("Folgende Includes wurden nicht gelesen:\n\nb.html: Include \"%1\" liegt "
                                 "außerhalb des Projekts und wurde übersprungen.").arg(outside)}));
    // Neither file changes, since a.html stopped at the loop and b.html's only include was
    // skipped.
    EXPECT_EQ(readFile(p.path("a.html")), a);
    EXPECT_EQ(readFile(p.path("b.html")), b);
}

TEST(ProjectWork, IncludeDialogChecksItsFieldsAndInsertsInFrontOfTheCaret)
{
    ProjectWindow p;
    QDir(p.root).mkpath(QStringLiteral("inc"));
    writeFile(p.path("inc/menu.inc"), "<ul>\r\n<li>%par1%</li>\r\n</ul>");
    ASSERT_NE(p.open("a.html"), nullptr);
    p.w.setText(QStringLiteral("AB"));
    p.w.setSelection(1, 1);
    const QString menu = p.path("inc/menu.inc");
    onNextModal([menu](QDialog &d) {
        auto *dialog = qobject_cast<Tfinsertinclude *>(&d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->cbinsertcontent->isChecked());
        // A file name that does not exist is refused with the first message and the dialog stays
        // open.
        dialog->efilename->setText(menu + QStringLiteral(".fehlt"));
        dialog->bInsertClick();
        dialog->efilename->setText(menu);
        dialog->eparams->setText(QStringLiteral("links;3"));
        // "x" is not a valid condition, so the second message appears and the dialog still stays
        // visible.
        dialog->econditions->setText(QStringLiteral("%par1%=links;x"));
        dialog->bInsertClick();
        EXPECT_TRUE(dialog->isVisible());
        dialog->econditions->setText(QStringLiteral("%par1%=links;%par2%<>3"));
        dialog->bInsertClick();
    });
    p.w.triggerMenu(QStringLiteral("Einfügen/Include..."));
    EXPECT_EQ(p.w.dialogs().texts(), (QStringList{QStringLiteral("Der angegebene Dateiname ist ungültig!"),
                                                  QStringLiteral("Die Bedingung 'x' ist ungültig!")}));
    // The inserted text holds the path relative to the project folder with the parameters joined
    // by "|", each condition in its own parentheses, and the include's content between the
    // markers.
    EXPECT_EQ(p.w.text(), QStringLiteral("A<!--INC:\"inc/menu.inc|links|3\"(%par1%=links)(%par2%<>3)-->\r\n"
                                         "<ul>\r\n<li>%par1%</li>\r\n</ul>\r\n"
                                         "<!--/INC:\"inc/menu.inc\"-->B"));
    // The include goes in front of the caret: the selection at offset 1 sits between A and B, and
    // the caret stays at 1.
    EXPECT_EQ(p.w.caret(), 1);
}

TEST(ProjectWork, ReplaceBackupsMirrorFoldersAndTheBackupIsNotReplaced)
{
    ProjectWindow p;
    const QString site = p.path("site");
    writeFile(site + QStringLiteral("/a/index.html"), "alt a");
    writeFile(site + QStringLiteral("/b/index.html"), "alt b");
    writeFile(site + QStringLiteral("/Backup/index.html"), "alt vom letzten Mal");
    writeFile(site + QStringLiteral("/c/tief/index.html"), "alt c");
    onNextModal([site](QDialog &d) {
        auto *dialog = qobject_cast<Tfsearchfiles *>(&d);
        ASSERT_NE(dialog, nullptr);
        dialog->rbdir->setChecked(true);
        dialog->edirectory->setText(site);
        // Tells the dialog the folder text changed so its folder model covers site before an entry
        // of it is checked.
        dialog->folderChanged();
        // The backup folder lies inside the searched folder, which is why its own index.html must
        // not be replaced.
        dialog->ebackup->setText(site + QStringLiteral("/Backup"));
        // A ticked folder in the tree excludes everything below it.
        dialog->dirModel->setData(dialog->dirModel->index(site + QStringLiteral("/c")), Qt::Checked,
                                  Qt::CheckStateRole);
        dialog->cbbackup->setChecked(true);
        dialog->msearchtext->setPlainText(QStringLiteral("alt"));
        dialog->mreplacetext->setPlainText(QStringLiteral("neu"));
        dialog->bstartClick();
    });
    p.w.pressKey(Qt::CTRL | Qt::ALT | Qt::Key_R);
    // Only a/ and b/ count: c/ is excluded by the check and Backup/ is the backup target.
    EXPECT_EQ(p.w.dialogs().texts(), QStringList{QStringLiteral("Ihr Text wurde an 2 Stellen ersetzt.")});
    EXPECT_EQ(readFile(site + QStringLiteral("/a/index.html")), QByteArray("neu a"));
    EXPECT_EQ(readFile(site + QStringLiteral("/b/index.html")), QByteArray("neu b"));
    // Backups keep each file's path relative to the searched folder, so a/index.html is saved as
    // Backup/a/index.html.
    EXPECT_EQ(readFile(site + QStringLiteral("/Backup/a/index.html")), QByteArray("alt a"));
    EXPECT_EQ(readFile(site + QStringLiteral("/Backup/b/index.html")), QByteArray("alt b"));
    EXPECT_EQ(readFile(site + QStringLiteral("/Backup/index.html")), QByteArray("alt vom letzten Mal"));
    EXPECT_EQ(readFile(site + QStringLiteral("/c/tief/index.html")), QByteArray("alt c"));
    EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("/Backup/c/tief/index.html")));
    // The menu item is still usable after a run started by its shortcut.
    EXPECT_TRUE(p.w.menuAction(QStringLiteral("Tools/Dateiübergreifendes Ersetzen"))->isEnabled());
}

TEST(ProjectWork, ToDoListScansEditorsSortsAndGoesToTheItem)
{
    ProjectWindow p;
    writeFile(p.path("a.html"), "<!--tlTODO+ \"Anna\" Men\xc3\xbc-->\r\nText\r\n  <!--tlTODO zweite-->\r\n");
    writeFile(p.path("b.html"), "<!--tlTODO- auf der Platte-->\r\n");
    writeFile(p.path("head.inc"), "<!--tlTODO kopf-->");
    ASSERT_NE(p.open("b.html"), nullptr);
    // b.html is open with changed text, so its to-do row must come from the editor and not from
    // the file on disk.
    p.w.setText(QStringLiteral("neu\r\nneu\r\n<!--tlTODO- im Editor-->"));

    p.w.pressKey(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
    auto *todo = p.w.window().findChild<Tftodolist *>();
    ASSERT_NE(todo, nullptr);
    ASSERT_TRUE(todo->isVisible());
    AssembledWindow::settle();  // the first paint loads the list
    QTreeWidget *list = todo->lvtodo();
    // Each row is joined as icon mark, description, person, file and line, where the mark is "*"
    // only when column 0 has an icon.
    auto rows = [list] {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *r = list->topLevelItem(i);
            out << QStringList{r->icon(0).isNull() ? QString() : QStringLiteral("*"), r->text(1),
                               r->text(2), r->text(3), r->text(4)}.join(u'|');
        }
        return out;
    };
    EXPECT_EQ(rows(), (QStringList{u"*|Menü|Anna|a.html|0"_qs, u"|zweite||a.html|2"_qs,
                                   u"*|im Editor||b.html|2"_qs, u"|kopf||head.inc|0"_qs}));

    // Column 4 is the line: ascending puts both line-0 items first, then the two line-2 items.
    emit list->header()->sectionClicked(4);
    EXPECT_EQ(rows(), (QStringList{u"*|Menü|Anna|a.html|0"_qs, u"|kopf||head.inc|0"_qs,
                                   u"|zweite||a.html|2"_qs, u"*|im Editor||b.html|2"_qs}));
    // A second click sorts descending, which puts the line-2 item from a.html first.
    emit list->header()->sectionClicked(4);
    EXPECT_EQ(rows().first(), u"|zweite||a.html|2"_qs);

    // "Gehe zu" from the context menu: the caret at the marker, the editor focused.
    list->setCurrentItem(list->topLevelItem(0));
    QAction *go = nullptr;
    for (QAction *a : list->actions())
        if (a->text() == u"Gehe zu"_qs)
            go = a;
    ASSERT_NE(go, nullptr);
    go->trigger();
    AssembledWindow::settle();
    TTLEditorSheet *sheet = p.w.window().ActiveSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->FileName, p.path("a.html"));
    EXPECT_EQ(sheet->editor().caretLine(), 2);
    // In "  <!--tlTODO zweite-->" two spaces plus the four characters "<!--" give 6, so the caret
    // stands at the tlTODO keyword.
    EXPECT_EQ(sheet->editor().caret() - sheet->editor().lineStart(2), 6);
}

} // namespace
