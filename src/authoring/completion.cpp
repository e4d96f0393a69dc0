/*
 * Offers HTML completion around the caret. Free functions decide whether the caret stands inside a
 * tag and build sorted lists of tag or attribute entries from the HTML database, and
 * CodeCompletion keeps the popup's state over one editor buffer. Each entry is one string
 * "caption!description!before!after", which CompletionItem::parse splits again on accept. A
 * session opens through activate, or through triggerTyped followed later by delayElapsed;
 * typeCharacter and backspace then edit both the buffer and the typed word and reselect, and
 * accept or close ends the session, with close resetting every list.
 */
#include "authoring/completion.h"

#include "authoring/htmldatabase.h"
#include "common/config.h"

#include <algorithm>

namespace {

bool endsTagName(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

QString joinItem(const QString &caption, const QString &description, const QString &before,
                 const QString &after)
{
    return caption + u'!' + description + u'!' + before + u'!' + after;
}

void sortOrdinal(QStringList &items)
{
    // Ordinal order is case-sensitive, so upper-case captions sort before lower-case ones and
    // empty entries come first.
    std::sort(items.begin(), items.end(),
              [](const QString &a, const QString &b) { return a.compare(b) < 0; });
}

// What completion looks at around the caret, without copying the document:
// the lines from the nearest "<" or ">" before the caret to the end of the
// caret line, and the caret's place in that text.
struct CaretContext {
    QString text;
    int caret = 0;
};

CaretContext caretContext(const EditorBuffer &editor)
{
    const int caret = editor.caret();
    int line = editor.lineOfOffset(caret);
    QString current = editor.line(line);
    // The column is clamped, so a caret past the line end still counts the whole line.
    const int column = qBound(0, caret - editor.lineStart(line), int(current.size()));
    auto hasBracket = [](QStringView part) {
        return part.contains(u'<') || part.contains(u'>');
    };
    QStringList lines{current};
    int before = column;
    // On the caret line only the part before the caret counts; earlier lines are searched whole.
    bool found = hasBracket(QStringView(current).left(column));
    // Lines are prepended until one holds a bracket or the first line is reached, so text without
    // any bracket yields everything from the buffer start.
    while (!found && line > 0) {
        lines.prepend(editor.line(--line));
        before += int(lines.front().size());
        found = hasBracket(lines.front());
    }
    const QString brk = lineBreakOf(editor.lineEnd());
    // The caret offset adds the prepended lengths plus one break per join, e.g. with CR LF, lines
    // "<a" and "  href" and the caret at column 6 give 6 + 2 + 2 = 10.
    return {lines.join(brk), before + int(brk.size()) * int(lines.size() - 1)};
}

bool startsWithWord(const QString &item, const QString &word)
{
    return item.startsWith(word, Qt::CaseInsensitive);
}

QStringList attributeItems(const QString &tagName, const CompletionOptions &options)
{
    const QStringList entries = TagAttributeList(HTMLTags[FindTag(tagName)]);
    QStringList items;
    items.reserve(entries.size());
    for (const QString &entry : entries) {
        if (entry.isEmpty()) {
            items.append(entry);
            continue;
        }
        const THTMLDatabaseData &a = HTMLAttributes[FindAttribute(entry)];
        QString before = a.InsertBefore;
        QString after = a.InsertAfter;
        // A value-less attribute in XHTML, recognised by an after with no quote, is written as
        // name="name", e.g. before checked becomes checked="checked".
        const bool xhtmlValueLess = options.xhtml && !after.contains(u'"');
        if (xhtmlValueLess)
            before = before + QStringLiteral("=\"") + before + u'"';
        // XHTML needs the quotes of name="name", so only attributes with a value
        // lose theirs.
        if (!options.paramQuotes && !xhtmlValueLess) {
            // When quotes are not wanted, a before ending in a quote and an after that is a lone
            // quote both lose it, e.g. width=" and " become width= and nothing.
            if (after == u"\"")
                after.clear();
            if (before.endsWith(u'"'))
                before.chop(1);
        }
        items.append(joinItem(a.Caption, a.Description, before, after));
    }
    return items;
}

QStringList tagItems(const CompletionOptions &options)
{
    QStringList items;
    items.reserve(HTMLTags.size());
    for (qsizetype i = 1; i < HTMLTags.size(); ++i) {
        const QString &n = HTMLTags[i].Name;
        // Declarations and processing instructions are in the table for the tag
        // navigation only; "!" would also split the entry.
        if (n.isEmpty() || n.startsWith(u'!') || n.startsWith(u'?'))
            continue;
        // ClosingRule 2 marks tags written without a closing tag, self-closed in XHTML; other tags
        // get a closing tag in after only when closeTags is set.
        if (HTMLTags[i].ClosingRule != 2) {
            const QString open = u'<' + n + u'>';
            items.append(joinItem(n, open + QStringLiteral(" ... </") + n + u'>', open,
                                  options.closeTags ? QStringLiteral("</") + n + u'>' : QString()));
        } else {
            const QString tag = u'<' + n + (options.xhtml ? QStringLiteral(" />") : QStringLiteral(">"));
            items.append(joinItem(n, tag, tag, QString()));
        }
    }
    return items;
}

} // namespace

CompletionOptions CompletionOptions::current(bool xhtml)
{
    return {xhtml, AppConfig.ParamQuotes, AppConfig.CloseTags};
}

CompletionItem CompletionItem::parse(const QString &text)
{
    CompletionItem item;
    // Splits at the first three "!" marks, and the rest, "!" included, becomes after; missing
    // fields stay empty, e.g. "a!b" gives caption a and description b.
    QString *fields[] = {&item.caption, &item.description, &item.before};
    qsizetype from = 0;
    for (QString *field : fields) {
        const qsizetype bang = text.indexOf(u'!', from);
        if (bang < 0) {
            *field = text.mid(from);
            return item;
        }
        *field = text.mid(from, bang - from);
        from = bang + 1;
    }
    item.after = text.mid(from);
    return item;
}

QString CompletionTagName(const QString &text, int caret)
{
    // Scans back from the caret: a ">" found first means the caret is outside a tag, while a "<"
    // gives the name up to the first blank, e.g. "<a hr" with caret 5 gives "a"; a "<" right
    // before the caret gives an empty name.
    for (int i = qMin(caret, int(text.size())) - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == u'>')
            return {};
        if (c == u'<') {
            int end = i + 1;
            while (end < text.size() && !endsTagName(text[end]))
                ++end;
            return text.mid(i + 1, end - i - 1).trimmed();
        }
    }
    return {};
}

