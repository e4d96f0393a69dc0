/*
 * Creates the picture, rich text and clipboard viewers as children of the main window, and wires
 * them together with the export, print and import commands. The viewers are shown modeless through
 * showCentred. Export, print and the import wizard run as modal dialogs built on the stack each
 * time. The picture viewer writes into the active sheet and the rich text viewer reads the active
 * editor's selection, both through callbacks that look up the active sheet or editor when called.
 * The showPicture hook lets document code open pictures in the same viewer.
 */
#include "app/ui/appwiring.h"

#include "app/ui/tfmain.h"
#include "documents/documenthooks.h"
#include "documents/documentlist.h"
#include "documents/editorsheet.h"
#include "io/printlayout.h"
#include "io/ui/tfclipboard.h"
#include "io/ui/tfexport.h"
#include "io/ui/tfimportwizard.h"
#include "io/ui/tfpicviewer.h"
#include "io/ui/tfprint.h"
#include "io/ui/tfrtfviewer.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>

namespace {

// Tool windows open centred on the main window, in front of it.
void showCentred(QWidget *tool, QWidget *main)
{
    // Only a hidden tool is moved, so a viewer the user has placed keeps its position when shown
    // again. For example, a 400x300 tool over a main window centred at (800,500) gets its top-left
    // corner at (600,350).
    if (!tool->isVisible()) {
        const QRect frame = main->geometry();
        tool->move(frame.center() - QPoint(tool->width() / 2, tool->height() / 2));
    }
    tool->show();
    tool->raise();
    tool->activateWindow();
}

} // namespace

void AppWiring::wireIo()
{
    Tfmain &w = m_window;
    DocumentList &docs = w.documents();

    // The three viewers live as long as the main window.
    auto *pictures = new Tfpicviewer(&w);
    auto *richText = new Tfrtfviewer(&w);
    auto *clipboard = new Tfclipboard(&w);

    // Replaces the current selection with the text; when start equals end this is a plain
    // insertion. Read-only sheets are left untouched.
    pictures->insertText = [&docs](const QString &text) {
        TTLEditorSheet *sheet = docs.ActiveSheet();
        if (!sheet || sheet->editor().isReadOnly())
            return;
        EditorBuffer &b = sheet->editor();
        b.replace(b.selectionStart(), b.selectionEnd(), text);
    };
    DocumentEnv.showPicture = [pictures, &w](const QString &file) {
        // The viewer is shown only when the picture loaded.
        if (pictures->LoadPicture(file))
            showCentred(pictures, &w);
    };
    richText->selectionAsRtf = [&w]() -> QByteArray {
        QsciScintilla *editor = w.activeEditor();
        return editor ? SelectionAsRtf(editor) : QByteArray();
    };

    w.wire(QStringLiteral("miPictureViewer"), [pictures, &w] { showCentred(pictures, &w); });
    w.wire(QStringLiteral("miClipboardViewer"), [clipboard, &w] {
        // Refreshed before showing, so the contents match the clipboard at the moment of the
        // command.
        clipboard->refresh();
        showCentred(clipboard, &w);
    });
    // The action is made visible explicitly before it is wired.
    w.action(QStringLiteral("miRichTextViewer"))->setVisible(true);
    w.wire(QStringLiteral("miRichTextViewer"), [richText, &w] { showCentred(richText, &w); });

    w.wire(QStringLiteral("miExport"), [&w] {
        if (QsciScintilla *editor = w.activeEditor()) {
            Tfexport dialog(editor, &w);
            dialog.exec();
        }
    });
    w.wire(QStringLiteral("miPrint"), [&w] {
        TTLEditorSheet *sheet = w.ActiveSheet();
        QsciScintilla *editor = w.activeEditor();
        if (!sheet || !editor)
            return;
        Tfprint dialog(editor, sheet->Caption(), PrintDesignFiles(w.programFolder()), &w);
        dialog.exec();
    });

    auto runWizard = [&w, &docs](Tfimportwizard::Kind kind) {
        Tfimportwizard wizard(kind, &w);
        wizard.openDocument = [&docs](const ImportedDocument &d) {
            // The imported lines are joined with CRLF, and the sheet is created with CrLf line
            // ends, so the text and the line-end setting agree.
            docs.CreateEditorSheet(d.lines.join(QStringLiteral("\r\n")), LineEnd::CrLf, d.name, d.saved,
                                   false, true);
        };
        wizard.exec();
    };
    w.wire(QStringLiteral("miImportASCII"), [runWizard] { runWizard(Tfimportwizard::Ascii); });
    w.wire(QStringLiteral("miImportRTF"), [runWizard] { runWizard(Tfimportwizard::RichText); });
}
