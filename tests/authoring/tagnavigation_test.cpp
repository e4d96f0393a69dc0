/*
 * Checks the editor's tag navigation commands: jumping to the next or previous tag or attribute,
 * jumping to the matching tag, closing the last open tag, and finding or selecting the tag at the
 * caret for a designer. Each case is written once in CR LF notation with "^" for the caret.
 * runSteps replays it in CR LF, LF and CR buffers, pressing the command repeatedly and comparing
 * the text after each press, converted back to CR LF. The HTML database is loaded once before the
 * fixture's tests. The command table is checked for captions, shortcuts, quick jump membership,
 * and one command run directly.
 */
#include "authoring/htmldatabase.h"
#include "authoring/tagnavigation.h"

#include <gtest/gtest.h>

// Lets googletest print QString values readably in failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Test notation: "^" is the caret; "[" and "]" a selection with the caret at "]".
MemoryBuffer bufferFrom(const QString &notation, LineEnd format)
{
    // The caret offset is measured after converting the text before "^" to the target line end, so
    // a line break counts two in CR LF and one in LF or CR. For example "<p>\r\n^x" puts the caret
    // at 5 in CR LF and at 4 in LF.
    QString text = notation;
    const qsizetype caret = text.indexOf(u'^');
    text.remove(caret, 1);
    MemoryBuffer buffer(text, format);
    buffer.setCaret(int(convertLineEnds(text.left(caret), format).size()));
    return buffer;
}

// The text in CR LF form with the caret or selection marked.
QString notationOf(const EditorBuffer &buffer)
{
    QString text = buffer.text();
    if (buffer.hasSelection()) {
        // The end is marked first so that inserting "[" does not shift it.
        text.insert(buffer.selectionEnd(), u']');
        text.insert(buffer.selectionStart(), u'[');
    } else {
        text.insert(buffer.caret(), u'^');
    }
    // Brings every buffer format back to CR LF, so one expected string serves all three.
    return convertLineEnds(text, LineEnd::CrLf);
}

constexpr LineEnd kFormats[] = {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr};

struct Step {
    const char *name;
    void (*command)(EditorBuffer &);
    const char *text;
    // What each press of the command leaves, in order.
    std::initializer_list<const char *> presses;
};

// Builds a fresh buffer for each step and format. Presses within a step act on the same buffer, so
// each expectation follows from the previous one.
void runSteps(std::initializer_list<Step> steps)
{
    for (LineEnd format : kFormats) {
        for (const Step &step : steps) {
            SCOPED_TRACE(step.name);
            SCOPED_TRACE(int(format));
            MemoryBuffer buffer = bufferFrom(QString::fromUtf8(step.text), format);
            for (const char *want : step.presses) {
                step.command(buffer);
                EXPECT_EQ(notationOf(buffer), QString::fromUtf8(want));
            }
        }
    }
}

class TagNavigation : public ::testing::Test
{
protected:
    // Loads the database from the built html folder once, before any test of this fixture.
    static void SetUpTestSuite() { LoadHtmlDatabase(QStringLiteral(TREE "/html/")); }
};

// Drops CloseLastTag's bool result so the command fits Step::command.
void closeLastTag(EditorBuffer &buffer)
{
    CloseLastTag(buffer);
}

} // namespace

TEST_F(TagNavigation, Jumps)
{
    // Once the last tag or attribute is reached, further presses leave the caret where it is, as
    // the third next-tag press staying at "</b^>" shows. Tags spanning lines are found, and an
    // unquoted value is entered at its first character.
    runSteps({
        {"next tag", JumpToNextTag, "<p>^abc<b>x</b>", {"<p>abc<b^>x</b>", "<p>abc<b>x</b^>", "<p>abc<b>x</b^>"}},
        {"next tag from before >", JumpToNextTag, "<p^>\r\n<b>", {"<p>\r\n<b^>"}},
        {"previous tag", JumpToPreviousTag, "<p>^", {"<p^>", "^<p>"}},
        {"previous tag across lines", JumpToPreviousTag, "<p>\r\n<b>\r\nx^", {"<p>\r\n<b^>\r\nx", "<p^>\r\n<b>\r\nx"}},
        {"next attribute", JumpToNextAttribute, "^<img src=\"a.gif\" alt=\"\">",
         {"<img src=\"^a.gif\" alt=\"\">", "<img src=\"a.gif\" alt=\"^\">", "<img src=\"a.gif\" alt=\"^\">"}},
        {"next attribute without quote", JumpToNextAttribute, "^<td\r\nwidth=50>", {"<td\r\nwidth=^50>"}},
        {"previous attribute", JumpToPreviousAttribute, "<img src=\"a.gif\" alt=\"^\">",
         {"<img src=\"^a.gif\" alt=\"\">", "<img src=\"^a.gif\" alt=\"\">"}},
        {"previous attribute without quote", JumpToPreviousAttribute, "<td width=5 height=6>^",
         {"<td width=5 height=^6>", "<td width=^5 height=6>"}},
    });
}

