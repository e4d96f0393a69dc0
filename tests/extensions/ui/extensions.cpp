/*
 * Tests the extension features of the fully assembled main window. The Extern menu is built from
 * the tools file and its tools run by shortcut or by menu. The configuration dialog is driven
 * through the wiring's configDialog and runAddDialog hooks, and its result is saved and the menu
 * rebuilt. The Tools menu loads, runs, describes, uninstalls and unloads plugins from a plugin
 * root. ScriptedDialogs records every message and file request and gives scripted answers. Tool
 * output is polled for while the window keeps processing events.
 */
#include "assembledwindow.h"
#include "../pluginfixture.h"

#include "app/ui/appwiring.h"
#include "app/ui/extensionswiring.h"
#include "app/ui/tfmain.h"
#include "documents/documentlist.h"
#include "extensions/pluginhost.h"
#include "extensions/ui/tfaddtool.h"
#include "extensions/ui/tfconfigtools.h"
#include "extensions/ui/tfplugins.h"
#include "platform/sharedlibrary.h"
#include "testenv.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QThread>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Only visible actions are listed, with separators as "-", so a hidden separator does not appear.
QStringList captions(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        if (a->isVisible())
            out.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Unlike a plain sleep loop, this lets the window process pending events between polls while the
// started tool runs.
QByteArray waitForFile(const QString &path)
{
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path) && t.elapsed() < 10000) {
        QThread::msleep(20);
        AssembledWindow::settle();
    }
    return TestEnv::readFile(path);
}

// A program that writes the arguments it got, one per line in brackets.
QString recorder(const QString &folder, const QString &out)
{
    const QString script = folder + QStringLiteral("/record.sh");
    // Writing to ".part" and then renaming keeps waitForFile from reading a half-written file.
    TestEnv::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" + out.toUtf8()
                                   + ".part\"\nmv \"" + out.toUtf8() + ".part\" \"" + out.toUtf8() + "\"\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    return script;
}

} // namespace

TEST(ExternMenu, ToolsStandAboveTheFixedItemsAndRunByKeyAndMenu)
{
    AssembledWindow aw;
    ExtensionsWiring &ext = aw.wiring().extensions();
    QMenu *extern_ = aw.window().menu(QStringLiteral("miExtern"));
    const QString folder = TestEnv::freshFolder(QStringLiteral("tools"));
    // The wiring is pointed at a fresh file before LoadTools, so no saved tools from elsewhere get
    // in.
    ext.toolsFile = folder + QStringLiteral("/tools.tld");

    // No sections: the fixed items only.
    TestEnv::writeFile(ext.toolsFile, "");
    ext.LoadTools();
    // With no tools, only the fixed separator and the configure item remain.
    EXPECT_EQ(captions(extern_), (QStringList{QStringLiteral("-"), QStringLiteral("Externe Programme konfigurieren")}));

    const QString out = folder + QStringLiteral("/out.txt");
    // The shortcut 0x4054 is 0x4000 for Ctrl plus 0x54 for T.
    const QList<TTLTool> tools = {
        {QStringLiteral("Aufzeichnen"), recorder(folder, out), folder, QStringLiteral("$Filename \"$CursorY x\""),
         0x4054},   // Ctrl+T: the editor's own key map would swap lines with it
        {QStringLiteral("-"), {}, {}, {}, 0},
        {QStringLiteral("Kaputt"), QStringLiteral("/nicht/da"), {}, {}, 0},
    };
    ASSERT_TRUE(WriteToolsFile(ext.toolsFile, tools));
    ext.LoadTools();
    // Tools appear in file order above the fixed separator, and a tool titled "-" becomes a
    // separator of its own.
    EXPECT_EQ(captions(extern_), (QStringList{QStringLiteral("Aufzeichnen"), QStringLiteral("-"),
                                              QStringLiteral("Kaputt"), QStringLiteral("-"),
                                              QStringLiteral("Externe Programme konfigurieren")}));

    aw.setText(QStringLiteral("eins\nzwei"));
    aw.setSelection(7, 7);
    aw.focusEditor();
    aw.pressKey(QKeyCombination(Qt::ControlModifier, Qt::Key_T));
    // Untitled: $Filename is an empty argument of its own.
    EXPECT_EQ(waitForFile(out), "[]\n[2 x]\n");
    EXPECT_EQ(aw.text(), QStringLiteral("eins\nzwei")) << "the key went to the tool, not the editor";

    // Removing the old output makes waitForFile wait for this run instead of finding the earlier
    // file.
    QFile::remove(out);
    aw.triggerMenu(QStringLiteral("Extern/Aufzeichnen"));
    EXPECT_EQ(waitForFile(out), "[]\n[2 x]\n");

    aw.dialogs().clear();
    aw.triggerMenu(QStringLiteral("Extern/Kaputt"));
    // A tool that cannot start produces exactly one dialog, an error that names its path.
    ASSERT_EQ(aw.dialogs().shown().size(), 1);
    EXPECT_EQ(aw.dialogs().lastText(), QStringLiteral("Das Programm \"/nicht/da\" konnte nicht gestartet werden."));
    EXPECT_EQ(aw.dialogs().shown()[0].icon, DlgIcon::Error);
}

