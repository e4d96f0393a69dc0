/*
 * Builds and drives the main window: editor tabs with a hideable status pane beneath them, a side
 * tab panel, six status-bar labels, and menus and toolbars generated from the menu and toolbar
 * tables. Each command action is kept in m_actions by its id, and toolbar buttons and context-menu
 * proxies forward to those actions and mirror their enabled state. The DocumentList owns the
 * sheets; its signals create, remove and select the matching tab pages, and a tab click sets the
 * active index back on the list. Sheet switches, page status changes and Insert presses refresh
 * the labels and the editing actions through ActiveEditorStatusChange.
 */
#include "app/ui/tfmain.h"
#include "app/ui/programkeys.h"

#include "app/ui/commandicons.h"
#include "app/ui/menutable.h"
#include "common/config.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "documents/documentlist.h"
#include "documents/ui/applyeditoroptions.h"
#include "documents/ui/highlighters.h"
#include "documents/ui/scintillabuffer.h"
#include "documents/ui/ttleditorpage.h"
#include "platform/handoffchannel.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace {

// Calls `after` once the control has handled a plain press of `key`.
class KeyWatcher : public QObject
{
public:
    KeyWatcher(int key, QObject *parent, std::function<void()> after)
        : QObject(parent), m_key(key), m_after(std::move(after))
    {
    }

protected:
    // Never consumes the event, so the control still handles the key. The queued call runs after
    // that handling, when the new mode can be read. Any modifier other than the keypad flag
    // disqualifies the press.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *e = static_cast<QKeyEvent *>(event);
            if (e->key() == m_key && !(e->modifiers() & ~Qt::KeypadModifier))
                QMetaObject::invokeMethod(this, m_after, Qt::QueuedConnection);
        }
        return false;
    }

private:
    int m_key;
    std::function<void()> m_after;
};

} // namespace

Tfmain::Tfmain(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("fmain"));
    setWindowTitle(QStringLiteral("Tagloom"));
    setMinimumSize(160, 24);
    resize(800, 600);
    // The factory runs only when the list creates a buffer, after buildLayout has set m_tabs. The
    // new page is parented to the tab widget and hands out its buffer, which sheetCreated later
    // uses to find the page again.
    m_documents = std::make_unique<DocumentList>([this]() -> std::unique_ptr<EditorBuffer> {
        auto *page = new TTLEditorPage(m_tabs);
        return page->takeBuffer();
    });
    // buildToolbars looks up the actions that buildMenus registered, and connectDocuments uses
    // m_tabs and m_editorMenu, so this order must hold.
    buildLayout();
    buildMenus();
    buildToolbars();
    connectDocuments();
    connectCommands();
}

Tfmain::~Tfmain()
{
    if (!m_destroyed)
        FormDestroy();
}

