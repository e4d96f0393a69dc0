/*
 * Tests the preview features in the fully assembled main window. The internal preview pane takes
 * the editor's place, and editing menus and keys are off while it is shown. The tests also cover
 * the preview file for untitled documents, the address box and its history, user sizes from the
 * settings, and the behaviour when no internal browser is allowed. Further tests cover the
 * separate preview window that reloads on save at the same scroll position, the external preview
 * menu commands, and the HTML reference dialog. The helpers record arguments of PATH scripts,
 * write pages, wait for loads and, through preventBrowsers, set registry values before the window
 * is built.
 */
#include "assembledwindow.h"

#include "app/settings.h"
#include "app/ui/appwiring.h"
#include "app/ui/internalpreview.h"
#include "app/ui/tfmain.h"
#include "authoring/ui/tftagonlinehelp.h"
#include "common/config.h"
#include "documents/documentlist.h"
#include "documents/openfiles.h"
#include "platform/registrystore.h"
#include "preview/previewfile.h"
#include "preview/ui/previewsurface.h"
#include "preview/ui/tfinternviewwindow.h"
#include "preview/ui/tpreviewbrowser.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

namespace {

// A private PATH of stand-in programs that write their arguments, one a line,
// to "<name>.args" beside themselves.
class StandInPath
{
public:
    StandInPath() : m_folder(TestEnv::freshFolder(QStringLiteral("bin"))), m_oldPath(qgetenv("PATH"))
    {
        // PATH holds only this folder, so browser detection at window start sees just the scripts
        // a test added first.
        qputenv("PATH", QFile::encodeName(m_folder));
    }
    ~StandInPath() { qputenv("PATH", m_oldPath); }
    QString add(const QString &name)
    {
        const QString path = m_folder + u'/' + name;
        // Each argument goes on its own line of "$0.args", beside the script, replaced on every
        // run.
        TestEnv::writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    static QStringList argumentsOf(const QString &program)
    {
        const QString file = program + QStringLiteral(".args");
        // QTRY_VERIFY_WITH_TIMEOUT processes events while it polls and, on failure, uses a bare
        // return; the immediately called lambda gives it a void function to return from, since
        // argumentsOf returns a list.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 0, 10000); }();
        QString text = QString::fromUtf8(TestEnv::readFile(file));
        // Drops the final newline so the split gives no empty last entry.
        text.chop(1);
        return text.split(u'\n');
    }

private:
    QString m_folder;
    QByteArray m_oldPath;
};

QString savedPage(const QString &name, const QByteArray &html)
{
    // Each page is written into a folder from TestEnv::freshFolder and its full path is returned
    // for opening.
    const QString path = TestEnv::freshFolder(QStringLiteral("site")) + u'/' + name;
    TestEnv::writeFile(path, html);
    return path;
}

bool waitLoaded(QSignalSpy &spy)
{
    // The load may already have finished before the wait; counting first avoids waiting 20 s for a
    // signal that already came.
    return spy.count() > 0 || spy.wait(20000);
}

QWidget *panel(AssembledWindow &w)
{
    // The pane is found by its object name "pbrowser".
    return w.window().findChild<QWidget *>(QStringLiteral("pbrowser"));
}

InternalPreview &previewOf(AssembledWindow &w)
{
    return *w.wiring().internalPreview();
}

// Used as the window's prepareRegistry hook: the internal IE and Mozilla previews are stored as 0
// under the Configuration key for the current user, and the argument is ignored.
void preventBrowsers(const QString &)
{
    const QString key = settingsKey(QStringLiteral("Configuration"));
    RegistryStore::instance().writeDWord(Hive::CurrentUser, key, QStringLiteral("UseIEPreview"), 0);
    RegistryStore::instance().writeDWord(Hive::CurrentUser, key, QStringLiteral("UseMozillaPreview"), 0);
}

} // namespace

TEST(InternalPreviewPane, TogglesInPlaceOfTheEditorWithEditingCommandsOff)
{
    AssembledWindow w;
    const QString page = savedPage(QStringLiteral("seite.html"), "<html><title>Probe</title><body>x</body></html>");
    OpenFiles(w.window().documents(), {page});
    w.focusEditor();
    InternalPreview &p = previewOf(w);
    ASSERT_TRUE(p.ieAvailable() && p.mozillaAvailable());
    TPreviewBrowser *ie = p.pane()->browser(PreviewSurface::IE);
    // The spy is made before F9 so the first load cannot be missed.
    QSignalSpy loaded(ie, &QWebEngineView::loadFinished);

    // F9 shows the IE pane: mode 2, the editor tabs hidden, and five editing menus and the palette
    // toolbar disabled.
    w.pressKey(Qt::Key_F9);
    EXPECT_EQ(p.PreviewMode(), 2);
    EXPECT_FALSE(w.window().editorTabs()->isVisible());
    EXPECT_TRUE(panel(w)->isVisible());
    for (const char *menu : {"Bearbeiten", "Einfügen", "Format", "Elemente", "Palette"}) {
        QAction *m = w.menuAction(QString::fromUtf8(menu));
        ASSERT_TRUE(m) << menu;
        EXPECT_FALSE(m->isEnabled()) << menu;
    }
    EXPECT_FALSE(w.window().toolbar(QStringLiteral("tcpalette"))->isEnabled());
    ASSERT_TRUE(waitLoaded(loaded));
    QTRY_COMPARE(p.pane()->addressBox()->currentText(), QUrl::fromLocalFile(page).toString());
    // The window title takes the page's <title> once it has loaded.
    QTRY_COMPARE(w.window().windowTitle(), QStringLiteral("Tagloom 1.4b - Probe"));
    // The menus' keys do not reach the hidden editor.
    const QString before = w.text();
    // Ctrl+B, which inserts "<b></b>" when editing, changes nothing while the pane is shown.
    w.pressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_B));
    EXPECT_EQ(w.text(), before);

    // Mozilla takes over from IE; the same key again returns to the editor.
    w.pressKey(Qt::Key_F10);
    // Mode 1 is Mozilla and 0 is the editor; F10 both switches from IE and turns its own preview
    // off.
    EXPECT_EQ(p.PreviewMode(), 1);
    EXPECT_EQ(p.pane()->current(), p.pane()->browser(PreviewSurface::Mozilla));
    w.pressKey(Qt::Key_F10);
    EXPECT_EQ(p.PreviewMode(), 0);
    EXPECT_TRUE(w.window().editorTabs()->isVisible());
    EXPECT_FALSE(panel(w)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.editor());
    for (const char *menu : {"Bearbeiten", "Einfügen", "Format", "Elemente", "Palette"})
        EXPECT_TRUE(w.menuAction(QString::fromUtf8(menu))->isEnabled()) << menu;
    // The editing keys work again.
    w.pressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_B));
    EXPECT_TRUE(w.text().contains(QStringLiteral("<b></b>"))) << w.text().toStdString();

    // Twice the IE command: back to the editor, focus in it.
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
    EXPECT_EQ(p.PreviewMode(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.editor());
}

