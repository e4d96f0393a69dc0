/*
 * Rebuilds the recent-files menu from the list each time it is about to show, so its entries match
 * the list at that moment; each entry opens its path, and a last command empties the list.
 */
#include "documents/ui/recentfilesmenu.h"

#include "documents/openfiles.h"
#include "documents/recentfiles.h"

#include <QFontMetrics>
#include <QMenu>

void FillRecentFilesMenu(QMenu *menu, DocumentList &docs)
{
    menu->clear();
    const QFontMetrics metrics(menu->font());
    for (const QString &path : RecentFileList().items()) {
        QString caption = metrics.elidedText(path, Qt::ElideMiddle, 650);
        // Doubled so that an ampersand in a path shows as text instead of marking the next letter
        // as a shortcut key.
        caption.replace(u'&', QStringLiteral("&&"));
        QAction *action = menu->addAction(caption);
        action->setToolTip(path);
        QObject::connect(action, &QAction::triggered, menu, [&docs, path] {
            RecentFileList().remove(path);
            OpenFile(docs, path);
        });
    }
    menu->addSeparator();
    QObject::connect(menu->addAction(QStringLiteral("History löschen")), &QAction::triggered, menu,
                     [] { RecentFileList().clear(); });
}

void AttachRecentFilesMenu(QMenu *menu, DocumentList &docs)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &docs] { FillRecentFilesMenu(menu, docs); });
}
