/*
 * Exercises InsertMarkup and InsertMarkupLiteral on an in-memory MemoryBuffer. Each test builds a
 * buffer, mostly from a caret/selection notation, performs one insertion and compares the text
 * with the caret drawn back in as "^". The rows fix how a "|" marker places the caret, how
 * template breaks become the document's line ends, and how the caret line's leading blanks repeat
 * after each break.
 */
#include "authoring/insertmarkup.h"

#include <gtest/gtest.h>

// Lets gtest print QString values as plain text when an expectation fails.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Test notation: "^" is the caret, "[" and "]" the selection (caret at "]").
MemoryBuffer bufferFrom(const char *notation, LineEnd format = LineEnd::CrLf)
{
    QString text = QString::fromUtf8(notation);
    // The "]" is searched after "[" has been removed, so both offsets refer to the stripped text.
    // Example: "x[abc]y" becomes "xabcy" with the anchor at 1 and the caret at 4.
    const qsizetype open = text.indexOf(u'[');
    if (open >= 0) {
        text.remove(open, 1);
        const qsizetype close = text.indexOf(u']');
        text.remove(close, 1);
        MemoryBuffer buffer(text, format);
        buffer.setSelection(int(open), int(close));
        return buffer;
    }
    // Without brackets the notation has to contain "^", and its offset in the stripped text
    // becomes the caret.
    const qsizetype caret = text.indexOf(u'^');
    text.remove(caret, 1);
    MemoryBuffer buffer(text, format);
    buffer.setCaret(int(caret));
    return buffer;
}

QString withCaret(const EditorBuffer &buffer)
{
    // Each insertion has to end with a bare caret, which is then shown as "^" in a copy of the
    // text.
    EXPECT_FALSE(buffer.hasSelection());
    return buffer.text().insert(buffer.caret(), u'^');
}

} // namespace

