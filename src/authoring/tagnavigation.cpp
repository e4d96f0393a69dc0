/*
 * Caret commands for markup. Each one rebuilds the whole text with CR LF breaks and a 1-based
 * caret index through wholeText, scans it with plain string searches for "<", ">", "=" or a tag
 * name, and moves the caret back through setCaretIndex, so those two conversions must stay paired.
 * CloseLastTag also consults the tag database's closing rule, and the designer helpers read the
 * tag name before the caret to pick a dialog. TagNavigationCommands binds the jumps and
 * CloseLastTag to menu names and keys.
 */
#include "authoring/tagnavigation.h"

#include "authoring/htmldatabase.h"
#include "authoring/tagattributes.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

bool isWhite(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The whole text with CR LF line breaks and the caret's 1-based index in it.
struct WholeText {
    QString text;
    int caret;
};

WholeText wholeText(const EditorBuffer &editor)
{
    const QString text = editor.lineEnd() == LineEnd::CrLf
                             ? editor.text()
                             : convertLineEnds(editor.text(), LineEnd::CrLf);
    return {text, editor.offsetToIndex(editor.caret())};
}

// Indexes below 1, such as the fallback of JumpToMatchingTag, put the caret at offset 0 without
// being converted.
void setCaretIndex(EditorBuffer &editor, int index)
{
    editor.setCaret(index < 1 ? 0 : editor.indexToOffset(index));
}

// 1-based start of the first occurrence of `s` in `t`, or 0.
int pos(const QString &s, const QString &t)
{
    return int(t.indexOf(s)) + 1;
}

// 1-based start of the last occurrence of `s` when `t` is scanned from the left
// for non-overlapping occurrences, or 1 minus the length of `s`.
int lastPos(const QString &s, const QString &t)
{
    // Starting at 1 - s.size() makes lastPos + s.size() equal 1 when nothing is found, which
    // JumpToMatchingTag uses to fall back to the document start. Example: s = "<p", t = "<p><p>"
    // gives 4.
    int last = 1 - int(s.size());
    qsizetype from = 0;
    for (qsizetype i; (i = t.indexOf(s, from)) >= 0; from = i + s.size())
        last = int(i) + 1;
    return last;
}

// The last ">" of a tag that needs no closing tag: "/>", "-->" or "?>".
bool closesItself(const QString &text, int gt)
{
    return (gt >= 1 && (text[gt - 1] == u'/' || text[gt - 1] == u'?'))
           || (gt >= 2 && text[gt - 1] == u'-' && text[gt - 2] == u'-');
}

} // namespace

QString TagNameAt(const QString &text, int index)
{
    // Scanning starts at the character the 1-based index names and stops at the first "<" or ">"
    // to its left. Example: in "<a href>", index 5 scans back to the "<" at 0 and returns "a".
    int i = qMin(index, int(text.size())) - 1;
    while (i >= 0 && text[i] != u'<' && text[i] != u'>')
        --i;
    if (i < 0 || text[i] == u'>')
        return {};
    const qsizetype close = text.indexOf(u'>', i + 1);
    if (close < 0)
        return {};
    int end = i + 1;
    while (end < close && !isWhite(text[end]))
        ++end;
    return text.mid(i + 1, end - i - 1).trimmed();
}

void JumpToNextTag(EditorBuffer &editor)
{
    const WholeText w = wholeText(editor);
    // The search starts behind the character at the caret, so that a caret in
    // front of ">" moves on.
    const qsizetype gt = w.text.indexOf(u'>', w.caret);
    // gt + 1 is the 1-based index of the ">", so the caret lands in front of it. Example: in
    // "<a><b>", a caret at index 1 goes to 3, and from there to 6. With no further ">" the caret
    // stays.
    if (gt >= 0)
        setCaretIndex(editor, int(gt) + 1);
}

void JumpToPreviousTag(EditorBuffer &editor)
{
    const WholeText w = wholeText(editor);
    // w.caret - 2 is the character just before the caret, so a caret that JumpToNextTag left in
    // front of a ">" passes it. With no earlier ">" the caret goes to index 1.
    const qsizetype gt = w.caret >= 2 ? w.text.lastIndexOf(u'>', w.caret - 2) : -1;
    setCaretIndex(editor, gt >= 0 ? int(gt) + 1 : 1);
}

