/*
 * Tests HTML code completion on in-memory buffers. The cases cover finding the tag name and the
 * word at the caret, and building list entries from the HTML database under the XHTML, quoting and
 * closing-tag options. They also check how a CodeCompletion popup opens, narrows while typing,
 * closes and inserts the accepted entry. Buffers are written with '^' for the caret and converted
 * to the requested line ends. Entries are strings whose fields are separated by '!', with the
 * caption first. The database is loaded once for the suite, and application settings are reset
 * around each test.
 */
#include "authoring/completion.h"
#include "authoring/htmldatabase.h"
#include "common/config.h"

#include <algorithm>

#include <gtest/gtest.h>

// Lets GoogleTest show QString values as text in failure messages.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Test notation: "^" is the caret.
MemoryBuffer bufferFrom(const QString &notation, LineEnd format = LineEnd::CrLf)
{
    QString text = notation;
    const qsizetype caret = text.indexOf(u'^');
    text.remove(caret, 1);
    MemoryBuffer buffer(text, format);
    // The caret is the length, after line-end conversion, of the text before '^'. For example,
    // "a\r\n<^" in LF format gives "a\n<" and caret 3.
    buffer.setCaret(int(convertLineEnds(text.left(caret), format).size()));
    return buffer;
}

QString withCaret(const EditorBuffer &buffer)
{
    // The inverse of bufferFrom: puts '^' back at the caret, in the buffer's own line ends.
    return buffer.text().insert(buffer.caret(), u'^');
}

// Types `text` into the buffer as the editor would, checking the trigger first.
bool typeWithTrigger(CodeCompletion &completion, MemoryBuffer &buffer, QChar ch)
{
    // The trigger is asked before the character is in the buffer. Its answer says whether the
    // popup would start.
    const bool start = completion.triggerTyped(ch);
    buffer.replace(buffer.caret(), buffer.caret(), QString(ch));
    return start;
}

const QString *findItem(const QStringList &items, const QString &caption)
{
    // Requiring the '!' after the caption makes the match exact, so "a" does not match "abbr!…".
    // The pointer points into `items`, which acceptEntry turns into an index.
    const auto it = std::find_if(items.begin(), items.end(), [&](const QString &item) {
        return item.startsWith(caption + u'!');
    });
    return it == items.end() ? nullptr : &*it;
}

class Completion : public ::testing::Test
{
protected:
    // The database is loaded once for the suite; settings are reset before and after each test
    // because the tests change AppConfig.
    static void SetUpTestSuite() { LoadHtmlDatabase(QStringLiteral(TREE "/html/")); }
    void SetUp() override { ResetAppConfiguration(); }
    void TearDown() override { ResetAppConfiguration(); }

    // Selects the entry with `caption` in the open popup and accepts it.
    static void acceptEntry(CodeCompletion &completion, const QString &caption)
    {
        ASSERT_TRUE(completion.isOpen());
        const QStringList &items = completion.visibleItems();
        const QString *item = findItem(items, caption);
        ASSERT_NE(item, nullptr) << caption.toStdString();
        completion.select(int(item - items.data()));
        completion.accept();
        EXPECT_FALSE(completion.isOpen());
    }
};

} // namespace