TEST(InternalPreviewPane, SavesANamedDocumentOrPreviewsThroughThePreviewFile)
{
    AssembledWindow w;
    InternalPreview &p = previewOf(w);
    // Untitled: the preview file, CR LF, the document stays modified and untitled.
    w.setText(QStringLiteral("<p>eins</p>\n<p>zwei</p>"));
    TTLEditorSheet *sheet = w.window().ActiveSheet();
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
    // An untitled sheet is previewed from "<caption>.html" in the "preview" folder beside the
    // program folder.
    const QString file = w.window().programFolder() + QStringLiteral("../preview/") + sheet->Caption()
                         + QStringLiteral(".html");
    EXPECT_EQ(TestEnv::readFile(file), QByteArray("<p>eins</p>\r\n<p>zwei</p>"));
    EXPECT_FALSE(sheet->HasDiskFile);
    // The recorded path is in cleaned form, without the "../", so the expected path is cleaned
    // too.
    EXPECT_TRUE(WrittenPreviewFiles().contains(QDir::cleanPath(file)));
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));

    // Named and modified: saved first while PreviewSave is on, left alone when off.
    const QString page = savedPage(QStringLiteral("a.html"), "<p>alt</p>");
    OpenFiles(w.window().documents(), {page});
    w.focusEditor();
    w.setText(QStringLiteral("<p>neu</p>"));
    // With PreviewSave off, the modified named page is shown from disk and left unsaved.
    AppConfig.PreviewSave = false;
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
    EXPECT_EQ(TestEnv::readFile(page), QByteArray("<p>alt</p>"));
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
    AppConfig.PreviewSave = true;
    // With PreviewSave on, the page is saved before the preview, and the pane's home becomes that
    // page.
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
    EXPECT_TRUE(TestEnv::readFile(page).startsWith("<p>neu</p>"));
    EXPECT_EQ(p.pane()->home, page);
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
}

