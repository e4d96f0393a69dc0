#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// To-do markers: comments carrying "tlTODO" with a priority and a person.

enum class TodoPriority { Low = 0, Normal = 1, High = 2 };

// The comment "ToDo Item einfügen" writes for the highlighter of the active
// document: `before` goes in front of the caret, `after` behind it. Characters
// that would end the comment or the person's quotes early are written as
// entities, which the list turns back.
struct TodoComment {
    QString before;
    QString after;
};
TodoComment MakeTodoComment(int highlighter, const QString &description, TodoPriority priority,
                            const QString &person);

struct TodoItem {
    TodoPriority priority = TodoPriority::Normal;
    QString description;
    QString person;
    // The project's Files entry.
    QString entry;
    // Counted from 0.
    int line = 0;
};

// The items of one line of a file.
QList<TodoItem> ScanTodoLine(const QString &line, const QString &entry, int lineIndex);

// "Erneut laden": every document, style sheet, include and script of the
// project, in list order. `openText` gives the editor's text of an open
// document (so line numbers match what the user sees), else nothing and the
// file is read from disk. A file that cannot be read adds a note and is skipped.
// `progress` shows the entry being scanned.
QList<TodoItem> ScanProjectTodos(const QStringList &files, const QString &projectFolder,
                                 const std::function<std::optional<QString>(const QString &)> &openText,
                                 const std::function<void(const QString &)> &progress,
                                 QStringList *notes);

// The column where the marker starts in `line` (ignoring case), or 0.
int TodoMarkerColumn(const QString &line);

// Sorting of the list: column 0 "!", 1 "Beschreibung", 2 "Person", 3 "Datei",
// 4 "Zeile".
bool TodoLess(const TodoItem &a, const TodoItem &b, int column);