TEST(ExternMenu, ConfigurationDialogEditsSavesAndRebuilds)
{
    AssembledWindow aw;
    ExtensionsWiring &ext = aw.wiring().extensions();
    const QString folder = TestEnv::freshFolder(QStringLiteral("config"));
    ext.toolsFile = folder + QStringLiteral("/tools.tld");
    TestEnv::writeFile(ext.toolsFile, "");
    ext.LoadTools();

    // Each call of the add dialog plays the next step.
    std::deque<std::function<bool(Tfaddtool &)>> steps;
    // Builds a step that fills title, program and key, then tries to accept. It returns whether
    // the dialog ended accepted, so refusals count as cancelled.
    auto fill = [](const char *title, const char *file, QKeySequence key = {}) {
        return [=](Tfaddtool &d) {
            d.titleEdit()->setText(QString::fromUtf8(title));
            d.fileEdit()->setText(QString::fromUtf8(file));
            d.keyEdit()->setKeySequence(key);
            d.tryAccept();
            return d.result() == QDialog::Accepted;
        };
    };
    QStringList shownWhileEditing;
    // Runs with the configuration dialog when the menu item is triggered, so all of the steps
    // below happen inside that one trigger.
    ext.configDialog = [&](Tfconfigtools &d) {
        d.runAddDialog = [&](Tfaddtool &a) {
            // The result is set to Rejected first, so a step that never gets accepted counts as
            // cancelled and not as a stale accept.
            a.setResult(QDialog::Rejected);
            auto step = steps.front();
            steps.pop_front();
            return step(a);
        };
        // With an empty list nothing is selected, so Edit and Delete start out disabled.
        EXPECT_FALSE(d.editButton()->isEnabled());
        EXPECT_FALSE(d.deleteButton()->isEnabled());

        // The program picker fills an empty working folder, and only an empty one.
        steps.push_back([&](Tfaddtool &a) {
            aw.dialogs().answerFiles({QStringLiteral("/usr/bin/env")});
            a.fileButton()->click();
            EXPECT_EQ(aw.dialogs().fileRequests().value(0).title, QStringLiteral("Anwendung auswählen"));
            EXPECT_EQ(a.fileEdit()->text(), QStringLiteral("/usr/bin/env"));
            EXPECT_EQ(a.dirEdit()->text(), QStringLiteral("/usr/bin"));
            a.dirEdit()->setText(QStringLiteral("/tmp"));
            aw.dialogs().answerFiles({QStringLiteral("/bin/true")});
            a.fileButton()->click();
            EXPECT_EQ(a.dirEdit()->text(), QStringLiteral("/tmp"));
            a.dirEdit()->clear();
            a.titleEdit()->setText(QStringLiteral("Eins"));
            a.tryAccept();
            return a.result() == QDialog::Accepted;
        });
        d.addTool();
        // Choosing a separator disables the program field and the macro button. The empty title
        // shows the form was reset after the first use.
        steps.push_back([](Tfaddtool &a) {
            EXPECT_TRUE(a.titleEdit()->text().isEmpty()) << "cleared on every show";
            a.separatorToggle()->setChecked(true);
            EXPECT_FALSE(a.fileEdit()->isEnabled());
            EXPECT_FALSE(a.macroButton()->isEnabled());
            a.tryAccept();
            return a.result() == QDialog::Accepted;
        });
        d.addTool();
        // The checks keep the dialog open, each with its message.
        for (auto [title, file] : {std::pair{"", "/bin/x"}, {"Neu", ""}, {"Eins", "/bin/x"}}) {
            steps.push_back(fill(title, file));
            d.addTool();
        }
        // A plain A is refused as a shortcut, which gives the fourth message.
        steps.push_back(fill("Neu", "/bin/x", QKeySequence(QStringLiteral("A"))));
        d.addTool();
        steps.push_back([](Tfaddtool &a) {
            EXPECT_FALSE(a.separatorToggle()->isChecked()) << "up on every show";
            a.titleEdit()->setText(QStringLiteral("Zwei"));
            a.fileEdit()->setText(QStringLiteral("/bin/echo"));
            a.paramsEdit()->setText(QStringLiteral("-n "));
            // A macro from the menu goes in at the caret.
            a.macroMenu()->actions().at(5)->trigger();
            a.keyEdit()->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Shift+Y")));
            a.tryAccept();
            return a.result() == QDialog::Accepted;
        });
        d.addTool();
        // The list now holds Eins, the separator and Zwei; the four refused tries added nothing.
        EXPECT_EQ(d.list()->count(), 3);

        // Editing keeps its own title; cancelling restores the list's text.
        d.list()->setCurrentRow(0);
        EXPECT_TRUE(d.editButton()->isEnabled());
        // While editing, the list row reads "Eins <wird bearbeitet>"; after accepting, the program
        // becomes /bin/false.
        steps.push_back([&](Tfaddtool &a) {
            shownWhileEditing.append(d.list()->item(0)->text());
            EXPECT_EQ(a.titleEdit()->text(), QStringLiteral("Eins"));
            a.fileEdit()->setText(QStringLiteral("/bin/false"));
            a.tryAccept();
            return a.result() == QDialog::Accepted;
        });
        d.editTool();
        // This step cancels, and the row's text must go back to plain "Eins".
        steps.push_back([](Tfaddtool &) { return false; });
        d.editTool();
        EXPECT_EQ(d.list()->item(0)->text(), QStringLiteral("Eins"));

        d.list()->setCurrentRow(1);
        EXPECT_FALSE(d.editButton()->isEnabled()) << "a separator is not edited";
        EXPECT_TRUE(d.deleteButton()->isEnabled());
        // Down from the middle, then up at the top does nothing.
        d.downButton()->click();
        EXPECT_EQ(d.list()->currentRow(), 1);
        EXPECT_EQ(d.list()->item(1)->text(), QStringLiteral("Zwei"));
        d.list()->setCurrentRow(0);
        d.upButton()->click();
        EXPECT_EQ(d.list()->item(0)->text(), QStringLiteral("Eins"));
        d.list()->setCurrentRow(2);
        d.deleteButton()->click();
        EXPECT_EQ(d.list()->count(), 2);
    };
    aw.dialogs().clear();
    aw.triggerMenu(QStringLiteral("Extern/Externe Programme konfigurieren"));
    EXPECT_TRUE(steps.empty());
    QStringList messages;
    // File requests are recorded too, so only message boxes are collected.
    for (const auto &box : aw.dialogs().shown())
        if (box.kind == ScriptedDialogs::Shown::Message)
            messages.append(box.text);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Bitte geben sie einen Titel ein!"),
                                                 QStringLiteral("Bitte geben sie einen Dateinamen an!"),
                                                 QStringLiteral("Ein Programm mit diesem Titel gibt es bereits!"),
                                                 QStringLiteral("Diese Tastenkombination kann nicht verwendet werden! Bitte "
                                                                "wählen sie eine Kombination mit Strg oder Alt oder eine "
                                                                "Funktionstaste.")}));
    EXPECT_EQ(shownWhileEditing, QStringList{QStringLiteral("Eins <wird bearbeitet>")});

    // Zwei's stored key 0x6059 is 0x4000 Ctrl plus 0x2000 Shift plus 0x59 for Y.
    const QList<TTLTool> want = {
        {QStringLiteral("Eins"), QStringLiteral("/bin/false"), {}, {}, 0},
        {QStringLiteral("Zwei"), QStringLiteral("/bin/echo"), {}, QStringLiteral("-n $CursorPos"), 0x6059},
    };
    EXPECT_EQ(ext.Tools, want);
    EXPECT_EQ(ReadToolsFile(ext.toolsFile), want) << "saved when the dialog closed";
    // The menu was rebuilt with the saved tools, and the stored key came back as the action's
    // shortcut.
    QAction *zwei = aw.menuAction(QStringLiteral("Extern/Zwei"));
    ASSERT_NE(zwei, nullptr);
    EXPECT_EQ(zwei->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Y")));

    // A file that cannot be written: the message; list and menu keep the changes.
    ext.toolsFile = folder;
    ext.configDialog = [](Tfconfigtools &d) {
        d.list()->setCurrentRow(0);
        d.deleteTool();
    };
    aw.dialogs().clear();
    aw.triggerMenu(QStringLiteral("Extern/Externe Programme konfigurieren"));
    EXPECT_EQ(aw.dialogs().lastText(), QStringLiteral("Die externen Programme konnten nicht gespeichert werden!"));
    EXPECT_EQ(aw.dialogs().shown().value(0).icon, DlgIcon::Error);
    // Even though the save failed, the deletion of Eins reached the menu.
    EXPECT_EQ(aw.menuAction(QStringLiteral("Extern/Eins")), nullptr);
}

