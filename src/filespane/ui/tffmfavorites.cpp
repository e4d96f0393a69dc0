/*
 * A dialog for editing a copy of the favourite folder list. The list is shown in a QListWidget,
 * where the current entry can be deleted or swapped with a neighbour. The dialog writes nothing
 * back itself: the caller runs exec() and, on acceptance, reads the edited order through
 * favorites().
 */
#include "filespane/ui/tffmfavorites.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Tffmfavorites::Tffmfavorites(const QStringList &favorites, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tffmfavorites"));
    setWindowTitle(QStringLiteral("Favoriten verwalten"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbfilemanager"));
    // Entries keep the given order, and duplicates are shown as they come.
    m_list->addItems(favorites);

    auto *remove = new QPushButton(QStringLiteral("Löschen"), this);
    remove->setObjectName(QStringLiteral("bdelete"));
    remove->setToolTip(QStringLiteral("Markierten Favoriten löschen"));
    auto *up = new QPushButton(QStringLiteral("Nach oben"), this);
    up->setObjectName(QStringLiteral("bup"));
    auto *down = new QPushButton(QStringLiteral("Nach unten"), this);
    down->setObjectName(QStringLiteral("bdown"));
    connect(remove, &QPushButton::clicked, this, &Tffmfavorites::deleteClick);
    connect(up, &QPushButton::clicked, this, &Tffmfavorites::upClick);
    connect(down, &QPushButton::clicked, this, &Tffmfavorites::downClick);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("bok"));
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("bcancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(remove);
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    resize(420, 280);
}

QStringList Tffmfavorites::favorites() const
{
    QStringList list;
    // Item texts are read in row order. Moves are done by swapping texts, so this order is the
    // edited one.
    for (int i = 0; i < m_list->count(); ++i)
        list.append(m_list->item(i)->text());
    return list;
}

void Tffmfavorites::deleteClick()
{
    const int row = m_list->currentRow();
    // A row can be current without being selected, for example after Ctrl-click clears it, so both
    // conditions are checked. takeItem hands the item over to the caller, which is why it is
    // deleted here.
    if (row >= 0 && m_list->currentItem()->isSelected())
        delete m_list->takeItem(row);
}

void Tffmfavorites::upClick()
{
    swapWithSelected(-1);
}

void Tffmfavorites::downClick()
{
    swapWithSelected(1);
}

// Swaps the current entry's text with the entry at row + offset (-1 up, +1 down). For example,
// with A,B,C and B current, offset -1 gives other = 0, the texts become B,A,C and row 0 becomes
// current. At either end, other falls outside 0..count-1 and nothing changes.
void Tffmfavorites::swapWithSelected(int offset)
{
    const int row = m_list->currentRow();
    const int other = row + offset;
    if (row < 0 || !m_list->currentItem()->isSelected() || other < 0 || other >= m_list->count())
        return;
    const QString text = m_list->item(row)->text();
    m_list->item(row)->setText(m_list->item(other)->text());
    m_list->item(other)->setText(text);
    // The moved folder stays selected, so repeated clicks keep moving it.
    m_list->setCurrentRow(other);
}
