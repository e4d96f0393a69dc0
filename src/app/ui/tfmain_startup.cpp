/*
 * Runs the main window's start-up and shutdown. FormCreate steps through the checks, loading and
 * hook calls in a fixed order, and turns a failure into one message and a false result. Second
 * starts send macros that DDEExecuteMacro turns into opening files, raising the window or showing
 * the about box. The firstPaint signal is emitted once, after the first paint that happens while
 * no hold is in effect. Closing first asks about unsaved documents; FormDestroy then saves recent
 * files, window placement, toolbar positions and search options exactly once. restoreStored and
 * saveStored keep the geometry and visibility flags under the "Stored" key.
 */
#include "app/settings.h"
#include "app/startup.h"
#include "app/ui/tfmain.h"
#include "common/config.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "documents/documentlist.h"
#include "documents/recentfiles.h"
#include "documents/ui/applyeditoroptions.h"
#include "documents/ui/tfunsaved.h"
#include "platform/handoffchannel.h"
#include "platform/registrystore.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include <Qsci/qsciscintilla.h>

namespace {

// A step of the start-up sequence: any failure becomes one with the step's text.
template<typename F>
void guarded(const char16_t *failureText, F f)
{
    // StartupFailure passes through unchanged so its own text survives; any other exception
    // becomes a TLError carrying this step's text.
    try {
        f();
    } catch (const StartupFailure &) {
        throw;
    } catch (...) {
        throw TLError(QString::fromUtf16(failureText));
    }
}

QString storedKey()
{
    return settingsKey(QStringLiteral("Stored"));
}

} // namespace

bool Tfmain::FormCreate(const QStringList &args, const std::function<void(const QString &)> &splash)
{
    auto status = [&](const char16_t *text) {
        if (splash)
            splash(QString::fromUtf16(text));
    };
    try {
        // Untitled numbering restarts at 1 for this session.
        m_documents->UntitledCounter = 1;
        // A missing installation part is reported, but start-up continues.
        const QString missing = CheckInstallation(m_programFolder);
        if (!missing.isEmpty())
            Dialogs::instance().message(QStringLiteral("Fehler"), missing, DlgIcon::Error, DlgButton::Ok);

        status(u"Lade Einstellungen...");
        // Set before LoadSettings so that loading can already reapply editor options to open
        // sheets.
        startupHooks.settings.applyEditorOptionsToAll = [this] { ApplyEditorOptionsToAll(); };
        const LoadResult loaded = LoadSettings(m_programFolder, startupHooks.settings);
        firstRun = loaded.firstRun;

        status(u"Erstelle Dateiverknüpfungen...");
        if (startupHooks.registerFileTypes)
            startupHooks.registerFileTypes();

        // Stored toolbar places are restored before ApplySettings runs.
        RestoreToolbarPositions();

        status(u"Einstellungen zuweisen...");
        installPaletteColorResolver();
        ApplySettings();

        // The recent-files list must be loaded before openInitialDocuments, whose recentFiles hook
        // reads it.
        guarded(u"Laden der History fehlgeschlagen.", [] { RecentFileList().load(); });

        status(u"Interne Browser laden...");
        if (startupHooks.createBrowsers)
            startupHooks.createBrowsers();
        // Once the browsers exist, the browser panel is hidden and the editor tabs are shown.
        m_pbrowser->hide();
        m_tabs->show();

        ApplyEditorOptionsToAll();

        status(u"Erstelle Elementpalette...");
        guarded(u"Fehler beim Erstellen der Elementpalette.", [this] {
            if (startupHooks.buildPalette)
                startupHooks.buildPalette();
        });

        // Window placement is restored only when the user chose to store it; otherwise the default
        // geometry stays.
        if (AppConfig.StoreWindowPosition)
            restoreStored();

        if (startupHooks.updateProjectUI)
            startupHooks.updateProjectUI();

        status(u"Lade Syntaxhighlighting...");
        guarded(u"Fehler beim Initialisieren des Syntaxhighlighting.", [this] { fillHighlighterMenu(); });

        status(u"Lade HTML Datenbank...");
        guarded(u"Laden der HTML Datenbank fehlgeschlagen.", [this] {
            if (startupHooks.loadHtmlDatabase)
                startupHooks.loadHtmlDatabase();
        });
        if (startupHooks.loadSpecialCharacters)
            startupHooks.loadSpecialCharacters();

        status(u"Lade externe Programme...");
        guarded(u"Die externen Programme konnte nicht geladen werden.", [this] {
            if (startupHooks.loadTools)
                startupHooks.loadTools();
        });
        status(u"Lade Plugins...");
        guarded(u"Beim Laden der Plugins ist ein Fehler aufgetreten.", [this] {
            if (startupHooks.loadPlugins)
                startupHooks.loadPlugins();
        });
        if (startupHooks.loadAutocorrect)
            startupHooks.loadAutocorrect();
        if (startupHooks.loadFavorites)
            startupHooks.loadFavorites();
        if (startupHooks.loadCodeTemplates)
            startupHooks.loadCodeTemplates();

        // Documents open last, after highlighters, plugins and templates are in place.
        guarded(u"Unbekannter Fehler beim Anlegen des Puffers.", [&] { openInitialDocuments(args); });

        UpdateTitle();
        QApplication::restoreOverrideCursor();
        return true;
    } catch (const TLError &e) {
        // An empty TLError message gives the generic text. "\r\r" puts the step's message two
        // lines below the heading.
        const QString text = e.message().isEmpty()
            ? QStringLiteral("Beim Laden von Tagloom ist ein unbekannter Fehler aufgetreten.")
            : QStringLiteral("Beim Laden von Tagloom ist ein Fehler aufgetreten!\r\rMeldung: ")
                  + e.message();
        Dialogs::instance().message(QStringLiteral("Tagloom"), text, DlgIcon::Error, DlgButton::Ok);
        return false;
    } catch (...) {
        // Anything a step lets through still ends the start with a message.
        Dialogs::instance().message(QStringLiteral("Tagloom"),
                                    QStringLiteral("Beim Laden von Tagloom ist ein unbekannter Fehler aufgetreten."),
                                    DlgIcon::Error, DlgButton::Ok);
        return false;
    }
}

