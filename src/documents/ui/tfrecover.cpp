/*
 * Offers to recover documents whose journals remain from an earlier run. OfferRecovery first
 * removes unfinished journal writes, then collects the journals that no open sheet owns. It shows
 * Tfrecover with one ticked row per entry and acts on the recorded Choice: Later keeps every file,
 * Discard deletes every file, and Restore restores the ticked entries and deletes the rest. Row i
 * always stands for entries[i], because the rows are added in the entries' order.
 */
#include "documents/ui/tfrecover.h"

#include "common/dialogs.h"
#include "documents/documentlist.h"
#include "documents/ui/documentjournal.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

Tfrecover::Tfrecover(const QList<JournalEntry> &entries, QWidget *parent)
    : QDialog(parent)
    , m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frecover"));
    setWindowTitle(QStringLiteral("Dokumente wiederherstellen"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral(
        "Tagloom wurde nicht ordnungsgemäß beendet. Diese Dokumente enthalten Änderungen, die nicht "
        "gespeichert wurden. Die markierten Dokumente werden wiederhergestellt, die anderen verworfen."),
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);

    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Dokument"), QStringLiteral("Zeit")});
    // A fixed German locale, so the time column looks the same whatever the system locale is.
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const JournalEntry &e : entries) {
        auto *row = new QTreeWidgetItem(m_list);
        row->setText(0, e.header.name);
        row->setToolTip(0, e.header.name);
        // The stored time is converted to local time, then formatted as day.month.year
        // hours:minutes:seconds.
        row->setText(1, german.toString(e.header.time.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm:ss")));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // Every row starts ticked, so pressing Wiederherstellen without changes restores all of
        // them.
        row->setCheckState(0, Qt::Checked);
    }
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // With last-section stretching off, column 0 takes the spare width and the time column keeps
    // the width of its content.
    m_list->header()->setStretchLastSection(false);
    layout->addWidget(m_list);

    auto *buttons = new QDialogButtonBox(this);
    m_restore = buttons->addButton(QStringLiteral("Wiederherstellen"), QDialogButtonBox::AcceptRole);
    m_discard = buttons->addButton(QStringLiteral("Verwerfen"), QDialogButtonBox::DestructiveRole);
    m_restore->setDefault(true);
    // Both buttons accept the dialog. Closing it any other way goes through reject and leaves
    // m_choice at Later.
    connect(m_restore, &QPushButton::clicked, this, [this] {
        m_choice = Choice::Restore;
        accept();
    });
    connect(m_discard, &QPushButton::clicked, this, [this] {
        m_choice = Choice::Discard;
        accept();
    });
    // Nothing to restore when nothing is ticked.
    connect(m_list, &QTreeWidget::itemChanged, this, [this] { m_restore->setEnabled(!ticked().isEmpty()); });
    layout->addWidget(buttons);
    resize(640, 320);
}

QList<int> Tfrecover::ticked() const
{
    // Row indexes in ascending order, which index straight into the entries given to the
    // constructor.
    QList<int> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << i;
    return out;
}

QList<TTLEditorSheet *> OfferRecovery(DocumentList &docs, DocumentJournal &journal, QWidget *parent,
                                      const std::function<void(Tfrecover &)> &run)
{
    // Runs before the folder is listed, so the listing sees the folder after this cleanup.
    RemoveUnfinishedJournalWrites(journal.folder());
    QList<JournalEntry> entries;
    for (const JournalEntry &e : ListJournals(journal.folder())) {
        bool own = false;
        // An entry is skipped when an open sheet's journal already has its path; that journal
        // belongs to this run.
        for (int i = 0; i < docs.SheetCount() && !own; ++i)
            own = journal.journalOf(docs.SheetAt(i)) == e.path;
        if (!own)
            entries << e;
    }
    QList<TTLEditorSheet *> restored;
    // No leftover journals: no dialog, and an empty result.
    if (entries.isEmpty())
        return restored;

    Tfrecover dialog(entries, parent);
    // Order of precedence: the caller's run, then the static runHook, then a modal exec().
    if (run)
        run(dialog);
    else if (Tfrecover::runHook)
        Tfrecover::runHook(dialog);
    else
        dialog.exec();
    // Later leaves every journal file in place for the next start.
    if (dialog.choice() == Tfrecover::Choice::Later)
        return restored;

    // Discard uses an empty tick list, so the loop below deletes every entry's file.
    const QList<int> ticked = dialog.choice() == Tfrecover::Choice::Restore ? dialog.ticked() : QList<int>();
    QStringList failed;
    for (int i = 0; i < entries.size(); ++i) {
        const JournalEntry &e = entries[i];
        // For example, with three entries and rows 0 and 2 ticked, entry 1's file is deleted and
        // entries 0 and 2 are restored.
        if (!ticked.contains(i)) {
            QFile::remove(e.path);
            continue;
        }
        if (TTLEditorSheet *sheet = RestoreJournal(docs, e)) {
            // A restored sheet takes over the existing journal file instead of the file being
            // removed.
            journal.adopt(sheet, e.path);
            restored << sheet;
        } else {
            // Kept for the next start: it may be readable then.
            failed << e.header.name;
        }
    }
    // All failures go into one error message, with the names separated by '\r'.
    if (!failed.isEmpty())
        Dialogs::instance().message(QStringLiteral("Tagloom"),
                                    QStringLiteral("Diese Dokumente konnten nicht wiederhergestellt werden:\r")
                                        + failed.join(u'\r'),
                                    DlgIcon::Error, DlgButton::Ok);
    return restored;
}
