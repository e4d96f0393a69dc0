/*
 * Shows news items as a flat list without headers, one row per item as "heading - title", and
 * opens an item's address through the replaceable openUrl when the row is clicked. Each row stores
 * its index into the dialog's own copy of the items, so a click maps back to its record.
 * ShowNewsWindow builds the dialog on the stack and either runs it modally or passes it to
 * runHook.
 */
#include "online/ui/tfnews.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

Tfnews::Tfnews(const QList<NewsItem> &items, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_items(items)
{
    setObjectName(QStringLiteral("Tfnews"));
    setWindowTitle(QStringLiteral("Tagloom News"));
    resize(480, 320);
    // This is the default opener. Tests replace it after construction, before any click is
    // handled.
    openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvnews"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setMouseTracking(true);
    m_tree->viewport()->setCursor(Qt::PointingHandCursor);
    for (int i = 0; i < items.size(); ++i) {
        auto *node = new QTreeWidgetItem(m_tree, {items[i].heading + QStringLiteral(" - ") + items[i].title});
        // The index is read back and bounds-checked by itemClicked.
        node->setData(0, Qt::UserRole, i);
        // The tooltip is set only for web addresses, so the user can see where a click will lead
        // before clicking.
        if (IsWebAddress(items[i].address))
            node->setToolTip(0, items[i].address);
    }
    // Hot tracking: the item under the pointer is shown as current.
    connect(m_tree, &QTreeWidget::itemEntered, m_tree, [this](QTreeWidgetItem *item) {
        m_tree->setCurrentItem(item);
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { itemClicked(item); });
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
}

// Null items and indices outside m_items are ignored. Rows whose address is not a web address do
// nothing when clicked.
void Tfnews::itemClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const int i = item->data(0, Qt::UserRole).toInt();
    if (i < 0 || i >= m_items.size())
        return;
    // News come from outside: only web addresses are handed to the browser.
    const QString address = m_items[i].address;
    if (IsWebAddress(address) && openUrl)
        openUrl(QUrl(address.trimmed()));
}

void ShowNewsWindow(const QList<NewsItem> &items, QWidget *parent)
{
    // The dialog lives only for the duration of this call, so runHook must finish with it before
    // returning.
    Tfnews window(items, parent);
    if (Tfnews::runHook)
        Tfnews::runHook(window);
    else
        window.exec();
}
