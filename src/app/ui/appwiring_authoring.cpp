/*
 * Builds the editing commands of the main window: the markup menus, the project data items,
 * special characters and their pane, the selection transforms, entity conversion across the
 * project, the HTML/XHTML mode, the tag tools and tag inspector, the per-page completion popup and
 * event filters, and the palette band. Nearly every command looks up the active sheet when it runs
 * and does nothing without one. markupEnvironment builds a fresh snapshot of the sheet and project
 * data, plus dialog callbacks, for each markup command run and each availability check. The window
 * calls the startup hooks set here (special characters, HTML database, palette) later, and
 * sheetPageCreated equips every new editor page with its popup and filters.
 */
#include "app/ui/appwiring.h"

#include "app/ui/tfmain.h"
#include "authoring/entities.h"
#include "authoring/insertmarkup.h"
#include "authoring/markupcommands.h"
#include "authoring/projectentities.h"
#include "authoring/specialchars.h"
#include "authoring/texttransform.h"
#include "authoring/htmldatabase.h"
#include "authoring/tagnavigation.h"
#include "authoring/assistants.h"
#include "authoring/ui/completionpopup.h"
#include "authoring/ui/tfassistants.h"
#include "authoring/ui/tfdesigners.h"
#include "authoring/ui/ttaginspector.h"
#include "authoring/ui/markupmenus.h"
#include "authoring/ui/paletteband.h"
#include "authoring/ui/tspecialcharpane.h"
#include "colours/ui/tfpickcolor.h"
#include "common/config.h"
#include "documents/documentlist.h"
#include "documents/openfiles.h"
#include "documents/savefiles.h"
#include "documents/ui/ttleditorpage.h"
#include "projects/project.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QMimeData>
#include <QActionGroup>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Files dropped onto an editor open through the general route.
class FileDropFilter : public QObject
{
public:
    FileDropFilter(DocumentList &docs, QObject *parent) : QObject(parent), m_docs(docs) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Accepting DragEnter and DragMove for URL drags is what lets Qt deliver the Drop event to
        // this filter.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *e = static_cast<QDropEvent *>(event);
            if (e->mimeData()->hasUrls()) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *e = static_cast<QDropEvent *>(event);
            if (e->mimeData()->hasUrls()) {
                const QStringList files = DroppedFileNames(e->mimeData()->urls());
                e->acceptProposedAction();
                // The names are copied into the lambda, and opening is queued so that it starts
                // only after the drop event has been handled.
                QMetaObject::invokeMethod(this, [this, files] { OpenFiles(m_docs, files); },
                                          Qt::QueuedConnection);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DocumentList &m_docs;
};

// Typed characters become entities while AutoReplaceSpecialChars is on.
class TypingFilter : public QObject
{
public:
    TypingFilter(QsciScintilla *editor, QObject *popup, QObject *parent)
        : QObject(parent), m_editor(editor), m_popup(popup)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses that produce text count, and only while the setting is on and the
        // editor is writable; anything with Ctrl or Alt is left alone.
        if (event->type() == QEvent::KeyPress && AppConfig.AutoReplaceSpecialChars
            && !m_editor->isReadOnly()) {
            auto *e = static_cast<QKeyEvent *>(event);
            const QString typed = e->text();
            if (!typed.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                // AutoReplaceTyped hands back the typed text unchanged when it has no replacement,
                // so only a different result takes over the key.
                const QString replacement = AutoReplaceTyped(typed);
                if (replacement != typed) {
                    // m_popup is a QPointer, so a popup that has been deleted reads as null here
                    // and is skipped.
                    if (auto *popup = qobject_cast<TTLCompletionPopup *>(m_popup.data()))
                        popup->closePopup();
                    // replaceSelectedText replaces the selection or inserts at the caret, and
                    // returning true keeps the editor from also inserting the typed character.
                    m_editor->replaceSelectedText(replacement);
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QsciScintilla *m_editor;
    QPointer<QObject> m_popup;
};

// The paste rule for the ways of pasting that bypass the menu command: the
// middle mouse button (X11 selection) and text dropped from elsewhere.
class PasteRuleFilter : public QObject
{
public:
    PasteRuleFilter(Tfmain &window, QsciScintilla *editor, QObject *parent)
        : QObject(parent), m_window(window), m_editor(editor)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Look at the event first: while the editor is being destroyed its
        // viewport still receives events, and the editor must not be asked then.
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::Drop)
            return false;
        // pasteFilter is null while AutoReplaceSpecialChars is off (see settingsApplied), and the
        // editor then handles both events itself.
        if (!m_window.pasteFilter || m_editor->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            // Without a selection clipboard (supportsSelection false), or for any other button,
            // the press goes on to the editor as usual.
            if (e->button() != Qt::MiddleButton || !QApplication::clipboard()->supportsSelection())
                return false;
            const QString text = QApplication::clipboard()->text(QClipboard::Selection);
            // An empty selection clipboard still consumes the middle click, so nothing gets
            // pasted.
            if (text.isEmpty())
                return true;
            insertAt(e->position().toPoint(), text);
            return true;
        }
        case QEvent::Drop: {
            // Drops that carry URLs are left to FileDropFilter, and drops without text are left to
            // the editor.
            auto *e = static_cast<QDropEvent *>(event);
            // Moving text inside the editor stays the control's own move.
            if (e->source() == m_editor || e->source() == m_editor->viewport()
                || e->mimeData()->hasUrls() || !e->mimeData()->hasText())
                return false;
            insertAt(e->position().toPoint(), e->mimeData()->text());
            e->acceptProposedAction();
            return true;
        }
        default:
            return false;
        }
    }

private:
    void insertAt(const QPoint &point, const QString &text)
    {
        // SCI_POSITIONFROMPOINT turns the viewport point into a document position.
        // SCI_SETEMPTYSELECTION puts the caret there with no selection, so the filtered text is
        // inserted at the click or drop point.
        const long pos = m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT,
                                                 point.x(), point.y());
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, pos);
        m_editor->replaceSelectedText(m_window.pasteFilter(text));
        // Focus returns to the editor, for example after a drop from another window.
        m_editor->setFocus();
    }

    Tfmain &m_window;
    QsciScintilla *m_editor;
};