void Tfmain::buildLayout()
{
    // A horizontal splitter holds the vertical editor/status splitter on the left and the side tab
    // panel on the right.
    m_splitterRight = new QSplitter(Qt::Horizontal, this);
    m_splitterRight->setObjectName(QStringLiteral("SplitterRight"));

    m_splitterStatus = new QSplitter(Qt::Vertical, m_splitterRight);
    m_splitterStatus->setObjectName(QStringLiteral("SplitterStatus"));
    m_peditor = new QWidget(m_splitterStatus);
    m_peditor->setObjectName(QStringLiteral("peditor"));
    auto *editorLayout = new QVBoxLayout(m_peditor);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(m_peditor);
    m_tabs->setObjectName(QStringLiteral("tabeditors"));
    m_tabs->setDocumentMode(true);
    // The browser panel shares the editor panel's layout and starts hidden.
    m_pbrowser = new QWidget(m_peditor);
    m_pbrowser->setObjectName(QStringLiteral("pbrowser"));
    m_pbrowser->hide();
    editorLayout->addWidget(m_tabs);
    editorLayout->addWidget(m_pbrowser);

    // The status pane: two result lists, one shown at a time, and the tab strip.
    m_pstatus = new QWidget(m_splitterStatus);
    m_pstatus->setObjectName(QStringLiteral("pstatus"));
    auto *statusLayout = new QVBoxLayout(m_pstatus);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(0);
    m_statusStack = new QStackedWidget(m_pstatus);
    m_lwSearch = new QTreeWidget(m_statusStack);
    m_lwSearch->setObjectName(QStringLiteral("lwSearch"));
    m_lwSearch->setHeaderLabels({QStringLiteral("Datei"), QStringLiteral("Zeile"),
                                 QStringLiteral("Position")});
    m_lwSearch->setRootIsDecorated(false);
    m_lwSyntaxCheck = new QTreeWidget(m_statusStack);
    m_lwSyntaxCheck->setObjectName(QStringLiteral("lwSyntaxCheck"));
    m_lwSyntaxCheck->setHeaderLabels({QStringLiteral("Typ"), QStringLiteral("Meldung"),
                                      QStringLiteral("Position")});
    m_lwSyntaxCheck->setRootIsDecorated(false);
    // Stack order matches the tab strip: index 0 is syntax errors and index 1 is search results.
    // Tab 2 has no page.
    m_statusStack->addWidget(m_lwSyntaxCheck);
    m_statusStack->addWidget(m_lwSearch);
    m_statusTabs = new QTabBar(m_pstatus);
    m_statusTabs->setObjectName(QStringLiteral("TabSet"));
    m_statusTabs->setShape(QTabBar::RoundedSouth);
    m_statusTabs->addTab(QStringLiteral("Syntaxfehler"));
    m_statusTabs->addTab(QStringLiteral("Suchergebnis"));
    m_statusTabs->addTab(QStringLiteral("Schließen"));
    statusLayout->addWidget(m_statusStack);
    statusLayout->addWidget(m_statusTabs);
    m_pstatus->hide();
    connect(m_statusTabs, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click on tab 2 also makes it current after this signal. The queued call runs after
        // that and puts the last real tab back without emitting currentChanged.
        if (index == 2) {
            // "Schließen" hides the pane and keeps the tab that was selected.
            ShowStatusPane(false, false, false);
            QMetaObject::invokeMethod(this, [this] {
                const QSignalBlocker block(m_statusTabs);
                m_statusTabs->setCurrentIndex(m_lastStatusTab);
            }, Qt::QueuedConnection);
        }
    });
    connect(m_statusTabs, &QTabBar::currentChanged, this, [this](int index) {
        // Tab 2 must never stay current, so any switch to it is undone at once. Only tabs 0 and 1
        // update m_lastStatusTab and the visible list.
        if (index == 2) {
            const QSignalBlocker block(m_statusTabs);
            m_statusTabs->setCurrentIndex(m_lastStatusTab);
            return;
        }
        m_lastStatusTab = index;
        m_statusStack->setCurrentWidget(index == 1 ? static_cast<QWidget *>(m_lwSearch)
                                                   : m_lwSyntaxCheck);
    });
    auto *statusMenu = new QMenu(this);
    statusMenu->setObjectName(QStringLiteral("PUSearchStatus"));
    QAction *openHit = statusMenu->addAction(QStringLiteral("Sucherergebnis öffnen"));
    openHit->setObjectName(QStringLiteral("miOpenSearchResult"));
    openHit->setEnabled(false);
    QAction *clearHits = statusMenu->addAction(QStringLiteral("Sucherergebnisse löschen"));
    connect(clearHits, &QAction::triggered, m_lwSearch, &QTreeWidget::clear);
    QAction *hidePane = statusMenu->addAction(QStringLiteral("Statuspanel ausblenden"));
    connect(hidePane, &QAction::triggered, this, [this] { ShowStatusPane(false, false, false); });
    // One context menu serves both lists, and each opens it at the click point mapped from its own
    // coordinates.
    for (QWidget *w : {static_cast<QWidget *>(m_lwSearch), static_cast<QWidget *>(m_lwSyntaxCheck)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [statusMenu, w](const QPoint &p) { statusMenu->popup(w->mapToGlobal(p)); });
    }

    m_side = new QTabWidget(m_splitterRight);
    m_side->setObjectName(QStringLiteral("pgFileManager"));
    for (const char16_t *page : {u"Dateimanager", u"Sonderzeichen", u"TagInspector"}) {
        auto *w = new QWidget(m_side);
        m_side->addTab(w, QString::fromUtf16(page));
    }
    m_side->setMinimumWidth(120);
    m_splitterRight->addWidget(m_splitterStatus);
    m_splitterRight->addWidget(m_side);
    m_splitterRight->setStretchFactor(0, 1);
    // The initial sizes add up to the initial window width of 800, and the stretch factor gives
    // later growth to the editor side.
    m_splitterRight->setSizes({603, 197});
    setCentralWidget(m_splitterRight);

    // Label indices: 0 is caret line:column, 1 the modified flag, 2 insert/overwrite/read-only, 3
    // the line count, 4 the project name and 5 the file name. Only the last label gets stretch.
    const int widths[6] = {65, 70, 90, 60, 110, 50};
    const char16_t *texts[6] = {u"1:1", u"Geändert", u"Überschreiben", u"0", u"kein Projekt",
                                u"Dateiname"};
    for (int i = 0; i < 6; ++i) {
        m_panels[i] = new QLabel(QString::fromUtf16(texts[i]), this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(m_panels[i], i == 5 ? 1 : 0);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
}

void Tfmain::buildMenus()
{
    // levels[l] is the latest menu opened at level l, so a row's parent is levels[level - 1].
    QMenu *levels[3] = {};
    // group is reset only at a top-level or submenu row, so every radio row between two such rows
    // joins one exclusive group.
    QActionGroup *group = nullptr;
    for (int i = 0; i < kMainMenuSize; ++i) {
        const MenuRow &row = kMainMenu[i];
        // A row opens a submenu when the next row is deeper, for example a level-1 row followed by
        // a level-2 row.
        const bool opensSubmenu = i + 1 < kMainMenuSize && kMainMenu[i + 1].level > row.level;
        if (row.level == 0) {
            QMenu *m = menuBar()->addMenu(QString::fromUtf16(row.caption));
            m->setObjectName(QLatin1String(row.id));
            m_menus.insert(QLatin1String(row.id), m);
            levels[0] = m;
            group = nullptr;
            continue;
        }
        QMenu *parentMenu = levels[row.level - 1];
        // A row without an id becomes a separator in its parent menu.
        if (!row.id) {
            parentMenu->addSeparator();
            continue;
        }
        const QString id = QLatin1String(row.id);
        // These three ids become submenus even when no deeper rows follow them.
        if (opensSubmenu || id == u"miRecent" || id == u"miHighlighter"
            || id == u"miEditSelection") {
            QMenu *sub = parentMenu->addMenu(QString::fromUtf16(row.caption));
            sub->setObjectName(id);
            sub->menuAction()->setObjectName(id);
            m_menus.insert(id, sub);
            m_actions.insert(id, sub->menuAction());
            levels[row.level] = sub;
            group = nullptr;
            if (row.flags & mfHidden)
                sub->menuAction()->setVisible(false);
            continue;
        }
        auto *a = new QAction(QString::fromUtf16(row.caption), this);
        a->setObjectName(id);
        // Shortcuts are separated by ';'. Qt treats the first one as primary and shows it in the
        // menu.
        if (row.shortcut) {
            QList<QKeySequence> keys;
            for (const QString &key : QString::fromLatin1(row.shortcut).split(u';'))
                keys << QKeySequence(key);
            a->setShortcuts(keys);
        }
        if (row.flags & (mfCheck | mfRadio))
            a->setCheckable(true);
        if (row.flags & mfRadio) {
            if (!group)
                group = new QActionGroup(parentMenu);
            group->addAction(a);
        }
        if (row.flags & mfHidden)
            a->setVisible(false);
        a->setIcon(commandIcon(id));
        parentMenu->addAction(a);
        m_actions.insert(id, a);
    }

    // Ctrl+3 and Ctrl+6 go through one dispatcher; the menu still shows them.
    for (const char *id : {"miGotoBookmark3", "miGotoBookmark6"})
        m_actions.value(QLatin1String(id))->setShortcutContext(Qt::WidgetShortcut);

    // Commands without a menu item of their own.
    auto *completion = new QAction(QStringLiteral("Code Completion aufrufen (Shift+Space)"), this);
    completion->setObjectName(QStringLiteral("miCodeCompletion"));
    completion->setIcon(commandIcon(completion->objectName()));
    m_actions.insert(completion->objectName(), completion);
    // Plain actions for commands without a menu row. Their text and keys come from
    // kKeyOnlyCommands or the lines below.
    for (const char *id : {"miNextEditor", "miPrevEditor", "miReadOnly", "miNoAutoSave",
                           "miEditTagContext", "miCodeTemplate"}) {
        auto *a = new QAction(this);
        a->setObjectName(QLatin1String(id));
        m_actions.insert(a->objectName(), a);
    }
    // Each kKeyOnlyCommands id must already be in m_actions, either from the menu table or from
    // the list above; a missing id yields a null pointer here.
    for (int i = 0; i < kKeyOnlyCommandsSize; ++i) {
        QAction *a = m_actions.value(QLatin1String(kKeyOnlyCommands[i].id));
        a->setText(QString::fromUtf16(kKeyOnlyCommands[i].caption));
        a->setShortcut(QKeySequence(QString::fromLatin1(kKeyOnlyCommands[i].shortcut)));
    }
    m_actions.value(QStringLiteral("miReadOnly"))->setText(QStringLiteral("Schreibgeschützt"));
    m_actions.value(QStringLiteral("miReadOnly"))->setCheckable(true);
    m_actions.value(QStringLiteral("miNoAutoSave"))->setText(QStringLiteral("Nicht automatisch speichern"));
    m_actions.value(QStringLiteral("miNoAutoSave"))->setCheckable(true);
    m_actions.value(QStringLiteral("miEditTagContext"))->setText(QStringLiteral("Tag bearbeiten"));
    // These three are in no menu, and a shortcut works only once its action is added to a visible
    // widget, so they are added to the window.
    addAction(m_actions.value(QStringLiteral("miNextEditor")));
    addAction(m_actions.value(QStringLiteral("miPrevEditor")));
    addAction(m_actions.value(QStringLiteral("miCodeTemplate")));

    // The editor context menu.
    m_editorMenu = new QMenu(this);
    m_editorMenu->setObjectName(QStringLiteral("PUeditor"));
    // Without a caption the original action goes into the menu; with a caption, a proxy is made.
    auto addCopy = [this](const char *id, const char16_t *caption = nullptr) {
        QAction *a = m_actions.value(QLatin1String(id));
        if (caption) {
            // Same command, own caption: a proxy action that triggers the original.
            auto *proxy = new QAction(QString::fromUtf16(caption), m_editorMenu);
            proxy->setShortcut(a->shortcut());
            // The proxy copies the key for display. WidgetShortcut keeps it from competing with
            // the original's window shortcut, which would make the key ambiguous.
            proxy->setShortcutContext(Qt::WidgetShortcut);
            connect(proxy, &QAction::triggered, a, &QAction::trigger);
            // The proxy follows only the enabled state, not the check state or the text.
            connect(a, &QAction::changed, proxy, [a, proxy] { proxy->setEnabled(a->isEnabled()); });
            m_editorMenu->addAction(proxy);
            return proxy;
        }
        m_editorMenu->addAction(a);
        return a;
    };
    addCopy("miEditTagContext");
    addCopy("miclose", u"Seite schließen");
    addCopy("miOpenFileAtCursor");
    addCopy("miHTMLReference");
    m_editorMenu->addSeparator();
    addCopy("miCut");
    addCopy("miCopy");
    addCopy("miPaste");
    m_editorMenu->addSeparator();
    addCopy("miNextEditor");
    addCopy("miPrevEditor");
    m_editorMenu->addSeparator();
    QMenu *setMarks = m_editorMenu->addMenu(QStringLiteral("Bookmarks setzen"));
    QMenu *gotoMarks = m_editorMenu->addMenu(QStringLiteral("Zu Bookmarks springen"));
    // Needs miSetBookmark0 to 9 and miGotoBookmark0 to 9 in m_actions. These are the original
    // actions, not proxies.
    for (int n = 0; n < 10; ++n) {
        setMarks->addAction(m_actions.value(QStringLiteral("miSetBookmark%1").arg(n)));
        gotoMarks->addAction(m_actions.value(QStringLiteral("miGotoBookmark%1").arg(n)));
    }
    m_editorMenu->addSeparator();
    addCopy("miReadOnly");
    addCopy("miNoAutoSave");
    addCopy("miEditorOptions");
}

void Tfmain::buildToolbars()
{
    QToolBar *band = nullptr;
    auto newBand = [this](const QString &name) {
        auto *b = new QToolBar(this);
        b->setObjectName(name);
        b->setWindowTitle(name);
        m_toolbars.insert(name, b);
        return b;
    };
    for (int i = 0; i < kToolbarsSize; ++i) {
        const ToolbarRow &row = kToolbars[i];
        // A row naming a band starts a new toolbar that takes the rows after it. The first row
        // must name one, since band starts null.
        if (row.band)
            band = newBand(QLatin1String(row.band));
        if (!row.action) {
            band->addSeparator();
            continue;
        }
        QAction *a = m_actions.value(QLatin1String(row.action));
        // The button carries the hint; the menu keeps its caption.
        auto *button = new QAction(a->icon(), a->text(), band);
        button->setToolTip(QString::fromUtf16(row.hint));
        button->setObjectName(QStringLiteral("tbb") + a->objectName());
        connect(button, &QAction::triggered, a, &QAction::trigger);
        auto follow = [a, button] {
            button->setEnabled(a->isEnabled());
            button->setIcon(a->icon());
        };
        connect(a, &QAction::changed, button, follow);
        follow();
        band->addAction(button);
    }
    // The palette band is created empty here.
    newBand(QStringLiteral("tcpalette"));
    for (const char *name : {"tbfile", "tbedit", "tbview", "tbdocument", "tbproject", "tcpalette",
                             "tbhelp"})
        m_bandOrder.append(m_toolbars.value(QLatin1String(name)));
    // Designed: the small bands share the first row, the palette has the second.
    int left = 0;
    // Worked out: tbfile, tbedit, tbview, tbdocument, tbproject and tbhelp get row 0 with left 0
    // to 5; the palette gets row 1, left 0, and does not advance left.
    for (QToolBar *b : std::as_const(m_bandOrder)) {
        const bool palette = b->objectName() == u"tcpalette";
        m_designed.insert(b->objectName(), BandPlace{palette ? 1 : 0, palette ? 0 : left++});
    }
    layoutBands(m_designed);
}

void Tfmain::layoutBands(const QHash<QString, BandPlace> &places)
{
    QList<QToolBar *> order = m_bandOrder;
    // Bands are sorted by row, then by left. stable_sort keeps m_bandOrder order for equal places.
    std::stable_sort(order.begin(), order.end(), [&](QToolBar *a, QToolBar *b) {
        const BandPlace pa = places.value(a->objectName()), pb = places.value(b->objectName());
        return pa.row != pb.row ? pa.row < pb.row : pa.left < pb.left;
    });
    // Moving a band hides it; each keeps the visibility it had.
    QHash<QToolBar *, bool> visible;
    for (QToolBar *b : std::as_const(m_bandOrder)) {
        // On the first layout every band is shown; afterwards each band keeps whether it was
        // hidden before removal.
        visible.insert(b, !m_bandsLaidOut || !b->isHidden());
        removeToolBarBreak(b);
        removeToolBar(b);
    }
    int row = -1;
    for (QToolBar *b : std::as_const(order)) {
        const int r = places.value(b->objectName()).row;
        // A break is added each time the row number changes, so bands with the same row share a
        // toolbar line.
        if (row >= 0 && r != row)
            addToolBarBreak(Qt::TopToolBarArea);
        row = r;
        addToolBar(Qt::TopToolBarArea, b);
        b->setVisible(visible.value(b));
    }
    m_currentPlaces = places;
    m_bandsLaidOut = true;
}

void Tfmain::connectDocuments()
{
    connect(m_documents.get(), &DocumentList::sheetCreated, this,
            [this](TTLEditorSheet *sheet, int index) {
                // The buffer came from the factory in the constructor, so its widget's parent is
                // the TTLEditorPage that made it. Page and sheet are then linked both ways.
                auto *buffer = static_cast<ScintillaBuffer *>(&sheet->editor());
                auto *page = qobject_cast<TTLEditorPage *>(buffer->widget()->parentWidget());
                page->sheet = sheet;
                sheet->view = page;
                sheet->onCaptionChanged = [this, page](TTLEditorSheet &s) {
                    // The index is looked up at call time, since tabs shift as others open and
                    // close.
                    const int i = m_tabs->indexOf(page);
                    if (i >= 0)
                        m_tabs->setTabText(i, s.Caption());
                };
                sheet->onHighlighterChanged = [page](TTLEditorSheet &, int index) {
                    AttachHighlighter(page->editor(), index);
                };
                // The tab is inserted at the list's index so tab and sheet indices stay equal,
                // which the currentChanged handler below depends on.
                m_tabs->insertTab(index, page, sheet->Caption());
                page->editor()->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(page->editor(), &QWidget::customContextMenuRequested, this,
                        [this, page](const QPoint &p) {
                            updateMenuStates();
                            m_editorMenu->popup(page->editor()->mapToGlobal(p));
                        });
                connect(page, &TTLEditorPage::statusChanged, this, [this, page] {
                    // Status from a page that is not active is ignored; only the active sheet
                    // updates the labels.
                    if (page->sheet == ActiveSheet())
                        ActiveEditorStatusChange(sfAll);
                });
                ApplyEditorOptions(page->editor(), EditorOptions);
                ClaimProgramKeys(page->editor(), ProgramKeys(*this));
                // The control says nothing when Insert switches overwrite mode.
                page->editor()->installEventFilter(new KeyWatcher(Qt::Key_Insert, page, [this, page] {
                    if (page->sheet == ActiveSheet())
                        ActiveEditorStatusChange(sfInsertMode);
                }));
                // An optional hook for further setup of each new page.
                if (sheetPageCreated)
                    sheetPageCreated(sheet, page);
            });
    connect(m_documents.get(), &DocumentList::sheetClosing, this,
            [this](TTLEditorSheet *sheet, int) {
                if (TTLEditorPage *page = pageOf(sheet)) {
                    // The list picks the next active sheet itself.
                    const QSignalBlocker block(m_tabs);
                    // Blocked so that removing the tab does not emit currentChanged and set an
                    // active index on the list in the middle of closing.
                    m_tabs->removeTab(m_tabs->indexOf(page));
                    // Clearing the back link makes pending status and key callbacks of this page
                    // fail their active-sheet check.
                    page->sheet = nullptr;
                    page->deleteLater();
                }
            });
    connect(m_documents.get(), &DocumentList::activeSheetChanged, this,
            [this](TTLEditorSheet *sheet) {
                if (TTLEditorPage *page = pageOf(sheet)) {
                    // Blocked because the list has already changed; the signal would otherwise
                    // call SetActiveIndex back.
                    const QSignalBlocker block(m_tabs);
                    m_tabs->setCurrentWidget(page);
                }
                tabeditorsChange();
            });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Index -1 arrives when no tabs are left. Tab indices equal list indices, as kept by
        // sheetCreated.
        if (index >= 0 && index != m_documents->ActiveIndex())
            m_documents->SetActiveIndex(index);
    });
}