TEST_F(TagNavigation, MatchingTag)
{
    // Nesting is counted, so the outer <x> reaches the outer </x>, and the caret lands after the
    // matched tag's name. A closing tag without an opening sends the caret to the start of the
    // text, and a caret outside any tag stays. Names match case-sensitively, so </x> does not pair
    // with <X>.
    runSteps({
        {"opening to its closing", JumpToMatchingTag, "<x^>A<x>B</x>C</x>", {"<x>A<x>B</x>C</x^>"}},
        {"caret right after <", JumpToMatchingTag, "<^x>A<x>B</x>C</x>", {"<x>A<x>B</x>C</x^>"}},
        {"closing to its opening", JumpToMatchingTag, "<x>A<x>B</x>C</x^>", {"<x^>A<x>B</x>C</x>"}},
        {"second pair", JumpToMatchingTag, "<x>A</x><x>B</x^>", {"<x>A</x><x^>B</x>"}},
        {"there and back", JumpToMatchingTag, "<div^ class=\"a\">\r\n<p>x</p>\r\n</div>",
         {"<div class=\"a\">\r\n<p>x</p>\r\n</div^>", "<div^ class=\"a\">\r\n<p>x</p>\r\n</div>"}},
        {"closing without opening", JumpToMatchingTag, "a\r\n</x^>", {"^a\r\n</x>"}},
        {"outside a tag", JumpToMatchingTag, "<x>a^b</x>", {"<x>a^b</x>"}},
        {"case counts", JumpToMatchingTag, "<X^>a</x></X>", {"<X>a</x></X^>"}},
    });
}

TEST_F(TagNavigation, CloseLastTag)
{
    // Each press closes the innermost element still open before the caret and puts the caret after
    // the inserted end tag; when nothing is open, a press changes nothing. Empty, self-closing,
    // comment and declaration tags never count as open, unknown names do, and end tags match their
    // openers ignoring case.
    runSteps({
        {"nested", closeLastTag, "<table><tr><td>text^",
         {"<table><tr><td>text</td>^", "<table><tr><td>text</td></tr>^",
          "<table><tr><td>text</td></tr></table>^", "<table><tr><td>text</td></tr></table>^"}},
        {"empty element skipped", closeLastTag, "<p>a<br>b^", {"<p>a<br>b</p>^"}},
        {"nothing open", closeLastTag, "<b>x</b>^", {"<b>x</b>^"}},
        {"closed names ignore case", closeLastTag, "<div><P>x</p>^", {"<div><P>x</p></div>^"}},
        {"declarations listed as empty", closeLastTag, "<!DOCTYPE html>\r\n<html><!-- c -->^",
         {"<!DOCTYPE html>\r\n<html><!-- c --></html>^", "<!DOCTYPE html>\r\n<html><!-- c --></html>^"}},
        {"unknown tag gets closed", closeLastTag, "<foo a=1>x^", {"<foo a=1>x</foo>^"}},
        {"tag over lines", closeLastTag, "<td\r\n\tclass=\"a\">x^", {"<td\r\n\tclass=\"a\">x</td>^"}},
        {"blank after <", closeLastTag, "< p>x^", {"< p>x</p>^"}},
        // Tags that close themselves take no closing tag.
        {"XHTML empty element", closeLastTag, "<p>a<br/>b<span />^", {"<p>a<br/>b<span /></p>^"}},
        {"comment without blank", closeLastTag, "<p><!--x-->^", {"<p><!--x--></p>^"}},
        {"before the caret only", closeLastTag, "<b>x^<i>", {"<b>x</b>^<i>"}},
    });

    // An empty buffer reports false. A selection is replaced by the end tag, so "abc" selected
    // after <i> gives "<i></i>".
    MemoryBuffer empty(QString(), LineEnd::CrLf);
    EXPECT_FALSE(CloseLastTag(empty));
    MemoryBuffer selected(QStringLiteral("<i>abc"), LineEnd::CrLf);
    selected.setSelection(3, 6);
    EXPECT_TRUE(CloseLastTag(selected));
    EXPECT_EQ(selected.text(), "<i></i>");
}