TEST(InternalPreviewPane, AddressBoxKeepsOneEntryPerAddressAndLoadsIntoTheEditor)
{
    AssembledWindow w;
    InternalPreview &p = previewOf(w);
    const QString a = savedPage(QStringLiteral("a.html"), "<p>a</p>");
    const QString b = savedPage(QStringLiteral("b.html"), "<p>b</p>");
    OpenFiles(w.window().documents(), {a});
    w.focusEditor();
    TPreviewBrowser *ie = p.pane()->browser(PreviewSurface::IE);
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
    QComboBox *box = p.pane()->addressBox();
    // The box starts with the file URL of the page that is shown.
    QTRY_COMPARE(box->currentText(), QUrl::fromLocalFile(a).toString());
    // Typed paths and Enter: the box's text is loaded, the key goes no further.
    for (const QString &target : {b, a}) {
        QSignalSpy loaded(ie, &QWebEngineView::loadFinished);
        box->setEditText(target);
        box->lineEdit()->setFocus();
        // Enter in the box loads its text into the IE view; b and then a are loaded in turn.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(waitLoaded(loaded));
    }
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // a, b, a leaves a on top and b below it, one entry each.
    EXPECT_EQ(items, (QStringList{QUrl::fromLocalFile(a).toString(), QUrl::fromLocalFile(b).toString()}));
    // After two navigations, Back is possible but Forward is not.
    QTRY_VERIFY(p.pane()->action("tbbackward")->isEnabled());
    EXPECT_FALSE(p.pane()->action("tbforward")->isEnabled());

    // "Lädt die Datei in den Editor" opens the shown file and leaves the preview.
    box->setEditText(b);
    // The command opens the file named in the box and leaves the preview.
    p.pane()->action("tbloadineditor")->trigger();
    // Lets queued events finish before the mode and the active sheet are checked.
    AssembledWindow::settle();
    EXPECT_EQ(p.PreviewMode(), 0);
    EXPECT_EQ(w.window().ActiveSheet()->FileName, b);
}

TEST(InternalPreviewPane, UserSizesFromTheSettings)
{
    AssembledWindow w;
    InternalPreview &p = previewOf(w);
    // "800" and "x600" lack a part and give no entry, but they still count as lines.
    AppConfig.UserPreviewSizes = QStringLiteral("800\r\nx600\r\n1600x1200\r\nbreitxhoch");
    w.window().ApplySettings();
    QStringList captions;
    QList<int> tags;
    for (QAction *a : p.pane()->sizeMenu()->actions()) {
        captions << a->text();
        tags << a->data().toInt();
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Automatisch anpassen"), QStringLiteral("640x480"),
                                     QStringLiteral("800x600"), QStringLiteral("1024x768"),
                                     QStringLiteral("1280x1024"), QStringLiteral("1600x1200"),
                                     QStringLiteral("breitxhoch")}));
    EXPECT_EQ(tags, (QList<int>{0, 1, 2, 3, 4, 12, 13}));

    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
    QWidget *holder = p.pane()->browser(PreviewSurface::IE)->parentWidget();
    // Entry 5 is 1600x1200 and sets the browser's holder to exactly that size.
    p.pane()->sizeMenu()->actions().at(5)->trigger();
    EXPECT_EQ(holder->size(), QSize(1600, 1200));
    // Entry 6 has no numbers, so a message is shown and the size stays.
    p.pane()->sizeMenu()->actions().at(6)->trigger();
    EXPECT_EQ(w.dialogs().lastText(), QStringLiteral("Die Größenangabe ist ungültig!"));
    EXPECT_EQ(holder->size(), QSize(1600, 1200));
    // Entry 0 fits the holder to the pane again, so it shrinks below 1600.
    p.pane()->sizeMenu()->actions().at(0)->trigger();
    AssembledWindow::settle();
    EXPECT_LT(holder->width(), 1600);
    AppConfig.UserPreviewSizes.clear();
    w.window().ApplySettings();
    // Without user sizes, only the five built-in entries are left.
    EXPECT_EQ(p.pane()->sizeMenu()->actions().size(), 5);
}

