/*
 * GUI tests for the completion popup attached to a QsciScintilla editor. Keys are sent to the
 * editor with QTest while the popup is open, and each test checks the popup's visibility, header,
 * list rows and the editor text with its caret. The fixture resets the app configuration around
 * each test and loads the HTML database once, since the list entries come from it. Settings
 * changed in AppConfig take effect only after applySettings(), and the automatic opening waits on
 * delayTimer(), so those tests poll with waitFor.
 */
#include "authoring/htmldatabase.h"
#include "authoring/ui/completionpopup.h"
#include "common/config.h"

#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Polls in 10 ms steps, keeping the event loop running, until the condition holds or about ms
// milliseconds pass. It then returns the condition's final value.
bool waitFor(const std::function<bool()> &condition, int ms = 2000)
{
    for (int waited = 0; !condition() && waited < ms; waited += 10)
        QTest::qWait(10);
    return condition();
}

class CompletionPopup : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LoadHtmlDatabase(QStringLiteral(TREE "/html/")); }

    void SetUp() override
    {
        ResetAppConfiguration();
        // A short completion delay keeps the automatic opening quick in tests.
        AppConfig.CCTime = 1;
        editor = std::make_unique<QsciScintilla>();
        editor->setUtf8(true);
        // Windows line ends make the editor text match the "\r\n" the tests expect.
        editor->setEolMode(QsciScintilla::EolWindows);
        editor->resize(500, 300);
        popup = new TTLCompletionPopup(editor.get());
        popup->applySettings();
        // The stub makes the popup treat the application as active, so it may open during an
        // unattended test run.
        popup->applicationActive = [] { return true; };
        // Showing and focusing the editor lets the simulated key clicks reach it.
        editor->show();
        editor->setFocus();
    }
    void TearDown() override { ResetAppConfiguration(); }

    void setText(const QString &text)
    {
        editor->setText(text);
        // Moves the caret to the end of the new text, where the tests type.
        editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    }

    // The text with "^" at the caret.
    QString textWithCaret() const
    {
        // Scintilla positions are byte offsets into the UTF-8 text, so the bytes are split at the
        // caret before decoding. This is what keeps "ä" correct.
        const long pos = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const QByteArray bytes = editor->bytes(0, editor->length()).left(editor->length());
        return QString::fromUtf8(bytes.left(pos)) + u'^' + QString::fromUtf8(bytes.mid(pos));
    }

    QStringList rows() const
    {
        QStringList out;
        // Reads the display text of column 0 for each row currently in the list model, filtered or
        // not.
        const QAbstractItemModel *model = popup->list()->model();
        for (int i = 0; i < model->rowCount(); ++i)
            out.append(model->index(i, 0).data().toString());
        return out;
    }

    std::unique_ptr<QsciScintilla> editor;
    TTLCompletionPopup *popup = nullptr; // owned by the editor
};

} // namespace