// "&&" in the tables is one "&" on screen; Qt menus want the same.
QString menuCaption(const char16_t *caption)
{
    return QString::fromUtf16(caption);
}

void insertReplacing(EditorBuffer &editor, const QString &text)
{
    InsertMarkupLiteral(editor, text, QString(), true);
}

} // namespace

MarkupEnvironment AppWiring::markupEnvironment() const
{
    // Each call takes the state of that moment. Without an active sheet, the sheet fields keep
    // their defaults; the project data is filled in only while a project is open.
    MarkupEnvironment env;
    if (TTLEditorSheet *sheet = m_window.ActiveSheet()) {
        env.xhtml = sheet->XHTML;
        env.fileName = sheet->FileName;
        env.hasDiskFile = sheet->HasDiskFile;
    }
    if (!Project.Name.isEmpty()) {
        env.projectFolder = Project.ProjectFolder;
        env.project = MarkupProjectData{Project.Internet, Project.Email, Project.Copyright,
                                        Project.Contact};
    }
    env.chooseFont = [this] { return ChooseFontWithColor(&m_window); };
    env.pickColor = [this]() -> std::optional<TColor> {
        // The colour dialog starts from 0 and returns nullopt when it is cancelled.
        TColor color = 0;
        return PickColor(color, false, &m_window) ? std::optional<TColor>(color) : std::nullopt;
    };
    // The designer lambdas capture the mode by value, so they use the mode of the moment the
    // environment was built. The anchor and new-tag dialogs look up the active sheet only when
    // they run.
    const bool xhtml = env.xhtml;
    env.anchorDialog = [this] {
        TTLEditorSheet *sheet = m_window.ActiveSheet();
        return RunLinkToAnchor(&m_window, sheet ? sheet->editor().text() : QString());
    };
    env.newTagDialog = [this]() -> std::optional<NewTagChoice> {
        QsciScintilla *e = m_window.activeEditor();
        if (!e)
            return std::nullopt;
        const long pos = e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const QPoint caret(int(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos)),
                           int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos)));
        const int lineHeight = int(e->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
        return RunNewTagPopup(e, e->viewport()->mapToGlobal(caret), lineHeight);
    };
    env.ruleDesigner = [this, xhtml] { return RunRuleDesigner(&m_window, QString(), xhtml); };
    env.imageDesigner = [this, xhtml](const QString &fileName) {
        return RunImageDesigner(&m_window, QString(), fileName, xhtml);
    };
    env.listDesigner = [this, xhtml] {
        if (const std::optional<QString> list = RunListDesigner(&m_window, xhtml))
            if (TTLEditorSheet *sheet = m_window.ActiveSheet())
                InsertAssistantText(sheet->editor(), *list);
    };
    return env;
}