TTLEditorSheet *Tfmain::ActiveSheet() const
{
    return m_documents->ActiveSheet();
}

TTLEditorPage *Tfmain::pageOf(TTLEditorSheet *sheet) const
{
    // view is set in sheetCreated; a null sheet gives no page.
    return sheet ? static_cast<TTLEditorPage *>(sheet->view) : nullptr;
}

QsciScintilla *Tfmain::activeEditor() const
{
    TTLEditorPage *page = pageOf(ActiveSheet());
    return page ? page->editor() : nullptr;
}

void Tfmain::setProjectName(const QString &name)
{
    m_projectName = name;
    // An empty name shows "kein Projekt" and also counts as no open project in tabeditorsChange.
    m_panels[4]->setText(name.isEmpty() ? QStringLiteral("kein Projekt") : name);
    UpdateTitle();
}

void Tfmain::UpdateTitle(const QString &text)
{
    // When TitleText returns no value, the window title stays as it is.
    if (const auto title = m_documents->TitleText(m_projectName, text))
        setWindowTitle(*title);
}

void Tfmain::UpdateSaveAllState()
{
    const bool enabled = m_documents->SaveAllEnabled();
    m_actions.value(QStringLiteral("misaveall"))->setEnabled(enabled);
}

void Tfmain::ActiveEditorStatusChange(unsigned flags)
{
    TTLEditorSheet *sheet = ActiveSheet();
    QsciScintilla *e = activeEditor();
    // With no active sheet or editor, no label or action is touched.
    if (!sheet || !e)
        return;
    EditorBuffer &b = sheet->editor();
    if (flags & (sfCaretX | sfCaretY)) {
        int line = 0, col = 0;
        e->getCursorPosition(&line, &col);
        m_panels[0]->setText(QStringLiteral("%1:%2").arg(line + 1).arg(b.caretColumn() + 1));
    }
    if (flags & sfModified) {
        // Either the sheet's flag or the editor's own modified state shows Geändert; otherwise the
        // label is emptied.
        m_panels[1]->setText(sheet->Modified || e->isModified() ? QStringLiteral("Geändert")
                                                                : QString());
        UpdateSaveAllState();
    }
    // Read-only takes precedence whatever the flags. The insert or overwrite text is set only with
    // sfInsertMode.
    if (e->isReadOnly())
        m_panels[2]->setText(QStringLiteral("Schreibgeschützt"));
    else if (flags & sfInsertMode)
        m_panels[2]->setText(e->overwriteMode() ? QStringLiteral("Überschreiben")
                                                : QStringLiteral("Einfügen"));
    const QString lines = QString::number(e->lines());
    // The line count is checked on every call but written only when it differs.
    if (m_panels[3]->text() != lines)
        m_panels[3]->setText(lines);
    if (flags & sfSelection) {
        const bool selected = e->hasSelectedText();
        for (const char *id : {"miCut", "miCopy", "miDeleteSelection", "miSelectionAsNewFile"})
            m_actions.value(QLatin1String(id))->setEnabled(selected);
        m_actions.value(QStringLiteral("miEditSelection"))->setEnabled(selected);
        m_actions.value(QStringLiteral("miSelectAll"))->setEnabled(e->length() > 0);
    }
    // These states are recomputed on each call, whatever the flags.
    m_actions.value(QStringLiteral("miDeleteLine"))->setEnabled(e->lines() > 0);
    m_actions.value(QStringLiteral("miPaste"))->setEnabled(!e->isReadOnly());
    m_actions.value(QStringLiteral("miUndo"))->setEnabled(e->isUndoAvailable());
    m_actions.value(QStringLiteral("miRedo"))->setEnabled(e->isRedoAvailable());
    // Tidy is enabled only when there is text and its action carries a true "wired" property.
    m_actions.value(QStringLiteral("miTidy"))->setEnabled(e->length() > 0
                                                          && m_actions.value(QStringLiteral("miTidy"))->property("wired").toBool());
    if (activeEditorStatusChanged)
        activeEditorStatusChanged();
}

