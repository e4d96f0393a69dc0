/*
 * Drives the search, replace, confirmation and go-to-line dialogs through widgets found by object
 * name. It checks their German captions, how fields are copied in and out, and the answers the
 * dialogs give. Modal dialogs block inside their own event loop, so whenOpen arms a polling timer
 * before the blocking call and runs the scripted clicks once the dialog is the active modal
 * widget. The last test runs the whole replace command on a real QsciScintilla editor. Its nested
 * whenOpen calls answer each confirmation in turn, and it checks the edited text, the stored
 * history and that one undo restores everything.
 */
#include "documents/editorsheet.h"
#include "documents/ui/scintillabuffer.h"
#include "documents/ui/tconfirmreplacedialog.h"
#include "documents/ui/tfgoto.h"
#include "documents/ui/ttextreplacedialog.h"

#include "scripteddialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

template<typename T>
T *child(QWidget *parent, const char *name)
{
    // A missing widget is a non-fatal failure that names it, and null is returned; callers here
    // use the result at once, so that message is what points at the cause.
    T *w = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Works for push, check and radio buttons alike; a missing button adds a failure and yields an
// empty string, so the comparison that follows fails too instead of touching null.
QString text(QWidget *parent, const char *name)
{
    if (auto *b = parent->findChild<QAbstractButton *>(QLatin1String(name)))
        return b->text();
    ADD_FAILURE() << name;
    return {};
}

// Runs `act` on the next modal dialog of type T once it is open.
template<typename T>
void whenOpen(std::function<void(T *)> act)
{
    // The timer has no parent and lives on the heap, so it keeps polling while the caller sits in
    // the blocking call; the dialog does not exist yet when whenOpen is called.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // Only a modal widget of type T counts; the timer stops before act runs, so it cannot also
        // fire on the next dialog of the same type, which act may arm its own whenOpen for.
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            // deleteLater, because the timer is still emitting the signal that runs this lambda.
            timer->deleteLater();
            act(d);
        }
    });
    timer->start(10);
}

void click(QWidget *dialog, const char *button)
{
    child<QPushButton>(dialog, button)->click();
}

} // namespace