void AppWiring::wireTagTools()
{
    Tfmain &w = m_window;
    // This is evaluated on each call, and is false when there is no active sheet.
    auto xhtml = [this] {
        TTLEditorSheet *sheet = m_window.ActiveSheet();
        return sheet && sheet->XHTML;
    };
    w.wire(QStringLiteral("miTableDesigner"), [this] {
        if (const std::optional<QString> table = RunTableAssistant(&m_window))
            if (TTLEditorSheet *sheet = m_window.ActiveSheet())
                InsertAssistantText(sheet->editor(), *table);
    });
    w.wire(QStringLiteral("miListDesigner"), [this] { markupEnvironment().listDesigner(); });
    w.wire(QStringLiteral("miMetaTagGenerator"), [this, xhtml] {
        if (const std::optional<QString> meta = RunMetaTagGenerator(&m_window, xhtml()))
            if (TTLEditorSheet *sheet = m_window.ActiveSheet())
                InsertMetaTags(sheet->editor(), *meta);
    });

    // "Tag am Cursor bearbeiten" and the context menu's "Tag bearbeiten".
    auto editTag = [this, xhtml] {
        TTLEditorSheet *sheet = m_window.ActiveSheet();
        if (!sheet)
            return;
        EditorBuffer &editor = sheet->editor();
        // The tag is read from the selection after EditTagAtCaret returns, so that call has to
        // come first; None stops the command without opening a dialog.
        const TagDesigner designer = EditTagAtCaret(editor);
        if (designer == TagDesigner::None)
            return;
        const QString tag = editor.selectedText();
        const std::optional<QString> result = designer == TagDesigner::Rule
            ? RunRuleDesigner(&m_window, tag, xhtml())
            : RunImageDesigner(&m_window, tag, sheet->FileName, xhtml());
        if (result)
            InsertMarkupLiteral(editor, *result, QString(), true);
    };
    w.wire(QStringLiteral("miEditTag"), editTag);
    w.wire(QStringLiteral("miEditTagContext"), editTag);
    // findChildren is used because several actions may share each object name. The menu item is
    // enabled or disabled, while the context-menu item is shown or hidden.
    w.menuStatesUpdated = [this] {
        TTLEditorSheet *sheet = m_window.ActiveSheet();
        const bool can = sheet && CanEditTagAtCaret(sheet->editor());
        for (QAction *a : m_window.findChildren<QAction *>(QStringLiteral("miEditTag")))
            a->setEnabled(can);
        for (QAction *a : m_window.findChildren<QAction *>(QStringLiteral("miEditTagContext")))
            a->setVisible(can);
    };

    // The side pane's page "TagInspector".
    QTabWidget *side = w.sidePane();
    auto *inspector = new TTagInspector(side);
    // Whatever widget sat at side-pane index 2 is removed and deleted, and the inspector takes
    // that index.
    const int page = 2;
    QWidget *old = side->widget(page);
    side->removeTab(page);
    delete old;
    side->insertTab(page, inspector, QStringLiteral("TagInspector"));
    side->widget(page)->setProperty("page", QStringLiteral("tbTagInspector"));
    inspector->activeEditor = [this]() -> EditorBuffer * {
        TTLEditorSheet *sheet = m_window.ActiveSheet();
        return sheet ? &sheet->editor() : nullptr;
    };
    // Gives the inspector the active sheet's address, typed as const void *, rather than any of
    // its contents.
    inspector->activeSheet = [this]() -> const void * { return m_window.ActiveSheet(); };
    inspector->activeXhtml = xhtml;
    // While the editor has a selection, or the inspector is hidden, the inspector is not
    // refreshed.
    w.activeEditorStatusChanged = [this, inspector] {
        TTLEditorSheet *sheet = m_window.ActiveSheet();
        if (sheet && inspector->isVisible() && !sheet->editor().hasSelection())
            inspector->RefreshTagInspector();
    };
    // Switching to the inspector's tab refreshes it at once, so it does not show stale data from
    // while it was hidden.
    connect(side, &QTabWidget::currentChanged, inspector, [side, inspector](int index) {
        if (side->widget(index) == inspector)
            inspector->RefreshTagInspector();
    });
}