TEST(InsertMarkup, ComposesAndPlacesCaret)
{
    // In before and after, a "|" marks the caret, and "\r", "\n" or "\r\n" each stand for one
    // break, written as "\r\n" plus the caret line's leading blanks. When replace is set, the
    // selection is discarded instead of wrapped.
    const struct {
        const char *name, *text, *before, *after;
        bool replace;
        int selectionIndent;
        const char *want;
    } cases[] = {
        {"bold, nothing selected", "x^y", "<b>", "</b>", false, 0, "x<b>^</b>y"},
        {"bold wraps selection", "x[abc]y", "<b>", "</b>", false, 0, "x<b>abc</b>^y"},
        {"marker with selection", "[top]", "<a name=\"|\">", "</a>", false, 0,
         "<a name=\"^\">top</a>"},
        {"marker in after", "[x]", "<a>", "</a>|!", false, 0, "<a>x</a>^!"},
        {"replace drops selection, marker in template", "x[abc]y",
         "<dl>\r <dt>|</dt>\r <dd></dd>\r</dl>", "", true, 0,
         "x<dl>\r\n <dt>^</dt>\r\n <dd></dd>\r\n</dl>y"},
        {"replace without marker: caret between parts", "[abc]", "<p>", "</p>", true, 0,
         "<p>^</p>"},
        {"pipes of the selection are text", "[a || b]", "<b>", "</b>", false, 0,
         "<b>a || b</b>^"},
        {"pipe of the selection is text when template has marker", "[a|b]", "<i>", "|</i>", false,
         0, "<i>a|b^</i>"},
        {"only the first marker counts", "^", "<a|>", "<|/a>", false, 0, "<a^><|/a>"},
        {"trailing break of before is dropped", "^", "<table>\r", "\r</table>", false, 0,
         "<table>^\r\n</table>"},
        {"two trailing breaks leave one", "^", "<ul>\n\n", "</ul>", false, 0,
         "<ul>\r\n^</ul>"},
        {"any break form counts once", "^", "a\r\nb\nc\rd", "", false, 0, "a\r\nb\r\nc\r\nd^"},
        {"caret line indented by four blanks", "    abc ^",
         "<dl>\r <dt>|</dt>\r <dd></dd>\r</dl>", "", true, 0,
         "    abc <dl>\r\n     <dt>^</dt>\r\n     <dd></dd>\r\n    </dl>"},
        {"tabs end the indentation count", "  \tx^", "<ul>\r", "\r</ul>", false, 0,
         "  \tx<ul>^\r\n  </ul>"},
        {"blank caret line indents to the caret column", "      ^", "a\r", "\rb", false, 0,
         "      a^\r\n      b"},
        {"line break with caret on next line", "  ab^", "", "<br>\r|", false, 0,
         "  ab<br>\r\n  ^"},
        {"line break follows the selection", "[abc]", "", "<br>\r|", false, 0,
         "abc<br>\r\n^"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBuffer buffer = bufferFrom(c.text);
        InsertMarkup(buffer, QString::fromUtf8(c.before), QString::fromUtf8(c.after), c.replace,
                     c.selectionIndent);
        EXPECT_EQ(withCaret(buffer), QString::fromUtf8(c.want));
        // However many pieces the template has, the whole insertion is undone in one step.
        EXPECT_EQ(buffer.undoSteps(), 1);
    }
}

TEST(InsertMarkup, VirtualSpaceIndentsAndPads)
{
    // Caret on an empty line at the ninth column: eight blanks of indentation,
    // and the blanks up to the caret become text.
    MemoryBuffer buffer(QStringLiteral("a\r\n\r\nb"));
    // Offset 3 starts the empty middle line. Eight virtual blanks put the caret at column 8, which
    // the assert checks before the insertion relies on it.
    buffer.setCaret(3);
    buffer.setCaretVirtualSpace(8);
    ASSERT_EQ(buffer.caretColumn(), 8);
    InsertMarkup(buffer, QStringLiteral("<table>\r"), QStringLiteral("\r</table>"), false);
    EXPECT_EQ(withCaret(buffer),
              QStringLiteral("a\r\n        <table>^\r\n        </table>\r\nb"));
}

TEST(InsertMarkup, VirtualSpaceBehindText)
{
    MemoryBuffer buffer(QStringLiteral("  ab"));
    buffer.setCaret(4);
    // The three virtual blanks behind "  ab" become real spaces before "<b>".
    buffer.setCaretVirtualSpace(3);
    InsertMarkup(buffer, QStringLiteral("<b>"), QStringLiteral("</b>"), false);
    EXPECT_EQ(withCaret(buffer), QStringLiteral("  ab   <b>^</b>"));
}

TEST(InsertMarkup, SkeletonIndentsSelection)
{
    // A three-line selection on an unindented line, selection indent 2.
    MemoryBuffer buffer = bufferFrom("[one\r\ntwo\r\nthree]");
    // The first selected line follows the template's own "  |" marker, and the next lines each get
    // the two blanks of selectionIndent.
    InsertMarkup(buffer,
                 QStringLiteral("<html>\r <head>\r  <meta name=\"generator\" content=\"Tagloom\">\r"
                                "  <title> </title>\r </head>\r <body>\r  |"),
                 QStringLiteral("\r </body>\r</html>"), false, 2);
    EXPECT_EQ(withCaret(buffer),
              QStringLiteral("<html>\r\n <head>\r\n  <meta name=\"generator\" content=\"Tagloom\">\r\n"
                             "  <title> </title>\r\n </head>\r\n <body>\r\n  ^one\r\n  two\r\n"
                             "  three\r\n </body>\r\n</html>"));
}

TEST(InsertMarkup, TakesTheDocumentsLineEnds)
{
    for (LineEnd format : {LineEnd::Lf, LineEnd::Cr, LineEnd::CrLf}) {
        SCOPED_TRACE(int(format));
        const QString brk = lineBreakOf(format);
        MemoryBuffer buffer(QStringLiteral("  x\r\n  [a\r\nb]"), format);
        // Select "a⏎b" in the converted text.
        const int from = int(buffer.text().indexOf(u'['));
        buffer.replace(from, from + 1, {});
        const int to = int(buffer.text().indexOf(u']'));
        buffer.replace(to, to + 1, {});
        // Removing the brackets with replace keeps the offsets valid for any break length. The
        // anchor lands behind "b" and the caret before "a", so the caret line is "  a" with two
        // blanks.
        buffer.setSelection(to, from); // caret on the indented line
        InsertMarkup(buffer, QStringLiteral("<ul>\r\n"), QStringLiteral("\n|</ul>"), false, 1);
        // Worked through: "<ul>\r\n" loses its trailing break, so "a" follows "<ul>" directly. "b"
        // gets only the one blank of selectionIndent, not the caret line's two. "\n|</ul>" becomes
        // a break, the two blanks and the caret in front of "</ul>".
        EXPECT_EQ(buffer.text(), QString(u"  x" % brk % u"  <ul>a" % brk % u" b" % brk % u"  </ul>"));
        EXPECT_EQ(buffer.caret(), buffer.text().indexOf(u"</ul>"));
        // There are three breaks in all, each the length of the format's break, so no template
        // break kept its own form.
        EXPECT_EQ(buffer.text().count(u'\r') + buffer.text().count(u'\n'),
                  3 * int(brk.size()));
    }
}

TEST(InsertMarkup, ReadOnlyEditorStaysUnchanged)
{
    MemoryBuffer buffer = bufferFrom("[abc]");
    // A read-only buffer takes neither text nor an undo step.
    buffer.setReadOnly(true);
    InsertMarkup(buffer, QStringLiteral("<b>"), QStringLiteral("</b>"), false);
    EXPECT_EQ(buffer.text(), QStringLiteral("abc"));
    EXPECT_EQ(buffer.undoSteps(), 0);
}

TEST(InsertMarkup, LiteralTextKeepsItsPipes)
{
    // A URL or path with "|" stays whole; the caret goes where the caller says.
    const struct {
        const char *name, *text, *before, *after;
        // The caller names the part and the offset in it where the caret goes. {} means no marker,
        // and then the caret lands between the parts, or behind a wrapped selection.
        MarkupMarker marker;
        const char *want;
    } cases[] = {
        {"no marker, nothing selected", "^", "<a href=\"a|b\">", "</a>", {},
         "<a href=\"a|b\">^</a>"},
        {"no marker, selection wrapped", "[x|y]", "<a href=\"a|b\">", "</a>", {},
         "<a href=\"a|b\">x|y</a>^"},
        {"marker behind after", "^", "<a href=\"u|\">N", "</a>", {MarkupMarker::After, 4},
         "<a href=\"u|\">N</a>^"},
        {"marker behind a final break", "  ^", "", "<br>\r", {MarkupMarker::After, 5},
         "  <br>\r\n  ^"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBuffer buffer = bufferFrom(c.text);
        // The offset counts template characters: in "<br>\r", offset 5 is behind the break, so the
        // caret ends after the written "\r\n" and the two blanks copied from the caret line.
        InsertMarkupLiteral(buffer, QString::fromUtf8(c.before), QString::fromUtf8(c.after),
                            false, c.marker);
        EXPECT_EQ(withCaret(buffer), QString::fromUtf8(c.want));
    }
}
