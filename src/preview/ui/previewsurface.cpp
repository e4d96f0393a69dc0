/*
 * Builds the browser toolbar, address box, size menu, scroll box and status line once, and routes
 * every control to whichever TPreviewBrowser is active when the control fires. Browsers are
 * created lazily, one per role, into a stacked layout inside the scroll box. setActive picks one
 * of them, and each browser's signals are ignored while it is not the active one. Navigation feeds
 * the address history. The size menu either fixes the browser's size or resizes the top-level
 * window. The owner is reached only through the loadInEditor and titleChanged callbacks.
 */
#include "preview/ui/previewsurface.h"

#include "common/dialogs.h"
#include "preview/ui/tpreviewbrowser.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// First tag of the user sizes, matching the i + 10 of UserSizeItems. BuildUserSizeMenu removes
// every action tagged at or above it.
constexpr int kUserSizeTag = 10;

// Enter in the address box navigates and goes no further.
class EnterFilter : public QObject
{
public:
    EnterFilter(QObject *parent, std::function<void()> onEnter)
        : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    // Returning true swallows the key, so the combo box does no handling of its own for Return or
    // Enter.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_onEnter();
        return true;
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

PreviewSurface::PreviewSurface(bool sizesWindow, QWidget *parent)
    : QWidget(parent)
    , m_sizesWindow(sizesWindow)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tbbrowser"));
    m_toolbar->setIconSize(QSize(16, 16));
    QStyle *st = style();
    // Each action resolves current() when it is triggered, not when it is built. One toolbar
    // therefore serves both browsers, and it does nothing while no browser is active.
    auto add = [this](const char *name, QStyle::StandardPixmap icon, const char16_t *hint,
                      const std::function<void(TPreviewBrowser *)> &act) {
        QAction *a = m_toolbar->addAction(style()->standardIcon(icon), QString::fromUtf16(hint));
        a->setObjectName(QLatin1String(name));
        a->setToolTip(QString::fromUtf16(hint));
        connect(a, &QAction::triggered, this, [this, act] {
            if (TPreviewBrowser *b = current())
                act(b);
        });
        return a;
    };
    // Back, forward and stop start disabled; updateButtons enables them from the active browser's
    // state.
    add("tbbackward", QStyle::SP_ArrowBack, u"Zurück", [](TPreviewBrowser *b) { b->back(); })->setEnabled(false);
    add("tbforward", QStyle::SP_ArrowForward, u"Vorwärts", [](TPreviewBrowser *b) { b->forward(); })->setEnabled(false);
    add("tbstop", QStyle::SP_BrowserStop, u"Stop", [](TPreviewBrowser *b) { b->stop(); })->setEnabled(false);
    add("tbrefresh", QStyle::SP_BrowserReload, u"Aktualisieren", [](TPreviewBrowser *b) { b->reload(); });
    add("tbhome", QStyle::SP_DirHomeIcon, u"Startseite", [this](TPreviewBrowser *b) {
        // The start page is the document the preview was opened for.
        if (home.isEmpty())
            b->setUrl(QUrl(QStringLiteral("about:blank")));
        else
            b->navigateToFile(home);
    });
    m_toolbar->addSeparator();

    m_address = new QComboBox(this);
    m_address->setObjectName(QStringLiteral("cbaddress"));
    m_address->setEditable(true);
    m_address->setInsertPolicy(QComboBox::NoInsert);
    // The box takes the row's width that the buttons leave.
    m_address->setMinimumWidth(120);
    m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The filter is parented to the surface, so it lives as long as the surface.
    m_address->lineEdit()->installEventFilter(new EnterFilter(this, [this] { goToAddressBoxText(); }));
    connect(m_address, &QComboBox::activated, this, [this](int index) {
        // Picking a history entry copies it into the edit field first, because goToAddressBoxText
        // navigates to the edit text.
        m_address->setEditText(m_address->itemText(index));
        goToAddressBoxText();
    });
    m_toolbar->addWidget(m_address);