void JumpToNextAttribute(EditorBuffer &editor)
{
    const WholeText w = wholeText(editor);
    const qsizetype eq = w.text.indexOf(u'=', w.caret);
    if (eq < 0)
        return;
    const bool quote = eq + 1 < w.text.size() && w.text[eq + 1] == u'"';
    // Example: in a href="x" the "=" is at 0-based 6, and the quote gives index 9, between the
    // quote and x. Without a quote the index would be 8, right behind "=".
    setCaretIndex(editor, int(eq) + 2 + (quote ? 1 : 0));
}

void JumpToPreviousAttribute(EditorBuffer &editor)
{
    const WholeText w = wholeText(editor);
    // Without the last two characters before the caret, so that a caret just
    // behind =" moves on.
    const qsizetype eq = w.caret >= 4 ? w.text.lastIndexOf(u'=', w.caret - 4) : -1;
    if (eq < 0)
        return;
    const bool quote = eq + 1 < w.text.size() && w.text[eq + 1] == u'"';
    setCaretIndex(editor, int(eq) + 2 + (quote ? 1 : 0));
}

void JumpToMatchingTag(EditorBuffer &editor)
{
    const WholeText w = wholeText(editor);
    const QString &text = w.text;

    QString name;
    // Walks left from the character before the caret. A ">" met before any "<" means the caret is
    // not inside a tag, and nothing happens. The name stops at white space or ">", so "</div>"
    // yields "/div".
    for (int i = qMin(w.caret - 1, int(text.size())) - 1; i >= 0; --i) {
        if (text[i] == u'>')
            return;
        if (text[i] == u'<') {
            int end = i + 1;
            while (end < text.size() && !isWhite(text[end]) && text[end] != u'>')
                ++end;
            name = text.mid(i + 1, end - i - 1).trimmed();
            break;
        }
    }
    if (name.isEmpty())
        return;

    if (name.startsWith(u'/')) {
        const QString n = name.mid(1);
        const QString open = u'<' + n;
        const QString close = QStringLiteral("</") + n;
        // The text in front of the current tag.
        QString t = text.left(qMax(0, w.caret - 1 - int(n.size())));
        // When the nearest same-name tag in front is a closing one, k counts the closing tags in
        // t, and t is cut back over k opening tags. Each cut keeps only up to the "<", so the same
        // tag is not found again.
        if (lastPos(open, t) < lastPos(close, t) && lastPos(close, t) > 0) {
            int k = 0;
            for (QString cut = t; cut.contains(close); cut.truncate(lastPos(close, cut) - 1))
                ++k;
            // Step back over one opening tag for every closing tag in between.
            for (int j = 0; j < k; ++j) {
                if (t.contains(open))
                    t.truncate(lastPos(open, t));
            }
        }
        // The caret goes behind the name of the last opening tag left in t. With none, lastPos
        // gives -n and the index becomes 1.
        setCaretIndex(editor, lastPos(open, t) + int(n.size()) + 1);
        return;
    }

    const QString open = u'<' + name;
    const QString close = u'/' + name + u'>';
    const int len = int(name.size());
    int a = w.caret;
    QString t = text.mid(w.caret);
    int p = pos(open, t);
    // If an opening tag of this name comes before the first closing one, every later opening tag
    // in the text is counted and cut off, then as many closing tags are passed.
    if (p > 0 && p < pos(close, t)) {
        int count = 0;
        while ((p = pos(open, t)) > 0) {
            ++count;
            t.remove(0, p + len + 1);
            a += p + len;
        }
        for (int j = 0; j < count; ++j) {
            const int r = pos(close, t);
            if (r > 0) {
                a += r + len + 2;
                t.remove(0, r + len + 1);
            }
        }
    }
    // Without nesting this is the index of the ">" of the next "/name>". Example: in "<b>x</b>", a
    // caret at index 3 gives t = "x</b>" and pos 3, so the index is 3 + 1 + 3 + 1 = 8, in front of
    // the final ">".
    setCaretIndex(editor, pos(close, t) + len + a + 1);
}

