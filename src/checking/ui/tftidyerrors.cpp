/*
 * Fills a four-column list with the messages ParseTidyLog finds and calls jump with a row's line
 * and column when it is double-clicked. Line and column are kept as Qt::UserRole data, so jumping
 * needs no second parse of the shown text.
 */
#include "checking/ui/tftidyerrors.h"

#include "checking/tidyrun.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

Tftidyerrors::Tftidyerrors(const QString &log, std::function<void(int, int)> jump, QWidget *parent)
    : QDialog(parent)
    , m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("ftidyerrors"));
    setWindowTitle(QStringLiteral("HTML Tidy Protokoll"));
    resize(640, 360);
    auto *layout = new QVBoxLayout(this);
    m_list->setObjectName(QStringLiteral("lwerrors"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Zeile"), QStringLiteral("Spalte"), QStringLiteral("Art"),
                             QStringLiteral("Meldung")});
    QList<QTreeWidgetItem *> rows;
    for (const TidyMessage &m : ParseTidyLog(log)) {
        auto *item = new QTreeWidgetItem(QStringList{
            m.line > 0 ? QString::number(m.line) : QString(),
            m.line > 0 ? QString::number(m.column) : QString(), m.kind, m.text});
        item->setData(0, Qt::UserRole, m.line);
        item->setData(1, Qt::UserRole, m.column);
        rows.append(item);
    }
    m_list->addTopLevelItems(rows);
    // Only line, column and kind are sized to fit their content; the message column is left as it
    // is.
    for (int c = 0; c < 3; ++c)
        m_list->resizeColumnToContents(c);
    layout->addWidget(m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [jump](QTreeWidgetItem *item) {
        const int line = item->data(0, Qt::UserRole).toInt();
        if (line > 0 && jump)
            jump(line, item->data(1, Qt::UserRole).toInt());
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("bclose"));
    close->setDefault(true);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}
