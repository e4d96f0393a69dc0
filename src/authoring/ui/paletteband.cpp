/*
 * Builds the tool palette from the page table: a tab for each page with a horizontally scrollable
 * toolbar, and a matching submenu in the Palette menu. Each button and menu item carries its
 * entry's insert templates. A click inserts them into the active editor through ToolButtonClick,
 * runs a palette action through the hooks, or opens a drop-down menu that button and menu item
 * share. TTLPageScroller wraps a toolbar in a scroll area without scroll bars and shows arrow
 * buttons only while the toolbar is wider than the page.
 */
#include "authoring/ui/paletteband.h"

#include "authoring/ui/ttltoolbutton.h"
#include "common/config.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int kScrollButtonWidth = 16;
constexpr int kSeparatorWidth = 10;

QString str(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// Does nothing without an active editor; without an XHTML hook the plain HTML templates are used.
void clickTemplates(const PaletteHooks &hooks, const PaletteTemplates &templates)
{
    EditorBuffer *editor = hooks.activeEditor ? hooks.activeEditor() : nullptr;
    if (!editor)
        return;
    ToolButtonClick(*editor, hooks.activeXhtml && hooks.activeXhtml(), templates);
}

// Separators on a page toolbar are empty widgets 10 pixels wide.
QWidget *separator(QWidget *parent)
{
    auto *gap = new QWidget(parent);
    gap->setFixedWidth(kSeparatorWidth);
    return gap;
}

} // namespace

TTLPageScroller::TTLPageScroller(QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_area(new QScrollArea(this))
    , m_left(new QToolButton(this))
    , m_right(new QToolButton(this))
{
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setWidgetResizable(true);
    m_area->setWidget(content);
    // The content is filtered so that its resizes and layout requests update the arrows.
    content->installEventFilter(this);

    for (QToolButton *button : {m_left, m_right}) {
        button->setFixedWidth(kScrollButtonWidth);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // Holding an arrow repeats the click, scrolling 32 pixels each time.
        button->setAutoRepeat(true);
        button->setAutoRaise(true);
    }
    m_left->setArrowType(Qt::LeftArrow);
    m_right->setArrowType(Qt::RightArrow);
    connect(m_left, &QToolButton::clicked, this, [this] { scrollBy(-32); });
    connect(m_right, &QToolButton::clicked, this, [this] { scrollBy(32); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_left);
    layout->addWidget(m_area, 1);
    layout->addWidget(m_right);
    // The minimum height follows the content's size hint at construction only.
    setMinimumHeight(content->sizeHint().height());
    updateButtons();
}

void TTLPageScroller::scrollBy(int dx)
{
    QScrollBar *bar = m_area->horizontalScrollBar();
    // The scroll bar clamps the value to its range, so repeated clicks stop at either end; the
    // arrows are then re-enabled or disabled.
    bar->setValue(bar->value() + dx);
    updateButtons();
}

void TTLPageScroller::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateButtons();
}

bool TTLPageScroller::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        updateButtons();
    return QWidget::eventFilter(watched, event);
}

void TTLPageScroller::updateButtons()
{
    // The buttons appear only while the toolbar is wider than the page.
    QWidget *content = m_area->widget();
    const bool overflow = content && content->sizeHint().width() > width();
    m_left->setVisible(overflow);
    m_right->setVisible(overflow);
    const QScrollBar *bar = m_area->horizontalScrollBar();
    // Each arrow is disabled at its own end: value 0 in a range of 0 to 200 disables only the left
    // one.
    m_left->setEnabled(bar->value() > bar->minimum());
    m_right->setEnabled(bar->value() < bar->maximum());
}

TTLTabSheet::TTLTabSheet(const QString &caption, bool showCaptions, QWidget *parent)
    : QWidget(parent)
    , m_toolBar(new QToolBar(caption))
{
    setObjectName(caption);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(showCaptions ? Qt::ToolButtonTextBesideIcon
                                               : Qt::ToolButtonIconOnly);
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { border: 0px; }"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TTLPageScroller(m_toolBar, this));
}

