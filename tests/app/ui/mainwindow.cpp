/*
 * Tests the main window Tfmain, its start-up sequence, its status bar, bookmarks, toolbars, menus
 * and the dialogs around it, each test over a registry folder of its own. The fixture builds the
 * window and assembles its wiring in SetUp; start() then runs the start-up with no arguments,
 * shows the window and processes events, and most tests call it first. ScriptedDialogs records the
 * text of each dialog shown and supplies queued answers, so tests can check both the messages and
 * the effect of the answers. Settings are read back through RegistryStore, and a few tests rebuild
 * the window to start it again.
 */
#include "app/settings.h"
#include "app/ui/appwiring.h"
#include "app/ui/assembly.h"
#include "app/ui/tflaunchfirsttime.h"
#include "app/ui/tfmain.h"
#include "app/ui/tooltippolicy.h"
#include "documents/ui/tfunsaved.h"
#include "documents/documentlist.h"
#include "documents/ui/ttleditorpage.h"
#include "platform/registrystore.h"

#include "scripteddialogs.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A main window over a fresh registry and a copy-free install tree.
class MainWindowTest : public ::testing::Test
{
protected:
    // The registry store points at a fresh folder before the window is built, so no settings leak
    // between tests and a start with nothing written counts as a first run.
    void SetUp() override
    {
        RegistryStore::setInstanceFolder(TestEnv::freshFolder(QStringLiteral("registry")));
        // TREE is a macro naming the install tree; the window is given its bin folder.
        window = std::make_unique<Tfmain>(QStringLiteral(TREE) + QStringLiteral("/bin/"));
        wiring = &AssembleMainWindow(*window);
    }
    void start()
    {
        // A fatal assertion in a void helper returns only from start() itself, and the calling
        // test then goes on.
        ASSERT_TRUE(window->FormCreate({}, {}));
        window->show();
        QApplication::processEvents();
    }
    RegistryStore &reg() { return RegistryStore::instance(); }
    QsciScintilla *editor() { return window->activeEditor(); }

    // Declared before window, so it is destroyed after the window and still records any dialog the
    // window shows while it is torn down.
    ScriptedDialogs dialogs;
    std::unique_ptr<Tfmain> window;
    AppWiring *wiring = nullptr;
};

} // namespace

TEST_F(MainWindowTest, FirstRunAsksAndWritesEveryDefault)
{
    QStringList splash;
    // The splash callback collects each progress text, so their order is checked as the order of
    // the start-up steps.
    ASSERT_TRUE(window->FormCreate({}, [&](const QString &t) { splash << t; }));
    EXPECT_EQ(splash, (QStringList{QStringLiteral("Lade Einstellungen..."),
                                   QStringLiteral("Erstelle Dateiverknüpfungen..."),
                                   QStringLiteral("Einstellungen zuweisen..."),
                                   QStringLiteral("Interne Browser laden..."),
                                   QStringLiteral("Erstelle Elementpalette..."),
                                   QStringLiteral("Lade Syntaxhighlighting..."),
                                   QStringLiteral("Lade HTML Datenbank..."),
                                   QStringLiteral("Lade externe Programme..."),
                                   QStringLiteral("Lade Plugins...")}));
    EXPECT_TRUE(window->firstRun);
    ASSERT_EQ(window->documents().SheetCount(), 1);
    EXPECT_EQ(window->ActiveSheet()->FileName, QStringLiteral("Unbenannt 1"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tagloom 1.4b - Unbenannt 1"));

    // Answers are queued in the order the questions come: Yes to the update check and No to the
    // news check, which gives CheckUpdates 1 and CheckNews 0 below.
    dialogs.answer(DlgButton::Yes);
    dialogs.answer(DlgButton::No);
    // Unchecks the third file-type box before applying, so ShellJS is written as 0 while ShellHTML
    // keeps 1.
    wiring->runFirstRun([](Tflaunchfirsttime &d) {
        d.typeBoxes()[2]->setChecked(false); // ".js"
        d.apply();
    });
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Sie starten Tagloom nun zum ersten Mal. Soll Tagloom in Zukunft "
                             "selbständig prüfen ob neue Updates zur Verfügung stehen und sie "
                             "darüber informieren?\rSie können dies auch nachträglich in den "
                             "Einstellungen entscheiden."));
    EXPECT_EQ(dialogs.shown()[1].text,
              QStringLiteral("Soll beim Starten nach Neuigkeiten rund um Tagloom (z.B. aktuelle "
                             "Betas) gesucht und falls vorhanden angezeigt werden?\rSie können "
                             "dies auch nachträglich in den Einstellungen entscheiden."));
    const QString conf = settingsKey(QStringLiteral("Configuration"));
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, conf, QStringLiteral("CheckUpdates")), 1u);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, conf, QStringLiteral("CheckNews")), 0u);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, conf, QStringLiteral("ShellJS")), 0u);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, conf, QStringLiteral("ShellHTML")), 1u);
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, kSettingsRoot, QStringLiteral("Version")), 1402u);
    // The first run writes the whole set of editor defaults, 37 values.
    EXPECT_EQ(reg().values(Hive::CurrentUser, settingsKey(QStringLiteral("Editor"))).size(), 37);

    // The end writes the placement, the toolbars and the search options.
    window->close();
    EXPECT_TRUE(reg().keyExists(Hive::CurrentUser, settingsKey(QStringLiteral("Stored"))));
    EXPECT_TRUE(reg().valueExists(Hive::CurrentUser, settingsKey(QStringLiteral("Toolbars")),
                                  QStringLiteral("tbfile.left")));
    EXPECT_TRUE(reg().valueExists(Hive::CurrentUser, settingsKey(QStringLiteral("SearchOptions")),
                                  QStringLiteral("SearchText")));
    EXPECT_EQ(reg().readString(Hive::CurrentUser, conf, QStringLiteral("FMMask")), QStringLiteral("*.*"));
}

