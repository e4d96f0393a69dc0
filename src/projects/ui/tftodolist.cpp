/*
 * Lists the to-do markers of the open project and jumps to the one chosen. `reload` scans the
 * project's files with `ScanProjectTodos`, which takes open documents' editor text through
 * `openText`, and stores the result in `m_items`. `fill` rebuilds the rows from `m_items`, and
 * each row keeps its index into that list. Sorting reorders `m_items` itself and refills, so row
 * indexes always match. `gotoCurrent` maps the current row back through that index and hands the
 * file and line to the `gotoItem` hook.
 */
#include "projects/ui/tftodolist.h"

#include "common/dialogs.h"
#include "common/paths.h"
#include "projects/project.h"
#include "projects/projectcommands.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

Tftodolist::Tftodolist(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Tftodolist"));
    setWindowTitle(QStringLiteral("ToDo Liste"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvtodo"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("!"), QStringLiteral("Beschreibung"),
                             QStringLiteral("Person"), QStringLiteral("Datei"),
                             QStringLiteral("Zeile")});
    m_list->header()->setSectionsClickable(true);
    m_list->setColumnWidth(0, 28);
    m_list->setColumnWidth(1, 220);
    // The list's actions also form its context menu, so "Gehe zu" and reload are reachable there
    // as well as through their keys.
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *go = new QAction(QStringLiteral("Gehe zu"), m_list);
    go->setShortcut(Qt::Key_Return);
    // Return fires only while the list itself has focus. F5 below also fires when a child of the
    // list has focus.
    go->setShortcutContext(Qt::WidgetShortcut);
    auto *again = new QAction(QStringLiteral("Erneut laden"), m_list);
    again->setShortcut(Qt::Key_F5);
    again->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_list->addAction(go);
    m_list->addAction(again);
    connect(go, &QAction::triggered, this, &Tftodolist::gotoCurrent);
    connect(again, &QAction::triggered, this, &Tftodolist::reload);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { gotoCurrent(); });
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &Tftodolist::sortByColumn);
    layout->addWidget(m_list);
    m_status = new QLabel(this);
    layout->addWidget(m_status);
    resize(560, 280);
}

void Tftodolist::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The first paint loads the list. The reload is queued so that the scan runs after painting
    // ends, not inside `paintEvent`. The flag is set first so that later paints queue nothing
    // more.
    if (!m_loaded) {
        m_loaded = true;
        QMetaObject::invokeMethod(this, &Tftodolist::reload, Qt::QueuedConnection);
    }
}

void Tftodolist::reload()
{
    // Also set here, so an explicit reload before the first paint stops the automatic one.
    m_loaded = true;
    // With no project open, the rows already shown stay as they are.
    if (!Project.isOpen())
        return;
    BusyCursor busy;
    m_list->clear();
    QStringList notes;
    m_items = ScanProjectTodos(Project.Files, Project.ProjectFolder, openText,
                               [this](const QString &entry) {
                                   m_status->setText(entry);
                                   // `repaint` draws the entry at once, because the scan holds the
                                   // event loop until it ends.
                                   m_status->repaint();
                               },
                               &notes);
    // The scan's order counts as unsorted, so the next header click sorts ascending.
    m_sortColumn = -1;
    fill();
    m_status->clear();
    // Notes from the scan replace the progress text, joined with "; ".
    if (!notes.isEmpty())
        m_status->setText(notes.join(QStringLiteral("; ")));
}

void Tftodolist::fill()
{
    m_list->clear();
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < m_items.size(); ++i) {
        const TodoItem &t = m_items[i];
        auto *row = new QTreeWidgetItem(QStringList{QString(), t.description, t.person, t.entry,
                                                    QString::number(t.line)});
        if (t.priority == TodoPriority::High)
            row->setIcon(0, style()->standardIcon(QStyle::SP_ArrowUp));
        else if (t.priority == TodoPriority::Low)
            row->setIcon(0, style()->standardIcon(QStyle::SP_ArrowDown));
        // The row's index into `m_items` is what `gotoCurrent` uses to find its item.
        row->setData(0, Qt::UserRole, i);
        rows << row;
    }
    m_list->addTopLevelItems(rows);
}

void Tftodolist::sortByColumn(int column)
{
    // A second click on the same column flips the order; a click on another column starts
    // ascending. For example, clicking column 2 twice sorts it ascending, then descending.
    m_descending = column == m_sortColumn ? !m_descending : false;
    m_sortColumn = column;
    std::stable_sort(m_items.begin(), m_items.end(), [&](const TodoItem &a, const TodoItem &b) {
        return m_descending ? TodoLess(b, a, column) : TodoLess(a, b, column);
    });
    fill();
}

void Tftodolist::gotoCurrent()
{
    QTreeWidgetItem *row = m_list->currentItem();
    // Needs both a current row and a `gotoItem` hook; otherwise nothing happens.
    if (!row || !gotoItem)
        return;
    const TodoItem &t = m_items[row->data(0, Qt::UserRole).toInt()];
    // The entry is resolved against the project folder before it is handed to the hook.
    gotoItem(MakeAbsolutePath(t.entry, Project.ProjectFolder), t.line, -1);
}
