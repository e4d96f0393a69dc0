/*
 * Runs the preview inside the main window. The constructor puts a PreviewSurface with an exit
 * button into the window's "pbrowser" panel. ShowPreview saves first when configured, swaps the
 * editor tabs for that panel through SwitchPreviewPane, and points the active browser at the
 * document's file or at a preview file it writes. While the pane shows, the editing menus and the
 * palette are disabled. The disabled items are kept in m_disabled, so leaving the preview
 * re-enables only those. A separate Tfinternviewwindow is created on first use and reloads in
 * place when the document it shows is saved.
 */
#include "app/ui/internalpreview.h"

#include "app/ui/tfmain.h"
#include "common/config.h"
#include "common/paths.h"
#include "documents/documentlist.h"
#include "documents/openfiles.h"
#include "documents/savefiles.h"
#include "documents/ui/tfopenurl.h"
#include "preview/previewaddress.h"
#include "preview/previewfile.h"
#include "preview/ui/previewsurface.h"
#include "preview/ui/tfinternviewwindow.h"
#include "preview/ui/tpreviewbrowser.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include <memory>

namespace {

// The place of the preview beside the editor tabs.
QWidget *panelOf(Tfmain &window)
{
    // Looked up by object name; the result is null if the window has no such child.
    return window.findChild<QWidget *>(QStringLiteral("pbrowser"));
}

} // namespace

InternalPreview::InternalPreview(Tfmain &window)
    : QObject(&window)
    , m_main(window)
{
    QWidget *panel = panelOf(window);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pane = new PreviewSurface(false, panel);
    layout->addWidget(m_pane);
    QToolBar *bar = m_pane->toolbar();
    bar->addSeparator();
    QAction *exit = bar->addAction(panel->style()->standardIcon(QStyle::SP_DialogCloseButton),
                                   QStringLiteral("Vorschau beenden"));
    exit->setObjectName(QStringLiteral("tbbrowserexit"));
    // The exit button returns to mode 0, the editor tabs.
    connect(exit, &QAction::triggered, this, [this] { ShowPreview(0); });
    m_pane->titleChanged = [this](int, const QString &title) {
        // A title is passed to the window only while the pane is showing.
        if (m_mode != 0)
            m_main.UpdateTitle(title);
    };
    m_pane->loadInEditor = [this](const LoadAddressAction &a) { loadInEditor(a); };
}

// The preview lives as long as the main window: its end is the program's end,
// and the preview files written meanwhile go with it.
InternalPreview::~InternalPreview()
{
    RemoveWrittenPreviewFiles();
}

Tfinternviewwindow *InternalPreview::previewWindow() const
{
    return m_window;
}

void InternalPreview::CreateInternalBrowsers()
{
    // Because of the short circuit, a browser is created only when the settings enable it.
    m_ieAvailable = AppConfig.UseIEPreview && m_pane->createBrowser(PreviewSurface::IE);
    m_mozillaAvailable = AppConfig.UseMozillaPreview && m_pane->createBrowser(PreviewSurface::Mozilla);
    UpdatePreviewCommands();
}

void InternalPreview::UpdatePreviewCommands()
{
    m_main.action(QStringLiteral("miIEPreview"))->setEnabled(m_ieAvailable);
    m_main.action(QStringLiteral("miMozillaPreview"))->setEnabled(m_mozillaAvailable);
}

void InternalPreview::BuildUserSizeMenu()
{
    m_pane->BuildUserSizeMenu(AppConfig.UserPreviewSizes);
    // The separate window exists only after the first miPreviewWindowClick.
    if (m_window)
        m_window->surface()->BuildUserSizeMenu(AppConfig.UserPreviewSizes);
}

void InternalPreview::SetEditingCommandsEnabled(bool enabled)
{
    // The items' keys work without their menu, so the items themselves are
    // switched off too; only those this switched off come back.
    std::function<void(QMenu *)> each = [&](QMenu *m) {
        for (QAction *a : m->actions()) {
            if (QMenu *sub = a->menu()) {
                each(sub);
            } else if (!enabled && a->isEnabled()) {
                a->setEnabled(false);
                m_disabled.append(a);
            }
        }
    };
    for (const char *id : {"miFormat", "miElements", "miInsert", "miEdit", "miPalette"}) {
        if (QMenu *m = m_main.menu(QLatin1String(id))) {
            // The menu's own entry in the menu bar is toggled as well.
            m->menuAction()->setEnabled(enabled);
            if (!enabled)
                each(m);
        }
    }
    if (enabled) {
        // The QPointers skip actions deleted while the preview was showing.
        for (const QPointer<QAction> &a : std::as_const(m_disabled))
            if (a)
                a->setEnabled(true);
        m_disabled.clear();
        m_main.tabeditorsChange();
    }
    if (QToolBar *palette = m_main.toolbar(QStringLiteral("tcpalette")))
        palette->setEnabled(enabled);
}

void InternalPreview::saveBeforePreview()
{
    DocumentList &docs = m_main.documents();
    TTLEditorSheet *sheet = docs.ActiveSheet();
    // Only a modified sheet with a disk file is saved, and only when PreviewSave is set. Untitled
    // sheets reach the preview through a preview file instead.
    if (sheet && sheet->HasDiskFile && sheet->Modified && AppConfig.PreviewSave)
        SaveSheet(docs, docs.ActiveIndex());
}