void Tfmain::openInitialDocuments(const QStringList &args)
{
    InitialDocumentHooks hooks;
    // Both open routes go through openFilesHook. While it is unset, requests to open files do
    // nothing.
    hooks.openFiles = [this](const QStringList &files) {
        if (openFilesHook)
            openFilesHook(files);
    };
    hooks.openFile = [this](const QString &file) {
        if (openFilesHook)
            openFilesHook({file});
    };
    hooks.sheetCount = [this] { return m_documents->SheetCount(); };
    hooks.newUntitled = [this] { m_documents->NewUntitledSheet(); };
    hooks.newUntitledWithText = [this](const QString &text) { m_documents->NewUntitledSheet(text); };
    hooks.recentFiles = [] { return RecentFileList().items(); };
    hooks.projectTemplateText = projectTemplateText;
    hooks.openStandardProject = openStandardProject;
    OpenInitialDocuments(args, hooks);
}

void Tfmain::fillHighlighterMenu()
{
    QMenu *menu = m_menus.value(QStringLiteral("miHighlighter"));
    menu->clear();
    // A QActionGroup is exclusive by default, so exactly one highlighter stays checked.
    auto *group = new QActionGroup(menu);
    for (int i = 0; i < kHighlighterCount; ++i) {
        QAction *a = menu->addAction(QString::fromUtf16(HighlighterTable[i].caption));
        // The object name "miHighlighter<i>" is what updateMenuStates looks up to check the active
        // sheet's highlighter. The "wired" property keeps these items enabled after
        // disableUnwired.
        a->setObjectName(QStringLiteral("miHighlighter%1").arg(i));
        a->setCheckable(true);
        a->setProperty("wired", true);
        group->addAction(a);
        m_actions.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, i] {
            if (TTLEditorSheet *sheet = ActiveSheet())
                sheet->SetHighlighter(i);
        });
        if (HighlighterTable[i].separatorAfter)
            menu->addSeparator();
    }
}

