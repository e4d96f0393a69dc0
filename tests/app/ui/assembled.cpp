/*
 * Drives the fully assembled main window through its menus, keys and dialogs. It covers the font
 * command, Qt's translations, the Insert key, recent files, a failed save-as, the help pages and
 * shortcut list, the HTML database, and the order of first-run work. Answers to the window's own
 * message dialogs are queued through w.dialogs() before the action that raises them. Real Qt
 * dialogs are handled through onNextModal, because triggerMenu does not return while such a dialog
 * is open.
 */
#include "assembledwindow.h"

#include "app/ui/tflaunchfirsttime.h"
#include "app/ui/tfmain.h"
#include "app/ui/shortcutlist.h"
#include "authoring/htmldatabase.h"
#include "authoring/ui/markupmenus.h"
#include "common/config.h"
#include "documents/editorsheet.h"
#include "documents/recentfiles.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the next modal dialog once it is up.
void onNextModal(std::function<void(QDialog &)> act)
{
    // The timer belongs to qApp and polls every 10 ms. The dialog's own event loop keeps firing it
    // while the triggering call is blocked.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            // Stopped and queued for deletion before act runs, so act runs at most once even if it
            // spins the event loop itself.
            timer->stop();
            timer->deleteLater();
            act(*d);
        }
    });
    timer->start();
}

} // namespace

TEST(FontCommand, StartsPlainAndWritesTheFamilyWithoutFoundry)
{
    // A trailing bracketed foundry is cut off. A name that is only brackets, as in "[x]", stays
    // whole.
    EXPECT_EQ(PlainFontFamily(QStringLiteral("C059 [UKWN]")), QStringLiteral("C059"));
    EXPECT_EQ(PlainFontFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(PlainFontFamily(QStringLiteral("[x]")), QStringLiteral("[x]"));

    AssembledWindow w;
    w.setText(QStringLiteral("eins"));
    w.setSelection(0, 4);
    QFont start;
    onNextModal([&](QDialog &d) {
        auto *fonts = d.findChild<QFontDialog *>();
        ASSERT_NE(fonts, nullptr);
        // Records the font the dialog starts with, then accepts it, so the inserted tag names that
        // same font.
        start = fonts->currentFont();
        d.accept();
    });
    w.triggerMenu(QStringLiteral("Format/Schrift/Font/Font auswählen..."));
    EXPECT_FALSE(start.bold());
    EXPECT_FALSE(start.italic());
    EXPECT_GE(start.pointSize(), 9);
    EXPECT_LE(start.pointSize(), 12);
    const QString text = w.text();
    // The selected "eins" is wrapped in a font tag. Its face is the plain family, so no '[' may
    // appear anywhere in the text.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<font face=\"") + PlainFontFamily(start.family()) + u'"'))
        << text.toStdString();
    EXPECT_FALSE(text.contains(u'[')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("eins</font>"))) << text.toStdString();
}

// Qt's own dialogs speak German: the program loads Qt's translations.
TEST(Translations, QtsOwnDialogsSpeakGerman)
{
    // Building the window loads the translations. Both a button caption and QFileDialog or
    // QFontDialog strings are checked.
    AssembledWindow w;
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
    EXPECT_EQ(QCoreApplication::translate("QFontDialog", "Font st&yle"), QStringLiteral("Schrifts&til"));
}

TEST(StateFaults, InsertKeyRecentFilesAndFailedSaveAs)
{
    const QString file = TestEnv::freshFolder(QStringLiteral("pages")) + QStringLiteral("/a.html");
    TestEnv::writeFile(file, "abc");
    AssembledWindow w({.args = {file}});
    ASSERT_EQ(w.window().ActiveSheet()->FileName, file);

    // The insert/overwrite panel follows the Insert key at once.
    w.pressKey(QKeyCombination(Qt::Key_Insert));
    // Status panel 2 shows the insert mode. Each Insert press toggles it at once.
    EXPECT_EQ(w.window().statusPanel(2)->text(), QStringLiteral("Überschreiben"));
    w.pressKey(QKeyCombination(Qt::Key_Insert));
    EXPECT_EQ(w.window().statusPanel(2)->text(), QStringLiteral("Einfügen"));

    // "Zuletzt geöffnet" only with files in the list; "Öffnen" drops them down.
    RecentFileList().clear();
    EXPECT_FALSE(w.menuAction(QStringLiteral("Datei/Zuletzt geöffnet"))->isEnabled());
    RecentFileList().add(QStringLiteral("/tmp/frueher.html"));
    EXPECT_TRUE(w.menuAction(QStringLiteral("Datei/Zuletzt geöffnet"))->isEnabled());
    QToolBar *band = w.window().toolbar(QStringLiteral("tbfile"));
    auto *open = qobject_cast<QToolButton *>(
        band->widgetForAction(band->findChild<QAction *>(QStringLiteral("tbbmiopen"))));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(open->menu(), nullptr);
    EXPECT_EQ(open->popupMode(), QToolButton::MenuButtonPopup);
    // The drop-down is filled only when it is about to show, so the signal is emitted by hand. Its
    // first entry's tooltip carries the full path.
    Q_EMIT open->menu()->aboutToShow();
    EXPECT_EQ(open->menu()->actions().first()->toolTip(), QStringLiteral("/tmp/frueher.html"));
    RecentFileList().clear();

    // A failed "Speichern unter..." leaves the document changed, and says so.
    w.setSelection(3, 3);
    w.type(QStringLiteral("d"));
    // The chosen name lies in a folder that does not exist, so writing it fails.
    w.dialogs().answerFiles({QStringLiteral("/nonexistent-folder/b.html")});
    w.triggerMenu(QStringLiteral("Datei/Speichern unter..."));
    // After the error dialog, the sheet keeps its old name and stays modified. Save-all stays
    // enabled and the file on disk still reads "abc".
    EXPECT_FALSE(w.dialogs().shown().isEmpty());
    EXPECT_EQ(w.window().ActiveSheet()->FileName, file);
    EXPECT_EQ(w.window().statusPanel(1)->text(), QStringLiteral("Geändert"));
    EXPECT_TRUE(w.window().action(QStringLiteral("misaveall"))->isEnabled());
    EXPECT_EQ(TestEnv::readFile(file), QByteArray("abc"));
}