bool CodeHelpNeedTagMode(const EditorBuffer &editor)
{
    const CaretContext context = caretContext(editor);
    // An empty name means no tag name stands before the caret, so whole tags are offered.
    return CompletionTagName(context.text, context.caret).isEmpty();
}

CompletionList BuildCompletionList(const QString &tagName, const CompletionOptions &options)
{
    CompletionList list;
    list.tagMode = tagName.isEmpty();
    if (list.tagMode) {
        list.items = tagItems(options);
        list.caption = QStringLiteral("Code Completion");
    } else {
        list.items = attributeItems(tagName, options);
        list.caption = tagName;
    }
    sortOrdinal(list.items);
    return list;
}

CompletionList CodeHelpDoExecute(const EditorBuffer &editor, const CompletionOptions &options)
{
    const CaretContext context = caretContext(editor);
    return BuildCompletionList(CompletionTagName(context.text, context.caret), options);
}

QString CompletionWordBefore(const QString &text, int caret)
{
    int start = qMin(caret, int(text.size()));
    // Walks back over characters above code 32 that are not token ends; the caret is first clamped
    // to the text length.
    while (start > 0 && text[start - 1].unicode() > 32 && !kEndOfTokenChr.contains(text[start - 1]))
        --start;
    return text.mid(start, caret - start);
}

namespace {

// The word is never longer than the caret line, so that is all it reads.
QString wordBeforeCaret(const EditorBuffer &editor)
{
    const int caret = editor.caret();
    const int line = editor.lineOfOffset(caret);
    const QString before = editor.line(line).left(caret - editor.lineStart(line));
    return CompletionWordBefore(before, int(before.size()));
}

} // namespace

CodeCompletion::CodeCompletion(EditorBuffer &editor)
    : m_editor(editor)
{
}

void CodeCompletion::applySettings()
{
    AutoCompletion = AppConfig.AutoCodeCompletion;
    AutoCompletionInterval = AppConfig.CCTime * 100;
    CompletionHeader = AppConfig.ShowHeader;
}

CompletionOptions CodeCompletion::options() const
{
    return CompletionOptions::current(isXhtml && isXhtml());
}

bool CodeCompletion::activate()
{
    if (m_editor.isReadOnly())
        return false;
    TagMode = CodeHelpNeedTagMode(m_editor);
    if (!TagMode) {
        // Attributes need a blank between them and what stands before the caret.
        const QString line = m_editor.line(m_editor.caretLine());
        const int column = m_editor.caretColumn();
        // A blank is inserted when the line is non-empty and the caret is at its end or start, or
        // the character before the caret is not a blank; an empty line gets none.
        if (!line.isEmpty()
            && (column >= line.size() || column == 0 || line[column - 1] != u' ')) {
            const int caret = m_editor.caret();
            m_editor.replace(caret, caret, QStringLiteral(" "));
        }
    }
    return openList(CodeHelpDoExecute(m_editor, options()),
                    wordBeforeCaret(m_editor));
}

