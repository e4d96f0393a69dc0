#pragma once

#include "online/onlinechecks.h"

#include <QDialog>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// "Tagloom News": one line per item; a click opens the item's web address.
class Tfnews : public QDialog
{
    Q_OBJECT
public:
    Tfnews(const QList<NewsItem> &items, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    // Opens the item's address when it is a web address; otherwise nothing.
    void itemClicked(QTreeWidgetItem *item);

    // Opens a web address (the default browser; tests replace it).
    std::function<void(const QUrl &)> openUrl;
    // Instead of exec(), when set (tests look at the window and end it).
    static inline std::function<void(Tfnews &)> runHook;

private:
    QList<NewsItem> m_items;
    QTreeWidget *m_tree;
};

// The news window of the checks, modal.
void ShowNewsWindow(const QList<NewsItem> &items, QWidget *parent);