TEST(InternalPreviewPane, WithoutBrowsersTheCommandsAreOffAndTheWindowSaysSo)
{
    AssembledWindow::Options options;
    // The hook runs before the window reads its settings, so both internal browsers are off from
    // the start.
    options.prepareRegistry = preventBrowsers;
    AssembledWindow w(options);
    EXPECT_FALSE(w.menuAction(QStringLiteral("Ansicht/Interne IExplorer Vorschau"))->isEnabled());
    EXPECT_FALSE(w.menuAction(QStringLiteral("Ansicht/Interne Mozilla Vorschau"))->isEnabled());
    w.triggerMenu(QStringLiteral("Ansicht/Interne Vorschau in Fenster"));
    EXPECT_EQ(w.dialogs().lastText(),
              QStringLiteral("Es stehen keine Browser für die interne Vorschau zur Verfügung!"));
    const QString help = TestEnv::freshFolder(QStringLiteral("help")) + QStringLiteral("/a.html");
    TestEnv::writeFile(help, "<html></html>");
    // The help page also needs the internal preview, so it gives a message instead.
    w.window().ShowHelpPage(help);
    EXPECT_EQ(w.dialogs().lastText(), QStringLiteral("Diese Funktion kann nicht aufgerufen werden, da "
                                                     "die interne Vorschau nicht zur Verfügung steht!"));
    // The rest of the program works.
    w.type(QStringLiteral("abc"));
    EXPECT_EQ(w.text(), QStringLiteral("abc"));
    ResetAppConfiguration();
}

TEST(InternalPreviewWindow, ShowsTheDocumentSwitchesAndRefreshesOnSaveKeepingTheScroll)
{
    AssembledWindow w;
    InternalPreview &p = previewOf(w);
    QByteArray html = "<html><head><title>Lang</title></head><body>";
    // Three hundred paragraphs make the page tall enough to scroll to 600.
    for (int i = 0; i < 300; ++i)
        html += "<p>Zeile " + QByteArray::number(i) + "</p>\n";
    html += "</body></html>";
    const QString page = savedPage(QStringLiteral("lang.html"), html);
    OpenFiles(w.window().documents(), {page});
    w.focusEditor();
    // A pane preview is closed when the window opens.
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
    // F11 opens the window and closes the pane preview, so the mode falls to 0.
    w.pressKey(Qt::Key_F11);
    EXPECT_EQ(p.PreviewMode(), 0);
    Tfinternviewwindow *win = p.previewWindow();
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->isVisible());
    // The window opens at 640x480 with IE active and remembers the page as its last address.
    EXPECT_EQ(win->size(), QSize(640, 480));
    EXPECT_EQ(win->activeBrowser(), int(PreviewSurface::IE));
    EXPECT_EQ(win->lastAddress(), page);
    EXPECT_EQ(win->switchAction()->toolTip(), QStringLiteral("Zur Mozilla Vorschau wechseln"));
    TPreviewBrowser *ie = win->surface()->browser(PreviewSurface::IE);
    QTRY_COMPARE(win->windowTitle(), QStringLiteral("Interne IE Vorschau - Lang"));

    // Saving the document reloads the window where the reader was.
    ie->setScrollPosition(600);
    int y = -1;
    QTRY_VERIFY_WITH_TIMEOUT((ie->scrollPosition([&](int v) { y = v; }), y >= 590), 10000);
    QSignalSpy reloaded(ie, &QWebEngineView::loadFinished);
    w.focusEditor();
    w.editor()->setCursorPosition(0, 0);
    // Typing and then Ctrl+S saves the page, and the save makes the window reload.
    w.type(QStringLiteral("<!-- neu -->"));
    w.pressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_S));
    ASSERT_TRUE(reloaded.wait(20000));
    y = -1;
    // After the reload, the reader is back at the same position, at least 590 again.
    QTRY_VERIFY_WITH_TIMEOUT((ie->scrollPosition([&](int v) { y = v; }), y >= 590), 10000);

    // The switch button: Mozilla, then back to IE, each navigated to the last address.
    win->switchAction()->trigger();
    EXPECT_EQ(win->activeBrowser(), int(PreviewSurface::Mozilla));
    EXPECT_EQ(win->switchAction()->toolTip(), QStringLiteral("Zur IE Vorschau wechseln"));
    QTRY_COMPARE(win->windowTitle(), QStringLiteral("Interne Mozilla Vorschau - Lang"));

    // Sizes there size the window; "Automatisch anpassen" is not offered.
    Q_EMIT win->surface()->sizeMenu()->aboutToShow();
    EXPECT_FALSE(win->surface()->sizeMenu()->actions().at(0)->isVisible());
    // Entry 2 is 800x600 and here sizes the whole window.
    win->surface()->sizeMenu()->actions().at(2)->trigger();
    EXPECT_EQ(win->size(), QSize(800, 600));

    // A pane preview closes the window again.
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
    EXPECT_FALSE(win->isVisible());
    w.triggerMenu(QStringLiteral("Ansicht/Interne IExplorer Vorschau"));
}