TEST(PluginsMenu, LoadsRunsAndDescribesPlugins)
{
    // The root holds one plugin of the first kind, one Weaverslave plugin and two EPS plugins,
    // eps_v1 and eps_v2.
    const QString root = PluginRoot({QStringLiteral("own_full")}, {QStringLiteral("ws_full")},
                                    {QStringLiteral("eps_v1"), QStringLiteral("eps_v2")});
    QString ownFile = root + QStringLiteral("/tagloom/own_full.so");
    {
        AssembledWindow aw;
        ExtensionsWiring &ext = aw.wiring().extensions();
        QMenu *tools = aw.window().menu(QStringLiteral("miTools"));
        const QStringList fixed = captions(tools);
        // With no plugins the separator before the plugin items is hidden, and captions skips it.
        EXPECT_NE(fixed.last(), QStringLiteral("-")) << "no plugins: the separator is hidden";

        ext.setPluginRoot(root);
        aw.triggerMenu(QStringLiteral("Hilfe/Plugin neu laden"));
        // The items follow the plugin order. eps_v1 is shown under its file's base name, and the
        // others under the names their plugins report.
        const QStringList items = {QStringLiteral("-"), QStringLiteral("Großschreiber"), QStringLiteral("Webweber"),
                                   QStringLiteral("eps_v1"), QStringLiteral("EPS Test")};
        EXPECT_EQ(captions(tools), fixed + items);
        EXPECT_TRUE(SharedLibrary::isLoadedInProcess(ownFile));

        // Own plugin, mode 2: the selection is replaced, one undo step.
        qputenv("TL_OWN_MODE", "2");
        aw.setText(QStringLiteral("abcdef"));
        aw.setSelection(2, 4);
        aw.triggerMenu(QStringLiteral("Tools/Großschreiber"));
        qunsetenv("TL_OWN_MODE");
        EXPECT_EQ(aw.text(), QStringLiteral("ab{2,2}ef"));
        aw.editor()->undo();
        EXPECT_EQ(aw.text(), QStringLiteral("abcdef"));

        aw.setText(QStringLiteral("x"));
        aw.triggerMenu(QStringLiteral("Tools/Webweber"));
        // The Weaverslave plugin builds its result from its record and the host callback, then
        // sets it as the whole text, which replaces "x".
        EXPECT_EQ(aw.text(), QStringLiteral("WS:Webweber:00Tagloom:03:00x"));

        // EPS result 3: a new untitled document with the text.
        const int sheets = aw.window().documents().SheetCount();
        qputenv("TL_EPS_RETURN", "3");
        // With result type 3 the wrapped text goes into a new document, which becomes the current
        // one. That is why aw.text() shows the new document.
        aw.triggerMenu(QStringLiteral("Tools/EPS Test"));
        qunsetenv("TL_EPS_RETURN");
        EXPECT_EQ(aw.window().documents().SheetCount(), sheets + 1);
        EXPECT_EQ(aw.text(), QStringLiteral("<WS:Webweber:00Tagloom:03:00x>"));

        // The information dialog, tab by tab.
        bool shown = false;
        // Called with the information dialog, which has one tab per loaded plugin in menu order.
        // field looks up a value label by its caption.
        ext.pluginsDialog = [&](Tfplugins &d) {
            shown = true;
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Plugininformationen (4 Plugins geladen)"));
            ASSERT_EQ(d.tabs()->count(), 4);
            auto field = [&](const char16_t *name) { return d.value(QString::fromUtf16(name))->text(); };
            d.tabs()->setCurrentIndex(0);
            EXPECT_EQ(d.nameLabel()->text(), QStringLiteral("Großschreiber"));
            EXPECT_EQ(field(u"Autor:"), QStringLiteral("Anna Autor"));
            EXPECT_TRUE(field(u"Internet:").contains(QStringLiteral("href=\"https://example.org/plugin\"")));
            EXPECT_EQ(field(u"Schnittstelle:"), QStringLiteral("Version 2"));
            EXPECT_EQ(field(u"Plugintyp:"), QStringLiteral("Tagloom"));
            EXPECT_EQ(field(u"Dateiname:"), ownFile);
            EXPECT_TRUE(d.infoButton()->isEnabled());
            EXPECT_FALSE(d.uninstallButton()->isEnabled());
            const QString about = root + QStringLiteral("/about.txt");
            qputenv("TL_ABOUT_FILE", about.toUtf8());
            // The info button runs the plugin's About export, which writes "about" to the file
            // named in TL_ABOUT_FILE.
            d.infoButton()->click();
            qunsetenv("TL_ABOUT_FILE");
            EXPECT_EQ(TestEnv::readFile(about), "about");
            d.tabs()->setCurrentIndex(1);
            // For the Weaverslave plugin the name label joins the name and the version with a
            // blank. The second row is headed "Lizenz:" but is still looked up as "Autor:".
            EXPECT_EQ(d.nameLabel()->text(), QStringLiteral("Webweber 1.2"));
            EXPECT_EQ(d.secondCaption()->text(), QStringLiteral("Lizenz:"));
            EXPECT_EQ(field(u"Autor:"), QStringLiteral("GPL"));
            EXPECT_EQ(field(u"Copyright:"), QStringLiteral("(c) Weber"));
            EXPECT_EQ(field(u"Schnittstelle:"), QStringLiteral("Version 3"));
            EXPECT_EQ(field(u"Plugintyp:"), QStringLiteral("Weaverslave"));
            EXPECT_FALSE(d.infoButton()->isEnabled());
            d.tabs()->setCurrentIndex(2);
            EXPECT_EQ(field(u"Plugintyp:"), QStringLiteral("Brunnfeld's HTML Editor"));
            EXPECT_EQ(field(u"Schnittstelle:"), QStringLiteral("Version 1"));
            d.tabs()->setCurrentIndex(3);
            // For the EPS plugin the name and the version are joined with no blank.
            EXPECT_EQ(d.nameLabel()->text(), QStringLiteral("EPS Test2.0"));
            EXPECT_EQ(field(u"Plugintyp:"), QStringLiteral("EPS Plugin"));
            EXPECT_TRUE(field(u"E-Mail:").contains(QStringLiteral("href=\"mailto:eva@example.org\"")));
            EXPECT_TRUE(d.helpButton()->isEnabled() && d.configButton()->isEnabled());

            // "Deinstallieren" asks first; No keeps the file.
            const QString epsFile = root + QStringLiteral("/eps/eps_v2.so");
            aw.dialogs().clear();
            // The answer No must keep the file. Only the second click, answered Yes, deletes
            // eps_v2.so.
            aw.dialogs().answer(DlgButton::No);
            d.uninstallButton()->click();
            ASSERT_EQ(aw.dialogs().shown().size(), 1);
            EXPECT_EQ(aw.dialogs().shown()[0].buttons, DlgButton::Yes | DlgButton::No);
            EXPECT_TRUE(aw.dialogs().lastText().startsWith(QStringLiteral("Soll das Plugin \"EPS Test\" wirklich deinstalliert werden?")));
            EXPECT_TRUE(QFileInfo::exists(epsFile));
            aw.dialogs().answer(DlgButton::Yes);
            d.uninstallButton()->click();
            EXPECT_FALSE(QFileInfo::exists(epsFile));
        };
        aw.triggerMenu(QStringLiteral("Hilfe/Über die Plugins..."));
        EXPECT_TRUE(shown);

        // The EPS item of a removed plugin does nothing; the others still run theirs.
        aw.setText(QStringLiteral("q"));
        // The removed plugin's item stays in the menu but does nothing, so the text stays "q".
        aw.triggerMenu(QStringLiteral("Tools/EPS Test"));
        EXPECT_EQ(aw.text(), QStringLiteral("q"));
        qputenv("TL_EPS_RETURN", "2");
        aw.triggerMenu(QStringLiteral("Tools/eps_v1"));
        qunsetenv("TL_EPS_RETURN");
        // With result type 2, eps_v1 puts its wrapped text "<q>" into the current document.
        EXPECT_EQ(aw.text(), QStringLiteral("<q>"));

        // An empty plugin folder: no items, no separator, and the message.
        ext.setPluginRoot(PluginRoot({}, {}, {}));
        aw.triggerMenu(QStringLiteral("Hilfe/Plugin neu laden"));
        EXPECT_EQ(captions(tools), fixed);
        EXPECT_FALSE(SharedLibrary::isLoadedInProcess(ownFile));
        aw.dialogs().clear();
        aw.triggerMenu(QStringLiteral("Hilfe/Über die Plugins..."));
        EXPECT_EQ(aw.dialogs().texts(), QStringList{QStringLiteral("Es sind keine Plugins geladen!")});
        EXPECT_EQ(aw.dialogs().shown()[0].caption, QStringLiteral("Tagloom"));

        // Loaded again, to be unloaded when the window goes.
        ext.setPluginRoot(root);
        aw.triggerMenu(QStringLiteral("Hilfe/Plugin neu laden"));
        EXPECT_TRUE(SharedLibrary::isLoadedInProcess(ownFile));
    }
    EXPECT_FALSE(SharedLibrary::isLoadedInProcess(ownFile));
}