TEST_F(Completion, TagNameAtTheCaret)
{
    const struct {
        const char *text;
        const char *name;
    } cases[] = {
        {"<a^", "a"},
        {"<a href=\"x\" ^", "a"},
        {"<p>^", ""},
        {"text ^", ""},
        {"<^\r\n", ""},
        {"<img\tsrc^", "img"},
        {"<^table", "table"},     // not cut at the caret
        {"<b^>x", "b>x"},          // nor at ">"
        {"<td\r\n  class=^", "td"},
    };
    // The name runs from '<' up to whitespace, whatever the caret or '>' does. Tag mode is needed
    // exactly when no name is found.
    for (const auto &c : cases) {
        const MemoryBuffer buffer = bufferFrom(QString::fromUtf8(c.text));
        EXPECT_EQ(CompletionTagName(buffer.text(), buffer.caret()), QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(CodeHelpNeedTagMode(buffer), *c.name == 0) << c.text;
    }
    // The word before an offset stops at a blank, a hyphen or a line break.
    EXPECT_EQ(CompletionWordBefore("x <tab", 6), "tab");
    EXPECT_EQ(CompletionWordBefore("a=\"b-cd", 7), "cd");
    EXPECT_EQ(CompletionWordBefore("a\r\nbc", 5), "bc");
}

TEST_F(Completion, TagListEntries)
{
    const struct {
        const char *name;
        bool xhtml, closeTags;
        const char *tag;
        const char *item;
    } cases[] = {
        {"closing tag", false, true, "table", "table!<table> ... </table>!<table>!</table>"},
        {"without closing tag", false, false, "table", "table!<table> ... </table>!<table>!"},
        {"empty element", false, true, "br", "br!<br>!<br>!"},
        {"XHTML empty element", true, true, "br", "br!<br />!<br />!"},
        {"optional end tag", true, true, "p", "p!<p> ... </p>!<p>!</p>"},
    };
    // An entry's fields are the caption, the description, the text inserted before the caret and
    // the text after it. The closing tag fills the last field only with closeTags, and empty
    // elements get none.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CompletionList list = BuildCompletionList({}, {c.xhtml, true, c.closeTags});
        EXPECT_TRUE(list.tagMode);
        EXPECT_EQ(list.caption, "Code Completion");
        const QString *item = findItem(list.items, QString::fromLatin1(c.tag));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(*item, QString::fromUtf8(c.item));
    }
    const CompletionList list = BuildCompletionList({}, {});
    EXPECT_TRUE(std::is_sorted(list.items.begin(), list.items.end(),
                               [](const QString &a, const QString &b) { return a.compare(b) < 0; }));
    // The list is sorted with QString::compare, so the first caption is "a".
    EXPECT_EQ(list.items.first().section(u'!', 0, 0), "a");
    // Declarations are in the table for the navigation, not for insertion.
    EXPECT_EQ(findItem(list.items, "!DOCTYPE"), nullptr);
    EXPECT_EQ(findItem(list.items, "?xml"), nullptr);
    // Five database rows are left out of the list; the two declarations checked above are among
    // them.
    EXPECT_EQ(list.items.size(), HTMLTags.size() - 5);
}