TEST_F(MainWindowTest, StatusBarPanelsAndUnwiredCommands)
{
    start();
    // Panel 0 shows line:column counting from 1, so the zero-based cursor position (1, 1) set
    // below reads "2:2".
    EXPECT_EQ(window->statusPanel(0)->text(), QStringLiteral("1:1"));
    EXPECT_EQ(window->statusPanel(3)->text(), QStringLiteral("1"));
    EXPECT_EQ(window->statusPanel(4)->text(), QStringLiteral("kein Projekt"));
    EXPECT_EQ(window->statusPanel(5)->text(), QStringLiteral("Unbenannt 1"));
    // Events are processed so the status panels update before they are read.
    editor()->insert(QStringLiteral("ab\ncd"));
    editor()->setCursorPosition(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(window->statusPanel(0)->text(), QStringLiteral("2:2"));
    EXPECT_EQ(window->statusPanel(1)->text(), QStringLiteral("Geändert"));
    EXPECT_EQ(window->statusPanel(3)->text(), QStringLiteral("2"));
    editor()->setReadOnly(true);
    // The read-only change is pushed through ActiveEditorStatusChange before panel 2 is read.
    window->ActiveEditorStatusChange(sfAll);
    EXPECT_EQ(window->statusPanel(2)->text(), QStringLiteral("Schreibgeschützt"));

    QApplication::processEvents();
    EXPECT_TRUE(window->action(QStringLiteral("miclose"))->isEnabled());
    // Save-all must keep Ctrl+Shift+S.
    EXPECT_EQ(window->action(QStringLiteral("misaveall"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    // "RichText-Anzeige" is offered in the Tools menu beside the other viewers.
    EXPECT_TRUE(window->action(QStringLiteral("miRichTextViewer"))->isVisible());
}

TEST_F(MainWindowTest, BookmarksToggleMoveAndShareKeys)
{
    start();
    editor()->setText(QStringLiteral("a\nb\nc\nd"));
    editor()->setCursorPosition(1, 0);
    window->SetBookmark(3);
    EXPECT_TRUE(window->HasBookmark(3));
    window->SetBookmark(3);
    EXPECT_FALSE(window->HasBookmark(3)) << "twice on one line removes it";
    window->SetBookmark(3);
    editor()->setCursorPosition(2, 0);
    window->SetBookmark(3);
    EXPECT_EQ(editor()->markerFindNext(0, 1 << 3), 2) << "another line moves it";
    EXPECT_EQ(editor()->markerFindPrevious(3, 1 << 3), 2);

    // Ctrl+3 jumps to the bookmark while it exists, else it inserts "&sect;".
    QList<int> fallback;
    // Replaces the fallback with a recorder, so the test sees which digits fall through without
    // anything being inserted.
    window->sharedKeyFallback = [&](int digit) { fallback << digit; };
    editor()->setCursorPosition(0, 0);
    window->dispatchSharedKey(3);
    int line = 0, col = 0;
    editor()->getCursorPosition(&line, &col);
    EXPECT_EQ(line, 2);
    EXPECT_TRUE(fallback.isEmpty());
    window->dispatchSharedKey(6);
    EXPECT_EQ(fallback, QList<int>{6});

    // The menu marks follow the bookmarks when it opens.
    Q_EMIT window->menu(QStringLiteral("miGotoBookmark"))->aboutToShow();
    EXPECT_TRUE(window->action(QStringLiteral("miGotoBookmark3"))->isEnabled());
    EXPECT_FALSE(window->action(QStringLiteral("miGotoBookmark4"))->isEnabled());
    EXPECT_TRUE(window->action(QStringLiteral("miSetBookmark3"))->isChecked());
}

TEST_F(MainWindowTest, ToolbarPositionsStoredRestoredAndReset)
{
    start();
    // Lists the visible bands on the probe's row, judged by equal y, ordered left to right by x.
    auto rowOrder = [&](QToolBar *probe) {
        QStringList names;
        for (QToolBar *b : window->bands())
            if (b->y() == probe->y() && b->isVisible())
                names << b->objectName();
        std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
            return window->toolbar(a)->x() < window->toolbar(b)->x();
        });
        return names;
    };
    const QStringList designed = rowOrder(window->toolbar(QStringLiteral("tbfile")));
    EXPECT_EQ(designed.first(), QStringLiteral("tbfile"));
    EXPECT_EQ(designed.last(), QStringLiteral("tbhelp"));

    // Stored: the help band first in the first row.
    const QString key = settingsKey(QStringLiteral("Toolbars"));
    // Saving first writes an entry for every band, then two are overwritten, tbhelp at x 0 and
    // tbfile at 5, so tbhelp leads its row after restoring.
    window->SaveToolbarPositions();
    reg().writeDWord(Hive::CurrentUser, key, QStringLiteral("tbhelp.left"), 0);
    reg().writeDWord(Hive::CurrentUser, key, QStringLiteral("tbfile.left"), 5);
    window->RestoreToolbarPositions();
    QApplication::processEvents();
    EXPECT_EQ(rowOrder(window->toolbar(QStringLiteral("tbhelp"))).first(), QStringLiteral("tbhelp"));

    // Reset brings back the designed row, and saving again writes tbfile's actual x.
    window->ResetToolbarPositions();
    QApplication::processEvents();
    EXPECT_EQ(rowOrder(window->toolbar(QStringLiteral("tbfile"))), designed);
    window->SaveToolbarPositions();
    EXPECT_EQ(reg().readDWord(Hive::CurrentUser, key, QStringLiteral("tbfile.left")),
              quint32(window->toolbar(QStringLiteral("tbfile"))->x()));
}

TEST_F(MainWindowTest, StatusPaneTabs)
{
    start();
    EXPECT_FALSE(window->statusPane()->isVisible());
    // With these arguments the pane opens on tab 1, the search list.
    window->ShowStatusPane(true, true, true);
    EXPECT_TRUE(window->statusPane()->isVisible());
    EXPECT_EQ(window->statusTabs()->currentIndex(), 1);
    EXPECT_TRUE(window->searchList()->isVisible());
    EXPECT_FALSE(window->syntaxList()->isVisible());

    // "Schließen" hides the pane and keeps the selected tab.
    Q_EMIT window->statusTabs()->tabBarClicked(2);
    // The click signal is emitted by hand and the index set as a real click would set it; the
    // handler must undo the switch to tab 2.
    window->statusTabs()->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_FALSE(window->statusPane()->isVisible());
    EXPECT_EQ(window->statusTabs()->currentIndex(), 1);

    // With the second argument false, the pane opens on tab 0, the syntax list.
    window->ShowStatusPane(true, false, true);
    EXPECT_EQ(window->statusTabs()->currentIndex(), 0);
    EXPECT_TRUE(window->syntaxList()->isVisible());
}

TEST_F(MainWindowTest, CloseAskedAboutUnsavedDocuments)
{
    start();
    editor()->insert(QStringLiteral("x"));
    QApplication::processEvents();
    // askUnsaved gets the names of the unsaved sheets; returning no value cancels the close, so
    // close() fails and the window stays open.
    window->documents().askUnsaved = [](const QStringList &names) {
        EXPECT_EQ(names, QStringList{QStringLiteral("Unbenannt 1")});
        return std::optional<QStringList>();
    };
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    // An empty list lets the close go on with no file chosen, and every sheet is closed.
    window->documents().askUnsaved = [](const QStringList &) {
        return std::optional<QStringList>(QStringList());
    };
    EXPECT_TRUE(window->close());
    EXPECT_EQ(window->documents().SheetCount(), 0);
}

TEST_F(MainWindowTest, HelpPageMessages)
{
    start();
    // A missing file gives the not-found message.
    window->ShowHelpPage(QStringLiteral("/nonexistent/shortcuts.html"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Fehler! Die Datei konnte nicht gefunden werden."));
    const QString page = TestEnv::freshFolder(QStringLiteral("help")) + QStringLiteral("/a.html");
    TestEnv::writeFile(page, "<html></html>");
    // A page that exists shows in the internal preview, without a message.
    const int shown = int(dialogs.shown().size());
    window->ShowHelpPage(page);
    EXPECT_EQ(int(dialogs.shown().size()), shown);
    EXPECT_TRUE(window->findChild<QWidget *>(QStringLiteral("pbrowser"))->isVisible());
}

TEST(ColorHint, WordsAndColours)
{
    QColor bg, fg;
    // Only a '#' followed by six hex digits is a colour, so the 'G' and the missing '#' are both
    // rejected.
    EXPECT_FALSE(TTLEditorPage::colorHintFor(QStringLiteral("#12G456"), bg, fg));
    EXPECT_FALSE(TTLEditorPage::colorHintFor(QStringLiteral("ff0000"), bg, fg));
    ASSERT_TRUE(TTLEditorPage::colorHintFor(QStringLiteral("#ff0000"), bg, fg));
    EXPECT_EQ(bg, QColor(255, 0, 0));
    EXPECT_EQ(fg, QColor(127, 128, 128));
}

TEST_F(MainWindowTest, TooltipSettings)
{
    start();
    // With no pause the tooltip wake-up delay is 5 ms; with the pause it is 500 ms and the
    // fall-asleep delay 50 ms.
    AppConfig.ShowToolTips = true;
    AppConfig.ShowToolTipsNoPause = true;
    window->ApplySettings();
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 5);
    AppConfig.ShowToolTipsNoPause = false;
    window->ApplySettings();
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), 50);

    AppConfig.ShowToolTips = false;
    window->ApplySettings();
    // With tooltips off, the policy's filter swallows a ToolTip event by returning true.
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), window->mapToGlobal(QPoint(1, 1)));
    EXPECT_TRUE(TooltipPolicy::instance().eventFilter(window.get(), &help));
    // AppConfig is global, so tooltips are turned back on for later tests.
    AppConfig.ShowToolTips = true;
    window->ApplySettings();
}

