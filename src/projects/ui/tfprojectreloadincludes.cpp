/*
 * Lets the user pick which project files get their include blocks expanded, then rewrites them.
 * The constructor lists the candidate files of the project, all ticked. bOkClick walks the
 * project's files, saves any modified open sheet first, expands includes in memory and stages
 * changed bytes in one write batch that is committed after the loop. Open sheets whose files were
 * written are then reloaded with the caret kept near its place. Per-file errors and includes that
 * were not read are reported in message boxes.
 */
#include "projects/ui/tfprojectreloadincludes.h"

#include "common/dialogs.h"
#include "common/error.h"
#include "common/paths.h"
#include "common/safewrite.h"
#include "documents/documentlist.h"
#include "documents/openfiles.h"
#include "documents/savefiles.h"
#include "projects/includecommand.h"
#include "projects/includes.h"
#include "projects/project.h"
#include "projects/projectcommands.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

Tfprojectreloadincludes::Tfprojectreloadincludes(DocumentList *documents, QWidget *parent)
    : QDialog(parent), m_documents(documents)
{
    setObjectName(QStringLiteral("Tfprojectreloadincludes"));
    setWindowTitle(QStringLiteral("Includes neu laden"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral(
        "Wählen sie die Dateien, in welchen die Includes aktualisiert werden sollen\n"
        "(Binärdateien werden automatisch ausgelassen):"), this));
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("clbFiles"));
    // Only entries IsIncludeUpdateCandidate accepts are listed, each ticked; other project files
    // never show up.
    for (const QString &entry : Project.Files) {
        if (!IsIncludeUpdateCandidate(entry))
            continue;
        auto *item = new QListWidgetItem(entry, m_files);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    layout->addWidget(m_files);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lstatus"));
    m_status->hide();
    layout->addWidget(m_status);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &Tfprojectreloadincludes::bOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 360);
}

void Tfprojectreloadincludes::bOkClick()
{
    // Ticks are matched by entry text, because the loop below walks Project.Files rather than the
    // list.
    QSet<QString> ticked;
    for (int i = 0; i < m_files->count(); ++i)
        if (m_files->item(i)->checkState() == Qt::Checked)
            ticked.insert(m_files->item(i)->text());

    // Busy cursor for the rest of the method, released on return.
    BusyCursor busy;
    IncludeRun run = IncludeRunForProject(Project);
    // Asked for each include outside the allowed folders. No is the default button, so only an
    // explicit Yes lets the include be read.
    run.allowOutside = [](const QString &path) {
        return Dialogs::instance().message(
                   QStringLiteral("Tagloom"),
                   QStringLiteral("Das Include \"%1\" liegt außerhalb des Projektordners und des "
                                  "Include-Verzeichnisses.\n\nSoll es trotzdem gelesen werden?")
                       .arg(path),
                   DlgIcon::Question, DlgButton::Yes | DlgButton::No, DlgButton::No)
               == DlgButton::Yes;
    };
    // Reports one entry's error; the reason paragraph is left out when the reason is empty.
    const auto failure = [](const QString &entry, const QString &reason) {
        QString text = QStringLiteral("Beim Aktualisieren der Includes in ") + entry
                       + QStringLiteral(" ist ein Fehler aufgetreten.\n\n");
        if (!reason.isEmpty())
            text += reason + QStringLiteral("\n\n");
        text += QStringLiteral("Bitte achten sie auf die korrekte Syntax");
        Dialogs::instance().message(QStringLiteral("Tagloom"), text, DlgIcon::Error, DlgButton::Ok);
    };
    QStringList skipped;
    // Changed pages are staged and land together after the last one: one sync
    // for the whole project instead of one per page.
    SafeWriteBatch batch;
    QStringList staged;
    // The status line names every project file, unticked ones included, before the tick check
    // skips them.
    for (const QString &entry : Project.Files) {
        m_status->show();
        m_status->setText(QStringLiteral("Bearbeite: ") + entry);
        m_status->repaint();
        if (!ticked.contains(entry))
            continue;
        const QString path = MakeAbsolutePath(entry, Project.ProjectFolder);
        const int open = m_documents ? m_documents->SheetIndexOf(path) : -1;
        TTLEditorSheet *sheet = open >= 0 ? m_documents->SheetAt(open) : nullptr;
        // A modified open sheet is saved first so expansion reads the editor's text from disk; if
        // saving fails the file is skipped without a message.
        if (sheet && sheet->Modified && !SaveSheet(*m_documents, open))
            continue;
        try {
            if (!QFileInfo::exists(path))
                continue;
            // Notes are cleared per file so the ones checked below belong to this entry only.
            run.notes.clear();
            const std::optional<QByteArray> bytes = ExpandIncludesInFile(path, run);
            for (const QString &note : std::as_const(run.notes))
                if (note.contains(QStringLiteral("außerhalb")))
                    skipped << entry + QStringLiteral(": ") + note;
            // An empty optional means nothing to write. Changed bytes are only staged here, and a
            // refused stage becomes a TLError that the catch below reports.
            if (bytes) {
                if (!batch.add(path, *bytes))
                    throw TLError(IncludeWriteFailure(path));
                staged << entry;
            }
        } catch (const TLError &e) {
            failure(entry, e.message());
        }
        // Lets the status label repaint while keeping clicks and keys out during the run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    QSet<QString> notWritten;
    // The commit writes every staged file; its failures are keyed by absolute path, which matches
    // the path rebuilt below.
    for (const SafeWriteBatch::Failure &f : batch.commit())
        notWritten.insert(f.path);
    for (const QString &entry : std::as_const(staged)) {
        const QString path = MakeAbsolutePath(entry, Project.ProjectFolder);
        if (notWritten.contains(path)) {
            failure(entry, IncludeWriteFailure(path));
            continue;
        }
        const int open = m_documents ? m_documents->SheetIndexOf(path) : -1;
        if (open < 0)
            continue;
        // Keep the caret on its line across the reload.
        EditorBuffer &editor = m_documents->SheetAt(open)->editor();
        // The column is kept as an offset from the line start so it can be reapplied to the
        // reloaded text.
        const int line = editor.caretLine();
        const int column = editor.caret() - editor.lineStart(line);
        if (ReloadSheet(*m_documents, open)) {
            const int l = qMin(line, editor.lineCount() - 1);
            editor.setCaret(editor.lineStart(l) + qMin(column, int(editor.line(l).size())));
        }
    }
    if (!skipped.isEmpty())
        showInfo(QStringLiteral("Folgende Includes wurden nicht gelesen:\n\n") + skipped.join(u'\n'));
    // Closes with OK even when entries failed or were skipped.
    accept();
}

// Nothing happens without an open project; a null document list only means no sheet is saved or
// reloaded.
void Tfprojectreloadincludes::Includesaktualisieren1Click(DocumentList *documents, QWidget *parent)
{
    if (!Project.isOpen())
        return;
    Tfprojectreloadincludes dialog(documents, parent);
    dialog.exec();
}
