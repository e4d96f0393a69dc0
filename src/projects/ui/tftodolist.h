#pragma once

#include "projects/todo.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// "ToDo Liste": the to-do markers of the open project.
class Tftodolist : public QWidget
{
    Q_OBJECT
public:
    explicit Tftodolist(QWidget *parent = nullptr);

    // The editor's text of an open document, by path.
    std::function<std::optional<QString>(const QString &)> openText;
    // Opens or activates the file and puts the caret at line (from 0), column.
    std::function<void(const QString &path, int line, int column)> gotoItem;

    QTreeWidget *lvtodo() const { return m_list; }
    QLabel *statusLabel() const { return m_status; }
    // "Erneut laden".
    void reload();
    // "Gehe zu".
    void gotoCurrent();
    void sortByColumn(int column);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fill();

    QTreeWidget *m_list = nullptr;
    QLabel *m_status = nullptr;
    QList<TodoItem> m_items;
    int m_sortColumn = -1;
    bool m_descending = false;
    bool m_loaded = false;
};