    m_sizeMenu = new QMenu(this);
    m_sizeMenu->setObjectName(QStringLiteral("PUBrowserSizer"));
    // Only the fixed items exist at this point. BuildUserSizeMenu adds the user sizes after them
    // later, and the menu-wide triggered connection below covers those too.
    for (const SizeMenuItem &item : FixedSizeItems()) {
        QAction *a = m_sizeMenu->addAction(item.caption);
        a->setData(item.tag);
        if (item.tag == 0)
            m_autoSize = a;
    }
    connect(m_sizeMenu, &QMenu::triggered, this, [this](QAction *a) {
        BrowserSizerItemExecute({a->text(), a->data().toInt()});
    });
    // The window is sized by its frame; there is nothing to fill.
    connect(m_sizeMenu, &QMenu::aboutToShow, this, [this] { m_autoSize->setVisible(!m_sizesWindow); });
    auto *sizer = new QToolButton(this);
    sizer->setObjectName(QStringLiteral("tbsizer"));
    sizer->setIcon(st->standardIcon(QStyle::SP_TitleBarMaxButton));
    sizer->setToolTip(QStringLiteral("Ausgabegröße ändern"));
    sizer->setMenu(m_sizeMenu);
    sizer->setPopupMode(QToolButton::InstantPopup);
    m_toolbar->addWidget(sizer);

