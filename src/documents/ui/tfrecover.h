#pragma once

#include "documents/recovery.h"

#include <QDialog>

#include <functional>

class DocumentJournal;
class DocumentList;
class QPushButton;
class QTreeWidget;

// Lists the documents left by a run that did not end cleanly: name and time of
// each, ticked. "Wiederherstellen" opens the ticked ones and drops the rest,
// "Verwerfen" drops all; closing the dialog keeps them for the next start.
class Tfrecover : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrecover(const QList<JournalEntry> &entries, QWidget *parent = nullptr);

    enum class Choice { Later, Restore, Discard };
    Choice choice() const { return m_choice; }
    // Indexes of the ticked rows.
    QList<int> ticked() const;

    QTreeWidget *list() const { return m_list; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *discardButton() const { return m_discard; }

    // Runs the dialog instead of exec() (tests answer it).
    static inline std::function<void(Tfrecover &)> runHook;

private:
    QTreeWidget *m_list;
    QPushButton *m_restore;
    QPushButton *m_discard;
    Choice m_choice = Choice::Later;
};

// At start: offers what the recovery folder holds and does what the user
// chooses. `run` shows the dialog (tests answer it); by default it is modal.
// Returns the sheets restored.
QList<TTLEditorSheet *> OfferRecovery(DocumentList &docs, DocumentJournal &journal, QWidget *parent,
                                      const std::function<void(Tfrecover &)> &run = {});