TEST(Tfunsaved, FourButtons)
{
    const QStringList names{QStringLiteral("/w/a.html"), QStringLiteral("/w/b.html")};
    const struct {
        const char *button;
        bool accepted;
        QStringList ticked;
    } cases[] = {
        {"bsave", true, names},
        {"ball", true, names},
        {"bnone", true, {}},
        {"bcancel", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Each case builds a fresh dialog over two names, unticks the second, then clicks one
        // button found by its object name.
        Tfunsaved dialog(names);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Es sind noch ungespeicherte Dokumente vorhanden"));
        dialog.clbunsavedfiles()->item(1)->setCheckState(Qt::Unchecked);
        dialog.show();
        dialog.findChild<QPushButton *>(QLatin1String(c.button))->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        // Save returns only the ticked file, names[0], so the table's entry for bsave is replaced
        // here; "ball" returns both names although one was unticked.
        QStringList want = c.ticked;
        if (QLatin1String(c.button) == u"bsave")
            want = {names[0]};
        EXPECT_EQ(dialog.checkedFiles(), want);
    }
}

TEST_F(MainWindowTest, MenusCarryTheCommandsOfEveryPart)
{
    start();
    // Skips separators, so the counts below are of commands only.
    auto captions = [](QMenu *menu) {
        QStringList out;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                out << a->text();
        return out;
    };
    const QStringList highlighters = captions(window->menu(QStringLiteral("miHighlighter")));
    EXPECT_EQ(highlighters.size(), 9);
    EXPECT_EQ(highlighters.first(), QStringLiteral("HTML Multi-Highlighter"));
    EXPECT_EQ(highlighters.last(), QStringLiteral("Kein Highlighter"));
    EXPECT_EQ(captions(window->menu(QStringLiteral("miEditSelection"))).size(), 13);

    const QStringList insert = captions(window->menu(QStringLiteral("miInsert")));
    for (const char *item : {"Andere Datei...", "Deutsche Umlaute", "Andere Sonderzeichen"})
        EXPECT_TRUE(insert.contains(QString::fromUtf8(item))) << item;
    EXPECT_FALSE(captions(window->menu(QStringLiteral("miFormat"))).isEmpty());
    EXPECT_FALSE(captions(window->menu(QStringLiteral("miElements"))).isEmpty());
    EXPECT_FALSE(captions(window->menu(QStringLiteral("miPalette"))).isEmpty());

    // Choosing a highlighter entry sets it on the active sheet.
    window->action(QStringLiteral("miHighlighter4"))->trigger();
    EXPECT_EQ(window->ActiveSheet()->HighlighterIndex, 4);
    Q_EMIT window->menu(QStringLiteral("miDocument"))->aboutToShow();
    EXPECT_TRUE(window->action(QStringLiteral("miHighlighter4"))->isChecked());
    EXPECT_TRUE(window->action(QStringLiteral("miFormatDOS"))->isChecked());
    EXPECT_TRUE(window->action(QStringLiteral("miModeHTML"))->isChecked());
}

TEST_F(MainWindowTest, BrokenStandardProjectEndsTheStartWithItsText)
{
    // A first start writes the settings; the second one names a broken project.
    ASSERT_TRUE(window->FormCreate({}, {}));
    const QString project = TestEnv::freshFolder(QStringLiteral("std")) + QStringLiteral("/p.tlp");
    TestEnv::writeFile(project, "kaputt");
    reg().writeString(Hive::CurrentUser, settingsKey(QStringLiteral("Configuration")),
                      QStringLiteral("StandardProject"), project);
    // A new window over the same registry folder, and the wiring pointer is replaced to match it.
    window = std::make_unique<Tfmain>(QStringLiteral(TREE) + QStringLiteral("/bin/"));
    wiring = &AssembleMainWindow(*window);
    // Cleared so that lastText comes from this start only.
    dialogs.clear();
    // The start fails, and its message combines the general error text with the project's own
    // text.
    EXPECT_FALSE(window->FormCreate({}, {}));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Beim Laden von Tagloom ist ein Fehler aufgetreten!"
                                                 "\r\rMeldung: Das Standardprojekt konnte nicht "
                                                 "geladen werden."));
}