bool CodeCompletion::triggerTyped(QChar ch)
{
    if (!AutoCompletion || !kTriggerChars.contains(ch))
        return false;
    const CaretContext context = caretContext(m_editor);
    const QString &text = context.text;
    const int caret = context.caret;
    int quotes = 0;
    QString name;
    // Counts quotes on the way back to the nearest bracket; an odd count means the caret is inside
    // a quoted value, where a blank must not open the list.
    for (int i = caret - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (c == u'"')
            ++quotes;
        if (c == u'>')
            break;
        if (c == u'<') {
            int end = i + 1;
            while (end < caret && !endsTagName(text[end]))
                ++end;
            name = text.mid(i + 1, end - i - 1);
            break;
        }
    }
    TagMode = CodeHelpNeedTagMode(m_editor);
    // A blank opens attribute completion inside a tag and outside quotes; "<" opens tag completion
    // only outside any tag.
    const bool start = (!name.isEmpty() && quotes % 2 == 0 && ch == u' ')
                       || (TagMode && ch == u'<');
    if (start) {
        // The character is not in the text yet: the caret will stand behind it.
        m_triggerLine = m_editor.caretLine();
        // delayElapsed opens the list only if the caret still stands at this recorded place.
        m_triggerColumn = m_editor.caretColumn() + 1;
    }
    return start;
}

bool CodeCompletion::delayElapsed(bool applicationActive)
{
    // An inactive application or a moved caret cancels the pending list.
    if (!applicationActive || m_editor.caretLine() != m_triggerLine
        || m_editor.caretColumn() != m_triggerColumn) {
        close();
        return false;
    }
    return openList(CodeHelpDoExecute(m_editor, options()),
                    wordBeforeCaret(m_editor));
}

bool CodeCompletion::openList(const CompletionList &list, const QString &word)
{
    ShrinkList = AppConfig.SmallList;
    // An empty list opens nothing and leaves the previous state untouched.
    if (list.items.isEmpty())
        return false;
    TagMode = list.tagMode;
    CompletionCaption = list.caption;
    m_items = list.items;
    m_visible = m_items;
    m_word = word;
    m_selected = 0;
    // Items start with their caption, so the word is matched against captions; without a match the
    // first item stays selected.
    for (qsizetype i = 0; i < m_visible.size(); ++i) {
        if (startsWithWord(m_visible[i], m_word)) {
            m_selected = int(i);
            break;
        }
    }
    m_open = true;
    return true;
}

void CodeCompletion::reselect()
{
    // In shrink mode only matching items remain and the first is selected; otherwise the full list
    // stays and the selection moves to the first match, or stays put when nothing matches.
    if (ShrinkList) {
        m_visible.clear();
        for (const QString &item : std::as_const(m_items)) {
            if (startsWithWord(item, m_word))
                m_visible.append(item);
        }
        // Nothing left to offer: the popup would only swallow Enter.
        if (m_visible.isEmpty()) {
            close();
            return;
        }
        m_selected = 0;
        return;
    }
    for (qsizetype i = 0; i < m_visible.size(); ++i) {
        if (startsWithWord(m_visible[i], m_word)) {
            m_selected = int(i);
            return;
        }
    }
}

bool CodeCompletion::typeCharacter(QChar ch)
{
    if (!m_open)
        return false;
    // Printable ASCII up to "z" extends the word, blank and "-" included, so
    // names like "http-equiv" can be completed; anything else closes the list.
    if (ch.unicode() < 32 || ch.unicode() > 122) {
        close();
        return false;
    }
    const int caret = m_editor.caret();
    // The character goes into the buffer here as well as into the word.
    m_editor.replace(caret, caret, QString(ch));
    m_word += ch;
    reselect();
    return true;
}

void CodeCompletion::backspace()
{
    if (!m_open)
        return;
    const int caret = m_editor.caret();
    if (caret > 0) {
        // A line break of two characters goes as one.
        const int line = m_editor.lineOfOffset(caret);
        const int from = line > 0 && caret == m_editor.lineStart(line)
                             ? caret - int(lineBreakOf(m_editor.lineEnd()).size())
                             : caret - 1;
        m_editor.replace(from, caret, QString());
    }
    // The buffer loses a character even when the word is already empty; the list then closes.
    if (m_word.isEmpty()) {
        close();
        return;
    }
    m_word.chop(1);
    reselect();
}

void CodeCompletion::select(int index)
{
    if (m_visible.isEmpty())
        return;
    m_selected = qBound(0, index, int(m_visible.size()) - 1);
}

void CodeCompletion::moveSelection(int delta)
{
    select(m_selected + delta);
}

void CodeCompletion::accept()
{
    // close sets the selection to -1, so an accept after close only closes again.
    if (!m_open || m_selected < 0 || m_selected >= m_visible.size()) {
        close();
        return;
    }
    const CompletionItem item = CompletionItem::parse(m_visible[m_selected]);
    const int caret = m_editor.caret();
    const int lineStart = m_editor.lineStart(m_editor.caretLine());
    const int from = qMax(lineStart, caret - int(m_word.size()));
    QString before = item.before;
    // The "<" that the user typed is already there, right before the word.
    if (TagMode && from > lineStart
        && m_editor.line(m_editor.caretLine()).at(from - lineStart - 1) == u'<')
        before.remove(0, 1);
    m_editor.beginUndoAction();
    m_editor.replace(from, caret, before + item.after);
    m_editor.endUndoAction();
    // Moves the caret left by the length of after, measured from where the replace left it.
    m_editor.setCaret(m_editor.caret() - int(item.after.size()));
    close();
}

void CodeCompletion::close()
{
    m_open = false;
    m_items.clear();
    m_visible.clear();
    m_selected = -1;
    m_word.clear();
}