void Tfmain::DDEExecuteMacro(const QString &macro)
{
    MacroActions actions;
    actions.showAbout = [this] {
        // The about box opens only when its item exists and is enabled.
        if (QAction *about = m_actions.value(QStringLiteral("miAbout")); about && about->isEnabled())
            about->trigger();
    };
    actions.openFile = [this](const QString &path) {
        // Opening runs through runCommand, so a TLError from a file sent by a second start is
        // shown once and does not escape to the caller.
        runCommand([&] {
            if (openFilesHook)
                openFilesHook({path});
        });
    };
    actions.activate = [this] {
        // A minimized window is restored before it is raised and activated.
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    };
    ::DDEExecuteMacro(macro, actions);
}

bool Tfmain::startHandoffServer()
{
    return startHandoffServer(nullptr);
}

bool Tfmain::startHandoffServer(std::unique_ptr<HandoffServer> server)
{
    // Without a new server, one already held is kept and counts as started.
    if (!server && m_handoff)
        return true; // main() opened it before the window existed
    // A server passed in is assumed to be listening already, so listen is called only on a newly
    // created one. The handler is set in both cases, so macros it has queued reach
    // DDEExecuteMacro.
    const bool listening = server != nullptr;
    m_handoff = server ? std::move(server) : std::make_unique<HandoffServer>(kServiceName, kTopicName, nullptr);
    m_handoff->setHandler([this](const QString &m) { DDEExecuteMacro(m); });
    return listening || m_handoff->listen();
}

void Tfmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Focus goes to the active editor each time the window is shown.
    if (QsciScintilla *e = activeEditor())
        e->setFocus();
}

void Tfmain::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (m_firstPaintDone)
        return;
    // While held, the paint is only noted; setFirstPaintHeld emits the signal once the hold is
    // released.
    if (m_firstPaintHeld) {
        m_paintedWhileHeld = true;
        return;
    }
    // Marked done before emitting, so later paints do nothing. The queued emission fires after
    // this paint has finished.
    m_firstPaintDone = true;
    // After this paint: tip of the day, news and update checks.
    QMetaObject::invokeMethod(this, [this] { Q_EMIT firstPaint(); }, Qt::QueuedConnection);
}

void Tfmain::setFirstPaintHeld(bool held)
{
    m_firstPaintHeld = held;
    // Releasing the hold emits firstPaint only if a paint happened while held. Otherwise the next
    // paintEvent emits it.
    if (held || m_firstPaintDone || !m_paintedWhileHeld)
        return;
    m_firstPaintDone = true;
    QMetaObject::invokeMethod(this, [this] { Q_EMIT firstPaint(); }, Qt::QueuedConnection);
}

void Tfmain::closeEvent(QCloseEvent *event)
{
    // A second close during shutdown is accepted without asking again.
    if (m_closing) {
        event->accept();
        return;
    }
    // When QueryUnsaved returns false, for example after a cancel, the window stays open.
    if (!m_documents->QueryUnsaved()) {
        event->ignore();
        return;
    }
    m_closing = true;
    // Later starts wait for this one to end and then start on their own,
    // instead of handing files to a window that is going away.
    m_handoff.reset();
    // Hiding and processing events take the window off screen before the slower shutdown work
    // begins.
    hide();
    QApplication::processEvents();
    event->accept();
    FormDestroy();
}

void Tfmain::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    for (int i = 0; i < m_documents->SheetCount(); ++i) {
        TTLEditorSheet *s = m_documents->SheetAt(i);
        // Files of open sheets that exist on disk enter the recent list before it is saved.
        if (s->HasDiskFile)
            RecentFileList().add(s->FileName);
    }
    if (shutdownHooks.closeProject)
        shutdownHooks.closeProject();
    RecentFileList().save();
    // Cleared before CloseEverything, so closing the sheets does not add to the recent list after
    // it has been saved.
    m_documents->addRecentFile = nullptr;
    m_documents->CloseEverything();
    if (shutdownHooks.unloadPlugins)
        shutdownHooks.unloadPlugins();
    saveStored();
    SaveToolbarPositions();
    WriteSearchOptions();
    WriteFMMask();
    if (shutdownHooks.shutdownFileManager)
        shutdownHooks.shutdownFileManager();
    // Released again here, because FormDestroy can also be reached without closeEvent having reset
    // it.
    m_handoff.reset();
}

