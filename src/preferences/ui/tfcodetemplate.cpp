/*
 * Asks for the name and description of a code template. OK closes the dialog only when bOKClick
 * finds that both can be written into a header line of the list file; Abbrechen always closes it.
 */
#include "preferences/ui/tfcodetemplate.h"

#include "common/dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

Tfcodetemplate::Tfcodetemplate(QWidget *parent)
    : QDialog(parent)
    , ename(new QLineEdit(this))
    , edesc(new QLineEdit(this))
{
    setObjectName(QStringLiteral("fcodetemplate"));
    setWindowTitle(QStringLiteral("Code-Vorlage hinzufügen"));
    ename->setObjectName(QStringLiteral("ename"));
    edesc->setObjectName(QStringLiteral("edesc"));
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Name:"), ename);
    form->addRow(QStringLiteral("Beschreibung:"), edesc);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    // A refused name or description leaves the dialog open so the user can correct it.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (bOKClick())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool Tfcodetemplate::bOKClick()
{
    const QString name = ename->text();
    if (name.isEmpty()) {
        showInfo(QStringLiteral("Geben sie einen Namen für die Code-Vorlage ein!"));
        return false;
    }
    // A plain space gets its own message before the general check below.
    if (name.contains(u' ')) {
        showInfo(QStringLiteral("Der Name darf keine Leerzeichen enthalten!"));
        return false;
    }
    // The list file could not tell such a name from code.
    for (const QChar c : name)
        if (c.isSpace() || c == u'|' || c == u'[' || c == u']') {
            showInfo(QStringLiteral("Der Name darf keine Leerzeichen, senkrechten Striche oder "
                                    "eckigen Klammern enthalten!"));
            return false;
        }
    // The header line ends at the first "]" and must fit on one line, so the description may hold
    // neither; "a]b" is refused.
    if (edesc->text().contains(u']') || edesc->text().contains(u'\n')) {
        showInfo(QStringLiteral("Die Beschreibung darf keine schließende eckige Klammer enthalten!"));
        return false;
    }
    return true;
}
