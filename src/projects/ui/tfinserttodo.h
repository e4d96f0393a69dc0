#pragma once

#include "projects/todo.h"

#include <QDialog>

class EditorBuffer;
class QComboBox;
class QLineEdit;

// "Neues ToDo Item einfügen".
class Tfinserttodo : public QDialog
{
    Q_OBJECT
public:
    explicit Tfinserttodo(QWidget *parent = nullptr);

    QLineEdit *edesc = nullptr;
    QComboBox *cbpriority = nullptr;
    QLineEdit *eperson = nullptr;

    TodoPriority priority() const;

    // "ToDo Item einfügen": writes the marker in the comment form of `highlighter`.
    static void miInsertToDoClick(EditorBuffer &editor, int highlighter, QWidget *parent);
    // The insertion after OK.
    void insertInto(EditorBuffer &editor, int highlighter) const;
};
