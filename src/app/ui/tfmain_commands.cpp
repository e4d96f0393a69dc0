/*
 * Wires the main window's menu items, shortcuts and toolbar toggles to their commands, and keeps
 * the menus' check marks and enabled states matching the active editor and window. Handlers
 * registered through connectCommands or wire carry a "wired" property and run through runCommand;
 * after the event loop turns once, disableUnwired greys out every plain item still unmarked.
 * Bookmarks use the active editor's markers 0–9; HasBookmark, SetBookmark and GotoBookmark find
 * and place them, and dispatchSharedKey lets a set bookmark take Ctrl+3 and Ctrl+6. ApplySettings
 * pushes the configuration into the frame, and the toolbar-position methods read and write each
 * band's left and top under the "Toolbars" key.
 */
#include "app/settings.h"
#include "app/ui/tfmain.h"
#include "app/ui/tooltippolicy.h"
#include "common/config.h"
#include "common/dialogs.h"
#include "documents/documentlist.h"
#include "documents/recentfiles.h"
#include "documents/ui/applyeditoroptions.h"
#include "documents/ui/ttleditorpage.h"
#include "platform/registrystore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include <Qsci/qsciscintilla.h>

namespace {
// Bookmark N lives on marker N; the markers carry no symbol of their own.
constexpr int kBookmarkMarkerBase = 0;

// With a selection the selected lines move as a block, even when the selection
// lies inside one line (the control's own tab would replace it); without one,
// the control's tab and shift-tab.
void indentBlock(QsciScintilla *e, bool forwards)
{
    // With no selection, the control's own tab or back-tab handles caret and indentation.
    if (!e->hasSelectedText()) {
        e->SendScintilla(forwards ? QsciScintillaBase::SCI_TAB : QsciScintillaBase::SCI_BACKTAB);
        return;
    }
    // Selection bounds are line/index pairs, whatever direction the selection was made in.
    int fromLine = 0, fromIndex = 0, toLine = 0, toIndex = 0;
    e->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
    // A selection that ends at the start of a line does not take that line.
    if (toLine > fromLine && toIndex == 0)
        --toLine;
    // One undo action, so a single undo reverts the indentation of every selected line.
    e->beginUndoAction();
    for (int line = fromLine; line <= toLine; ++line) {
        if (forwards)
            e->indent(line);
        else
            e->unindent(line);
    }
    e->endUndoAction();
}
}