void AppWiring::wireAuthoring()
{
    Tfmain &w = m_window;
    // Every run builds a new markupEnvironment, so each command sees the active sheet and project
    // of that moment.
    auto run = [this](const MarkupCommand &command) {
        m_window.runCommand([&] {
            if (TTLEditorSheet *sheet = m_window.ActiveSheet())
                RunMarkupCommand(command, sheet->editor(), markupEnvironment());
        });
    };
    auto available = [this](const MarkupCommand &command) {
        return MarkupCommandAvailable(command, markupEnvironment());
    };
    FillMarkupMenu(w.menu(QStringLiteral("miFormat")), MarkupMenu::Format, run, available);
    QMenu *insert = w.menu(QStringLiteral("miInsert"));
    FillMarkupMenu(insert, MarkupMenu::Insert, run, available);
    FillMarkupMenu(w.menu(QStringLiteral("miElements")), MarkupMenu::Elements, run, available);
    for (QMenu *m : {w.menu(QStringLiteral("miFormat")), insert, w.menu(QStringLiteral("miElements"))})
        for (QAction *a : m->findChildren<QAction *>())
            a->setProperty("wired", true);

    // The project data items of the menu "Projekt".
    const std::pair<const char *, const char *> projectData[] = {
        {"miInsertInternet", "project.internet"}, {"miInsertEmail", "project.email"},
        {"miInsertCopyright", "project.copyright"}, {"miInsertContact", "project.contact"},
    };
    // Each project data item is wired to every markup command whose id matches; an item with no
    // match is left unconnected.
    for (const auto &[item, id] : projectData) {
        for (const MarkupCommand &c : MarkupCommands()) {
            if (QLatin1String(c.id) != QLatin1String(id))
                continue;
            w.wire(QLatin1String(item), [run, &c] { run(c); });
        }
    }

    // Items of "Einfügen" that belong to other parts: a file's text, an include
    // and a to-do item (the project part connects the last two).
    insert->addSeparator();
    QAction *otherFile = insert->addAction(QStringLiteral("Andere Datei..."));
    otherFile->setObjectName(QStringLiteral("miInsertOtherFile"));
    otherFile->setProperty("wired", true);
    connect(otherFile, &QAction::triggered, this,
            [this] { m_window.runCommand([this] { InsertOtherFile(m_window.documents()); }); });
    // These two items get only a name and stay disabled here; they are found later by name.
    for (const auto &[name, caption] : {std::pair{"miInsertInclude", u"Include..."},
                                        std::pair{"miInsertToDo", u"ToDo Item"}}) {
        QAction *a = insert->addAction(QString::fromUtf16(caption));
        a->setObjectName(QLatin1String(name));
        a->setEnabled(false);
    }

    // Special characters: two submenus of "Einfügen", the pane, Ctrl+3 / Ctrl+6.
    insert->addSeparator();
    QHash<QString, QMenu *> subs;
    // A submenu is created the first time its name appears in the table, so the entries of one
    // submenu keep the table's order.
    for (const SpecialCharCommand &c : SpecialCharCommands) {
        const QString menuName = QString::fromUtf16(c.menu);
        QMenu *sub = subs.value(menuName);
        if (!sub) {
            sub = insert->addMenu(menuName);
            subs.insert(menuName, sub);
        }
        QAction *a = sub->addAction(menuCaption(c.caption));
        a->setProperty("wired", true);
        // An empty QKeyCombination means the entry gets no shortcut.
        if (c.key != QKeyCombination())
            a->setShortcut(QKeySequence(c.key));
        const QString text = c.text ? QString::fromUtf16(c.text) : QString();
        // WidgetShortcut keeps Ctrl+3 and Ctrl+6 from firing this action across the window;
        // sharedKeyFallback below inserts the same text when it is called with the digit.
        if (c.key == (Qt::CTRL | Qt::Key_3) || c.key == (Qt::CTRL | Qt::Key_6))
            a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, text] {
            // An entry without text only opens the side pane on the special-character page (index
            // 1).
            if (text.isEmpty()) {
                m_window.sidePane()->show();
                m_window.sidePane()->setCurrentIndex(1);
            } else if (TTLEditorSheet *sheet = m_window.ActiveSheet()) {
                insertReplacing(sheet->editor(), text);
            }
        });
    }
    w.sharedKeyFallback = [this](int digit) {
        // For digit 3 this matches the Ctrl+3 entry. Every entry that has this key inserts its
        // text.
        for (const SpecialCharCommand &c : SpecialCharCommands)
            if (c.key == (Qt::CTRL | Qt::Key(Qt::Key_0 + digit)))
                if (TTLEditorSheet *sheet = m_window.ActiveSheet())
                    insertReplacing(sheet->editor(), QString::fromUtf16(c.text));
    };
    auto *pane = new TSpecialCharPane(w.sidePane());
    // The special-character pane replaces whatever widget was at side-pane index 1, the index that
    // the entries without text and setTabVisible use.
    const int paneIndex = 1;
    QWidget *old = w.sidePane()->widget(paneIndex);
    w.sidePane()->removeTab(paneIndex);
    delete old;
    w.sidePane()->insertTab(paneIndex, pane, QStringLiteral("Sonderzeichen"));
    pane->onInsertEntity = [this](const QString &text) {
        if (TTLEditorSheet *sheet = m_window.ActiveSheet())
            insertReplacing(sheet->editor(), text);
        // Typing goes on in the editor after a click into the pane.
        if (QsciScintilla *editor = m_window.activeEditor())
            editor->setFocus();
    };
    // The pane's buttons and the side pane's tab bar take no focus, so clicks there leave the
    // keyboard in the editor.
    for (QAbstractButton *b : pane->findChildren<QAbstractButton *>())
        b->setFocusPolicy(Qt::NoFocus);
    w.sidePane()->tabBar()->setFocusPolicy(Qt::NoFocus);
    w.startupHooks.loadSpecialCharacters = [this, pane] {
        const bool loaded = pane->LoadSpecialCharacters(
            SpecialCharFileName(m_window.programFolder()));
        // If the character file fails to load, the pane's tab is hidden.
        m_window.sidePane()->setTabVisible(1, loaded);
    };

    // Typing and pasting convert while AutoReplaceSpecialChars is on.
    w.pasteFilter = nullptr;
    w.settingsApplied = [this] {
        // Each open page's completion popup re-reads the settings, and then the paste filter is
        // switched on or off to match AutoReplaceSpecialChars.
        for (int i = 0; i < m_window.documents().SheetCount(); ++i)
            if (TTLEditorPage *page = m_window.pageOf(m_window.documents().SheetAt(i)))
                if (auto *popup = qobject_cast<TTLCompletionPopup *>(
                        page->property("completion").value<QObject *>()))
                    popup->applySettings();
        m_window.pasteFilter = AppConfig.AutoReplaceSpecialChars
            ? std::function<QString(const QString &)>(
                  [](const QString &t) { return AutoReplacePasted(t); })
            : nullptr;
    };

    // "Markierten Text bearbeiten".
    QMenu *edit = w.menu(QStringLiteral("miEditSelection"));
    for (const TextTransformCommand &c : TextTransformCommands) {
        QAction *a = edit->addAction(menuCaption(c.caption));
        a->setProperty("wired", true);
        if (c.key != QKeyCombination())
            a->setShortcut(QKeySequence(c.key));
        const TextTransform transform = c.transform;
        connect(a, &QAction::triggered, this, [this, transform] {
            if (TTLEditorSheet *sheet = m_window.ActiveSheet())
                TransformSelection(sheet->editor(), transform);
        });
        // A separator follows the SelectionToChars entry, dividing the menu at that point.
        if (c.transform == SelectionToChars)
            edit->addSeparator();
    }

    // The project's pages and include files on disk.
    for (const auto &[id, direction] :
         {std::pair{"miProjectToEntities", EntityDirection::ToEntities},
          std::pair{"miProjectFromEntities", EntityDirection::ToCharacters}}) {
        const EntityDirection d = direction;
        w.wire(QLatin1String(id), [this, d] {
            // Without an open project the command does nothing.
            if (Project.Name.isEmpty())
                return;
            DocumentList &docs = m_window.documents();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The scope guard restores the cursor even if the conversion throws.
            const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            // The conversion is given a callback that saves an open sheet by its index; afterwards
            // the window is told that the tab editors changed.
            ConvertProjectEntities(Project.ProjectFolder, Project.Files, d, docs,
                                   [&docs](int index) { return SaveSheet(docs, index); });
            m_window.tabeditorsChange();
        });
    }

    // "Modus".
    w.wire(QStringLiteral("miModeHTML"), [this] {
        // Switching the mode only sets the sheet's flag; the text is not touched.
        if (TTLEditorSheet *sheet = m_window.ActiveSheet())
            sheet->XHTML = false;
    });
    w.wire(QStringLiteral("miModeXHTML"), [this] {
        if (TTLEditorSheet *sheet = m_window.ActiveSheet())
            sheet->XHTML = true;
    });

    // The HTML database, the completion popup of every sheet, tag navigation.
    w.startupHooks.loadHtmlDatabase = [this] {
        LoadHtmlDatabase(m_window.programFolder() + QStringLiteral("../html/"));
    };
    w.sheetPageCreated = [this](TTLEditorSheet *sheet, TTLEditorPage *page) {
        // One popup per page. The connection below deletes it once the page is destroyed.
        auto *popup = new TTLCompletionPopup(page->editor(), &sheet->editor());
        popup->setObjectName(QStringLiteral("Completion"));
        // The mode is read from the page's sheet each time it is needed, and counts as false once
        // the page has no sheet.
        popup->setXhtmlSource([this, page] { return page->sheet && page->sheet->XHTML; });
        popup->applySettings();
        page->setProperty("completion", QVariant::fromValue<QObject *>(popup));
        // Qt calls the filter installed last first, so on the viewport FileDropFilter sees a drop
        // before PasteRuleFilter. A URL drop opens files, and a text drop falls through to the
        // paste rule.
        page->editor()->viewport()->installEventFilter(
            new PasteRuleFilter(m_window, page->editor(), page));
        page->editor()->viewport()->installEventFilter(
            new FileDropFilter(m_window.documents(), page));
        // The typing filter sits on the editor itself, not on its viewport.
        page->editor()->installEventFilter(new TypingFilter(page->editor(), popup, page));
        connect(page, &QObject::destroyed, popup, &QObject::deleteLater);
    };
    // The popup is found again through the page's "completion" property; this yields null for a
    // page without one.
    auto popupOfActive = [this]() -> TTLCompletionPopup * {
        TTLEditorPage *page = m_window.pageOf(m_window.ActiveSheet());
        return page ? qobject_cast<TTLCompletionPopup *>(page->property("completion").value<QObject *>())
                    : nullptr;
    };
    w.wire(QStringLiteral("miCodeCompletion"), [popupOfActive] {
        if (TTLCompletionPopup *popup = popupOfActive())
            miCodeCompletionClick(*popup);
    });
    for (const TagNavigationCommand &c : TagNavigationCommands) {
        auto runNav = c.run;
        w.wire(QLatin1String(c.name), [this, runNav] {
            if (TTLEditorSheet *sheet = m_window.ActiveSheet())
                runNav(sheet->editor());
        });
    }

    // The element palette band and the menu "Palette".
    w.startupHooks.buildPalette = [this] {
        QToolBar *band = m_window.toolbar(QStringLiteral("tcpalette"));
        auto *tabs = new QTabWidget(band);
        tabs->setObjectName(QStringLiteral("tcpalettepages"));
        band->addWidget(tabs);
        PaletteHooks hooks;
        hooks.activeEditor = [this]() -> EditorBuffer * {
            TTLEditorSheet *sheet = m_window.ActiveSheet();
            return sheet ? &sheet->editor() : nullptr;
        };
        hooks.activeXhtml = [this] {
            TTLEditorSheet *sheet = m_window.ActiveSheet();
            return sheet && sheet->XHTML;
        };
        hooks.performAction = [this](PaletteAction action) {
            // Rule, Picture and Color map to the matching insert commands; any other action maps
            // to null and triggers nothing. Only enabled actions are triggered.
            const char *id = action == PaletteAction::Rule      ? "insert.rule"
                           : action == PaletteAction::Picture ? "insert.image"
                           : action == PaletteAction::Color   ? "insert.color"
                                                              : nullptr;
            for (QAction *a : m_window.menu(QStringLiteral("miInsert"))->findChildren<QAction *>())
                if (id && a->objectName() == QLatin1String(id) && a->isEnabled())
                    a->trigger();
        };
        QMenu *paletteMenu = m_window.menu(QStringLiteral("miPalette"));
        BuildElementPalette(tabs, paletteMenu, hooks);
        // The band is as high as one row of buttons under the page tabs.
        tabs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The height is fixed at the tab bar's preferred height plus 34 pixels.
        tabs->setFixedHeight(tabs->tabBar()->sizeHint().height() + 34);
        for (QAction *a : paletteMenu->findChildren<QAction *>())
            a->setProperty("wired", true);
        ApplyHidePaletteMenu(paletteMenu);

        // The entries that run a command of "Einfügen" look exactly as available
        // as that command.
        const std::pair<const char *, const char *> mirrored[] = {
            {"additional.rule", "insert.rule"},
            {"additional.picture", "insert.image"},
            {"additional.color", "insert.color"},
        };
        QMenu *insertMenu = m_window.menu(QStringLiteral("miInsert"));
        for (const auto &[entry, command] : mirrored) {
            // A command that cannot be found in the insert menu leaves its palette entries as they
            // are.
            QAction *target = insertMenu->findChild<QAction *>(QLatin1String(command));
            if (!target)
                continue;
            QList<QObject *> mirrors;
            for (QWidget *b : band->findChildren<QWidget *>(QLatin1String(entry)))
                mirrors << b;
            for (QAction *a : paletteMenu->findChildren<QAction *>(QLatin1String(entry)))
                mirrors << a;
            // follow copies the target's enabled state onto every mirror: once at once, and again
            // on each change of the target. The connection uses the band as its context, so it
            // ends when the band is destroyed.
            auto follow = [target, mirrors] {
                for (QObject *m : mirrors) {
                    if (auto *w = qobject_cast<QWidget *>(m))
                        w->setEnabled(target->isEnabled());
                    else if (auto *a = qobject_cast<QAction *>(m))
                        a->setEnabled(target->isEnabled());
                }
            };
            follow();
            connect(target, &QAction::changed, band, follow);
        }

        // Clicks on the band leave the keyboard focus in the editor.
        for (QWidget *child : band->findChildren<QWidget *>())
            child->setFocusPolicy(Qt::NoFocus);
    };
}
