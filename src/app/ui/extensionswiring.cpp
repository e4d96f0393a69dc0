/*
 * Connects the outside-program tools and the plugins to the main window. The constructor builds a
 * PluginEnvironment of callbacks that read the live document list, project and configuration when
 * a plugin calls them. It hands that environment to a PluginHost it owns and registers start-up,
 * shutdown and menu handlers on the window. Tools are read from a file into Tools and rebuilt as
 * items at the top of "miExtern". Plugin items go after a separator at the end of "miTools". Each
 * added item carries a dynamic property, so a rebuild deletes only the items it made earlier and
 * leaves the rest of the menu alone.
 */
#include "app/ui/extensionswiring.h"

#include "app/ui/appwiring.h"
#include "app/ui/programkeys.h"
#include "app/ui/tfmain.h"
#include "common/config.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "documents/documentlist.h"
#include "documents/editorsheet.h"
#include "documents/openfiles.h"
#include "documents/recentfiles.h"
#include "documents/ui/ttleditorpage.h"
#include "extensions/pluginhost.h"
#include "extensions/ui/tfconfigtools.h"
#include "extensions/ui/tfplugins.h"
#include "filespane/ui/tfilemanagerpane.h"
#include "projects/project.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QUrl>

namespace {

// Names of the boolean dynamic properties that mark tool items and plugin items.
const char *kToolItem = "toolItem";
const char *kPluginItem = "pluginItem";

} // namespace

ExtensionsWiring::ExtensionsWiring(Tfmain &w, AppWiring &app)
    : QObject(&w)
    , m_window(w)
{
    toolsFile = w.programFolder() + QStringLiteral("../user/tools.tld");

    PluginEnvironment env;
    DocumentList &docs = w.documents();
    // Each callback holds a reference to the window's document list and queries it only when
    // called, so a plugin sees the sheets open at that moment.
    env.activeBuffer = [&docs]() -> EditorBuffer * {
        TTLEditorSheet *s = docs.ActiveSheet();
        return s ? &s->editor() : nullptr;
    };
    env.activeFileName = [&docs] {
        TTLEditorSheet *s = docs.ActiveSheet();
        // An untitled sheet yields an empty name, as does the absence of an active sheet.
        return s && s->HasDiskFile ? s->FileName : QString();
    };
    env.openFile = [&docs](const QString &file) {
        // A missing path or a folder fails here, before OpenFiles. Success is judged by whether a
        // sheet for the file exists afterwards, which also holds if it was already open.
        if (!QFileInfo(file).isFile())
            return false;
        OpenFiles(docs, {file});
        return docs.SheetIndexOf(file) >= 0;
    };
    env.newDocument = [&docs](const QString &text) {
        // Empty text becomes nullopt, so the new untitled sheet gets no given content.
        return docs.NewUntitledSheet(text.isEmpty() ? std::nullopt : std::optional<QString>(text)) != nullptr;
    };
    env.openFileNames = [&docs] {
        QStringList names;
        for (int i = 0; i < docs.SheetCount(); ++i) {
            TTLEditorSheet *s = docs.SheetAt(i);
            // Untitled sheets appear as empty strings, so positions in the list match sheet
            // indices.
            names.append(s->HasDiskFile ? s->FileName : QString());
        }
        return names;
    };
    env.history = [] { return RecentFileList().items(); };
    // Without a project name the folder is reported empty, even if ProjectFolder holds a value.
    env.projectFolder = [] { return Project.Name.isEmpty() ? QString() : Project.ProjectFolder; };
    env.fileManagerFolder = [&app] {
        // The file manager pane may be absent; the folder is then empty.
        return app.fileManager() ? app.fileManager()->selectedFolder() : QString();
    };
    env.htmlDocumentation = [] { return AppConfig.HTMLDocumentation; };
    env.browserPaths = [] { return QStringList{AppConfig.BrowserIE, AppConfig.BrowserNN, AppConfig.BrowserO}; };
    env.mainWindow = &w;
    m_host = std::make_unique<PluginHost>(std::move(env));
    setPluginRoot(w.programFolder() + QStringLiteral("../plugins"));

    // The Tools menu ends with the separator that heads the plugin items.
    QMenu *tools = w.menu(QStringLiteral("miTools"));
    // A separator already ending the Tools menu is reused; otherwise one is appended. It stays
    // hidden until plugins are loaded.
    if (!tools->actions().isEmpty() && tools->actions().last()->isSeparator())
        m_pluginSeparator = tools->actions().last();
    else
        m_pluginSeparator = tools->addSeparator();
    m_pluginSeparator->setVisible(false);

    // The window calls these hooks during start-up and shutdown; this class fixes no order between
    // them.
    w.startupHooks.loadTools = [this] { LoadTools(); };
    w.startupHooks.loadPlugins = [this] { LoadPlugins(); };
    w.shutdownHooks.unloadPlugins = [this] { UnloadPlugins(); };

    w.wire(QStringLiteral("miConfigureTools"), [this] { configureTools(); });
    w.wire(QStringLiteral("miAboutPlugins"), [this] { showPluginInfo(); });
    // Unloading first removes the menu items that name the old plugins; loading then rebuilds the
    // menu.
    w.wire(QStringLiteral("miReloadPlugins"), [this] {
        UnloadPlugins();
        LoadPlugins();
    });
    w.wire(QStringLiteral("miWebPlugins"), [] { QDesktopServices::openUrl(QUrl(pluginsWebPage())); });

    // A sheet opened later claims the keys of the tools too: they are window
    // actions like every other command.
}

