/*
 * Connects the main window's checking commands to their work: a syntax check that fills the status
 * pane's list, a page information dialog, and the HTML Tidy configuration dialog. Each command
 * first takes the active sheet and returns if there is none. Longer work runs inside busyWhile, so
 * the wait cursor shows until the work ends. Each finding's text position is stored in its list
 * row, and the double-click handler reads it back to move the caret. Tidy settings are reset and
 * read through startup hooks that the window runs later.
 */
#include "app/ui/appwiring.h"

#include "app/ui/tfmain.h"
#include "checking/pageinfo.h"
#include "checking/syntaxcheck.h"
#include "checking/tidyconfig.h"
#include "checking/tidyrunner.h"
#include "checking/ui/tfpageinfos.h"
#include "checking/ui/tftidyconfig.h"
#include "checking/ui/tftidyerrors.h"
#include "common/config.h"
#include "documents/editorsheet.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTreeWidget>

namespace {

// Shows the wait cursor while work runs; the scope guard restores it on every exit, including an
// exception thrown by work, so override cursors never pile up.
void busyWhile(const std::function<void()> &work)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    work();
}

} // namespace

void AppWiring::wireChecking()
{
    Tfmain &w = m_window;
    // These are stored as hooks, not called here; the window runs them later at startup while it
    // handles settings.
    w.startupHooks.settings.resetTidyConfig = [] { ResetTidyConfig(); };
    w.startupHooks.settings.readTidyConfig = [] { ReadTidyConfig(); };

    // "Syntax prüfen".
    QTreeWidget *list = w.syntaxList();
    w.wire(QStringLiteral("miCheckSyntax"), [&w, list] {
        TTLEditorSheet *sheet = w.ActiveSheet();
        if (!sheet)
            return;
        // Opens the status pane before the check starts, so the findings list is on screen.
        w.ShowStatusPane(true, false, true);
        busyWhile([&] {
            // Lets the pane and the cursor repaint before the check blocks, while keeping user
            // input out so the sheet can't be edited mid-check.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const QList<SyntaxFinding> findings =
                CheckSyntax(sheet->editor().text(), SyntaxTagsFromDatabase());
            list->clear();
            QList<QTreeWidgetItem *> rows;
            rows.reserve(findings.size());
            for (const SyntaxFinding &f : findings) {
                auto *item = new QTreeWidgetItem(
                    QStringList{f.severity(), f.message, QString::number(f.position)});
                // The position is also stored as an int under UserRole in column 2, so the
                // double-click handler reads a number instead of parsing the shown text.
                item->setData(2, Qt::UserRole, f.position);
                rows.append(item);
            }
            list->addTopLevelItems(rows);
            // Only the severity and message columns are resized; the position column keeps its
            // width.
            list->resizeColumnToContents(0);
            list->resizeColumnToContents(1);
        });
    });
    // The jump uses whichever sheet is active at click time, not necessarily the one that was
    // checked.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [&w](QTreeWidgetItem *item) {
        TTLEditorSheet *sheet = w.ActiveSheet();
        QsciScintilla *editor = w.activeEditor();
        if (!item || !sheet || !editor)
            return;
        EditorBuffer &buffer = sheet->editor();
        // The stored position is an index into the text; indexToOffset turns it into the buffer
        // offset the caret needs.
        buffer.setCaret(buffer.indexToOffset(item->data(2, Qt::UserRole).toInt()));
        editor->ensureCursorVisible();
        editor->setFocus();
    });

    // "Seiteninformationen".
    w.wire(QStringLiteral("miPageInfo"), [&w] {
        TTLEditorSheet *sheet = w.ActiveSheet();
        if (!sheet)
            return;
        PageInfo info;
        busyWhile([&] {
            // An untitled sheet's name is no path: never look for it on disk.
            const QString path = QFileInfo(sheet->FileName).isAbsolute() ? sheet->FileName : QString();
            info = ComputePageInfo(sheet->editor(), sheet->Caption(), path);
        });
        // The dialog opens after busyWhile has returned, so the normal cursor is back while the
        // user reads it.
        Tfpageinfos dialog(info, &w);
        dialog.exec();
    });

    // "HTML Tidy".
    w.wire(QStringLiteral("miTidy"), [&w] {
        TTLEditorSheet *sheet = w.ActiveSheet();
        // An empty sheet is skipped, since there is no text to hand to Tidy.
        if (!sheet || sheet->editor().length() == 0)
            return;
        TidyRunRequest request;
        request.tidyPath = TidyExecutablePath(w.programFolder());
        request.dontCutBreaks = AppConfig.TidyDontCutBreaks;
        request.encoding = sheet->Encoding;
        request.showLog = [&w, sheet](const QString &log) {
            Tftidyerrors errors(log, [&w, sheet](int line, int column) {
                EditorBuffer &buffer = sheet->editor();
                const int l = qBound(0, line - 1, buffer.lineCount() - 1);
                const int length = int(buffer.line(l).size());
                buffer.setCaret(buffer.lineStart(l) + qBound(0, column - 1, length));
                if (QsciScintilla *editor = w.activeEditor())
                    editor->ensureCursorVisible();
            }, &w);
            errors.exec();
        };
        Tftidyconfig dialog(sheet->editor(), request, EditorOptions.RightEdgePosition, &w);
        dialog.exec();
        // The dialog is given the sheet's editor buffer, so every status field is refreshed after
        // it closes.
        w.ActiveEditorStatusChange(sfAll);
    });
}
