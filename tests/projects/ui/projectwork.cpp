#include "assembledwindow.h"

#include "app/ui/tfmain.h"
#include "documents/documentlist.h"
#include "documents/editorsheet.h"
#include "projects/project.h"
#include "projects/projectcommands.h"
#include "projects/ui/tfinserttodo.h"
#include "projects/ui/tfprojectreloadincludes.h"
#include "projects/ui/tfsearchfiles.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestEnv::readFile;
using TestEnv::writeFile;

void onNextModal(std::function<void(QDialog &)> act)
{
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
    QString root = TestEnv::freshFolder(QStringLiteral("work"));
    AssembledWindow w;
    ProjectWindow()
    {
        writeFile(root + QStringLiteral("/head.inc"), "<h1>Kopf</h1>");
        writeFile(root + QStringLiteral("/a.html"),
                  "<p>alt</p>\r\n<!--INC:\"head.inc\"-->\r\n<!--/INC:\"head.inc\"-->\r\nEnde");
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
    EXPECT_FALSE(sheet->Modified);
    EXPECT_TRUE(p.w.dialogs().texts().isEmpty()) << p.w.dialogs().texts().join(u'|').toStdString();
}

TEST(ProjectWork, SearchInFilesByKeyListsHitsAndOpensThem)
{
    ProjectWindow p;
    onNextModal([](QDialog &d) {
        auto *dialog = qobject_cast<Tfsearchfiles *>(&d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->rbproject->isChecked());
        dialog->bstartClick();  // empty: refused
        dialog->msearchtext->setPlainText(QStringLiteral("alt"));
        dialog->bstartClick();
    });
    p.w.pressKey(Qt::CTRL | Qt::ALT | Qt::Key_F);
    EXPECT_EQ(p.w.dialogs().texts(),
              (QStringList{QStringLiteral("Bitte geben sie einen Suchtext ein."),
                           QStringLiteral("Die Suche erbrachte 3 Treffer")}));
    QTreeWidget *list = p.w.window().searchList();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(3)->text(0), QStringLiteral("Treffer:  3"));
    EXPECT_EQ(list->topLevelItem(2)->text(2), QStringLiteral("8"));
    emit list->itemDoubleClicked(list->topLevelItem(3), 0);  // the summary row: nothing
    emit list->itemDoubleClicked(list->topLevelItem(2), 0);
    ASSERT_NE(p.w.window().ActiveSheet(), nullptr);
    EXPECT_EQ(p.w.window().ActiveSheet()->FileName, p.path("b.html"));
    EXPECT_EQ(p.w.caret(), 8);
}

TEST(ProjectWork, ReplaceInFilesEditsOpenDocumentsAndWritesOnlyHitFiles)
{
    ProjectWindow p;
    TTLEditorSheet *sheet = p.open("b.html");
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
    EXPECT_EQ(p.w.dialogs().lastText(), QStringLiteral("Ihr Text wurde an 2 Stellen ersetzt."));
    EXPECT_EQ(sheet->editor().text(), QStringLiteral("neu ungespeichert"));
    EXPECT_EQ(readFile(p.path("b.html")), QByteArray("alt und ALT\r\n"));
    EXPECT_TRUE(readFile(p.path("a.html")).startsWith("<p>neu</p>"));
    EXPECT_EQ(readFile(p.path("head.inc")), headBefore);
}

TEST(ProjectWork, ToDoItemFromTheInsertMenu)
{
    ProjectWindow p;
    p.w.setText(QString());
    onNextModal([](QDialog &d) {
        auto *dialog = qobject_cast<Tfinserttodo *>(&d);
        ASSERT_NE(dialog, nullptr);
        dialog->edesc->setText(QStringLiteral("Bilder | einbauen -->"));
        dialog->cbpriority->setCurrentIndex(2);
        dialog->eperson->setText(QStringLiteral("Webmaster"));
        dialog->accept();
    });
    p.w.triggerMenu(QStringLiteral("Einfügen/ToDo Item"));
    EXPECT_EQ(p.w.text(), QStringLiteral("<!--tlTODO+ \"Webmaster\" Bilder | einbauen --&gt;-->"));
}

} // namespace
