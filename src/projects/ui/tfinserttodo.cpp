/*
 * Dialog that collects a description, a priority and a person for a to-do item. After OK,
 * MakeTodoComment wraps them in the comment syntax of the given highlighter, and
 * InsertMarkupLiteral puts the two parts into the editor. miInsertToDoClick is the entry point: it
 * runs the dialog modally and inserts only on acceptance.
 */
#include "projects/ui/tfinserttodo.h"

#include "authoring/insertmarkup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

Tfinserttodo::Tfinserttodo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfinserttodo"));
    setWindowTitle(QStringLiteral("Neues ToDo Item einfügen"));
    auto *form = new QFormLayout(this);
    edesc = new QLineEdit(this);
    edesc->setObjectName(QStringLiteral("edesc"));
    edesc->setToolTip(QStringLiteral("Beschreibung des Todo Items"));
    cbpriority = new QComboBox(this);
    cbpriority->setObjectName(QStringLiteral("cbpriority"));
    cbpriority->addItems({QStringLiteral("Niedrig"), QStringLiteral("Normal"), QStringLiteral("Hoch")});
    // Index 1 is "Normal", the middle of the three entries.
    cbpriority->setCurrentIndex(1);
    cbpriority->setToolTip(QStringLiteral("Wählen sie hier, wie wichtig die Aufgabe ist"));
    eperson = new QLineEdit(this);
    eperson->setObjectName(QStringLiteral("eperson"));
    eperson->setToolTip(QStringLiteral("Name der Person, zu der dieses ToDo Item gehört"));
    form->addRow(QStringLiteral("Beschreibung:"), edesc);
    form->addRow(QStringLiteral("Priorität:"), cbpriority);
    form->addRow(QStringLiteral("Person:"), eperson);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // Only the width is set; the height stays whatever the layout gave.
    resize(380, height());
}

TodoPriority Tfinserttodo::priority() const
{
    return TodoPriority(cbpriority->currentIndex());
}

void Tfinserttodo::insertInto(EditorBuffer &editor, int highlighter) const
{
    // c.before and c.after are passed as the two parts around the caret, and the marker offset is
    // the length of c.before.
    const TodoComment c = MakeTodoComment(highlighter, edesc->text(), priority(), eperson->text());
    // Typed text may hold "|": the caret position is given, not marked.
    InsertMarkupLiteral(editor, c.before, c.after, true,
                        MarkupMarker{MarkupMarker::Before, c.before.size()});
}

void Tfinserttodo::miInsertToDoClick(EditorBuffer &editor, int highlighter, QWidget *parent)
{
    Tfinserttodo dialog(parent);
    // A cancelled dialog inserts nothing.
    if (dialog.exec() == QDialog::Accepted)
        dialog.insertInto(editor, highlighter);
}