// Defined here so that the unique_ptr's deleter sees the complete PluginHost type.
ExtensionsWiring::~ExtensionsWiring() = default;

QString ExtensionsWiring::pluginsWebPage()
{
    return QStringLiteral("https://www.tagloom.org/plugins/");
}

void ExtensionsWiring::LoadTools()
{
    // The whole list is replaced by the file's contents before the menu is rebuilt.
    Tools = ReadToolsFile(toolsFile);
    BuildToolsMenu();
}

bool ExtensionsWiring::SaveTools()
{
    return WriteToolsFile(toolsFile, Tools);
}

void ExtensionsWiring::BuildToolsMenu()
{
    QMenu *menu = m_window.menu(QStringLiteral("miExtern"));
    // actions() returns a copy, so deleting items inside the loop is fine; a deleted QAction
    // leaves the menu.
    for (QAction *a : menu->actions())
        if (a->property(kToolItem).toBool())
            delete a;
    // After the old tool items are gone, top is the first remaining item, or null for an empty
    // menu; insertAction then appends. Each tool goes before top, so the tools keep file order
    // above the existing items.
    QAction *top = menu->actions().value(0);
    for (const TTLTool &tool : std::as_const(Tools)) {
        QAction *a;
        if (tool.isSeparator()) {
            a = new QAction(menu);
            a->setSeparator(true);
        } else {
            a = new QAction(tool.Title, menu);
            const QKeyCombination key = ToolShortCutToKey(tool.ShortCut);
            // A ShortCut of 0 means no key, and a value that does not map to a known key is
            // dropped.
            if (tool.ShortCut != 0 && key.key() != Qt::Key_unknown)
                a->setShortcut(QKeySequence(key));
            // The handler copies the tool, so it does not depend on the Tools list when it runs.
            connect(a, &QAction::triggered, this, [this, tool] {
                m_window.runCommand([this, &tool] { RunTool(tool); });
            });
        }
        a->setProperty(kToolItem, true);
        a->setProperty("wired", true);
        menu->insertAction(top, a);
    }
    // Every rebuild can change the set of program keys, so the editors that are open are claimed
    // again.
    claimKeys();
}

void ExtensionsWiring::claimKeys()
{
    // The editor control's key map must not take the tools' keys.
    const QSet<int> keys = ProgramKeys(m_window);
    DocumentList &docs = m_window.documents();
    for (int i = 0; i < docs.SheetCount(); ++i)
        if (TTLEditorPage *page = m_window.pageOf(docs.SheetAt(i)))
            ClaimProgramKeys(page->editor(), keys);
}

void ExtensionsWiring::RunTool(const TTLTool &tool)
{
    TTLEditorSheet *sheet = m_window.ActiveSheet();
    const QString file = sheet && sheet->HasDiskFile ? sheet->FileName : QString();
    const QString project = Project.Name.isEmpty() ? QString() : Project.ProjectFolder;
    // With no active sheet the macros get a null editor and an empty file name.
    const ToolMacros macros = ToolMacrosOf(sheet ? &sheet->editor() : nullptr, file, project);
    const QStringList args = ToolArguments(tool.Params, macros);
    // A document rather than a program is opened with its standard application.
    const QFileInfo info(tool.FileName);
    // A plain file that is not executable and gets no arguments is opened with its associated
    // application; with any arguments it goes to StartTool.
    if (info.isFile() && !info.isExecutable() && args.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
            throw TLError(ToolStartFailedText(tool));
        return;
    }
    if (!StartTool(tool, args))
        throw TLError(ToolStartFailedText(tool));
}