void Tfmain::connectCommands()
{
    // Helper for frame commands: it marks the action as wired so disableUnwired leaves it enabled,
    // and sends each trigger through runCommand so a TLError is shown once. The assertion requires
    // every id used here to exist in m_actions.
    auto on = [this](const char *id, auto handler) {
        QAction *a = m_actions.value(QLatin1String(id));
        Q_ASSERT(a);
        a->setProperty("wired", true);
        connect(a, &QAction::triggered, this, [this, handler] { runCommand(handler); });
    };

    on("miExit", [this] { close(); });
    on("miclose", [this] { m_documents->CloseActiveSheet(); });
    on("micloseall", [this] { m_documents->CloseAllSheets(); });
    on("miNextEditor", [this] { m_documents->NextEditor(); });
    on("miPrevEditor", [this] { m_documents->PreviousEditor(); });
    on("miSelectionAsNewFile", [this] { m_documents->SelectionAsNewFile(); });

    on("miUndo", [this] { if (auto *e = activeEditor()) e->undo(); });
    on("miRedo", [this] { if (auto *e = activeEditor()) e->redo(); });
    on("miCut", [this] { if (auto *e = activeEditor()) e->cut(); });
    on("miCopy", [this] { if (auto *e = activeEditor()) e->copy(); });
    // With a pasteFilter set, the clipboard text is converted and replaces the selection (it
    // inserts at the caret when nothing is selected). Without one, the control's own paste runs.
    on("miPaste", [this] {
        QsciScintilla *e = activeEditor();
        if (!e)
            return;
        if (pasteFilter) {
            const QString text = pasteFilter(QApplication::clipboard()->text());
            e->replaceSelectedText(text);
        } else {
            e->paste();
        }
    });
    // Flags 0 refresh status-dependent state without naming a changed field, so items that depend
    // on the clipboard are updated.
    on("miClearClipboard", [this] {
        QApplication::clipboard()->clear();
        ActiveEditorStatusChange(0);
    });
    on("miSelectAll", [this] { if (auto *e = activeEditor()) e->selectAll(); });
    on("miDeleteSelection", [this] { if (auto *e = activeEditor()) e->removeSelectedText(); });
    on("miDeleteLine", [this] {
        if (auto *e = activeEditor())
            e->SendScintilla(QsciScintillaBase::SCI_LINEDELETE);
    });
    on("miIndent", [this] { if (auto *e = activeEditor()) indentBlock(e, true); });
    on("miOutdent", [this] { if (auto *e = activeEditor()) indentBlock(e, false); });
    // The item's checked state has already toggled when triggered fires, so it becomes the
    // editor's new read-only state. sfAll then refreshes every status panel.
    on("miReadOnly", [this] {
        if (auto *e = activeEditor()) {
            e->setReadOnly(m_actions.value(QStringLiteral("miReadOnly"))->isChecked());
            ActiveEditorStatusChange(sfAll);
        }
    });

    // Bookmark items are connected directly, without "wired" and without runCommand.
    // disableUnwired skips them by their object-name prefix, and updateMenuStates enables or
    // disables them.
    for (int n = 0; n < 10; ++n) {
        connect(m_actions.value(QStringLiteral("miSetBookmark%1").arg(n)), &QAction::triggered,
                this, [this, n] { SetBookmark(n); });
        connect(m_actions.value(QStringLiteral("miGotoBookmark%1").arg(n)), &QAction::triggered,
                this, [this, n] { GotoBookmark(n); });
    }
    // Ctrl+3 and Ctrl+6 are separate shortcuts so dispatchSharedKey can choose between the
    // bookmark jump and sharedKeyFallback. For example, Ctrl+3 jumps when bookmark 3 is set and
    // goes to the fallback otherwise.
    for (int digit : {3, 6}) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + digit)), this);
        connect(shortcut, &QShortcut::activated, this, [this, digit] { dispatchSharedKey(digit); });
    }

    on("miStatusBar", [this] {
        statusBar()->setVisible(m_actions.value(QStringLiteral("miStatusBar"))->isChecked());
    });
    // Each View item is paired with the band it shows or hides. updateMenuStates uses the same
    // pairs to set the check marks.
    const std::pair<const char *, const char *> bandItems[] = {
        {"miTbFile", "tbfile"},         {"miTbEdit", "tbedit"}, {"miTbView", "tbview"},
        {"miTbDocument", "tbdocument"}, {"miTbProject", "tbproject"},
        {"miTbHelp", "tbhelp"},         {"miTbPalette", "tcpalette"},
    };
    for (const auto &[item, band] : bandItems) {
        QAction *a = m_actions.value(QLatin1String(item));
        QToolBar *b = m_toolbars.value(QLatin1String(band));
        a->setProperty("wired", true);
        // The connection's context is the band, so it is dropped if the band is destroyed.
        connect(a, &QAction::triggered, b, [a, b] { b->setVisible(a->isChecked()); });
    }
    on("miToolbarsReset", [this] { ResetToolbarPositions(); });
    on("miShowFileManager", [this] {
        m_side->setVisible(m_actions.value(QStringLiteral("miShowFileManager"))->isChecked());
    });
    // Help pages are looked up in a data folder beside the program folder, which ends in "/".
    on("miIncludeHelp", [this] { ShowHelpPage(m_programFolder + QStringLiteral("../data/includev2.html")); });
    on("miShortcuts", [this] { ShowHelpPage(m_programFolder + QStringLiteral("../data/shortcuts.html")); });
    on("miHistory", [this] { ShowHelpPage(m_programFolder + QStringLiteral("../data/history.html")); });
    on("miDonate", [this] { ShowHelpPage(m_programFolder + QStringLiteral("../data/donate.html")); });

    // Menus refresh their marks when they open.
    connect(m_menus.value(QStringLiteral("miView")), &QMenu::aboutToShow, this, &Tfmain::updateMenuStates);
    // Bookmark and view marks depend on the active editor, so they are recomputed each time one of
    // these menus opens rather than tracked continuously.
    connect(m_menus.value(QStringLiteral("miDocument")), &QMenu::aboutToShow, this, &Tfmain::updateMenuStates);
    connect(m_menus.value(QStringLiteral("miSetBookmark")), &QMenu::aboutToShow, this, &Tfmain::updateMenuStates);
    connect(m_menus.value(QStringLiteral("miGotoBookmark")), &QMenu::aboutToShow, this, &Tfmain::updateMenuStates);

    // Everything not wired here or by a later part stays visible and disabled.
    QMetaObject::invokeMethod(this, [this] { disableUnwired(); }, Qt::QueuedConnection);
}

