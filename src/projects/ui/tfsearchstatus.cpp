/*
 * Builds a small always-on-top tool window that shows the file being searched, the search text and
 * the hit count, under an indeterminate busy bar and above a cancel button. The button only closes
 * the window. `closeEvent` then sets the atomic flag that the running command reads through
 * `cancelled()`.
 */
#include "projects/ui/tfsearchstatus.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

Tfsearchstatus::Tfsearchstatus(const QString &text, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Tfsearchstatus"));
    setWindowTitle(QStringLiteral("Suche..."));
    // The widget stays alive after it is closed, so its owner can still read the cancel flag.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QFormLayout(this);
    m_file = new QLabel(QStringLiteral("Erstelle Dateiliste..."), this);
    m_file->setMinimumWidth(320);
    layout->addRow(QStringLiteral("Suche:"), m_file);
    auto *t = new QLabel(this);
    // Line breaks become spaces, so a search text of several lines stays on one row.
    t->setText(QString(text).replace(u'\n', u' ').replace(u'\r', u' '));
    layout->addRow(QStringLiteral("Text:"), t);
    m_hits = new QLabel(QStringLiteral("0"), this);
    layout->addRow(QStringLiteral("Treffer:"), m_hits);
    // A busy bar stands in for the system's search animation.
    auto *busy = new QProgressBar(this);
    // A range of 0 to 0 makes `QProgressBar` show a busy indicator instead of a percentage.
    busy->setRange(0, 0);
    layout->addRow(busy);
    auto *stop = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(stop, &QPushButton::clicked, this, &QWidget::close);
    layout->addRow(stop);
}

void Tfsearchstatus::setFile(const QString &file)
{
    m_file->setText(file);
}

void Tfsearchstatus::setHits(int hits)
{
    m_hits->setText(QString::number(hits));
}

void Tfsearchstatus::closeEvent(QCloseEvent *event)
{
    // Any close sets the flag, whether from the button, the title bar or the owner. Nothing in the
    // widget clears it again.
    m_cancel = true;
    QWidget::closeEvent(event);
}
