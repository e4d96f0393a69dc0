/*
 * Edits a caller-owned tool list in place through a list widget whose row i shows the title of
 * m_tools[i]; each action changes both together and then calls updateButtons. Adding and editing
 * reuse one Tfaddtool, shown through the runAddDialog function, which defaults to a modal exec.
 * Changes go straight into the referenced list, so the "Fertig" button only closes the dialog and
 * nothing reverts them.
 */
#include "extensions/ui/tfconfigtools.h"

#include "extensions/ui/tfaddtool.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

Tfconfigtools::Tfconfigtools(QList<TTLTool> &tools, QWidget *parent)
    : QDialog(parent)
    , m_tools(tools)
{
    setObjectName(QStringLiteral("Tfconfigtools"));
    setWindowTitle(QStringLiteral("Externe Programme konfigurieren"));
    m_addDialog = new Tfaddtool(this);
    // Every add and edit run goes through this function, so replacing it changes how the dialog is
    // shown without touching addTool or editTool.
    runAddDialog = [](Tfaddtool &d) { return d.exec() == QDialog::Accepted; };

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbTools"));
    for (const TTLTool &t : m_tools)
        m_list->addItem(t.Title);
    // Preselecting the first row lets Edit and Delete start enabled.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::currentRowChanged, this, &Tfconfigtools::updateButtons);

    auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_add = button(QStringLiteral("Hinzufügen"), "btAdd");
    m_edit = button(QStringLiteral("Bearbeiten"), "btEdit");
    m_delete = button(QStringLiteral("Löschen"), "btDelete");
    QPushButton *done = button(QStringLiteral("Fertig"), "btDone");
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("btUp"));
    m_up->setArrowType(Qt::UpArrow);
    m_up->setToolTip(QStringLiteral("Verschiebt das ausgewählte Tool nach oben"));
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("btDown"));
    m_down->setArrowType(Qt::DownArrow);
    m_down->setToolTip(QStringLiteral("Verschiebt das ausgewählte Tool nach unten"));
    connect(m_add, &QPushButton::clicked, this, &Tfconfigtools::addTool);
    connect(m_edit, &QPushButton::clicked, this, &Tfconfigtools::editTool);
    connect(m_delete, &QPushButton::clicked, this, &Tfconfigtools::deleteTool);
    connect(m_up, &QToolButton::clicked, this, [this] { move(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { move(1); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    auto *arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    arrows->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(arrows);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(done);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Aktuell vorhandene Programme:"), this));
    layout->addLayout(middle);
    layout->addLayout(buttons);
    resize(420, 320);
    updateButtons();
}

QStringList Tfconfigtools::listTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_list->count(); ++i)
        titles.append(m_list->item(i)->text());
    return titles;
}

void Tfconfigtools::updateButtons()
{
    const int row = m_list->currentRow();
    // The row is -1 with no selection or an empty list.
    const bool selected = row >= 0 && row < m_tools.size();
    // Separators can be deleted but not edited.
    m_edit->setEnabled(selected && !m_tools[row].isSeparator());
    m_delete->setEnabled(selected);
}

void Tfconfigtools::addTool()
{
    m_addDialog->setTool(TTLTool());
    m_addDialog->setTakenTitles(listTitles());
    if (!runAddDialog(*m_addDialog))
        return;
    const TTLTool t = m_addDialog->tool();
    // New tools always go to the end, whatever row is selected.
    m_tools.append(t);
    m_list->addItem(t.Title);
    updateButtons();
}

void Tfconfigtools::editTool()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_tools.size() || m_tools[row].isSeparator())
        return;
    QListWidgetItem *item = m_list->item(row);
    const QString oldTitle = item->text();
    m_addDialog->setTool(m_tools[row]);
    // The marker keeps the entry's own title from counting as taken.
    item->setText(oldTitle + QStringLiteral(" <wird bearbeitet>"));
    m_addDialog->setTakenTitles(listTitles());
    if (runAddDialog(*m_addDialog)) {
        // If the user lowered nothing but pressed the separator toggle, the entry becomes a
        // separator and Edit goes grey after updateButtons.
        m_tools[row] = m_addDialog->tool();
        item->setText(m_tools[row].Title);
    } else {
        // On cancel only the marker is removed; the entry is untouched.
        item->setText(oldTitle);
    }
    updateButtons();
}

void Tfconfigtools::deleteTool()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_tools.size())
        return;
    m_tools.removeAt(row);
    // takeItem hands the item over without deleting it, so it is deleted here.
    delete m_list->takeItem(row);
    updateButtons();
}

void Tfconfigtools::move(int delta)
{
    const int row = m_list->currentRow();
    const int other = row + delta;
    // Moving the first row up or the last row down does nothing.
    if (row < 0 || other < 0 || other >= m_tools.size())
        return;
    // Data and row texts are swapped in step: with A, B, C and row 1 moved up, both become B, A,
    // C.
    m_tools.swapItemsAt(row, other);
    const QString text = m_list->item(row)->text();
    m_list->item(row)->setText(m_list->item(other)->text());
    m_list->item(other)->setText(text);
    // The selection stays at the same position.
    m_list->setCurrentRow(row);
    updateButtons();
}