// The help pages ship with the program; the shortcut list is the tables' own.
TEST(HelpPages, ShippedAndTheShortcutListNamesEveryKey)
{
    AssembledWindow w;
    for (const char *item : {"Hilfe/Includeschnittstelle", "Hilfe/Liste der Tastaturkürzel",
                             "Hilfe/Tagloom History", "Hilfe/Tagloom unterstützen"}) {
        SCOPED_TRACE(item);
        w.dialogs().clear();
        w.triggerMenu(QString::fromUtf8(item));
        // A help page passes as long as no dialog shows the file-not-found message.
        for (const QString &text : w.dialogs().texts())
            EXPECT_NE(text, QStringLiteral("Fehler! Die Datei konnte nicht gefunden werden."));
    }

    const QByteArray page = TestEnv::readFile(QStringLiteral(TREE "/data/shortcuts.html"));
    // The shipped page must match the generated one byte for byte.
    EXPECT_EQ(page, ShortcutListPage());
    const QString text = QString::fromUtf8(page);
    for (QAction *a : w.window().findChildren<QAction *>()) {
        // Widget-local shortcuts are not in the list.
        if (a->shortcutContext() == Qt::WidgetShortcut)
            continue;
        for (const QKeySequence &k : a->shortcuts())
            EXPECT_TRUE(text.contains(QStringLiteral("<kbd>") + GermanKeyText(k).toHtmlEscaped() + u'<'))
                << a->text().toStdString() << " " << k.toString().toStdString();
    }
    // Alternative keys of one action share a row, joined by " oder ".
    EXPECT_TRUE(text.contains(QStringLiteral("<tr><td>Bearbeiten › Einfügen</td><td><kbd>Strg+V</kbd> oder "
                                             "<kbd>Umschalt+Einfg</kbd></td></tr>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<kbd>Strg++</kbd>")));
}

// The database knows the elements the program inserts and today's global
// attributes; "Letzten Tag schließen" follows their closing rules.
TEST(HtmlDatabase, KnowsInsertedElementsAndGlobalAttributes)
{
    AssembledWindow w;
    const struct {
        const char *text;
        const char *want;
    } cases[] = {
        {"<p><bgsound src=\"a.mid\">", "<p><bgsound src=\"a.mid\"></p>"},
        {"<marquee behavior=\"alternate\">x", "<marquee behavior=\"alternate\">x</marquee>"},
        {"<blink>x", "<blink>x</blink>"},
        {"<nobr>x", "<nobr>x</nobr>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        w.setText(QString::fromUtf8(c.text));
        // The caret goes to the end of the text, and Alt+Return closes the last open tag there.
        // bgsound takes no closing tag, so the p around it is closed instead.
        w.setSelection(int(strlen(c.text)), int(strlen(c.text)));
        w.pressKey(Qt::ALT | Qt::Key_Return);
        EXPECT_EQ(w.text().toStdString(), c.want);
    }

    const QStringList div = TagAttributeList(HTMLTags[FindTag(QStringLiteral("div"))]);
    const QStringList br = TagAttributeList(HTMLTags[FindTag(QStringLiteral("br"))]);
    for (const char *name : {"hidden", "contenteditable", "draggable", "spellcheck", "translate", "inert",
                             "popover", "role", "aria-label", "aria-labelledby", "aria-describedby",
                             "aria-hidden", "aria-expanded"}) {
        SCOPED_TRACE(name);
        // The attribute must be found with a positive index, and both a container (div) and an
        // empty element (br) must list it.
        EXPECT_GT(FindAttribute(QLatin1String(name)), 0);
        EXPECT_TRUE(div.contains(QLatin1String(name)));
        EXPECT_TRUE(br.contains(QLatin1String(name)));
    }
    EXPECT_EQ(HTMLAttributes[FindAttribute(QStringLiteral("hidden"))].ValueKind, 2);
}

// The first-paint work (tip, news, updates) waits for the first-run answers,
// even when the window paints while the questions are open.
TEST(FirstRun, QuestionsAreAnsweredBeforeTheFirstPaintWork)
{
    // holdFirstRun keeps the first-run dialog back until showFirstRun opens it.
    AssembledWindow w({.holdFirstRun = true});
    ASSERT_TRUE(w.window().firstRun);
    QStringList order;
    QObject::connect(&w.window(), &Tfmain::firstPaint, &w.window(), [&] {
        order << (AppConfig.CheckUpdates ? QStringLiteral("paint, updates on") : QStringLiteral("paint"));
    });
    // Queued answers for the two questions asked during the first run, in the order they come.
    w.dialogs().answer(DlgButton::Yes);
    w.dialogs().answer(DlgButton::No);
    w.showFirstRun([&](Tflaunchfirsttime &d) {
        // A modal dialog runs the event loop: the main window paints meanwhile.
        w.window().repaint();
        AssembledWindow::settle();
        order << QStringLiteral("file types");
        d.apply();
    });
    w.settle();
    // The paint work runs only after apply. By then CheckUpdates is already on, set by one of the
    // answers.
    EXPECT_EQ(order, (QStringList{QStringLiteral("file types"), QStringLiteral("paint, updates on")}));
    EXPECT_EQ(w.dialogs().shown().size(), 2);
}