// An item counts as wired once connectCommands, fillHighlighterMenu or wire sets its property.
// Items that open submenus are left alone, so their menus stay reachable. It finishes by
// refreshing the status of the active editor.
void Tfmain::disableUnwired()
{
    for (QAction *a : std::as_const(m_actions)) {
        if (a->menu())
            continue;
        if (!a->property("wired").toBool() && !a->objectName().startsWith(u"miSetBookmark")
            && !a->objectName().startsWith(u"miGotoBookmark"))
            a->setEnabled(false);
    }
    ActiveEditorStatusChange(sfAll);
}

// An id not found in m_actions is ignored. Because it enables the item itself, wire also works
// when called after disableUnwired has run.
void Tfmain::wire(const QString &id, const std::function<void()> &handler)
{
    QAction *a = m_actions.value(id);
    if (!a)
        return;
    a->setProperty("wired", true);
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [this, handler] { runCommand(handler); });
}

// Goto items are enabled only for bookmarks that exist, and set items are checked for them.
// isVisibleTo(this) reports visibility relative to the window, so the marks are right even when
// the window itself is hidden.
void Tfmain::updateMenuStates()
{
    for (int n = 0; n < 10; ++n) {
        const bool set = HasBookmark(n);
        m_actions.value(QStringLiteral("miGotoBookmark%1").arg(n))->setEnabled(set);
        m_actions.value(QStringLiteral("miSetBookmark%1").arg(n))->setChecked(set);
    }
    m_actions.value(QStringLiteral("miStatusBar"))->setChecked(statusBar()->isVisible());
    const std::pair<const char *, const char *> bandItems[] = {
        {"miTbFile", "tbfile"},         {"miTbEdit", "tbedit"}, {"miTbView", "tbview"},
        {"miTbDocument", "tbdocument"}, {"miTbProject", "tbproject"},
        {"miTbHelp", "tbhelp"},         {"miTbPalette", "tcpalette"},
    };
    for (const auto &[item, band] : bandItems)
        m_actions.value(QLatin1String(item))
            ->setChecked(m_toolbars.value(QLatin1String(band))->isVisibleTo(this));
    m_actions.value(QStringLiteral("miShowFileManager"))->setChecked(m_side->isVisibleTo(this));
    if (TTLEditorSheet *sheet = ActiveSheet()) {
        // The highlighter item may not exist (for example if the menu was never filled), so it is
        // looked up with a null check.
        if (QAction *h = m_actions.value(QStringLiteral("miHighlighter%1").arg(sheet->HighlighterIndex)))
            h->setChecked(true);
        // FileFormat's integer value indexes this array: 0 is DOS, 1 is UNIX, 2 is Mac.
        const char *formats[] = {"miFormatDOS", "miFormatUNIX", "miFormatMac"};
        m_actions.value(QLatin1String(formats[int(sheet->FileFormat())]))->setChecked(true);
        m_actions.value(QLatin1String(sheet->XHTML ? "miModeXHTML" : "miModeHTML"))->setChecked(true);
        if (QsciScintilla *e = activeEditor())
            m_actions.value(QStringLiteral("miReadOnly"))->setChecked(e->isReadOnly());
        m_actions.value(QStringLiteral("miNoAutoSave"))->setChecked(!sheet->AutoSaveEnabled);
    }
    if (menuStatesUpdated)
        menuStatesUpdated();
}