TEST_F(Completion, AttributeEntriesFollowXhtmlAndParamQuotes)
{
    const struct {
        const char *name;
        bool xhtml, paramQuotes;
        const char *tag, *attribute, *item;
    } cases[] = {
        {"quoted value", false, true, "img", "alt", "alt!Text!alt=\"!\""},
        {"value without quotes", false, false, "img", "alt", "alt!Text!alt=!"},
        {"value-less", false, true, "input", "checked", "checked!leer!checked!"},
        {"XHTML value-less", true, true, "input", "checked", "checked!leer!checked=\"checked\"!"},
        // XHTML requires the quotes, whatever ParamQuotes says.
        {"XHTML value-less, no quotes", true, false, "option", "selected",
         "selected!leer!selected=\"selected\"!"},
        {"XHTML value", true, false, "td", "bgcolor", "bgcolor!Farbwert!bgcolor=!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CompletionList list =
            BuildCompletionList(QString::fromLatin1(c.tag), {c.xhtml, c.paramQuotes, true});
        EXPECT_FALSE(list.tagMode);
        EXPECT_EQ(list.caption, QString::fromLatin1(c.tag));
        const QString *item = findItem(list.items, QString::fromLatin1(c.attribute));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(*item, QString::fromUtf8(c.item));
    }
    // Tag lookup ignores case: "IMG" gives as many entries as img has attributes. An unknown tag
    // gives none.
    EXPECT_EQ(BuildCompletionList("IMG", {}).items.size(),
              TagAttributeList(HTMLTags[FindTag("img")]).size());
    EXPECT_TRUE(BuildCompletionList("nosuchtag", {}).items.isEmpty());
    EXPECT_TRUE(BuildCompletionList("title", {}).items.size() > 0);
}

TEST_F(Completion, UnknownAndEmptyListEntries)
{
    const QList<THTMLDatabaseData> tags = HTMLTags;
    const QList<THTMLDatabaseData> attributes = HTMLAttributes;
    THTMLDatabaseData x;
    x.Name = "x";
    x.Attributes = "b;;B;;Z;;a;;nosuch;;";
    // The global tables are replaced with a tag whose attribute list has two cases of one name, an
    // unknown name and a trailing empty field.
    HTMLTags = {THTMLDatabaseData(), x};
    HTMLAttributes = {THTMLDatabaseData()};
    for (const char *name : {"a", "b", "Z", "B"}) {
        THTMLDatabaseData d;
        d.Kind = 1;
        d.Name = d.Caption = QString::fromLatin1(name);
        HTMLAttributes.append(d);
    }

    // "B" finds "b" first; an unknown name gives an empty entry, an empty one
    // stays; sorted ordinally, so "Z" comes before "a".
    EXPECT_EQ(BuildCompletionList("x", {}).items,
              QStringList({"", "!!!", "Z!!!", "a!!!", "b!!!", "b!!!"}));
    // The tables are restored by hand. No ASSERT comes before this line, so a failed EXPECT does
    // not skip it.
    HTMLTags = tags;
    HTMLAttributes = attributes;
}

TEST_F(Completion, AcceptingCompletesTheTypedLessThan)
{
    const struct {
        const char *name;
        bool closeTags, xhtml;
        const char *text;
        const char *typed;
        const char *entry;
        const char *want;
    } cases[] = {
        {"after <", true, false, "x <^", "", "table", "x <table>^</table>"},
        {"after <tab", true, false, "x <^", "tab", "table", "x <table>^</table>"},
        {"CloseTags off", false, false, "<^", "", "table", "<table>^"},
        {"XHTML br", true, true, "<^", "b", "br", "<br />^"},
        {"HTML br", true, false, "<^", "", "br", "<br>^"},
        {"word without <", true, false, "x ^", "ta", "table", "x <table>^</table>"},
        {"third line", true, false, "a\r\nb\r\n<^\r\nc", "d", "div", "a\r\nb\r\n<div>^</div>\r\nc"},
    };
    // Every case runs in all three line-end formats, and the notation and the wanted text are
    // converted alike.
    for (LineEnd format : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            AppConfig.CloseTags = c.closeTags;
            MemoryBuffer buffer = bufferFrom(QString::fromUtf8(c.text), format);
            CodeCompletion completion(buffer);
            // The completion asks this callback for XHTML mode, and it answers with the current
            // case's flag.
            completion.isXhtml = [&] { return c.xhtml; };
            ASSERT_TRUE(completion.activate());
            EXPECT_TRUE(completion.TagMode);
            for (const char *t = c.typed; *t; ++t)
                EXPECT_TRUE(completion.typeCharacter(QChar::fromLatin1(*t)));
            // The typed characters went into the buffer and narrowed the word. The accepted entry
            // replaces that word together with the '<' before it, if any. For example, "x ^" with
            // "ta" typed becomes "x <table>^</table>".
            acceptEntry(completion, QString::fromLatin1(c.entry));
            EXPECT_EQ(withCaret(buffer), convertLineEnds(QString::fromUtf8(c.want), format));
        }
    }
}

