/*
 * Builds the modal "Informationen" dialog from one PageInfo. The file name and size sit at the
 * top, the four counts sit in a group box, and a close button accepts the dialog. Every value
 * label gets an object name, and value() finds the label again by that name.
 */
#include "checking/ui/tfpageinfos.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfpageinfos::Tfpageinfos(const PageInfo &info, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fpageinfos"));
    setWindowTitle(QStringLiteral("Informationen"));
    auto *layout = new QVBoxLayout(this);
    // The labels can be selected with the mouse so their figures can be copied; `right` aligns the
    // numbers to the right edge.
    auto label = [this](const char *name, const QString &text, bool right) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (right)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto *file = new QFormLayout;
    // The file name is shown in the label's own font, made bold.
    QLabel *name = label("lfilename", info.fileName, false);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    file->addRow(QStringLiteral("Dateiname:"), name);
    file->addRow(QStringLiteral("Dateigröße:"), label("lsize", info.fileSize, false));
    layout->addLayout(file);

    auto *group = new QGroupBox(QStringLiteral("Inhalt"), this);
    auto *figures = new QFormLayout(group);
    figures->addRow(QStringLiteral("HTML-Tags:"), label("ltags", QString::number(info.tags), true));
    figures->addRow(QStringLiteral("Zeilen:"), label("llines", QString::number(info.lines), true));
    figures->addRow(QStringLiteral("Buchstaben:"), label("lchars", QString::number(info.characters), true));
    figures->addRow(QStringLiteral("Wörter:"), label("lwords", QString::number(info.words), true));
    layout->addWidget(group);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("bclose"));
    // As the default button, Enter closes the dialog.
    close->setDefault(true);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Looks up the names given in the constructor, for example "lwords". It returns null when no
// QLabel child has that name.
QLabel *Tfpageinfos::value(const char *name) const
{
    return findChild<QLabel *>(QLatin1String(name));
}