bool Tfmain::HasBookmark(int n) const
{
    QsciScintilla *e = activeEditor();
    // markerFindNext returns the first line carrying the marker, or -1. For n = 3 the mask is 1 <<
    // 3 = 8.
    return e && e->markerFindNext(0, 1 << (kBookmarkMarkerBase + n)) >= 0;
}

void Tfmain::SetBookmark(int n)
{
    QsciScintilla *e = activeEditor();
    if (!e)
        return;
    const int marker = kBookmarkMarkerBase + n;
    int line = 0, col = 0;
    e->getCursorPosition(&line, &col);
    const int existing = e->markerFindNext(0, 1 << marker);
    e->markerDeleteAll(marker);
    if (existing != line)
        e->markerAdd(line, marker);
}

void Tfmain::GotoBookmark(int n)
{
    QsciScintilla *e = activeEditor();
    if (!e)
        return;
    const int line = e->markerFindNext(0, 1 << (kBookmarkMarkerBase + n));
    if (line >= 0) {
        // The jump goes to column 0 of the marked line and scrolls that line into view.
        e->setCursorPosition(line, 0);
        e->ensureLineVisible(line);
    }
}

void Tfmain::dispatchSharedKey(int digit)
{
    if (HasBookmark(digit))
        GotoBookmark(digit);
    else if (sharedKeyFallback)
        sharedKeyFallback(digit);
}

void Tfmain::ApplyEditorOptionsToAll()
{
    // Sheets with no page yet are skipped.
    for (int i = 0; i < m_documents->SheetCount(); ++i)
        if (TTLEditorPage *page = pageOf(m_documents->SheetAt(i)))
            ApplyEditorOptions(page->editor(), EditorOptions);
}

void Tfmain::ApplySettings()
{
    TooltipPolicy::instance().apply(AppConfig.ShowToolTips, AppConfig.ShowToolTipsNoPause);
    // A preview item is enabled only when a later part wired it and its browser path is set. An
    // empty path disables it even when it is wired.
    const std::pair<const char *, const QString *> browsers[] = {
        {"miPreviewIE", &AppConfig.BrowserIE},
        {"miPreviewNN", &AppConfig.BrowserNN},
        {"miPreviewO", &AppConfig.BrowserO},
    };
    for (const auto &[id, path] : browsers) {
        QAction *a = m_actions.value(QLatin1String(id));
        a->setEnabled(a->property("wired").toBool() && !path->isEmpty());
    }
    RecentFileList().applyMaximum();
    // Handle width is 9 pixels with enhanced splitters and 5 without.
    m_splitterRight->setHandleWidth(AppConfig.UseEnhancedSplitters ? 9 : 5);
    m_splitterStatus->setHandleWidth(AppConfig.UseEnhancedSplitters ? 9 : 5);
    m_menus.value(QStringLiteral("miPalette"))->menuAction()->setVisible(!AppConfig.HidePaletteMenu);
    UpdateTitle();
    // The "no autosave" item and the timer hook matter only while autosave is on. The setting is
    // in minutes and the hook takes milliseconds, so 5 becomes 300000.
    m_actions.value(QStringLiteral("miNoAutoSave"))->setVisible(AppConfig.AutoSave);
    if (AppConfig.AutoSave && autoSaveTimerChanged)
        autoSaveTimerChanged(AppConfig.AutoSaveTime * 60000);
    QAction *doc = m_actions.value(QStringLiteral("miHTMLDocumentation"));
    // The label depends on whether the configured documentation's folder contains
    // editorial/selfhtmlfaq.htm. With no documentation configured, the label is "SelfHTML".
    if (!AppConfig.HTMLDocumentation.isEmpty()) {
        const QString folder = QFileInfo(AppConfig.HTMLDocumentation).absolutePath();
        doc->setText(QFileInfo::exists(folder + QStringLiteral("/editorial/selfhtmlfaq.htm"))
                         ? QStringLiteral("SelfHTML")
                         : QStringLiteral("HTML Dokumentation"));
    } else {
        doc->setText(QStringLiteral("SelfHTML"));
    }
    for (int i = 0; i < m_documents->SheetCount(); ++i)
        m_documents->SheetAt(i)->ShowColorHints = !AppConfig.DisableColorHints;
    // settingsApplied runs before tabeditorsChange, so what a later part applies is already in
    // place when the editor-tab state is refreshed.
    if (settingsApplied)
        settingsApplied();
    tabeditorsChange();
}