TEST_F(Completion, AcceptingAttributes)
{
    const struct {
        const char *name;
        bool paramQuotes, xhtml;
        const char *text, *entry, *want;
    } cases[] = {
        {"quotes", true, false, "<img src=\"a.gif\" ^>", "alt", "<img src=\"a.gif\" alt=\"^\">"},
        {"no quotes", false, false, "<img src=\"a.gif\" ^>", "alt", "<img src=\"a.gif\" alt=^>"},
        {"value-less", true, false, "<input ^>", "checked", "<input checked^>"},
        {"XHTML value-less", true, true, "<input ^ />", "checked", "<input checked=\"checked\"^ />"},
        // Shift+Space right after the name types the blank first.
        {"right after <a", true, false, "<a^", "href", "<a href=\"^\""},
        {"after a value", true, false, "<a href=\"x\"^>", "title", "<a href=\"x\" title=\"^\">"},
    };
    // Attribute mode starts in a tag with a name. The entry's text before and after the caret
    // follows ParamQuotes and XHTML.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppConfig.ParamQuotes = c.paramQuotes;
        MemoryBuffer buffer = bufferFrom(QString::fromUtf8(c.text));
        CodeCompletion completion(buffer);
        completion.isXhtml = [&] { return c.xhtml; };
        ASSERT_TRUE(completion.activate());
        EXPECT_FALSE(completion.TagMode);
        acceptEntry(completion, QString::fromLatin1(c.entry));
        EXPECT_EQ(withCaret(buffer), QString::fromUtf8(c.want));
    }
}

TEST_F(Completion, ShortcutOpening)
{
    MemoryBuffer buffer = bufferFrom("<a^");
    CodeCompletion completion(buffer);
    ASSERT_TRUE(completion.activate());
    // Activating right after a tag name types the blank and opens the attribute list of that tag,
    // with the tag name as caption.
    EXPECT_EQ(withCaret(buffer), "<a ^");
    EXPECT_EQ(completion.CompletionCaption, "a");
    EXPECT_EQ(completion.visibleItems().size(), TagAttributeList(HTMLTags[FindTag("a")]).size());

    // An unknown tag opens nothing (the blank is typed all the same).
    MemoryBuffer unknown = bufferFrom("<foo^");
    CodeCompletion none(unknown);
    EXPECT_FALSE(none.activate());
    EXPECT_FALSE(none.isOpen());

    MemoryBuffer readOnly = bufferFrom("<a^");
    readOnly.setReadOnly(true);
    CodeCompletion locked(readOnly);
    // A read-only buffer opens nothing and gets no blank.
    EXPECT_FALSE(locked.activate());
    EXPECT_EQ(withCaret(readOnly), "<a^");

    // Tag mode: the word before the caret picks the entry.
    MemoryBuffer word = bufferFrom("x TAB^");
    CodeCompletion tags(word);
    ASSERT_TRUE(tags.activate());
    // In tag mode nothing is typed. The word "TAB" is matched without regard to case and selects
    // table.
    EXPECT_EQ(withCaret(word), "x TAB^");
    EXPECT_EQ(tags.word(), "TAB");
    EXPECT_TRUE(tags.visibleItems()[tags.selectedIndex()].startsWith("table!"));
    EXPECT_EQ(tags.CompletionCaption, "Code Completion");
}

