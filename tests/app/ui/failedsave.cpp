// A save that fails while a document is being closed keeps the document open
// and modified, and the close or the quit stops there: through the keys and
// menus a user takes, on the assembled window.
#include "assembledwindow.h"

#include "app/ui/tfmain.h"
#include "common/safewrite.h"
#include "documents/documentlist.h"
#include "projects/project.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kSaveFailed = QStringLiteral(
    "Fehler! Die Datei konnte nicht gespeichert werden. Möglichweise ist sie schreibgeschützt oder sie "
    "haben nicht die erforderlichen Rechte!");

// Clicks the button of that caption in the next modal dialog, as the user would.
void clickInNextModal(const QString &caption)
{
    // A zero-delay timer re-queues itself on every turn of the event loop until a modal widget is
    // up. The '&' accelerators are removed before comparing captions. If no button matches,
    // nothing is clicked.
    QTimer::singleShot(0, [caption] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return clickInNextModal(caption);
        for (QAbstractButton *b : modal->findChildren<QAbstractButton *>())
            if (b->text().remove(u'&') == caption)
                return b->click();
    });
}

// Every safe write fails at the sync step while an instance lives. The destructor restores normal
// writes even when an assertion ends the test early.
struct FailingWrites {
    FailingWrites() { SetSafeWriteFaultForTesting(SafeWriteFault::Sync); }
    ~FailingWrites() { SetSafeWriteFaultForTesting(SafeWriteFault::None); }
};

} // namespace

TEST(FailedSaveWhileClosing, EveryRouteKeepsTheDocument)
{
    const QString folder = TestEnv::freshFolder(QStringLiteral("web"));
    const QString page = folder + QStringLiteral("/page.html");
    TestEnv::writeFile(page, "alt\r\n");
    TTLProject project;
    project.Name = QStringLiteral("Web");
    project.Author = QStringLiteral("Unbekannt");
    // The project lists the page by a name relative to its own folder. The command line opens the
    // project and the page together.
    project.Files = {QStringLiteral("page.html")};
    ASSERT_TRUE(WriteProjectFile(project, folder + QStringLiteral("/web.tlp")));

    AssembledWindow::Options options;
    options.args = {folder + QStringLiteral("/web.tlp"), page};
    AssembledWindow w(options);
    Tfmain &window = w.window();
    DocumentList &docs = window.documents();
    ASSERT_EQ(docs.ActiveSheet()->FileName, page);
    w.focusEditor();
    w.type(QStringLiteral("neu "));
    ASSERT_TRUE(docs.ActiveSheet()->Modified);
    const int sheets = docs.SheetCount();
    // Run after each route. The sheet count is unchanged, the page is still open and modified, and
    // the disk still holds "alt\r\n". The last dialog is the save error and the window is still
    // up. The dialogs are cleared for the next route.
    auto stillOpen = [&](const char *route) {
        SCOPED_TRACE(route);
        EXPECT_EQ(docs.SheetCount(), sheets);
        const int index = docs.SheetIndexOf(page);
        ASSERT_GE(index, 0);
        EXPECT_TRUE(docs.SheetAt(index)->Modified);
        EXPECT_EQ(TestEnv::readFile(page), "alt\r\n");
        EXPECT_EQ(w.dialogs().lastText(), kSaveFailed);
        EXPECT_TRUE(window.isVisible());
        w.dialogs().clear();
    };

    FailingWrites failing;
    // Yes answers the save question that Ctrl+F4 raises for the modified page.
    w.dialogs().answer(DlgButton::Yes);
    w.pressKey(Qt::CTRL | Qt::Key_F4);
    stillOpen("Ctrl+F4");

    // The close-all and quit questions are custom dialogs, so their button is clicked by caption.
    clickInNextModal(QStringLiteral("Speichern und Beenden"));
    w.triggerMenu(QStringLiteral("Datei/Alle Dateien schließen"));
    stillOpen("Alle Dateien schließen");

    clickInNextModal(QStringLiteral("Speichern und Beenden"));
    w.focusEditor();
    w.pressKey(Qt::CTRL | Qt::Key_Q);
    // The quit runs through queued events, so they are processed before checking.
    AssembledWindow::settle();
    stillOpen("Ctrl+Q");

    w.dialogs().answer(DlgButton::Yes);
    w.triggerMenu(QStringLiteral("Projekt/Projekt schließen"));
    stillOpen("Projekt schließen");
}