TEST(SearchDialogs, CaptionsAndFieldsOfSearchAndReplace)
{
    TTextReplaceDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ersetzen..."));
    EXPECT_EQ(TTextSearchDialog().windowTitle(), QStringLiteral("Suchen..."));
    // The search variant has no replace combo box as a child at all, not merely a hidden one.
    EXPECT_EQ(TTextSearchDialog().findChild<QComboBox *>(QStringLiteral("cbReplaceText")), nullptr);
    QStringList labels;
    // Labels carry no object names, so their texts are collected and searched; the ampersand marks
    // the mnemonic letter.
    for (QLabel *l : dialog.findChildren<QLabel *>())
        labels.append(l->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("&Suchen nach:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("&Ersetzen mit:")));
    EXPECT_EQ(child<QGroupBox>(&dialog, "gbSearchOptions")->title(), QStringLiteral("Optionen"));
    EXPECT_EQ(child<QGroupBox>(&dialog, "rgSearchDirection")->title(), QStringLiteral("Such-Richtung"));
    EXPECT_EQ(text(&dialog, "cbSearchCaseSensitive"), QString::fromUtf16(u"Groß-/Kleinschreibung"));
    EXPECT_EQ(text(&dialog, "cbSearchWholeWords"), QString::fromUtf16(u"Nur ganz Wörter"));
    EXPECT_EQ(text(&dialog, "cbSearchFromCursor"), QStringLiteral("Suche ab Cursorposition"));
    EXPECT_EQ(text(&dialog, "cbSearchSelectedOnly"), QStringLiteral("Nur markierter Text"));
    EXPECT_EQ(text(&dialog, "cbConfirmReplace"), QString::fromUtf16(u"Ersetzen bestätigen"));
    EXPECT_EQ(text(&dialog, "rbForward"), QString::fromUtf16(u"Vorwärts"));
    EXPECT_EQ(text(&dialog, "rbBackward"), QString::fromUtf16(u"&Rückwärts"));
    EXPECT_EQ(text(&dialog, "btnOK"), QStringLiteral("OK"));
    // OK being the default button lets Enter in a text field accept the dialog.
    EXPECT_TRUE(child<QPushButton>(&dialog, "btnOK")->isDefault());
    EXPECT_EQ(text(&dialog, "btnCancel"), QStringLiteral("Abbrechen"));

    // Every flag but caseSensitive and fromCaret is set, so the read-back shows setFields applied
    // each one and readFields picked up the single box checked by hand.
    SearchDialogFields in;
    in.backwards = in.wholeWords = in.selectionOnly = in.confirmReplace = true;
    in.searchText = QStringLiteral("neu");
    in.searchHistory = QStringList{"alt", "älter"};
    in.replaceText = QStringLiteral("ersatz");
    in.replaceHistory = QStringList{"x"};
    dialog.setFields(in);
    // The two history entries fill the list; the search text becomes the edit text without being
    // added, so the count stays 2.
    EXPECT_EQ(dialog.cbSearchText()->count(), 2);
    EXPECT_EQ(dialog.cbSearchText()->currentText(), QStringLiteral("neu"));
    child<QCheckBox>(&dialog, "cbSearchCaseSensitive")->setChecked(true);
    SearchDialogFields out;
    dialog.readFields(out);
    EXPECT_TRUE(out.backwards && out.wholeWords && out.selectionOnly && out.confirmReplace);
    EXPECT_TRUE(out.caseSensitive);
    EXPECT_FALSE(out.fromCaret);
    EXPECT_EQ(out.searchText, QStringLiteral("neu"));
    EXPECT_EQ(out.replaceText, QStringLiteral("ersatz"));
}

TEST(SearchDialogs, ConfirmationButtonsAnswer)
{
    TConfirmReplaceDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf16(u"Bestätigen"));
    EXPECT_EQ(text(&dialog, "btnReplace"), QStringLiteral("&Ja"));
    EXPECT_TRUE(child<QPushButton>(&dialog, "btnReplace")->isDefault());
    EXPECT_EQ(text(&dialog, "btnSkip"), QStringLiteral("&Nein"));
    EXPECT_EQ(text(&dialog, "btnCancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(text(&dialog, "btnReplaceAll"), QStringLiteral("Alle"));
    // Each button maps to one ReplaceAnswer; a null button stands for Escape, which must give
    // Cancel just like the Cancel button.
    const struct {
        const char *button;
        ReplaceAnswer want;
    } cases[] = {
        {"btnReplace", ReplaceAnswer::Yes},
        {"btnSkip", ReplaceAnswer::No},
        {"btnReplaceAll", ReplaceAnswer::All},
        {"btnCancel", ReplaceAnswer::Cancel},
        {nullptr, ReplaceAnswer::Cancel}, // closed with Escape
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Escape");
        QString shown;
        // Armed before ask, because ask blocks until the dialog is answered; shown captures the
        // question while the dialog is up.
        whenOpen<TConfirmReplaceDialog>([&](TConfirmReplaceDialog *d) {
            shown = d->text();
            if (c.button)
                click(d, c.button);
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        // The found text is quoted into the question as given, and the same dialog object answers
        // all five cases in turn.
        EXPECT_EQ(dialog.ask(QStringLiteral("<font>"), QPoint(10, 10)), c.want);
        EXPECT_EQ(shown, QStringLiteral("Dieses Vorkommen von \"<font>\" ersetzten?"));
    }
}

TEST(SearchDialogs, GotoShowsTheLineAndMovesTheCaretKeepingTheColumn)
{
    TTLEditorSheet sheet(std::make_unique<MemoryBuffer>(
        QStringLiteral("first line\nzwei\ndritte Zeile"), LineEnd::Lf));
    sheet.editor().setCaret(14); // line 2, column 3
    {
        // Built in its own scope without being run, so only the values taken from the editor are
        // checked, and it is gone before the modal run below.
        Tfgoto dialog(sheet.editor());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Gehe zu Zeile"));
        // The range runs from 1 to the line count, and the start value is the caret's line,
        // numbered from 1.
        EXPECT_EQ(dialog.seLine()->minimum(), 1);
        EXPECT_EQ(dialog.seLine()->maximum(), 3);
        EXPECT_EQ(dialog.seLine()->value(), 2);
        EXPECT_EQ(dialog.eLineText()->text(), QStringLiteral("zwei"));
        EXPECT_EQ(dialog.eLineText()->toolTip(),
                  QStringLiteral("Der Text in der Zeile (kann bearbeitet werden)"));
        // Changing the number refreshes the shown line text at once.
        dialog.seLine()->setValue(3);
        EXPECT_EQ(dialog.eLineText()->text(), QStringLiteral("dritte Zeile"));
    }
    whenOpen<Tfgoto>([](Tfgoto *d) {
        d->seLine()->setValue(3);
        d->eLineText()->setText(QStringLiteral("geändert"));
        click(d, "bok");
    });
    EXPECT_TRUE(ShowGotoDialog(nullptr, sheet));
    EXPECT_EQ(sheet.editor().caret(), 19);
    EXPECT_EQ(sheet.editor().line(2), QStringLiteral("dritte Zeile"));

    // Cancel returns false and leaves the caret where the previous run put it.
    whenOpen<Tfgoto>([](Tfgoto *d) { click(d, "bcancel"); });
    EXPECT_FALSE(ShowGotoDialog(nullptr, sheet));
    EXPECT_EQ(sheet.editor().caret(), 19);
}

// The whole command on the real editor: the replace dialog, then "Ja" and "Alle"
// in the confirmation placed beside the hits.
TEST(SearchDialogs, ReplaceCommandOnTheEditor)
{
    // dialogs collects message boxes as shown() entries; it is checked empty at the end, so the
    // command raised none.
    ScriptedDialogs dialogs;
    // The global options are reset so history from earlier tests cannot preset the dialog.
    SearchOptions = TTLSearchOptions{};
    QWidget window;
    // A shown, sized window gives the editor real screen geometry, which the placement check of
    // the confirmation relies on.
    window.resize(800, 600);
    auto *editor = new QsciScintilla(&window);
    editor->setGeometry(0, 0, 800, 600);
    window.show();
    TTLEditorSheet sheet(std::make_unique<ScintillaBuffer>(editor));
    // Ignoring case there are three matches of "<b>": "<B>" first, then two "<b>"; the closing
    // tags hold a slash and never match.
    sheet.editor().setText(QString::fromUtf16(u"<B>Größe</B> <b>a</b>\n<b>c</b>"));
    sheet.editor().setCaret(0);

    // The handlers are armed in a chain: this one arms the first confirmation's handler before
    // pressing OK, and that one arms the second before pressing Ja, so each waits before its
    // dialog opens.
    whenOpen<TTextReplaceDialog>([editor](TTextReplaceDialog *d) {
        d->cbSearchText()->setEditText(QStringLiteral("<b>"));
        d->cbReplaceText()->setEditText(QStringLiteral("<strong>"));
        child<QCheckBox>(d, "cbConfirmReplace")->setChecked(true);
        whenOpen<TConfirmReplaceDialog>([editor](TConfirmReplaceDialog *c) {
            // The question quotes the text as found in the document, "<B>", not the typed "<b>",
            // since case is ignored.
            EXPECT_EQ(c->text(), QStringLiteral("Dieses Vorkommen von \"<B>\" ersetzten?"));
            whenOpen<TConfirmReplaceDialog>([editor](TConfirmReplaceDialog *c2) {
                EXPECT_EQ(c2->text(), QStringLiteral("Dieses Vorkommen von \"<b>\" ersetzten?"));
                // The hit is in the first line: the question goes below it, inside the editor.
                const QPoint top = editor->viewport()->mapToGlobal(QPoint(0, 0));
                // The second hit also lies in the first line, so the dialog must sit below that
                // line's height plus 4 pixels and within the viewport's width.
                EXPECT_GE(c2->y(), top.y() + editor->textHeight(0) + 4);
                EXPECT_GE(c2->x(), top.x());
                EXPECT_LE(c2->x() + c2->width(), top.x() + editor->viewport()->width());
                // Alle replaces the current hit and the remaining one without asking again.
                click(c2, "btnReplaceAll");
            });
            click(c, "btnReplace");
        });
        click(d, "btnOK");
    });
    // true selects the replace variant of the command.
    EXPECT_TRUE(ShowSearchDialog(&window, sheet, true));
    // All three opening tags are replaced whatever their case, while the closing tags stay as they
    // were.
    EXPECT_EQ(sheet.editor().text(),
              QString::fromUtf16(u"<strong>Größe</B> <strong>a</b>\n<strong>c</b>"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The replace text used becomes the stored replace history.
    EXPECT_EQ(SearchOptions.ReplaceTextHistory, QStringLiteral("<strong>"));
    // A single undo reverts all three replacements, so the command groups them into one undo step.
    editor->undo();
    EXPECT_EQ(sheet.editor().text(), QString::fromUtf16(u"<B>Größe</B> <b>a</b>\n<b>c</b>"));
    // No busy cursor may still be overriding the normal one after the command ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