bool CloseLastTag(EditorBuffer &editor)
{
    const WholeText w = wholeText(editor);
    const QString &text = w.text;
    if (text.isEmpty())
        return false;
    QStringList closed;
    bool sawEnd = false;
    bool selfClosed = false;
    // sawEnd records that a ">" lies to the right, so a "<" without one is passed over.
    for (int i = qMin(w.caret - 1, int(text.size())) - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == u'>') {
            sawEnd = true;
            selfClosed = closesItself(text, i);
            continue;
        }
        if (c != u'<' || !sawEnd)
            continue;
        int end = i + 1;
        // White space ends the name only after its first character, so "< p>" still yields "p"
        // once trimmed.
        while (end < text.size() && text[end] != u'>' && !(isWhite(text[end]) && end != i + 1))
            ++end;
        QString name = text.mid(i + 1, end - i - 1);
        name.remove(u'\r');
        name.remove(u'\n');
        name = name.trimmed();
        const bool inItself = std::exchange(selfClosed, false);
        if (name.startsWith(u'/')) {
            closed.append(name.mid(1));
            sawEnd = false;
            continue;
        }
        // closed holds the closing tags passed so far, and a matching opening tag (in any case)
        // cancels one entry. Example: for "<p><b>x</b>", "/b" is collected, "<b>" cancels it, and
        // "</p>" is written.
        const auto known = std::find_if(closed.begin(), closed.end(), [&](const QString &n) {
            return n.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (known != closed.end()) {
            closed.erase(known);
            continue;
        }
        // "</>" or a closing tag for <br/> or <!--x--> would be wrong.
        if (name.isEmpty() || inItself || HTMLTags[FindTag(name)].ClosingRule == 2)
            continue;
        editor.replace(editor.selectionStart(), editor.selectionEnd(),
                       QStringLiteral("</") + name + u'>');
        return true;
    }
    return false;
}

bool SelectTagAtCaret(EditorBuffer &editor)
{
    const WholeText w = wholeText(editor);
    const qsizetype lt = w.caret >= 2 ? w.text.lastIndexOf(u'<', w.caret - 2) : -1;
    const qsizetype gt = w.text.indexOf(u'>', qMax(0, w.caret - 2));
    if (lt < 0 || gt < 0)
        return false;
    editor.setSelection(editor.indexToOffset(int(lt) + 1), editor.indexToOffset(int(gt) + 2));
    return true;
}

TagDesigner TagDesignerFor(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == u"hr")
        return TagDesigner::Rule;
    if (lower == u"img")
        return TagDesigner::Image;
    return TagDesigner::None;
}

bool HasTagDesigner(const QString &name)
{
    return TagDesignerFor(name) != TagDesigner::None;
}

bool CanEditTagAtCaret(const EditorBuffer &editor)
{
    // Asked each time a menu opens: read the tag around the caret, not the page.
    const TagAtCaret tag = FindTagAtCaret(editor);
    return tag.found && HasTagDesigner(TagNameAt(tag.text, editor.caret() - tag.start));
}

TagDesigner EditTagAtCaret(EditorBuffer &editor)
{
    const WholeText w = wholeText(editor);
    // w.caret - 1 names the character before the caret, so a caret right behind a tag's ">" finds
    // no name. With None nothing is selected.
    const TagDesigner designer = TagDesignerFor(TagNameAt(w.text, w.caret - 1));
    if (designer != TagDesigner::None)
        SelectTagAtCaret(editor);
    return designer;
}

// The last entry is outside Quick Jump and drops CloseLastTag's result to fit the run signature.
const TagNavigationCommand TagNavigationCommands[6] = {
    {"miNextTag", u"Zum nächsten Tag springen", (Qt::CTRL | Qt::Key_Plus).toCombined(), true,
     JumpToNextTag},
    {"miPreviousTag", u"Zum vorherigen Tag springen", (Qt::CTRL | Qt::Key_Minus).toCombined(),
     true, JumpToPreviousTag},
    {"miNextAttribute", u"Zum nächstes Attribut springen",
     (Qt::CTRL | Qt::Key_Period).toCombined(), true, JumpToNextAttribute},
    {"miPreviousAttribute", u"Zum vorherigen Attribut springen",
     (Qt::CTRL | Qt::Key_Comma).toCombined(), true, JumpToPreviousAttribute},
    {"miMatchingTag", u"Zum passenden Tag springen",
     (Qt::CTRL | Qt::SHIFT | Qt::Key_Plus).toCombined(), true, JumpToMatchingTag},
    {"miCloseLastTag", u"Letzten Tag schließen", (Qt::ALT | Qt::Key_Return).toCombined(), false,
     [](EditorBuffer &editor) { CloseLastTag(editor); }},
};