    QAction *load = m_toolbar->addAction(st->standardIcon(QStyle::SP_FileIcon),
                                         QStringLiteral("Lädt die Datei in den Editor"));
    load->setObjectName(QStringLiteral("tbloadineditor"));
    load->setToolTip(load->text());
    // The text in the box is interpreted, not the page being shown. A text that is neither a file
    // nor an http address, or a missing owner callback, leads to nothing.
    connect(load, &QAction::triggered, this, [this] {
        const LoadAddressAction todo = LoadAddressInEditor(m_address->currentText());
        if (todo.kind != LoadAddressAction::Nothing && loadInEditor)
            loadInEditor(todo);
    });
    layout->addWidget(m_toolbar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sbbrowser"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The holder carries the browsers in a stacked layout. While the scroll area resizes the
    // holder, the browser fills the pane; a fixed holder size makes the scroll bars appear.
    m_holder = new QWidget;
    auto *stack = new QStackedLayout(m_holder);
    stack->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidget(m_holder);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbstatus"));
    m_status->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(m_status);
}

QAction *PreviewSurface::action(const char *name) const
{
    // Finds the toolbar action by the object name given in the constructor, such as "tbstop"; an
    // unknown name gives null.
    return m_toolbar->findChild<QAction *>(QLatin1String(name));
}

bool PreviewSurface::createBrowser(Role role)
{
    // Asking for a role that already exists returns true without making a second instance.
    if (m_browsers[role])
        return true;
    // When the browser cannot start, no widget is made and the role stays empty.
    if (!TPreviewBrowser::canStart())
        return false;
    auto *b = new TPreviewBrowser(m_holder);
    b->setObjectName(QLatin1String(role == IE ? "browserIE" : "browserMozilla"));
    static_cast<QStackedLayout *>(m_holder->layout())->addWidget(b);
    // Created hidden, so it appears only once setActive selects it.
    b->hide();
    m_browsers[role] = b;
    hookBrowser(role);
    return true;
}

void PreviewSurface::hookBrowser(Role role)
{
    TPreviewBrowser *b = m_browsers[role];
    // Both browsers share the address box, the buttons and the status line. Each handler therefore
    // first checks that its browser is still the active one.
    auto mine = [this, b] { return current() == b; };
    connect(b, &TPreviewBrowser::beforeNavigate, this, [this, mine](const QString &url) {
        if (!mine())
            return;
        const QString address = NormalizeAddress(url);
        // The box's items are read back, passed through AddToAddressHistory and written again,
        // which puts the new address on top exactly once.
        QStringList history;
        for (int i = 0; i < m_address->count(); ++i)
            history.append(m_address->itemText(i));
        AddToAddressHistory(history, address);
        m_address->clear();
        m_address->addItems(history);
        m_address->setCurrentIndex(0);
        m_address->setEditText(address);
        // Selecting the whole text lets the user type straight over it.
        m_address->lineEdit()->selectAll();
    });
    connect(b, &TPreviewBrowser::commandStateChanged, this, [this, mine] {
        if (mine())
            updateButtons();
    });
    connect(b, &TPreviewBrowser::statusText, this, [this, mine](const QString &text) {
        if (mine())
            m_status->setText(text);
    });
    connect(b, &QWebEngineView::titleChanged, this, [this, mine, role](const QString &title) {
        if (mine() && titleChanged)
            titleChanged(role, title);
    });
    if (role == IE) {
        // The page's own frame would look like a border of the pane.
        connect(b, &TPreviewBrowser::navigateComplete, b, [b] {
            b->page()->runJavaScript(QStringLiteral(
                "if (document.body) document.body.style.borderStyle = 'none';"));
        });
    }
}

void PreviewSurface::setActive(int role)
{
    // Any role other than 0 or 1, or one without a browser, makes nothing active. For example,
    // setActive(Mozilla) with only the IE browser created leaves m_active at -1 and hides both.
    m_active = (role == IE || role == Mozilla) && m_browsers[role] ? role : -1;
    for (int r : {IE, Mozilla}) {
        if (TPreviewBrowser *b = m_browsers[r]) {
            // Inactive browsers are disabled as well as hidden, so they take no input.
            b->setEnabled(r == m_active);
            if (r != m_active)
                b->hide();
        }
    }
    if (TPreviewBrowser *b = current()) {
        static_cast<QStackedLayout *>(m_holder->layout())->setCurrentWidget(b);
        b->show();
    }
    // Refresh and home stay enabled. The three state-bound buttons follow the new browser, or turn
    // off when none is active.
    updateButtons();
}

TPreviewBrowser *PreviewSurface::current() const
{
    return m_active >= 0 ? m_browsers[m_active] : nullptr;
}

void PreviewSurface::updateButtons()
{
    TPreviewBrowser *b = current();
    action("tbstop")->setEnabled(b && b->isBusy());
    action("tbforward")->setEnabled(b && b->canGoForward());
    action("tbbackward")->setEnabled(b && b->canGoBack());
}

void PreviewSurface::goToAddressBoxText()
{
    // Hands the raw box text to the browser. The history changes only in the beforeNavigate
    // handler, not here.
    if (TPreviewBrowser *b = current())
        b->navigate(m_address->currentText());
}

void PreviewSurface::BuildUserSizeMenu(const QString &userPreviewSizes)
{
    // actions() returns a list, so deleting menu actions while looping over it does not disturb
    // the loop. The fixed items, tags 0 to 4, are kept.
    for (QAction *a : m_sizeMenu->actions())
        if (a->data().toInt() >= kUserSizeTag)
            delete a;
    for (const SizeMenuItem &item : UserSizeItems(userPreviewSizes))
        m_sizeMenu->addAction(item.caption)->setData(item.tag);
}

void PreviewSurface::fillPane()
{
    // Lifts the limits that a fixed size set, then lets the scroll area size the holder to the
    // viewport again.
    m_holder->setMinimumSize(0, 0);
    m_holder->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_scroll->setWidgetResizable(true);
}

void PreviewSurface::BrowserSizerItemExecute(const SizeMenuItem &item)
{
    // In window mode the menu hides tag 0. If tag 0 still arrives, it falls through to SizeOfItem,
    // which finds no size, and the error is shown.
    if (item.tag == 0 && !m_sizesWindow) {
        fillPane();
        return;
    }
    const std::optional<QSize> size = SizeOfItem(item);
    if (!size) {
        Dialogs::instance().message(QStringLiteral("Tagloom"),
                                    QStringLiteral("Die Größenangabe ist ungültig!"),
                                    DlgIcon::Error, DlgButton::Ok);
        return;
    }
    // Example: "800x600" (tag 2) resizes the top-level preview window itself to 800 by 600.
    if (m_sizesWindow) {
        window()->resize(*size);
        return;
    }
    // In the pane the browser keeps the chosen size, for example 1024 by 768, and the scroll area
    // scrolls when the pane is smaller than that.
    m_scroll->setWidgetResizable(false);
    m_holder->setFixedSize(*size);
}
