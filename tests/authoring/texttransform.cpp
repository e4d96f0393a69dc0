/*
 * Tests for the text transforms. Each one looks up a command by its menu caption in
 * TextTransformCommands and checks the string it returns. TransformSelection and the umlaut
 * commands apply transforms to a MemoryBuffer selection, and the tests check undo steps, caret
 * position, line ends, read-only buffers and the absence of a selection.
 */
#include "authoring/texttransform.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Looks a transform up by its exact caption, since the table is keyed by caption. A missing
// caption records a failure and returns nullptr, so the caller's ASSERT_NE stops that case.
TextTransform byCaption(const char16_t *caption)
{
    for (const TextTransformCommand &command : TextTransformCommands)
        if (QStringView(command.caption) == QStringView(caption))
            return command.transform;
    ADD_FAILURE() << "no command " << q(caption).toStdString();
    return nullptr;
}

} // namespace

TEST(TextTransform, CommandsRewriteTheText)
{
    const struct {
        const char16_t *caption, *text, *want;
    } cases[] = {
        {u"Umlaute in HTML konvertieren", u"süß", u"s&uuml;&szlig;"},
        {u"Umlaute aus HTML restaurieren", u"s&uuml;&szlig; &lt;", u"süß &lt;"},
        {u"Text in Großbuchstaben", u"Grüße aus Köln\r\nzwei", u"GRÜSSE AUS KÖLN\r\nZWEI"},
        {u"Text in Kleinbuchstaben", u"ÄRGER Über\nÖL", u"ärger über\nöl"},
        {u"< durch &&lt; und > durch &&gt; ersetzen", u"if (x<y)", u"if (x&lt;y)"},
        {u"< durch &&lt; und > durch &&gt; ersetzen", u"<b>a</b>", u"&lt;b&gt;a&lt;/b&gt;"},
        {u"\\ durch / ersetzen", u"C:\\web\\index.html", u"C:/web/index.html"},
        {u"\" durch \\\" ersetzen", u"say \"hi\"", u"say \\\"hi\\\""},
        {u"' durch \\' ersetzen", u"it's", u"it\\'s"},
        {u"Tags entfernen", u"a<b>c</b>d", u"acd"},
        {u"Tags entfernen", u"a<b", u"a<b"},
        {u"Tags entfernen", u"<p>x</p>y<z", u"xy<z"},
        {u"Tags entfernen", u"a>b<>c", u"a>bc"},
        {u"<br> an Zeilenenden anhängen", u"eins\r\nzwei\r\n", u"eins<br>\r\nzwei<br>"},
        {u"<br> an Zeilenenden anhängen", u"eins\nzwei", u"eins<br>\r\nzwei<br>"},
        {u"<br> an Zeilenenden anhängen", u"a\r\rb", u"a<br>\r\n<br>\r\nb<br>"},
        {u"In Zitat umwandlen (>)", u"eins\rzwei\r", u">eins\r\n>zwei"},
        {u"Zeilen sortieren A-Z", u"b\r\nA\r\nc", u"A\r\nb\r\nc"},
        {u"Zeilen sortieren Z-A", u"b\r\nA\r\nc\r\n", u"c\r\nb\r\nA"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(q(c.caption).toStdString() + " / " + q(c.text).toStdString());
        const TextTransform transform = byCaption(c.caption);
        ASSERT_NE(transform, nullptr);
        EXPECT_EQ(transform(q(c.text)), q(c.want));
    }
}

TEST(TextTransform, SortsInTheLocalesCollation)
{
    // The default locale is saved and restored at the end, because sorting uses the default
    // locale's collation and later tests must not see German. Under it, "Äpfel" sorts right after
    // "Apfel" and lowercase "birne" before "Zebra".
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SortLinesAscending(u"Zebra\nÄpfel\nbirne\nApfel"),
              q(u"Apfel\r\nÄpfel\r\nbirne\r\nZebra"));
    QLocale::setDefault(previous);
}

TEST(TextTransform, ReplacesTheSelectionAsOneUndoStep)
{
    MemoryBuffer editor(QStringLiteral("vor eins\r\nzwei\r\nnach"));
    // The 12 selected characters become the 18 of "eins<br>\r\nzwei<br>", since the trailing line
    // end is dropped. The caret lands after them at 4 + 18 = 22 and the selection is cleared.
    editor.setSelection(4, 16); // "eins\r\nzwei\r\n"
    EXPECT_TRUE(TransformSelection(editor, AppendLineBreakTags));
    EXPECT_EQ(editor.text(), QStringLiteral("vor eins<br>\r\nzwei<br>nach"));
    EXPECT_EQ(editor.caret(), 22);
    EXPECT_FALSE(editor.hasSelection());
    EXPECT_EQ(editor.undoSteps(), 1);
}

TEST(TextTransform, KeepsTheDocumentsLineEnds)
{
    MemoryBuffer editor(QStringLiteral("b\nA\nc"), LineEnd::Lf);
    editor.setSelection(0, editor.length());
    // The transform itself returns CRLF, so the LF seen here comes from TransformSelection
    // converting back to the buffer's format.
    EXPECT_TRUE(TransformSelection(editor, SortLinesAscending));
    EXPECT_EQ(editor.text(), QStringLiteral("A\nb\nc"));
}

TEST(TextTransform, WithoutSelectionOrReadOnlyNothingChanges)
{
    MemoryBuffer editor(QStringLiteral("<b>x</b>"));
    editor.setCaret(3);
    // With only a caret there is nothing to transform: the call reports false and records no undo
    // step.
    EXPECT_FALSE(TransformSelection(editor, RemoveTags));
    EXPECT_EQ(editor.text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(editor.undoSteps(), 0);

    editor.setSelection(0, editor.length());
    editor.setReadOnly(true);
    // A read-only buffer is refused even with a full selection.
    EXPECT_FALSE(TransformSelection(editor, RemoveTags));
    EXPECT_EQ(editor.text(), QStringLiteral("<b>x</b>"));
}

TEST(TextTransform, UmlautCommandsWorkOnTheSelectionOnly)
{
    MemoryBuffer editor(q(u"ä <script>ö</script> ü"));
    editor.setSelection(2, editor.length()); // the flag starts clear at the selection
    EXPECT_TRUE(ConvertSelectionToEntities(editor));
    // The "ö" between the script tags is left alone, and only the "ü" after them is converted.
    EXPECT_EQ(editor.text(), q(u"ä <script>ö</script> &uuml;"));
    editor.setSelection(0, editor.length());
    EXPECT_TRUE(ConvertSelectionToChars(editor));
    EXPECT_EQ(editor.text(), q(u"ä <script>ö</script> ü"));
    // Each command adds one undo step, and the "ä" before the first selection comes through both
    // unchanged.
    EXPECT_EQ(editor.undoSteps(), 2);
}