TEST(ExternalPreviewCommands, BrowsersGetTheFileAsOneArgument)
{
    // The scripts are added before the window exists, because detection runs when the window
    // starts.
    StandInPath path;
    const QString firefox = path.add(QStringLiteral("firefox"));
    const QString opener = path.add(QStringLiteral("xdg-open"));
    AssembledWindow w;
    // Detection at start found the stand-in for the Netscape role only.
    EXPECT_EQ(AppConfig.BrowserNN, firefox);
    // Only the Netscape role was found, so the IE and Opera commands stay disabled.
    EXPECT_FALSE(w.menuAction(QStringLiteral("Ansicht/Vorschau im Internet Explorer"))->isEnabled());
    EXPECT_FALSE(w.menuAction(QStringLiteral("Ansicht/Vorschau im Opera Browser"))->isEnabled());

    // The name has spaces and "$(x)"; the script must receive it unchanged as one argument.
    const QString page = savedPage(QStringLiteral("a b $(x).html"), "<p>alt</p>");
    OpenFiles(w.window().documents(), {page});
    w.focusEditor();
    w.setText(QStringLiteral("<p>neu</p>"));
    w.triggerMenu(QStringLiteral("Ansicht/Vorschau im Netscape Navigator"));
    EXPECT_EQ(StandInPath::argumentsOf(firefox), QStringList{page});
    // Saved first (PreviewSave is on).
    EXPECT_TRUE(TestEnv::readFile(page).startsWith("<p>neu</p>"));

    w.window().documents().NewUntitledSheet();
    w.focusEditor();
    w.setText(QStringLiteral("x"));
    // An untitled sheet goes to the opener as a file URL of the preview file, which must exist.
    w.triggerMenu(QStringLiteral("Ansicht/Standardanwendung"));
    const QStringList args = StandInPath::argumentsOf(opener);
    ASSERT_EQ(args.size(), 1);
    EXPECT_TRUE(args.first().startsWith(QStringLiteral("file:///")));
    EXPECT_TRUE(QFileInfo::exists(QUrl(args.first()).toLocalFile()));

    // A browser that cannot start says so.
    AppConfig.BrowserO = QStringLiteral("/nowhere/opera");
    // Applying the settings enables the Opera command even though the program is missing;
    // triggering it shows the start failure.
    w.window().ApplySettings();
    w.triggerMenu(QStringLiteral("Ansicht/Vorschau im Opera Browser"));
    EXPECT_EQ(w.dialogs().lastText(),
              QStringLiteral("Der Browser \"/nowhere/opera\" konnte nicht gestartet werden."));
    ResetAppConfiguration();
}

