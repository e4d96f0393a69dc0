#include "documents/editorsheet.h"
#include "documents/ui/highlighters.h"
#include "documents/ui/scintillabuffer.h"
#include "documents/ui/ttleditorpage.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QApplication>
#include <QInputMethodQueryEvent>
#include <QSignalSpy>
#include <QTest>

#include <Qsci/qscilexerhtml.h>

#include <gtest/gtest.h>

namespace {

// A page with its sheet, as the main window builds them.
struct PageWithSheet {
    TTLEditorPage page;
    std::unique_ptr<TTLEditorSheet> sheet;

    explicit PageWithSheet(const QString &text)
    {
        sheet = std::make_unique<TTLEditorSheet>(page.takeBuffer());
        page.sheet = sheet.get();
        sheet->editor().setLineEnd(LineEnd::CrLf);
        sheet->editor().loadText(text);
        sheet->SetModified(false);
        QApplication::processEvents();
    }
};

QVariant ask(QWidget *widget, Qt::InputMethodQuery query)
{
    QInputMethodQueryEvent event(query);
    QApplication::sendEvent(widget, &event);
    return event.value(query);
}

} // namespace

TEST(EditorPage, TypingMarksTheSheetAtOnceAndReportsTheChangeAfterTheKey)
{
    PageWithSheet p(QStringLiteral("<p>eins</p>\r\n<p>zwei</p>"));
    QsciScintilla *editor = p.page.editor();
    QSignalSpy changed(editor, &QsciScintilla::textChanged);
    QSignalSpy status(&p.page, &TTLEditorPage::statusChanged);
    p.sheet->editor().setCaret(3);

    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_TRUE(p.sheet->Modified);
    EXPECT_EQ(p.sheet->editor().text(), QStringLiteral("<p>xeins</p>\r\n<p>zwei</p>"));
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GE(status.count(), 1);

    // Undo, deletion and a replace through the seam are changes as well.
    changed.clear();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    p.sheet->SetModified(false);
    p.sheet->editor().replace(0, 0, QStringLiteral("<!-- -->"));
    EXPECT_TRUE(p.sheet->Modified);
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 2);
}

TEST(EditorPage, InputMethodsAndAccessibilityLearnTheCaretLineOnly)
{
    PageWithSheet p(QStringLiteral("erste Zeile\r\nGrüße\r\ndritte"));
    QsciScintilla *editor = p.page.editor();
    p.sheet->editor().setSelection(14, 18); // "rüße" selected, the caret behind it

    EXPECT_EQ(ask(editor, Qt::ImSurroundingText).toString(), QStringLiteral("Grüße"));
    EXPECT_EQ(ask(editor, Qt::ImCursorPosition).toInt(), 5);
    EXPECT_EQ(ask(editor, Qt::ImAnchorPosition).toInt(), 1);
    EXPECT_EQ(ask(editor, Qt::ImCurrentSelection).toString(), QStringLiteral("rüße"));

    // Without assistive technology the control is a plain editable widget.
    if (!QAccessible::isActive()) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(editor);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::EditableText);
        EXPECT_EQ(iface->textInterface(), nullptr);
    }
}

TEST(EditorPage, LoadingHandsTheTextOverInPiecesWithoutLosingACharacter)
{
    // A character of two UTF-16 units across the first piece boundary, a NUL,
    // umlauts: the control holds exactly the text.
    QString text(1 << 20, u'a');
    text[(1 << 20) - 1] = QChar(0xD83D);
    text += QChar(0xDE00);
    text += QStringLiteral("Grüße\r\n");
    text += QChar(0);
    text += QString(1 << 20, u'ö');
    PageWithSheet p(text);
    EXPECT_EQ(p.sheet->editor().text(), text);
    EXPECT_EQ(p.sheet->editor().utf8Text(), text.toUtf8());
    EXPECT_EQ(p.sheet->editor().length(), text.size());
}