QString InternalPreview::documentAddress()
{
    TTLEditorSheet *sheet = m_main.documents().ActiveSheet();
    if (!sheet)
        return {};
    if (sheet->HasDiskFile)
        return sheet->FileName;
    // The untitled sheet's text is written under its caption in the preview folder; the destructor
    // removes these files.
    return WritePreviewFile(m_main.programFolder() + QStringLiteral("../preview/"), sheet->Caption(),
                            sheet->editor().text());
}

void InternalPreview::ShowPreview(int mode)
{
    saveBeforePreview();
    SwitchPreviewPane(mode);
    // SwitchPreviewPane may have forced mode 0; nothing is loaded then.
    if (m_mode == 0)
        return;
    m_pane->fillPane();
    const QString address = documentAddress();
    // home is set to the document's address before navigation starts.
    m_pane->home = address;
    if (TPreviewBrowser *b = m_pane->current())
        b->navigateToFile(address);
}

void InternalPreview::SwitchPreviewPane(int mode)
{
    // Mode 1 needs the Mozilla browser and mode 2 the IE browser; any other case falls back to 0.
    // For example, a request for 2 with only Mozilla created gives 0, and the editor stays.
    if (!m_pane->browser(PreviewSurface::IE) && !m_pane->browser(PreviewSurface::Mozilla))
        mode = 0;
    if ((mode == 1 && !m_pane->browser(PreviewSurface::Mozilla))
        || (mode == 2 && !m_pane->browser(PreviewSurface::IE)))
        mode = 0;
    // The separate window is hidden while the pane shows.
    if (mode != 0 && m_window && m_window->isVisible())
        m_window->hide();
    TPreviewBrowser *ie = m_pane->browser(PreviewSurface::IE);
    // The IE browser is blanked unless it is the one being shown.
    if (mode != 2 && ie)
        ie->setUrl(QUrl(QStringLiteral("about:blank")));
    if (mode == 0) {
        m_mode = 0;
        m_pane->setActive(-1);
        panelOf(m_main)->hide();
        m_main.editorTabs()->show();
        if (QsciScintilla *e = m_main.activeEditor())
            e->setFocus(Qt::OtherFocusReason);
        SetEditingCommandsEnabled(true);
        return;
    }
    m_pane->setActive(mode == 1 ? PreviewSurface::Mozilla : PreviewSurface::IE);
    panelOf(m_main)->show();
    m_main.editorTabs()->hide();
    m_mode = mode;
    // The checks above guarantee a browser for the chosen mode.
    m_pane->current()->setFocus(Qt::OtherFocusReason);
    SetEditingCommandsEnabled(false);
}

void InternalPreview::miPreviewWindowClick()
{
    // The pane is closed first, so the editor is back behind the separate window.
    if (m_mode != 0)
        ShowPreview(0);
    saveBeforePreview();
    if (!m_window) {
        m_window = new Tfinternviewwindow(&m_main);
        m_window->surface()->BuildUserSizeMenu(AppConfig.UserPreviewSizes);
        m_window->surface()->loadInEditor = [this](const LoadAddressAction &a) { loadInEditor(a); };
    }
    // If no browser can be prepared, nothing is shown.
    if (!m_window->prepareBrowsers(AppConfig.UseIEPreview, AppConfig.UseMozillaPreview))
        return;
    m_window->showAddress(documentAddress());
}

bool InternalPreview::showFile(const QString &path)
{
    // IE is preferred when both browsers exist.
    const int mode = m_ieAvailable ? 2 : m_mozillaAvailable ? 1 : 0;
    if (mode == 0)
        return false;
    SwitchPreviewPane(mode);
    m_pane->fillPane();
    m_pane->home = path;
    m_pane->current()->navigateToFile(path);
    return true;
}

void InternalPreview::documentSaved(const QString &fileName)
{
    // Acts only when the window is visible and shows the saved file, compared with SamePath.
    if (!m_window || !m_window->isVisible() || !SamePath(m_window->lastAddress(), fileName))
        return;
    TPreviewBrowser *b = m_window->surface()->current();
    if (!b)
        return;
    // Reload in place: the reader keeps the spot they were looking at.
    QPointer<TPreviewBrowser> guard(b);
    // The scroll position arrives asynchronously, so the guard checks that the browser still
    // exists.
    b->scrollPosition([guard](int y) {
        if (!guard)
            return;
        // The shared connection lets the slot disconnect itself, so the position is restored after
        // the first finished load only.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(guard, &QWebEngineView::loadFinished, guard, [guard, y, once] {
            QObject::disconnect(*once);
            guard->setScrollPosition(y);
        });
        guard->reload();
    });
}

void InternalPreview::loadInEditor(const LoadAddressAction &action)
{
    DocumentList &docs = m_main.documents();
    // Kinds other than OpenFile and OpenWebPage are ignored.
    if (action.kind == LoadAddressAction::OpenFile) {
        OpenFiles(docs, {action.target});
    } else if (action.kind == LoadAddressAction::OpenWebPage) {
        Tfopenurl dlg(docs, &m_main);
        dlg.cbaddress->setEditText(action.target);
        dlg.exec();
    }
}