void Tfmain::tabeditorsChange()
{
    TTLEditorSheet *sheet = ActiveSheet();
    UpdateTitle();
    if (sheet)
        m_panels[5]->setText(sheet->FileName);
    // sfCaretX is enough for the caret label, whose test accepts either caret flag.
    ActiveEditorStatusChange(sfCaretX | sfInsertMode | sfSelection | sfModified);
    UpdateSaveAllState();
    const bool onDisk = sheet && sheet->HasDiskFile;
    // Only actions marked "wired" take the disk state; the others keep their current state.
    for (const char *id : {"miReload", "miCreateBackup", "miRestoreBackup"})
        if (QAction *a = m_actions.value(QLatin1String(id)); a && a->property("wired").toBool())
            a->setEnabled(onDisk);
    const bool projectOpen = !m_projectName.isEmpty();
    QAction *projectMenu = m_menus.value(QStringLiteral("miProject"))->menuAction();
    // With a project, the menu and band are shown and enabled. Without one they stay visible but
    // disabled, unless HideMenu or HideToolbar hides them.
    projectMenu->setVisible(projectOpen || !AppConfig.HideMenu);
    projectMenu->setEnabled(projectOpen);
    QToolBar *tbproject = m_toolbars.value(QStringLiteral("tbproject"));
    tbproject->setVisible(projectOpen || !AppConfig.HideToolbar);
    tbproject->setEnabled(projectOpen);
    // Focus returns to the editor of the newly active sheet.
    if (QsciScintilla *e = activeEditor())
        e->setFocus();
}