TEST_F(CompletionPopup, ShiftSpaceOpensTheAttributesOfTheTag)
{
    setText("<a");
    QTest::keyClick(editor.get(), Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_TRUE(popup->isVisible());
    // The attribute list opens with the tag name in the header, and one row for each attribute the
    // database lists for a.
    EXPECT_EQ(textWithCaret(), "<a ^"); // one blank typed, the shortcut's own swallowed
    EXPECT_EQ(popup->header()->text(), "a");
    EXPECT_TRUE(popup->header()->isVisible());
    EXPECT_EQ(popup->width(), 262);
    EXPECT_EQ(popup->header()->height(), 15);
    EXPECT_GE(popup->height(), 104);
    EXPECT_EQ(rows().size(), TagAttributeList(HTMLTags[FindTag("a")]).size());

    QTest::keyClicks(editor.get(), "ti");
    // Typing keeps the focus in the editor and filters the list. The inserted text comes from the
    // row's last "!"-separated part, and the caret lands where its inner "!" stood.
    EXPECT_EQ(rows(), QStringList({"title!Text!title=\"!\""}));
    QTest::keyClick(editor.get(), Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(textWithCaret(), "<a title=\"^\"");
}

TEST_F(CompletionPopup, OpensByItselfAfterLessThan)
{
    setText("<p>\r\n");
    QTest::keyClicks(editor.get(), "<");
    // Typing "<" starts the delay timer, and the popup opens only when it fires.
    ASSERT_TRUE(waitFor([&] { return popup->isVisible(); }));
    EXPECT_EQ(popup->header()->text(), "Code Completion");
    QTest::keyClicks(editor.get(), "tab");
    EXPECT_EQ(textWithCaret(), "<p>\r\n<tab^");
    EXPECT_TRUE(rows().first().startsWith("table!"));
    QTest::keyClick(editor.get(), Qt::Key_Return);
    // Choosing a tag inserts its closing tag too, and puts the caret between the two.
    EXPECT_EQ(textWithCaret(), "<p>\r\n<table>^</table>");

    // A blank after the tag name opens its attributes.
    setText("<img");
    QTest::keyClicks(editor.get(), " ");
    ASSERT_TRUE(waitFor([&] { return popup->isVisible(); }));
    EXPECT_EQ(popup->header()->text(), "img");
}

TEST_F(CompletionPopup, KeysWhileOpen)
{
    AppConfig.ShowHeader = false;
    popup->applySettings();
    setText("x\r\n<");
    popup->activate();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(popup->header()->isVisible());
    const int all = int(rows().size());

    QTest::keyClick(editor.get(), Qt::Key_End);
    // The navigation keys move the list selection while the focus stays in the editor: End goes to
    // the last row and Ctrl+Up to the first.
    EXPECT_EQ(popup->list()->currentIndex().row(), all - 1);
    QTest::keyClick(editor.get(), Qt::Key_Up);
    EXPECT_EQ(popup->list()->currentIndex().row(), all - 2);
    QTest::keyClick(editor.get(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(popup->list()->currentIndex().row(), 0);
    QTest::keyClick(editor.get(), Qt::Key_PageDown);
    EXPECT_GT(popup->list()->currentIndex().row(), 1);

    QTest::keyClicks(editor.get(), "d");
    QTest::keyClick(editor.get(), Qt::Key_Backspace);
    // Backspace removes the typed "d" and widens the list back to all rows.
    EXPECT_EQ(rows().size(), all);
    EXPECT_EQ(textWithCaret(), "x\r\n<^");

    QTest::keyClick(editor.get(), Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    // Escape closes the list without touching the text.
    EXPECT_EQ(textWithCaret(), "x\r\n<^");

    // "ä" closes the list and is typed.
    popup->activate();
    ASSERT_TRUE(popup->isVisible());
    QTest::sendKeyEvent(QTest::Click, editor.get(), Qt::Key_Adiaeresis, QString::fromUtf8("ä"),
                        Qt::NoModifier);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(textWithCaret(), QString::fromUtf8("x\r\n<ä^"));
}

TEST_F(CompletionPopup, MovingTheCaretBeforeTheDelay)
{
    AppConfig.CCTime = 2;
    popup->applySettings();
    setText("<p>");
    QTest::keyClicks(editor.get(), "<");
    EXPECT_TRUE(popup->delayTimer().isActive());
    QTest::keyClick(editor.get(), Qt::Key_Left);
    // Moving the caret before the delay ends cancels the timer. The extra 50 ms wait gives a late
    // opening the chance to show up.
    EXPECT_TRUE(waitFor([&] { return !popup->delayTimer().isActive(); }));
    QTest::qWait(50);
    EXPECT_FALSE(popup->isVisible());

    // With the automatic opening off, nothing is timed.
    AppConfig.AutoCodeCompletion = false;
    popup->applySettings();
    setText("<p>");
    QTest::keyClicks(editor.get(), "<");
    // With automatic opening off, typing "<" never starts the timer.
    EXPECT_FALSE(popup->delayTimer().isActive());
}

TEST_F(CompletionPopup, ToolbarButtonAndReadOnlyEditor)
{
    setText("<br");
    // The toolbar handler opens the attributes of the tag at the caret, and a mouse click in the
    // editor closes them.
    miCodeCompletionClick(*popup);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->header()->text(), "br");
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());

    setText("<br");
    editor->setReadOnly(true);
    QTest::keyClick(editor.get(), Qt::Key_Space, Qt::ShiftModifier);
    // A read-only editor gets no popup, and the shortcut inserts no blank.
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(textWithCaret(), "<br^");
    EXPECT_EQ(kCodeCompletionButtonHint, "Code Completion aufrufen (Shift+Space)");
}