TEST_F(Completion, OpeningByItself)
{
    const struct {
        const char *name;
        const char *text;
        char typed;
        bool starts;
    } cases[] = {
        {"< outside a tag", "<p>text ^", '<', true},
        {"blank after a tag name", "<a^", ' ', true},
        {"blank after a value", "<a href=\"x\"^", ' ', true},
        {"blank inside a quoted value", "<a title=\"x^", ' ', false},
        {"< after the name of an unclosed tag", "<a ^", '<', false},
        {"blank outside a tag", "<p>text^", ' ', false},
        {"other character", "<a^", 'x', false},
        {"blank right after <", "<^", ' ', false},
        // The tag or the text around the caret may begin lines above it.
        {"blank in a tag begun lines above", "<a href=\"x\"\n\n  title=\"y\"^", ' ', true},
        {"blank in a value begun lines above", "<a title=\"x\ny\nz^", ' ', false},
        {"< in text after a tag lines above", "<p>\nline\nline ^", '<', true},
        {"< in a tag name begun lines above", "<a\n^", '<', false},
    };
    // Each case types one character through the trigger. When it starts, the delay elapsing while
    // the application is active opens the popup.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBuffer buffer = bufferFrom(QString::fromUtf8(c.text));
        CodeCompletion completion(buffer);
        EXPECT_EQ(typeWithTrigger(completion, buffer, QChar::fromLatin1(c.typed)), c.starts);
        if (c.starts) {
            EXPECT_TRUE(completion.delayElapsed(true));
            EXPECT_TRUE(completion.isOpen());
        }
    }

    MemoryBuffer buffer = bufferFrom("<p>^");
    CodeCompletion completion(buffer);
    // With AutoCompletion off, '<' after a tag no longer starts the popup.
    completion.AutoCompletion = false;
    EXPECT_FALSE(typeWithTrigger(completion, buffer, u'<'));
}

TEST_F(Completion, DelayWatchesTheCaret)
{
    MemoryBuffer buffer = bufferFrom("<p>^\r\n<p>xx");
    CodeCompletion completion(buffer);
    // Typing '<' at offset 3 leaves the caret at 4, the place where the popup may open.
    ASSERT_TRUE(typeWithTrigger(completion, buffer, u'<'));
    // Once the caret has left that place, an elapsed delay opens nothing.
    buffer.setCaret(buffer.caret() - 1);
    EXPECT_FALSE(completion.delayElapsed(true));
    EXPECT_FALSE(completion.isOpen());

    // Same column on the next line is another place.
    buffer.setCaret(buffer.lineStart(1) + 4);
    EXPECT_FALSE(completion.delayElapsed(true));

    // The earlier refusals did not cancel the start: back at offset 4 with the application active,
    // the popup opens in tag mode.
    buffer.setCaret(4);
    EXPECT_FALSE(completion.delayElapsed(false)); // the application is not active
    EXPECT_TRUE(completion.delayElapsed(true));
    EXPECT_TRUE(completion.TagMode);
    acceptEntry(completion, "em");
    EXPECT_EQ(withCaret(buffer), "<p><em>^</em>\r\n<p>xx");
}

TEST_F(Completion, TypingWhileOpen)
{
    MemoryBuffer buffer = bufferFrom("<^");
    CodeCompletion completion(buffer);
    ASSERT_TRUE(completion.activate());
    const qsizetype all = completion.visibleItems().size();

    // Typed letters go into the buffer. The list keeps only entries starting with the word,
    // without regard to case, and the first one is selected.
    EXPECT_TRUE(completion.typeCharacter(u't'));
    EXPECT_TRUE(completion.typeCharacter(u'A'));
    EXPECT_EQ(withCaret(buffer), "<tA^");
    for (const QString &item : completion.visibleItems())
        EXPECT_TRUE(item.startsWith("ta", Qt::CaseInsensitive)) << item.toStdString();
    EXPECT_EQ(completion.selectedIndex(), 0);

    // Backspace removes the last letter from the buffer and the word, and the list widens again.
    completion.backspace();
    EXPECT_EQ(withCaret(buffer), "<t^");
    EXPECT_EQ(completion.word(), "t");
    EXPECT_GT(completion.visibleItems().size(), 3);

    // Nothing left to offer closes the popup; the character stays typed.
    EXPECT_TRUE(completion.typeCharacter(u'q'));
    EXPECT_FALSE(completion.isOpen());
    EXPECT_EQ(withCaret(buffer), "<tq^");

    // Without SmallList the list stays whole and the selection follows the word.
    AppConfig.SmallList = false;
    MemoryBuffer whole = bufferFrom("<^");
    CodeCompletion full(whole);
    ASSERT_TRUE(full.activate());
    full.typeCharacter(u'u');
    full.typeCharacter(u'l');
    EXPECT_EQ(full.visibleItems().size(), all);
    EXPECT_TRUE(full.visibleItems()[full.selectedIndex()].startsWith("ul!"));
    // moveSelection stops at the first and the last entry.
    full.moveSelection(-1000);
    EXPECT_EQ(full.selectedIndex(), 0);
    full.moveSelection(1000);
    EXPECT_EQ(full.selectedIndex(), all - 1);
}