void Tfmain::ShowStatusPane(bool visible, bool searchList, bool selectTab)
{
    if (visible) {
        // Showing picks the list. With selectTab false, the tab strip stays where it was.
        m_statusStack->setCurrentWidget(searchList ? static_cast<QWidget *>(m_lwSearch)
                                                   : m_lwSyntaxCheck);
        if (selectTab)
            m_statusTabs->setCurrentIndex(searchList ? 1 : 0);
    }
    // Checked before showing, so the resize happens only when the pane goes from hidden to shown;
    // a visible pane keeps the sizes the user set.
    const bool opening = visible && m_pstatus->isHidden();
    m_pstatus->setVisible(visible);
    // A pane that opens leaves the editor most of the room.
    if (opening) {
        const int total = m_splitterStatus->height();
        // A height of 400 gives sizes 300 and 100. A height of zero, before layout, skips the
        // resize.
        if (total > 0)
            m_splitterStatus->setSizes({total - total / 4, total / 4});
    }
}

void Tfmain::runCommand(const std::function<void()> &command)
{
    // Only TLError is caught. An error with an empty message is dropped silently, and other
    // exceptions pass on to the caller.
    try {
        command();
    } catch (const TLError &e) {
        if (!e.message().isEmpty())
            showError(e.message());
    }
}