TEST(HtmlReference, PageOfTheTagAtTheCaretLinksAndOutsideAddresses)
{
    StandInPath path;
    const QString opener = path.add(QStringLiteral("xdg-open"));
    AssembledWindow w;
    QString source, selected;
    Tftagonlinehelp *shown = nullptr;
    std::function<void(Tftagonlinehelp &)> inspect;
    // The hook runs for each Ctrl+F1, recording the page shown and the selected list entry and
    // running any extra checks set in inspect.
    w.wiring().referenceDialog = [&](Tftagonlinehelp &dlg) {
        shown = &dlg;
        source = QUrl(dlg.wbhelp->source()).fileName();
        selected = dlg.lbtags->currentText();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("HTML Referenz"));
        if (inspect)
            inspect(dlg);
    };
    // Each case puts the caret at a position in the text: inside an img tag, inside a closing
    // table tag, in plain text, and after a slash in an attribute value.
    const struct { const char *name, *text; int caret; const char *page, *entry; } cases[] = {
        {"inside an img tag", R"(<img src="a.gif">)", 8, "img.html", "img"},
        {"inside a closing tag", "<table></table>", 10, "table.html", "table"},
        {"plain text", "<b>x</b> Text", 12, "!DOCTYPE", nullptr},
        {"after a slash in a value", R"(<a href="x/../../etc/passwd">)", 26, "notfound.html", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w.setText(QString::fromUtf8(c.text));
        w.editor()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, c.caret);
        w.focusEditor();
        w.pressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_F1));
        ASSERT_TRUE(shown);
        if (c.entry) {
            EXPECT_EQ(source, QLatin1String(c.page));
            EXPECT_EQ(selected, QLatin1String(c.entry));
        } else if (QByteArray(c.page) == "notfound.html") {
            EXPECT_EQ(source, QStringLiteral("notfound.html"));
            EXPECT_EQ(selected, QStringLiteral("!--")); // the list keeps its first entry
        } else {
            EXPECT_EQ(selected, QStringLiteral("!--"));
        }
        shown = nullptr;
    }

    // Links: a bare tag name, a page of a listed tag, and an outside address.
    RegistryStore::instance().writeString(Hive::CurrentUser, settingsKey(QStringLiteral("Configuration")),
                                          QStringLiteral("HTMLReferenceURL"), QStringLiteral("https://ref.example"));
    w.setText(QStringLiteral("<img>"));
    w.editor()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 3);
    inspect = [&](Tftagonlinehelp &dlg) {
        // A bare tag name opens that tag's page and selects it in the list, yet currentTagName
        // stays the one from the caret.
        dlg.followLink(QUrl(QStringLiteral("table")));
        EXPECT_EQ(QUrl(dlg.wbhelp->source()).fileName(), QStringLiteral("table.html"));
        EXPECT_EQ(dlg.lbtags->currentText(), QStringLiteral("table"));
        EXPECT_EQ(dlg.currentTagName(), QStringLiteral("img"));
        EXPECT_TRUE(dlg.tbback->isEnabled());
        dlg.tbback->trigger();
        EXPECT_EQ(QUrl(dlg.wbhelp->source()).fileName(), QStringLiteral("img.html"));
        // An outside address leaves the dialog's page as it was.
        dlg.followLink(QUrl(QStringLiteral("https://example.org/x?a=1")));
        EXPECT_EQ(QUrl(dlg.wbhelp->source()).fileName(), QStringLiteral("img.html"));
        // The jump uses the name last shown through the command.
        dlg.showMoreInformation();
    };
    w.pressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_F1));
    const QStringList args = StandInPath::argumentsOf(opener);
    // Two starts of the stand-in: the last one is the documentation jump.
    EXPECT_EQ(args, QStringList{QStringLiteral("https://ref.example/html/referenz/elemente.htm#img")});
    ResetAppConfiguration();
}