void ExtensionsWiring::configureTools()
{
    {
        Tfconfigtools dialog(Tools, &m_window);
        if (configDialog)
            configDialog(dialog);
        else
            dialog.exec();
    }
    BuildToolsMenu();
    if (!SaveTools())
        showError(QStringLiteral("Die externen Programme konnten nicht gespeichert werden!"));
}

void ExtensionsWiring::setPluginRoot(const QString &root)
{
    // A trailing slash is added when missing, so "/opt/t" and "/opt/t/" both give
    // "/opt/t/tagloom".
    const QString r = root.endsWith(u'/') ? root : root + u'/';
    m_host->setFolders(r + QStringLiteral("tagloom"), r + QStringLiteral("weaverslave"),
                       r + QStringLiteral("eps"));
}

void ExtensionsWiring::LoadPlugins()
{
    m_host->LoadPlugins();
    BuildPluginMenu();
}

void ExtensionsWiring::UnloadPlugins()
{
    // The items name plugins that are about to go.
    QMenu *menu = m_window.menu(QStringLiteral("miTools"));
    for (QAction *a : menu->actions())
        if (a->property(kPluginItem).toBool())
            delete a;
    // The separator is hidden before the host drops its plugins.
    m_pluginSeparator->setVisible(false);
    m_host->UnloadPlugins();
}

void ExtensionsWiring::BuildPluginMenu()
{
    QMenu *menu = m_window.menu(QStringLiteral("miTools"));
    for (QAction *a : menu->actions())
        if (a->property(kPluginItem).toBool())
            delete a;
    // The separator's visibility follows the host's own plugin count.
    m_pluginSeparator->setVisible(m_host->count() > 0);
    // Items name the plugin's file, not a list position.
    for (int i = 0; i < m_host->count(); ++i) {
        const PluginEntry &e = m_host->entry(i);
        auto *a = new QAction(e.Name(), menu);
        if (!e.bitmap.isEmpty())
            a->setIcon(QIcon(QString::fromUtf8(e.bitmap)));
        const QString file = e.FileName();
        // The handler keeps the file name and looks up the index when clicked, so it follows the
        // plugin after the host's list changes.
        connect(a, &QAction::triggered, this, [this, file] {
            m_window.runCommand([this, file] {
                m_host->RunPlugin(m_host->indexOfFile(file));
                // After a plugin runs, the window refreshes the active editor's status with sfAll.
                m_window.ActiveEditorStatusChange(sfAll);
            });
        });
        a->setProperty(kPluginItem, true);
        menu->addAction(a);
    }
    TEPS &eps = m_host->eps();
    for (int j = 0; j < eps.PluginCount(); ++j) {
        auto *a = new QAction(eps.Plugin(j).Name, menu);
        const QString file = eps.Plugin(j).FileName;
        connect(a, &QAction::triggered, this, [this, file] {
            m_window.runCommand([this, file] {
                // An EPS plugin that is no longer found by its file is skipped, but the status
                // refresh still runs.
                const int index = m_host->eps().IndexOfFile(file);
                if (index >= 0)
                    m_host->RunEPSPlugin(index);
                m_window.ActiveEditorStatusChange(sfAll);
            });
        });
        a->setProperty(kPluginItem, true);
        menu->addAction(a);
    }
}

void ExtensionsWiring::showPluginInfo()
{
    // When both lists are empty, a message takes the dialog's place.
    if (m_host->count() == 0 && m_host->eps().PluginCount() == 0) {
        Dialogs::instance().message(QStringLiteral("Tagloom"), QStringLiteral("Es sind keine Plugins geladen!"),
                                    DlgIcon::None, DlgButton::Ok);
        return;
    }
    Tfplugins dialog(*m_host, &m_window);
    if (pluginsDialog)
        pluginsDialog(dialog);
    else
        dialog.exec();
}