TEST_F(Completion, BlankAndHyphenExtendTheTypedWord)
{
    AppConfig.ParamQuotes = true;
    MemoryBuffer buffer = bufferFrom("<meta ^>");
    CodeCompletion completion(buffer);
    ASSERT_TRUE(completion.activate());
    // The hyphen belongs to the typed word, so "http-e" keeps narrowing towards http-equiv.
    for (QChar ch : QStringLiteral("http-e"))
        EXPECT_TRUE(completion.typeCharacter(ch));
    ASSERT_TRUE(completion.isOpen());
    EXPECT_TRUE(completion.visibleItems()[completion.selectedIndex()].startsWith(u"http-equiv"));
    completion.accept();
    EXPECT_EQ(withCaret(buffer), "<meta http-equiv=\"^\">");

    MemoryBuffer blank = bufferFrom("<^");
    CodeCompletion list(blank);
    ASSERT_TRUE(list.activate());
    EXPECT_TRUE(list.typeCharacter(u'a'));
    EXPECT_TRUE(list.typeCharacter(u' ')); // extends the word, the editor gets it
    EXPECT_EQ(withCaret(blank), "<a ^");
}

TEST_F(Completion, CharactersThatClose)
{
    const struct {
        const char *name;
        QChar ch;
    } cases[] = {{"umlaut", u'ä'}, {"brace", u'{'}, {"tilde", u'~'}, {"tab", u'\t'}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBuffer buffer = bufferFrom("<^");
        CodeCompletion completion(buffer);
        ASSERT_TRUE(completion.activate());
        // A false answer leaves the character to the editor: the popup closes and the buffer is
        // unchanged.
        EXPECT_FALSE(completion.typeCharacter(c.ch));
        EXPECT_FALSE(completion.isOpen());
        EXPECT_EQ(withCaret(buffer), "<^"); // the editor types it as usual
    }

    // Backspace with no word left deletes and closes.
    MemoryBuffer buffer = bufferFrom("a\r\n<^");
    CodeCompletion completion(buffer);
    ASSERT_TRUE(completion.activate());
    // With an empty word, backspace deletes the '<' but keeps the line break before it.
    completion.backspace();
    EXPECT_FALSE(completion.isOpen());
    EXPECT_EQ(withCaret(buffer), "a\r\n^");
}

TEST_F(Completion, SettingsOfThePopup)
{
    AppConfig.AutoCodeCompletion = false;
    AppConfig.CCTime = 7;
    AppConfig.ShowHeader = false;
    AppConfig.SmallList = false;
    MemoryBuffer buffer = bufferFrom("<^");
    CodeCompletion completion(buffer);
    EXPECT_EQ(completion.CompletionCaption, "Code Completion in Tagloom");
    // applySettings copies AppConfig into the popup. CCTime counts tenths of a second, so 7 gives
    // 700 ms. SmallList becomes ShrinkList, which is checked once the popup is open.
    completion.applySettings();
    EXPECT_FALSE(completion.AutoCompletion);
    EXPECT_EQ(completion.AutoCompletionInterval, 700);
    EXPECT_FALSE(completion.CompletionHeader);
    ASSERT_TRUE(completion.activate());
    EXPECT_FALSE(completion.ShrinkList);
    // parse splits at '!'. The second field is the description, and everything after the third '!'
    // stays in `after`, so "a!b!c!d!e" gives "d!e".
    EXPECT_EQ(CompletionItem::parse("a!b!c!d!e").after, "d!e");
    EXPECT_EQ(CompletionItem::parse("a!b").description, "b");
}
