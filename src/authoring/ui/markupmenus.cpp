/*
 * Builds the markup menus from the command table and offers a combined font and colour dialog.
 * FillMarkupMenu keeps one submenu per caption in a hash, so rows with the same submenu caption
 * end up together even when they are not next to each other, and each action calls run with its
 * table row. ChooseFontWithColor places a non-native QFontDialog without buttons inside its own
 * dialog, adds a colour button and OK/Cancel, and returns the family without Qt's foundry suffix.
 */
#include "authoring/ui/markupmenus.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

void FillMarkupMenu(QMenu *menu, MarkupMenu which,
                    const std::function<void(const MarkupCommand &)> &run,
                    const std::function<bool(const MarkupCommand &)> &available)
{
    QHash<QString, QMenu *> submenus;
    for (const MarkupCommand &command : MarkupCommands()) {
        if (command.menu != which)
            continue;
        QMenu *target = menu;
        if (command.submenu) {
            const QString caption = QString::fromUtf16(command.submenu);
            QMenu *&sub = submenus[caption];
            if (!sub)
                sub = menu->addMenu(caption);
            target = sub;
        }
        QAction *action = target->addAction(QString::fromUtf16(command.caption));
        action->setObjectName(QString::fromLatin1(command.id));
        if (command.shortcut != kNoKey)
            action->setShortcut(QKeySequence(command.shortcut));
        // Availability is checked once, while the menu is filled.
        if (available)
            action->setEnabled(available(command));
        // The action keeps a pointer into the table that MarkupCommands() returned, so that table
        // must outlive the menu.
        const MarkupCommand *row = &command;
        QObject::connect(action, &QAction::triggered, action, [run, row] { run(*row); });
    }
}

QString PlainFontFamily(const QString &family)
{
    // "C059 [UKWN]" gives "C059"; a name that starts with " [" or does not end in "]" comes back
    // unchanged.
    const qsizetype bracket = family.lastIndexOf(QStringLiteral(" ["));
    if (bracket > 0 && family.endsWith(u']'))
        return family.left(bracket);
    return family;
}

std::optional<FontChoice> ChooseFontWithColor(QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Schriftart"));
    auto *fonts = new QFontDialog(&dialog);
    // Qt::Widget makes the font dialog a plain child inside this dialog rather than a window of
    // its own.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    QFont start = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    start.setFamily(PlainFontFamily(start.family()));
    start.setPointSize(10);
    start.setBold(false);
    start.setItalic(false);
    fonts->setCurrentFont(start);

    // The chosen colour lives in this local, which the button lambdas capture by reference; they
    // can only run while exec is running.
    QColor color(Qt::black);
    auto *colorButton = new QPushButton(QStringLiteral("Farbe..."), &dialog);
    auto showColor = [&] {
        QPixmap swatch(16, 16);
        swatch.fill(color);
        colorButton->setIcon(QIcon(swatch));
    };
    showColor();
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(color, &dialog, QStringLiteral("Farbe"));
        if (chosen.isValid()) {
            color = chosen;
            showColor();
        }
    });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(colorButton);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addLayout(bottom);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont font = fonts->currentFont();
    // The point size is at least 1, since pointSize reports -1 for fonts sized in pixels.
    return FontChoice{PlainFontFamily(font.family()), qMax(1, font.pointSize()),
                      RGBColor(color.red(), color.green(), color.blue())};
}
