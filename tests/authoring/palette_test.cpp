/*
 * Checks the HTML tool palette: the page table from PalettePages, each button's caption, image and
 * insertion texts, the drop-down item lists, and what a click leaves in an editor buffer. Helpers
 * read a compact notation, "^" for the caret or "[...]" for a selection, into a MemoryBuffer. They
 * look a button up by its page-qualified identifier, apply its templates through ToolButtonClick,
 * and print the result back with "^" at the caret. Each expectation is therefore plain text before
 * and after a click. ExpandPaletteBreaks is checked separately for how it turns "//N" and "//n"
 * into carriage returns.
 */
#include "authoring/palette.h"

#include <QStringList>

#include <gtest/gtest.h>

// Lets googletest print QString values in failure messages as readable text rather than as raw
// bytes.
void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {

// Linear search over every page and button for an exact identifier such as "standard.bold". It
// returns the first match, or nullptr when no button carries that id.
const TToolPaletteButton *entry(const char *id)
{
    for (const TToolPaletteRegister &page : PalettePages())
        for (const TToolPaletteButton &button : page.buttons)
            if (std::string_view(button.identifier) == id)
                return &button;
    return nullptr;
}

// Renders the buffer's text with "^" inserted at the caret offset. This is the reverse of the
// notation that click parses, so results compare directly with expected strings.
QString withCaret(const EditorBuffer &buffer)
{
    return buffer.text().insert(buffer.caret(), u'^');
}

// Clicks `templates` on `text` with the caret at "^" or "[…]" selected.
QString click(const PaletteTemplates &templates, const QString &notation, bool xhtml)
{
    QString text = notation;
    // With "[" present, "[" marks the anchor and "]" the caret. Removing "[" first shifts "]" left
    // by one, so the second indexOf already gives its offset in the cleaned text. For example
    // "[abc]" yields anchor 0, then "abc]" yields caret 3, selecting "abc".
    int anchor = int(text.indexOf(u'['));
    int caret;
    if (anchor >= 0) {
        text.remove(anchor, 1);
        caret = int(text.indexOf(u']'));
        text.remove(caret, 1);
    } else {
        // Without brackets, anchor and caret coincide at "^", giving an empty selection.
        caret = anchor = int(text.indexOf(u'^'));
        text.remove(caret, 1);
    }
    MemoryBuffer buffer(text);
    buffer.setSelection(anchor, caret);
    // The xhtml flag picks between the HTML and XHTML texts, as the cases in
    // ClickInsertsTheRightForm show.
    ToolButtonClick(buffer, xhtml, templates);
    return withCaret(buffer);
}

// Looks the button up and clicks it. An unknown id records a non-fatal failure naming the id and
// yields an empty string, so the calling test goes on with its other checks.
QString click(const char *id, const char *notation, bool xhtml = false)
{
    const TToolPaletteButton *button = entry(id);
    EXPECT_NE(button, nullptr) << id;
    return button ? click(TemplatesOf(*button), QString::fromUtf8(notation), xhtml) : QString();
}

} // namespace

// Rebuilds each page's entries in the compact form of want and compares one string per page, so
// both order and kind of every entry are checked. The page's position must equal its index in the
// table.
TEST(Palette, PagesAndEntriesInTableOrder)
{
    // "-" stands for a separator, "*" for a drop-down, "!" for an action entry.
    const struct {
        const char16_t *caption;
        bool showCaptions;
        const char *entries;
    } want[] = {
        {u"Text", false,
         "bold italic underline - aleft acenter aright ablock - h1 h2 h3 h4 h5 h6 relfontsize - "
         "linebreak paragraph - tsup tsub"},
        {u"Zusätzlich", false,
         "frameset frame - indent rule! - font picture! - blink marquee backgroundsound - "
         "comment color!"},
        {u"Listen", false,
         "listitem - bulletlist bulletlistsqaure - numlist numlist2 numlist3 - definitionlist "
         "definitionterm definition - menulist dirlist"},
        {u"Tabellen", false, "newtab - newrow newcol - newheadline"},
        {u"Formulare", false,
         "newform - edit passedit memo - button sendbutton resetbutton - radiobox checkbox - "
         "combobox listbox"},
        {u"JavaScript", true, "events* - script function - if ifelse switch - schleifen*"},
        {u"VBScript", true, "events* - script function - if ifelse select - schleifen*"},
    };
    const auto pages = PalettePages();
    ASSERT_EQ(pages.size(), std::size(want));
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(QString::fromUtf16(pages[p].caption), QString::fromUtf16(want[p].caption));
        EXPECT_EQ(pages[p].position, p);
        EXPECT_EQ(pages[p].showCaptions, want[p].showCaptions);
        QStringList got;
        for (const TToolPaletteButton &b : pages[p].buttons) {
            const QString id = QString::fromLatin1(b.identifier);
            // Strips the page prefix up to the first dot, so "standard.bold" becomes "bold". An id
            // without a dot gives indexOf -1, and mid(0) keeps the whole id.
            const QString name = id.mid(id.indexOf(u'.') + 1);
            switch (b.kind) {
            case PaletteKind::Separator: got << QStringLiteral("-"); break;
            case PaletteKind::DropDown: got << name + u'*'; break;
            case PaletteKind::Button:
                got << (b.action != PaletteAction::None ? name + u'!' : name);
                break;
            }
        }
        EXPECT_EQ(got.join(u' '), QString::fromLatin1(want[p].entries));
    }
}