// A key styles only what is shown; the rest of the page follows in the
// background once typing pauses, until all of it is styled.
TEST(EditorPage, StylingBehindTheViewFollowsInTheBackgroundAfterTyping)
{
    using B = QsciScintillaBase;
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("<p class=\"x\">Zeile <b>%1</b></p>\r\n").arg(i);
    PageWithSheet p(text);
    QsciScintilla *editor = p.page.editor();
    editor->setLexer(new QsciLexerHTML(editor));
    editor->resize(600, 400);
    editor->show();
    QApplication::processEvents();
    QTest::keyClick(editor, Qt::Key_X);
    editor->viewport()->repaint();
    const long length = editor->SendScintilla(B::SCI_GETLENGTH);
    EXPECT_LT(editor->SendScintilla(B::SCI_GETENDSTYLED), length / 2);

    QElapsedTimer t;
    t.start();
    while (editor->SendScintilla(B::SCI_GETENDSTYLED) < length && t.elapsed() < 30000)
        QTest::qWait(20);
    EXPECT_EQ(editor->SendScintilla(B::SCI_GETENDSTYLED), length);
}

// A jump far behind the styled text styles the shown lines on their own; the
// background later gives them the styles a lexer reading from the start gives.
TEST(EditorPage, AJumpStylesTheShownLinesAndTheBackgroundPutsThemRight)
{
    using B = QsciScintillaBase;
    // The page ends inside a long script: lines shown at the end, styled from
    // a guessed start, look like text until the background reaches them.
    QString text = QStringLiteral("<html><body>\r\n<script>\r\n");
    for (int i = 0; i < 30000; ++i)
        text += QStringLiteral("var zeile%1 = \"<b>%1</b>\"; // Kommentar\r\n").arg(i);
    PageWithSheet p({});
    auto *editor = static_cast<TTLSourceEdit *>(p.page.editor());
    // Setting a lexer styles the whole text: the page comes after it, as on opening.
    editor->setLexer(new QsciLexerHTML(editor));
    editor->setText(text);
    p.page.resize(600, 400);
    p.page.show();
    QApplication::processEvents();
    const long length = editor->SendScintilla(B::SCI_GETLENGTH);
    const long lastLine = editor->SendScintilla(B::SCI_GETLINECOUNT) - 2;
    const long probe = editor->SendScintilla(B::SCI_POSITIONFROMLINE, lastLine);

    // The same page styled by the control from its start, in one go.
    QsciScintilla reference;
    reference.setLexer(new QsciLexerHTML(&reference));
    reference.setText(text);
    reference.SendScintilla(B::SCI_COLOURISE, 0, -1);
    auto stylesMatch = [&] {
        for (long pos = probe; pos < length; pos += 7)
            if (editor->SendScintilla(B::SCI_GETSTYLEAT, pos) != reference.SendScintilla(B::SCI_GETSTYLEAT, pos))
                return false;
        return true;
    };

    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    editor->viewport()->repaint();
    EXPECT_LT(editor->styledThrough(), length / 2);
    EXPECT_GE(editor->SendScintilla(B::SCI_GETENDSTYLED), probe);
    EXPECT_FALSE(stylesMatch()) << "the shown lines were styled from the start, not on their own";

    QElapsedTimer t;
    t.start();
    while (editor->styledThrough() < length && t.elapsed() < 60000)
        QTest::qWait(20);
    ASSERT_EQ(editor->styledThrough(), length);
    EXPECT_TRUE(stylesMatch());
}

// The control's own VBScript lexer, chosen by name, is driven the same way.
TEST(EditorPage, AJumpInAVBScriptPageStylesOnlyTheShownLines)
{
    using B = QsciScintillaBase;
    PageWithSheet p({});
    auto *editor = static_cast<TTLSourceEdit *>(p.page.editor());
    AttachHighlighter(editor, 3);
    QString text;
    for (int i = 0; i < 30000; ++i)
        text += QStringLiteral("Dim zeile%1 : zeile%1 = \"Text\" ' Kommentar\r\n").arg(i);
    editor->setText(text);
    p.page.resize(600, 400);
    p.page.show();
    QApplication::processEvents();
    const long length = editor->SendScintilla(B::SCI_GETLENGTH);
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    editor->viewport()->repaint();
    EXPECT_LT(editor->styledThrough(), length / 2);
    EXPECT_GE(editor->SendScintilla(B::SCI_GETENDSTYLED), length - 100);
    QElapsedTimer t;
    t.start();
    while (editor->styledThrough() < length && t.elapsed() < 60000)
        QTest::qWait(20);
    EXPECT_EQ(editor->styledThrough(), length);
}