// Whatever a start-up step throws, the start ends after one message: a step
// without a text of its own gives the unknown-error text, one with a text its own.
TEST_F(MainWindowTest, AnyFailureOfAStepEndsTheStartWithAMessage)
{
    // Each case replaces one start-up step in startupHooks with a function that throws, before
    // FormCreate runs.
    const struct {
        const char *name;
        std::function<void(Tfmain &)> breakIt;
        QString want;
    } cases[] = {
        {"unguarded step, standard exception",
         [](Tfmain &w) { w.startupHooks.registerFileTypes = [] { throw std::runtime_error("kaputt"); }; },
         QStringLiteral("Beim Laden von Tagloom ist ein unbekannter Fehler aufgetreten.")},
        {"unguarded step, anything",
         [](Tfmain &w) { w.startupHooks.createBrowsers = [] { throw 42; }; },
         QStringLiteral("Beim Laden von Tagloom ist ein unbekannter Fehler aufgetreten.")},
        {"guarded step",
         [](Tfmain &w) { w.startupHooks.loadPlugins = [] { throw std::bad_alloc(); }; },
         QStringLiteral("Beim Laden von Tagloom ist ein Fehler aufgetreten!\r\rMeldung: "
                        "Beim Laden der Plugins ist ein Fehler aufgetreten.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window per case, so a hook replaced in one case does not carry into the next.
        window = std::make_unique<Tfmain>(QStringLiteral(TREE) + QStringLiteral("/bin/"));
        wiring = new AppWiring(*window);
        c.breakIt(*window);
        dialogs.clear();
        // Whatever was thrown, FormCreate returns false and the last dialog shows the case's
        // message; bad_alloc from the plugin step gives that step's own text.
        EXPECT_FALSE(window->FormCreate({}, {}));
        EXPECT_EQ(dialogs.lastText(), c.want);
    }
}