TEST_F(TagNavigation, TagAtTheCaret)
{
    // Each case gives the name TagNameAt finds from the character before the caret, whether a
    // designer applies, and what EditTagAtCaret selects. Here only img and hr get a designer, and
    // a tag split over lines or by a tab is selected whole.
    const struct {
        const char *text;
        const char *name;
        bool designer;
        const char *selected;
    } cases[] = {
        {"<img src=\"a^.gif\">x", "img", true, "<img src=\"a.gif\">"},
        {"<IMG\r\n  src=\"a.gif\"^>", "IMG", true, "<IMG\r\n  src=\"a.gif\">"},
        {"<hr^ noshade>", "hr", true, "<hr noshade>"},
        {"<p class^=\"x\">", "p", false, ""},
        {"<img src=\"a.gif\">^x", "", false, ""}, // the scan stops at ">"
        {"<img src=\"a.gif\"^", "", false, ""},   // no ">" yet
        {"text^", "", false, ""},
        {"<img\tsrc=\"a.gif\"^>", "img", true, "<img\tsrc=\"a.gif\">"},
    };
    for (LineEnd format : kFormats) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.text);
            MemoryBuffer buffer = bufferFrom(QString::fromUtf8(c.text), format);
            const QString whole = convertLineEnds(buffer.text(), LineEnd::CrLf);
            // TagNameAt scans a CR LF copy of the text, so the caret goes through offsetToIndex
            // first; the - 1 starts at the character before the caret.
            EXPECT_EQ(TagNameAt(whole, buffer.offsetToIndex(buffer.caret()) - 1),
                      QString::fromUtf8(c.name));
            EXPECT_EQ(CanEditTagAtCaret(buffer), c.designer);
            const TagDesigner designer = EditTagAtCaret(buffer);
            EXPECT_EQ(designer != TagDesigner::None, c.designer);
            EXPECT_EQ(convertLineEnds(buffer.selectedText(), LineEnd::CrLf), QString::fromUtf8(c.selected));
        }
    }
    // Designer lookup ignores case, so "HR" gives the rule designer; table has none.
    EXPECT_EQ(TagDesignerFor("HR"), TagDesigner::Rule);
    EXPECT_EQ(TagDesignerFor("img"), TagDesigner::Image);
    EXPECT_FALSE(HasTagDesigner("table"));
    // Index 0 is the "<" itself and 99 lies past the end; both give an empty name.
    EXPECT_EQ(TagNameAt("<a href=x>", 0), QString());
    EXPECT_EQ(TagNameAt("<a href=x>", 99), QString());

    // SelectTagAtCaret selects the whole tag around the caret. Without one it returns false and
    // leaves no selection.
    MemoryBuffer inside = bufferFrom("<p>x<b class=\"y^\">z", LineEnd::Lf);
    EXPECT_TRUE(SelectTagAtCaret(inside));
    EXPECT_EQ(inside.selectedText(), "<b class=\"y\">");
    MemoryBuffer none = bufferFrom("x^", LineEnd::Lf);
    EXPECT_FALSE(SelectTagAtCaret(none));
    EXPECT_FALSE(none.hasSelection());
}

TEST(TagNavigationCommands, CaptionsAndGermanKeys)
{
    const struct {
        const char16_t *caption;
        int key;
        bool quickJump;
    } want[] = {
        {u"Zum nächsten Tag springen", (Qt::CTRL | Qt::Key_Plus).toCombined(), true},
        {u"Zum vorherigen Tag springen", (Qt::CTRL | Qt::Key_Minus).toCombined(), true},
        {u"Zum nächstes Attribut springen", (Qt::CTRL | Qt::Key_Period).toCombined(), true},
        {u"Zum vorherigen Attribut springen", (Qt::CTRL | Qt::Key_Comma).toCombined(), true},
        {u"Zum passenden Tag springen", (Qt::CTRL | Qt::SHIFT | Qt::Key_Plus).toCombined(), true},
        {u"Letzten Tag schließen", (Qt::ALT | Qt::Key_Return).toCombined(), false},
    };
    // Shortcuts are compared as combined key codes. Only the last command, closing the last tag,
    // is left out of quick jump.
    ASSERT_EQ(std::size(TagNavigationCommands), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(QString::fromUtf16(TagNavigationCommands[i].caption), QString::fromUtf16(want[i].caption));
        EXPECT_EQ(TagNavigationCommands[i].shortcut, want[i].key);
        EXPECT_EQ(TagNavigationCommands[i].inQuickJump, want[i].quickJump);
    }
    MemoryBuffer buffer(QStringLiteral("<p>x"), LineEnd::CrLf);
    buffer.setCaret(4);
    // Runs the sixth table entry directly; with the caret at 4 it closes the open <p>.
    TagNavigationCommands[5].run(buffer);
    EXPECT_EQ(buffer.text(), "<p>x</p>");
    EXPECT_EQ(kEditTagAtCaretCaption, "Tag am Cursor bearbeiten");
    EXPECT_EQ(kEditTagContextCaption, "Tag bearbeiten");
}
