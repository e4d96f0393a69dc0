/*
 * Lists the names of modified documents, each checkable and ticked, above four buttons. Speichern
 * und Beenden accepts with the current ticks. Alle Speichern and Keine Speichern first set every
 * tick and then accept. Abbrechen empties the list and rejects. ask() skips the dialog for an
 * empty list and returns either the ticked names or nullopt when the dialog was rejected.
 */
#include "documents/ui/tfunsaved.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Tfunsaved::Tfunsaved(const QStringList &fileNames, QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("funsaved"));
    setWindowTitle(QStringLiteral("Es sind noch ungespeicherte Dokumente vorhanden"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Folgende offene Dokumente sind noch ungespeichert. "
                                            "Markieren sie alle, die gespeichert werden sollen:"),
                             this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_list->setObjectName(QStringLiteral("clbunsavedfiles"));
    for (const QString &name : fileNames) {
        auto *item = new QListWidgetItem(name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    layout->addWidget(m_list);

    auto *buttons = new QHBoxLayout;
    // Builds one button with caption, tooltip and object name, and appends it to the row captured
    // by reference. With auto-default off, focusing a button does not make it the default.
    auto add = [&](const char16_t *caption, const char16_t *hint, const char *name) {
        auto *b = new QPushButton(QString::fromUtf16(caption), this);
        b->setToolTip(QString::fromUtf16(hint));
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *save = add(u"Speichern und Beenden",
                            u"Die markierten Dateien speichern und das Programm beenden", "bsave");
    QPushButton *cancel = add(u"Abbrechen", u"Abbrechen (nicht beenden)", "bcancel");
    QPushButton *all = add(u"Alle Speichern", u"Alle Dateien speichern", "ball");
    QPushButton *none = add(u"Keine Speichern", u"Keine Dateien speichern und beenden", "bnone");
    // The only default button, so Enter presses it even when another button has focus.
    save->setDefault(true);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Emptied before rejecting, so checkedFiles() read afterwards returns nothing to save.
        m_list->clear();
        reject();
    });
    connect(all, &QPushButton::clicked, this, [this] {
        // Ticks are set before accept(), so checkedFiles() reports every name, or none for Keine
        // Speichern.
        setAllChecked(true);
        accept();
    });
    connect(none, &QPushButton::clicked, this, [this] {
        setAllChecked(false);
        accept();
    });
}

QStringList Tfunsaved::checkedFiles() const
{
    // Names in list order; a name given twice appears as two rows and can be returned twice.
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            out.append(m_list->item(i)->text());
    return out;
}

void Tfunsaved::setAllChecked(bool checked)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::optional<QStringList> Tfunsaved::ask(const QStringList &fileNames, QWidget *parent)
{
    // An empty input returns an empty list, not nullopt: there is nothing to save, which differs
    // from a cancel.
    if (fileNames.isEmpty())
        return QStringList();
    Tfunsaved dialog(fileNames, parent);
    // Abbrechen, Escape and the window's close button all reject and give nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.checkedFiles();
}