void Tfmain::ShowHelpPage(const QString &path)
{
    // A missing file is reported as an error. An existing file that the internal preview does not
    // take, because the hook is unset or returns false, gives a warning.
    if (!QFileInfo::exists(path)) {
        showError(QStringLiteral("Fehler! Die Datei konnte nicht gefunden werden."));
        return;
    }
    if (showInInternalPreview && showInInternalPreview(path))
        return;
    showWarning(QStringLiteral("Diese Funktion kann nicht aufgerufen werden, da die interne "
                               "Vorschau nicht zur Verfügung steht!"));
}

namespace {
QString toolbarsKey()
{
    return settingsKey(QStringLiteral("Toolbars"));
}
} // namespace

void Tfmain::RestoreToolbarPositions()
{
    RegistryStore &reg = RegistryStore::instance();
    // With no stored key, the bands keep the layout they were built with.
    if (!reg.keyExists(Hive::CurrentUser, toolbarsKey()))
        return;
    // Bands without stored values take those of the band before them.
    struct Stored {
        QString name;
        int left, top;
    };
    QList<Stored> stored;
    int left = 0, top = 0;
    // Values are read as DWORDs and reinterpreted as signed, so negative positions written by
    // SaveToolbarPositions come back intact. A band missing a value inherits the previous band's
    // value, and the first band falls back to 0.
    for (QToolBar *b : std::as_const(m_bandOrder)) {
        const QString n = b->objectName();
        if (auto v = reg.readDWord(Hive::CurrentUser, toolbarsKey(), n + QStringLiteral(".left")))
            left = int(qint32(*v));
        if (auto v = reg.readDWord(Hive::CurrentUser, toolbarsKey(), n + QStringLiteral(".top")))
            top = int(qint32(*v));
        stored.append({n, left, top});
    }
    // Rows are the distinct tops, in order.
    QList<int> tops;
    // Each distinct top becomes a row, numbered in ascending order. For example, tops 0, 28, 0
    // give the sorted list [0, 28], so the bands land in rows 0, 1 and 0.
    for (const Stored &s : stored)
        if (!tops.contains(s.top))
            tops.append(s.top);
    std::sort(tops.begin(), tops.end());
    QHash<QString, BandPlace> places;
    for (const Stored &s : stored)
        places.insert(s.name, BandPlace{int(tops.indexOf(s.top)), s.left});
    layoutBands(places);
}

void Tfmain::ResetToolbarPositions()
{
    // Returns to the places noted when the bands were built.
    layoutBands(m_designed);
}

void Tfmain::SaveToolbarPositions()
{
    // Positions are the bands' pixel coordinates inside the window. Negative ints are stored as
    // their unsigned bit pattern, which RestoreToolbarPositions reads back as signed.
    RegistryStore::instance().update(Hive::CurrentUser, [this](HiveData &d) {
        d.createKey(toolbarsKey());
        for (QToolBar *b : std::as_const(m_bandOrder)) {
            const QString n = b->objectName();
            const int x = b->x();
            const int y = b->y();
            d.setValue(toolbarsKey(), RegValue{n + QStringLiteral(".left"), RegValue::DWord, {}, quint32(x)});
            d.setValue(toolbarsKey(), RegValue{n + QStringLiteral(".top"), RegValue::DWord, {}, quint32(y)});
        }
        return true;
    });
}