void Tfmain::restoreStored()
{
    RegistryStore &reg = RegistryStore::instance();
    const QString key = storedKey();
    if (!reg.keyExists(Hive::CurrentUser, key))
        return;
    auto num = [&](const char *name) {
        return reg.readDWord(Hive::CurrentUser, key, QLatin1String(name));
    };
    const auto x = num("Left"), y = num("Top"), w = num("Width"), h = num("Height");
    // Geometry is applied only when all four values are present. The values are reinterpreted as
    // signed, so a window left of or above the primary screen keeps its negative coordinates.
    if (x && y && w && h) {
        QRect r{qint32(*x), qint32(*y), qint32(*w), qint32(*h)};
        // A placement from a screen that is gone is pulled back onto this one.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect avail = screen->availableGeometry();
            // If the rectangle does not touch the primary screen's available area, it keeps its
            // size but moves to that area's top-left corner.
            if (!avail.intersects(r))
                r.moveTopLeft(avail.topLeft());
        }
        setGeometry(r);
    }
    // State 2 means maximized; saveStored writes 2 or 0.
    if (auto st = num("State"); st && *st == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    // Missing flags fall back to their default; any stored nonzero value means true.
    auto flag = [&](const char *name, bool def) {
        const auto v = num(name);
        return v ? *v != 0 : def;
    };
    statusBar()->setVisible(flag("StatusBar", true));
    m_side->setVisible(flag("FileManagerVisible", true));
    // The side pane gets the stored width and the editor side gets the rest of the wider of
    // splitter and window. For example, a total of 1000 and a stored width of 250 give sizes {750,
    // 250}.
    if (auto sw = num("FileManagerWidth"); sw && *sw > 0) {
        const int total = qMax(m_splitterRight->width(), width());
        m_splitterRight->setSizes({total - int(*sw), int(*sw)});
    }
    for (QToolBar *b : std::as_const(m_bandOrder))
        b->setVisible(flag(qPrintable(b->objectName() + QStringLiteral(".visible")), true));
    if (QAction *ac = m_actions.value(QStringLiteral("miAutoCorrect")))
        ac->setChecked(flag("AutoCorrect", true));
}

void Tfmain::saveStored()
{
    // The normal geometry is stored when valid, so a maximized window keeps its restored size and
    // the "State" value alone brings back the maximized state.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    RegistryStore::instance().update(Hive::CurrentUser, [&](HiveData &d) {
        const QString key = storedKey();
        auto put = [&](const QString &name, qint32 v) {
            d.setValue(key, RegValue{name, RegValue::DWord, {}, quint32(v)});
        };
        put(QStringLiteral("Left"), r.x());
        put(QStringLiteral("Top"), r.y());
        put(QStringLiteral("Width"), r.width());
        put(QStringLiteral("Height"), r.height());
        // Booleans are stored as 1 or 0 DWORDs, matching the flag reader in restoreStored.
        put(QStringLiteral("State"), isMaximized() ? 2 : 0);
        put(QStringLiteral("StatusBar"), statusBar()->isVisibleTo(this));
        put(QStringLiteral("FileManagerVisible"), m_side->isVisibleTo(this));
        put(QStringLiteral("FileManagerWidth"), m_side->width());
        for (QToolBar *b : std::as_const(m_bandOrder))
            put(b->objectName() + QStringLiteral(".visible"), b->isVisibleTo(this));
        if (QAction *ac = m_actions.value(QStringLiteral("miAutoCorrect")))
            put(QStringLiteral("AutoCorrect"), ac->isChecked());
        return true;
    });
}