void BuildElementPalette(QTabWidget *tcpalette, QMenu *paletteMenu, const PaletteHooks &hooks)
{
    // Either target may be null, and then only the other is built. The menu is cleared before the
    // pages are added again, while existing tabs are not removed.
    if (paletteMenu)
        paletteMenu->clear();

    for (const TToolPaletteRegister &page : PalettePages()) {
        const QString caption = str(page.caption);
        TTLTabSheet *sheet = nullptr;
        if (tcpalette) {
            sheet = new TTLTabSheet(caption, page.showCaptions);
            // The page position is clamped to the current tab count: position 7 with 3 tabs
            // inserts at index 3, the end.
            const int index = qBound(0, int(page.position), tcpalette->count());
            tcpalette->insertTab(index, sheet, caption);
        }
        QMenu *pageMenu = paletteMenu ? paletteMenu->addMenu(caption) : nullptr;
        const Qt::ToolButtonStyle style = page.showCaptions ? Qt::ToolButtonTextBesideIcon
                                                            : Qt::ToolButtonIconOnly;

        for (const TToolPaletteButton &entry : page.buttons) {
            if (entry.kind == PaletteKind::Separator) {
                if (sheet)
                    sheet->toolBar()->addWidget(separator(sheet->toolBar()));
                if (pageMenu)
                    pageMenu->addSeparator();
                continue;
            }

            const QString entryCaption = str(entry.caption);
            const QIcon icon = PaletteIcon(entry.image);
            const PaletteTemplates templates = TemplatesOf(entry);

            TTLMenuItem *item = nullptr;
            if (pageMenu) {
                item = new TTLMenuItem(entryCaption, pageMenu);
                item->setObjectName(QString::fromLatin1(entry.identifier));
                item->setIcon(icon);
                item->setSbefore(templates.before);
                item->setSafter(templates.after);
                item->setXsbefore(templates.xhtmlBefore);
                item->setXsafter(templates.xhtmlAfter);
            }

            TTLToolButton *button = nullptr;
            if (sheet) {
                button = new TTLToolButton(sheet->toolBar());
                button->setObjectName(QString::fromLatin1(entry.identifier));
                button->setText(entryCaption);
                button->setToolTip(entryCaption);
                button->setIcon(icon);
                // Entries with a negative image show their text only.
                button->setToolButtonStyle(entry.image < 0 ? Qt::ToolButtonTextOnly : style);
                button->setSbefore(templates.before);
                button->setSafter(templates.after);
                button->setXsbefore(templates.xhtmlBefore);
                button->setXsafter(templates.xhtmlAfter);
                sheet->toolBar()->addWidget(button);
            }

            if (entry.kind == PaletteKind::DropDown) {
                // One menu for both: the submenu in "Palette" and the button's drop-down.
                auto *items = new QMenu(entryCaption, pageMenu ? static_cast<QWidget *>(pageMenu)
                                                               : static_cast<QWidget *>(button));
                // Sub-entries carry only before and after templates, with no XHTML variants.
                for (const TToolPaletteButtonItem &sub : entry.items) {
                    const PaletteTemplates subTemplates = TemplatesOf(sub);
                    auto *subItem = new TTLMenuItem(str(sub.caption), items);
                    subItem->setSbefore(subTemplates.before);
                    subItem->setSafter(subTemplates.after);
                    QObject::connect(subItem, &QAction::triggered, subItem, [hooks, subItem] {
                        clickTemplates(hooks, subItem->templates());
                    });
                    items->addAction(subItem);
                }
                if (item)
                    item->setMenu(items);
                if (button) {
                    button->setMenu(items);
                    // InstantPopup opens the menu on any click, so a drop-down button triggers
                    // nothing by itself.
                    button->setPopupMode(QToolButton::InstantPopup);
                }
            } else if (entry.action != PaletteAction::None) {
                const PaletteAction action = entry.action;
                // The hooks are copied into each lambda, so the PaletteHooks object passed in need
                // not outlive the palette.
                auto perform = [hooks, action] {
                    if (hooks.performAction)
                        hooks.performAction(action);
                };
                if (item)
                    QObject::connect(item, &QAction::triggered, item, perform);
                if (button)
                    QObject::connect(button, &QToolButton::clicked, button, perform);
            } else {
                // Plain entries insert the templates stored on the item or button that was
                // clicked.
                if (item)
                    QObject::connect(item, &QAction::triggered, item,
                                     [hooks, item] { clickTemplates(hooks, item->templates()); });
                if (button)
                    QObject::connect(button, &QToolButton::clicked, button,
                                     [hooks, button] { clickTemplates(hooks, button->templates()); });
            }

            // The item joins the page menu after its drop-down or handler is set up.
            if (item)
                pageMenu->addAction(item);
        }
    }
    // The first tab is selected after every build.
    if (tcpalette && tcpalette->count() > 0)
        tcpalette->setCurrentIndex(0);
}

void ApplyHidePaletteMenu(QMenu *paletteMenu)
{
    // Shows or hides the whole Palette menu through its menu action, following the HidePaletteMenu
    // setting.
    if (paletteMenu)
        paletteMenu->menuAction()->setVisible(!AppConfig.HidePaletteMenu);
}
