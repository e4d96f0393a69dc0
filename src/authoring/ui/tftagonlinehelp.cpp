/*
 * Builds the reference dialog from a toolbar, a tag list sorted for display and a text browser
 * that shows local reference pages. Every page change goes through the browser: ShowTagPage and
 * followLink set its source, and its sourceChanged signal maps the new address back to a tag and
 * selects that tag in the list with signals blocked, so the selection never starts a second
 * navigation. Clicked links are sorted by ClassifyReferenceLink into external, local page or
 * blocked. External addresses and the "more information" action both go through openExternal, and
 * nothing happens when that callback is unset.
 */
#include "authoring/ui/tftagonlinehelp.h"

#include "authoring/reference.h"
#include "common/config.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

Tftagonlinehelp::Tftagonlinehelp(const QString &referenceFolder, const QStringList &tags,
                                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
    , m_folder(referenceFolder)
    , m_tags(tags)
{
    setObjectName(QStringLiteral("ftagonlinehelp"));
    setWindowTitle(QStringLiteral("HTML Referenz"));
    resize(617, 397);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbback = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Zurück"));
    tbforward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Vorwärts"));
    bar->addSeparator();
    tbhome = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                            QStringLiteral("Startseite der Referenz"));
    bar->addSeparator();
    tbmore = bar->addAction(style()->standardIcon(QStyle::SP_MessageBoxInformation),
                            QStringLiteral("Weitere Informationen in SelfHTML"));
    // Back and forward show their captions as tips, so the row fits the window.
    for (QAction *a : {tbback, tbforward})
        if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(bar);

    lbtags = new QComboBox(this);
    lbtags->setObjectName(QStringLiteral("lbtags"));
    lbtags->setFixedHeight(22);
    QStringList sorted = tags;
    // Sorting without regard to case affects only the list; m_tags keeps the table's order for the
    // page and link lookups.
    sorted.sort(Qt::CaseInsensitive);
    lbtags->addItems(sorted);
    layout->addWidget(lbtags);

    wbhelp = new QTextBrowser(this);
    wbhelp->setObjectName(QStringLiteral("wbhelp"));
    // The browser does not follow links itself; anchorClicked goes to followLink, which decides by
    // the kind of link.
    wbhelp->setOpenLinks(false);
    layout->addWidget(wbhelp, 1);

    // Both start disabled; the browser's history signals enable them once there is a page to go
    // back or forward to.
    tbback->setEnabled(false);
    tbforward->setEnabled(false);
    connect(wbhelp, &QTextBrowser::backwardAvailable, tbback, &QAction::setEnabled);
    connect(wbhelp, &QTextBrowser::forwardAvailable, tbforward, &QAction::setEnabled);
    connect(tbback, &QAction::triggered, wbhelp, &QTextBrowser::backward);
    connect(tbforward, &QAction::triggered, wbhelp, &QTextBrowser::forward);
    connect(tbhome, &QAction::triggered, this, [this] {
        // Home is the first entry of the sorted list; with an empty list the action does nothing.
        if (lbtags->count() > 0)
            ShowTagPage(lbtags->itemText(0));
    });
    connect(tbmore, &QAction::triggered, this, &Tftagonlinehelp::showMoreInformation);
    // activated comes only from a user's choice, so the programmatic selection changes in
    // selectEntry do not reload the page.
    connect(lbtags, &QComboBox::activated, this, [this](int index) { ShowTagPage(lbtags->itemText(index)); });
    connect(wbhelp, &QTextBrowser::anchorClicked, this, &Tftagonlinehelp::followLink);
    // Whatever page is shown (links, back, forward) selects its tag in the list.
    connect(wbhelp, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        const ReferenceLink link = ClassifyReferenceLink(url.toString(), m_folder, m_tags);
        if (!link.tag.isEmpty())
            selectEntry(link.tag);
    });

    // Centres the dialog on the primary screen's usable area; without a screen it stays where Qt
    // placed it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (lbtags->count() > 0) {
        lbtags->setCurrentIndex(0);
        ShowTagPage(lbtags->itemText(0));
    }
}

void Tftagonlinehelp::selectEntry(const QString &tag)
{
    // The list's signals are blocked while the selection moves. A tag not in the list gives
    // findText -1, which clears the selection; matching is exact and case-sensitive.
    const QSignalBlocker block(lbtags);
    lbtags->setCurrentIndex(lbtags->findText(tag, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void Tftagonlinehelp::ShowTagPage(const QString &name)
{
    // Set before the browser loads, so m_current changes even when the tag has no page of its own.
    m_current = name;
    wbhelp->setSource(QUrl::fromLocalFile(ReferencePagePath(m_folder, m_tags, name)));
}

void Tftagonlinehelp::followLink(const QUrl &url)
{
    // Relative links are resolved against the shown page, but only a local result replaces the
    // address; remote links are classified as written.
    const QUrl target = wbhelp->source().resolved(url);
    const QString address = target.isLocalFile() ? target.toString() : url.toString();
    const ReferenceLink link = ClassifyReferenceLink(address, m_folder, m_tags);
    switch (link.kind) {
    case ReferenceLink::External:
        // The link as clicked, not the resolved one, goes to the outside browser.
        if (openExternal)
            openExternal(url.toString());
        break;
    case ReferenceLink::Page:
        wbhelp->setSource(QUrl::fromLocalFile(link.path));
        break;
    case ReferenceLink::Blocked:
        break;
    }
}

void Tftagonlinehelp::showMoreInformation()
{
    if (!openExternal)
        return;
    // A local documentation address is preferred; when it comes back empty, the online reference
    // base combined with the current tag is opened instead.
    const QString local = LocalDocumentationAddress(AppConfig.HTMLDocumentation, m_current);
    openExternal(!local.isEmpty() ? local : OnlineReferenceAddress(onlineReferenceBase, m_current));
}
