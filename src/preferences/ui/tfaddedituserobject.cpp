/*
 * Dialog with an "Optionen" tab for the name, description and icon path, and an "Inhalt" tab for
 * the object's text. The four editors are public fields; the dialog itself neither fills them nor
 * stores their values. OK closes it only when bOKClick accepts the name, and Abbrechen always
 * closes it.
 */
#include "preferences/ui/tfaddedituserobject.h"

#include "common/dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The editors are created without a parent; adding them to the layouts and the tab widget gives
// them one.
Tfaddedituserobject::Tfaddedituserobject(QWidget *parent)
    : QDialog(parent)
    , ename(new QLineEdit)
    , edesc(new QLineEdit)
    , eicon(new QLineEdit)
    , mContent(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("faddedituserobject"));
    setWindowTitle(QStringLiteral("Objekt hinzufügen / bearbeiten"));
    auto *pages = new QTabWidget(this);
    auto *options = new QWidget;
    auto *form = new QFormLayout(options);
    ename->setObjectName(QStringLiteral("ename"));
    edesc->setObjectName(QStringLiteral("edesc"));
    eicon->setObjectName(QStringLiteral("eicon"));
    form->addRow(QStringLiteral("Name:"), ename);
    form->addRow(QStringLiteral("Beschreibung:"), edesc);
    auto *iconRow = new QWidget;
    auto *ih = new QHBoxLayout(iconRow);
    ih->setContentsMargins(0, 0, 0, 0);
    auto *choose = new QPushButton(QStringLiteral("..."));
    choose->setFixedWidth(32);
    ih->addWidget(eicon, 1);
    ih->addWidget(choose);
    // The icon path comes from the application's file dialog. A cancelled dialog leaves the field
    // unchanged, and when several files come back only the first is used.
    connect(choose, &QPushButton::clicked, this, [this] {
        FileDialogRequest r;
        r.title = QStringLiteral("Icon");
        r.filter = QStringLiteral("Bilder (*.ico;*.png;*.bmp)|*.ico;*.png;*.bmp|Alle Dateien (*.*)|*.*");
        const QStringList files = Dialogs::instance().fileDialog(r);
        if (!files.isEmpty())
            eicon->setText(files.first());
    });
    form->addRow(QStringLiteral("Icon:"), iconRow);
    pages->addTab(options, QStringLiteral("Optionen"));
    mContent->setObjectName(QStringLiteral("mContent"));
    pages->addTab(mContent, QStringLiteral("Inhalt"));

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    // OK goes through bOKClick, so a rejected name keeps the dialog open with its message shown.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (bOKClick())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    resize(480, 360);
}

bool Tfaddedituserobject::bOKClick()
{
    // A name made only of blanks counts as empty. No other field is checked.
    if (ename->text().trimmed().isEmpty()) {
        showInfo(QStringLiteral("Bitte geben sie einen Namen für das Objekt ein!"));
        return false;
    }
    return true;
}