TEST(Palette, EntriesCarryTheirTexts)
{
    // In these texts "|" is where the caret ends up and "\r" becomes a line break, as the click
    // tests show. An empty XHTML text means the HTML text serves both modes.
    const struct {
        const char *id;
        const char16_t *caption;
        int image;
        const char16_t *before, *after, *xhtmlBefore, *xhtmlAfter;
    } cases[] = {
        {"standard.aleft", u"Ausrichtung linksündig", 30, u"<div align=\"left\">", u"</div>", u"", u""},
        {"standard.ablock", u"Blocksatz", 33, u"<p align=\"justify\">", u"</p>", u"", u""},
        {"standard.relfontsize", u"Schriftgröße +/-", 63, u"<font size=\"+1\">", u"</font>", u"", u""},
        {"standard.linebreak", u"Zeilenumbruch", 28, u"", u"<br>\r|", u"", u"<br />\r|"},
        {"additional.frame", u"Frame einfügen", 123, u"<frame src=\"|\" name=\"\">", u"",
         u"<frame src=\"|\" name=\"\" />", u""},
        {"additional.backgroundsound", u"Hintergrundmusik einfügen (nur IE)", 59,
         u"<bgsound src=\"|\" loop=\"\">", u"", u"<bgsound src=\"|\" loop=\"\" />", u""},
        {"additional.comment", u"Kommentar einfügen", 55, u"<!--", u"-->", u"", u""},
        {"forms.memo", u"Textfeld", 91, u"<textarea wrap=virtual name=\"|\">", u"</textarea>", u"", u""},
        {"forms.resetbutton", u"Zurücksetzen-Button", 93,
         u"<input type=\"reset\" value=\"Zurücksetzen\">", u"", u"", u""},
        {"javascript.switch", u"Switch", -1, u"switch () {\r", u"\r default:\r}", u"", u""},
        {"vbscript.select", u"Select", -1, u"select  case\r", u"\rcase\r\rcase else\r\rend if", u"", u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const TToolPaletteButton *b = entry(c.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(QString::fromUtf16(b->caption), QString::fromUtf16(c.caption));
        EXPECT_EQ(b->image, c.image);
        const PaletteTemplates t = TemplatesOf(*b);
        EXPECT_EQ(t.before, QString::fromUtf16(c.before));
        EXPECT_EQ(t.after, QString::fromUtf16(c.after));
        EXPECT_EQ(t.xhtmlBefore, QString::fromUtf16(c.xhtmlBefore));
        EXPECT_EQ(t.xhtmlAfter, QString::fromUtf16(c.xhtmlAfter));
    }
    // The three action entries are checked only for their action, not for any texts.
    EXPECT_EQ(entry("additional.rule")->action, PaletteAction::Rule);
    EXPECT_EQ(entry("additional.picture")->action, PaletteAction::Picture);
    EXPECT_EQ(entry("additional.color")->action, PaletteAction::Color);
}

TEST(Palette, DropDownItems)
{
    const auto &js = entry("javascript.events")->items;
    const auto &vb = entry("vbscript.events")->items;
    ASSERT_EQ(js.size(), 21u);
    ASSERT_EQ(vb.size(), 21u);
    // Equal data() pointers mean both event drop-downs share one item array, not merely equal
    // contents.
    EXPECT_EQ(js.data(), vb.data());
    EXPECT_EQ(QString::fromUtf16(js[4].caption), QStringLiteral("onDblChange (nach Doppelklick)"));
    EXPECT_EQ(QString::fromUtf16(js[4].before), QStringLiteral("onDblClick=\""));
    EXPECT_EQ(QString::fromUtf16(js[20].caption), QStringLiteral("javascript: (Verweis auf Script)"));
    // The last event item has an empty after text, so clicking it inserts its before text alone.
    EXPECT_EQ(TemplatesOf(js[20]).after, QString());

    // Choosing "onClick (beim Anklicken)": the caret between the quotes.
    EXPECT_EQ(QString::fromUtf16(js[3].caption), QStringLiteral("onClick (beim Anklicken)"));
    EXPECT_EQ(click(TemplatesOf(js[3]), QStringLiteral("<a ^>"), true),
              QStringLiteral("<a onClick=\"^\">"));

    const struct {
        const char *id;
        const char *captions;
    } loops[] = {
        {"javascript.schleifen", "For-Schleife|For(i)-Schleife|Do-While Schleife|While-Schleife"},
        {"vbscript.schleifen", "Do-While|Do-Until|For(i)|For-Each"},
    };
    for (const auto &l : loops) {
        QStringList captions;
        for (const TToolPaletteButtonItem &item : entry(l.id)->items)
            captions << QString::fromUtf16(item.caption);
        EXPECT_EQ(captions.join(u'|'), QString::fromUtf8(l.captions));
    }
    // A For(i) loop on a line indented by one blank: the template's line break becomes CR LF plus
    // that indentation, so the closing brace lines up under " for". The caret stays after "{".
    EXPECT_EQ(click(TemplatesOf(entry("javascript.schleifen")->items[1]), QStringLiteral(" ^"), false),
              QStringLiteral(" for (i=;i<;i++) {^\r\n }"));
    // A VBScript Do-Until around the selected "x": the before text goes ahead of the selection,
    // the after text follows it, and the caret ends after everything inserted.
    EXPECT_EQ(click(TemplatesOf(entry("vbscript.schleifen")->items[1]), QStringLiteral("[x]"), false),
              QStringLiteral("dox\r\nloop  until^"));
}

TEST(Palette, ClickInsertsTheRightForm)
{
    // XHTML mode uses a button's XHTML texts only where it has them; otherwise the HTML pair is
    // used, as for standard.bold. Inserted line breaks copy the indentation of the caret's line.
    // For example "  ab^" gains "\r\n  " after the XHTML break, with the caret at the end.
    const struct {
        const char *name, *id, *text;
        bool xhtml;
        const char *want;
    } cases[] = {
        {"XHTML line break: caret to the next line, indented", "standard.linebreak", "  ab^", true,
         "  ab<br />\r\n  ^"},
        {"HTML line break follows the selection", "standard.linebreak", "[abc]", false,
         "abc<br>\r\n^"},
        {"no XHTML form: HTML pair in XHTML mode", "standard.bold", "[abc]", true, "<b>abc</b>^"},
        {"XHTML form", "additional.frame", "^", true, "<frame src=\"^\" name=\"\" />"},
        {"HTML form", "additional.frame", "^", false, "<frame src=\"^\" name=\"\">"},
        {"input without selection", "forms.edit", "^", false, "<input name=\"^\" size=\"\">"},
        {"function on an indented line", "javascript.function", "  ^", false,
         "  function  () {^\r\n   return \r\n  }"},
        {"frameset marker", "additional.frameset", "^", false, "<frameset ^=\"\">\r\n</frameset>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(click(c.id, c.text, c.xhtml), QString::fromUtf8(c.want));
    }
}

TEST(Palette, DoubleSlashNBecomesLineBreak)
{
    EXPECT_EQ(ExpandPaletteBreaks(QStringLiteral("a//Nb//nc")), QStringLiteral("a\rb\rc"));
    EXPECT_EQ(ExpandPaletteBreaks(QStringLiteral("http://n.de")), QStringLiteral("http:\r.de"));
    EXPECT_EQ(ExpandPaletteBreaks(QStringLiteral("a/N")), QStringLiteral("a/N"));
}
