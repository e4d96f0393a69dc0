/*
 * Builds the modal question shown when a document's file has vanished. It shows a warning icon,
 * the file name, three radio choices with "Die Datei neu erstellen" preselected, and one OK
 * button. ask() runs the dialog and turns the checked radio button into a MissingFileChoice. The
 * title-only window flags and the empty reject() override in the header leave OK as the only way
 * out. A beep sounds each time the dialog is shown.
 */
#include "documents/ui/tfreload.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

Tfreload::Tfreload(const QString &fileName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Datei existiert nicht mehr"));
    auto *icon = new QLabel(this);
    // The icon is sized by the style's message-box metric, so it matches standard message boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size));
    auto *text = new QLabel(QStringLiteral("Die im Editor geöffnete Datei \"") + fileName
                                + QStringLiteral("\" existiert nicht mehr."),
                            this);
    text->setObjectName(QStringLiteral("lbtext"));
    text->setWordWrap(true);
    auto *what = new QLabel(QStringLiteral("Was wollen sie nun tun?"), this);
    rbNew = new QRadioButton(QStringLiteral("Die Datei neu erstellen"), this);
    rbClose = new QRadioButton(QStringLiteral("Die Datei schließen und Änderungen verlieren"), this);
    rbRename = new QRadioButton(QStringLiteral("Der Datei einen neuen Dateinamen zuweisen"), this);
    // The three buttons share a parent and are mutually exclusive, so exactly one is checked from
    // the start.
    rbNew->setChecked(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(what);
    layout->addWidget(rbNew);
    layout->addWidget(rbClose);
    layout->addWidget(rbRename);
    layout->addLayout(buttons);
}

DocumentHooks::MissingFileChoice Tfreload::choice() const
{
    using Choice = DocumentHooks::MissingFileChoice;
    if (rbClose->isChecked())
        return Choice::Close;
    if (rbRename->isChecked())
        return Choice::Rename;
    // The fallback covers the case where rbNew is the checked button.
    return Choice::Recreate;
}

DocumentHooks::MissingFileChoice Tfreload::ask(const QString &fileName, QWidget *parent)
{
    Tfreload dialog(fileName, parent);
    // The exec() result is ignored because the dialog can only end through accept().
    dialog.exec();
    return dialog.choice();
}

void Tfreload::showEvent(QShowEvent *event)
{
    // Beeps before the base class handles the show event.
    QApplication::beep();
    QDialog::showEvent(event);
}
