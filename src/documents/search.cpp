/*
 * Search and replace in an editor buffer, plus the history lists of the search dialog.
 * ShowSearchDialog fills the dialog fields from the global SearchOptions, stores the user's
 * choices back, and runs DoSearch. DoSearch turns the options into SearchFlags, wraps the
 * confirmation in a handler, and calls SearchReplace while the busy indicator is on. SearchReplace
 * searches a copy of the buffer text through Finder, which holds a reference to that copy, and
 * keeps the copy in step with every replacement it makes in the buffer.
 * SearchOptions.ContinueFromCaret is shared state: it is set to true after each search, so later
 * searches continue from the caret.
 */
#include "documents/search.h"

#include "common/dialogs.h"
#include "documents/editorsheet.h"

#include <algorithm>
#include <vector>

namespace {

// Because entries are joined with line breaks, JoinHistory drops entries that contain one.
const QString kHistorySeparator = QStringLiteral("\r\n");

// Letters, digits and underscore; used by the whole-word test and by WordAt.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Finds the search text in `text`, which may change between calls (replacements
// made after a "Ja").
class Finder
{
public:
    // Keeps references only, so the text and the needle must outlive the Finder. Changes to the
    // text made by SearchReplace are seen by later searches.
    Finder(const QString &text, const QString &needle, const SearchFlags &flags)
        : m_text(text)
        , m_needle(needle)
        , m_case(flags.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive)
        , m_wholeWord(flags.wholeWord)
    {
    }

    int size() const { return int(m_needle.size()); }

    // The first hit starting at or after `pos` that ends at or before `end`, or -1.
    int forward(int pos, int end) const
    {
        // Cutting the view at `end` keeps indexOf from returning a hit that crosses the end. After
        // a hit that is not a whole word, the search resumes one character later. For example,
        // with "ab" as the needle and whole words on, "xab ab" first hits 1, which is rejected,
        // then 4.
        const QStringView area = QStringView(m_text).left(end);
        while (pos + size() <= end) {
            const qsizetype i = area.indexOf(m_needle, pos, m_case);
            if (i < 0)
                return -1;
            if (isWhole(int(i)))
                return int(i);
            pos = int(i) + 1;
        }
        return -1;
    }

    // The last hit ending at or before `limit` that starts at or after `begin`, or -1.
    int backward(int limit, int begin) const
    {
        // lastIndexOf from `limit - size` finds only hits that end by `limit`. Its -1 for no hit
        // is below any `begin`, so it also ends the loop.
        const QStringView area = QStringView(m_text).left(limit);
        qsizetype from = limit - size();
        while (from >= begin) {
            const qsizetype i = area.lastIndexOf(m_needle, from, m_case);
            if (i < begin)
                return -1;
            if (isWhole(int(i)))
                return int(i);
            from = i - 1;
        }
        return -1;
    }

private:
    // Looks at the characters just outside the hit in the full text, not the cut view, so a word
    // that goes on past the scope end is not a whole-word hit.
    bool isWhole(int at) const
    {
        if (!m_wholeWord)
            return true;
        const int end = at + size();
        return (at == 0 || !isWordChar(m_text.at(at - 1)))
            && (end >= m_text.size() || !isWordChar(m_text.at(end)));
    }

    const QString &m_text;
    const QString &m_needle;
    Qt::CaseSensitivity m_case;
    bool m_wholeWord;
};

// Turns the hourglass on for its lifetime.
class BusyGuard
{
public:
    // Holds a reference, so the function must outlive the guard; an empty function does nothing.
    explicit BusyGuard(const std::function<void(bool)> &setBusy)
        : m_setBusy(setBusy)
    {
        if (m_setBusy)
            m_setBusy(true);
    }
    ~BusyGuard()
    {
        if (m_setBusy)
            m_setBusy(false);
    }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    const std::function<void(bool)> &m_setBusy;
};

} // namespace

// Empty entries are skipped, and at most kHistoryLength entries are kept.
QStringList SplitHistory(const QString &stored)
{
    QStringList out;
    for (const QString &entry : stored.split(kHistorySeparator, Qt::SkipEmptyParts)) {
        if (out.size() == kHistoryLength)
            break;
        out.append(entry);
    }
    return out;
}

QString JoinHistory(const QStringList &entries)
{
    // An entry with a line break would come back as several entries.
    QStringList kept;
    for (const QString &entry : entries) {
        if (kept.size() == kHistoryLength)
            break;
        if (!entry.isEmpty() && !entry.contains(u'\r') && !entry.contains(u'\n'))
            kept.append(entry);
    }
    return kept.join(kHistorySeparator);
}

// Moves the entry to the front and removes its duplicates. The list is not shortened here;
// JoinHistory trims it.
void PushHistory(QStringList &entries, const QString &entry)
{
    if (entry.isEmpty())
        return;
    entries.removeAll(entry);
    entries.prepend(entry);
}

// An empty search text returns a zero result without touching the buffer. Replacements are grouped
// in one undo action.
SearchResult SearchReplace(EditorBuffer &buffer, const QString &search, const QString &replacement,
                           const SearchFlags &flags, const ReplaceHandler &handler)
{
    SearchResult result;
    if (search.isEmpty())
        return result;

    QString text = buffer.text();
    const Finder finder(text, search, flags);
    const int n = finder.size();
    const bool back = flags.backwards;

    const bool inSelection = flags.selectedOnly && buffer.hasSelection();
    int scopeFrom = 0;
    int scopeTo = int(text.size());
    if (inSelection) {
        scopeFrom = buffer.selectionStart();
        scopeTo = buffer.selectionEnd();
    }
    // Within a selection the whole selection is searched: the caret stands at one
    // of its ends anyway.
    int pos = back ? scopeTo : scopeFrom;
    // Starting at the selection's end (or its start when searching backwards) skips the current
    // selection, which is usually the previous hit.
    if (!flags.entireScope && !inSelection)
        pos = back ? buffer.selectionStart() : buffer.selectionEnd();

    const auto next = [&](int p) {
        return back ? finder.backward(p, scopeFrom) : finder.forward(p, scopeTo);
    };

    // Read-only buffers take this find-only path even for a replace. A backward hit is selected
    // from its end, so the caret stands at its start.
    if (!flags.replace || buffer.isReadOnly()) {
        const int hit = next(pos);
        if (hit >= 0) {
            result.found = 1;
            if (back)
                buffer.setSelection(hit + n, hit);
            else
                buffer.setSelection(hit, hit + n);
        }
        return result;
    }

    // Without a prompt or a handler, every hit is answered All.
    const bool askEach = flags.prompt && handler;
    int caretAfter = -1;
    buffer.beginUndoAction();
    for (int hit = next(pos); hit >= 0; hit = next(pos)) {
        ++result.found;
        const ReplaceAnswer answer =
            askEach ? handler(buffer, hit, hit + n, text.mid(hit, n)) : ReplaceAnswer::All;
        if (answer == ReplaceAnswer::Cancel) {
            result.cancelled = true;
            break;
        }
        // All without replaceAll acts like Yes: one hit is replaced, and the loop ends below.
        if (answer == ReplaceAnswer::All && flags.replaceAll) {
            // No more questions: collect the remaining hits and rebuild their
            // stretch of text in one pass, applied as one replace.
            std::vector<int> hits{hit};
            // A forward search continues after the hit, and a backward one stops before it, so
            // hits never overlap.
            for (int h = next(back ? hit : hit + n); h >= 0; h = next(back ? h : h + n))
                hits.push_back(h);
            if (back)
                std::reverse(hits.begin(), hits.end());
            // For example, "a-a-a" with "a" replaced by "bb" gives hits 0, 2 and 4, a stretch from
            // 0 to 5, and "bb-bb-bb"; the reserve is 5 + 3 × 1 = 8, and scopeTo grows by 3.
            const int from = hits.front();
            const int to = hits.back() + n;
            QString stretch;
            stretch.reserve(qMax<qsizetype>(0, (to - from)
                                                   + qsizetype(hits.size()) * (replacement.size() - n)));
            int copied = from;
            for (const int h : hits) {
                stretch.append(QStringView(text).mid(copied, h - copied));
                stretch.append(replacement);
                copied = h + n;
            }
            // Replacing every hit by itself is no change and leaves the document unmodified.
            const bool changed = QStringView(text).mid(from, to - from) != stretch;
            // Our copy shares the buffer's text; dropping it spares the buffer a
            // copy of the whole document when it changes.
            text = QString();
            if (changed)
                buffer.replace(from, to, stretch);
            // The first hit is already counted at the top of the loop.
            result.found += int(hits.size()) - 1;
            result.replaced += int(hits.size());
            scopeTo += int(stretch.size()) - (to - from);
            caretAfter = back ? from : from + int(stretch.size());
            break;
        }
        if (answer == ReplaceAnswer::No) {
            // A skipped hit is stepped over in the direction of the search.
            pos = back ? hit : hit + n;
        } else {
            // The buffer and the copy are changed in step, so Finder's offsets stay valid.
            buffer.replace(hit, hit + n, replacement);
            text.replace(hit, n, replacement);
            scopeTo += int(replacement.size()) - n;
            ++result.replaced;
            // Going on after the replacement keeps it from being searched again. For example,
            // replacing "a" with "aa" forward does not loop.
            pos = back ? hit : hit + int(replacement.size());
            caretAfter = pos;
        }
        if (!flags.replaceAll)
            break;
    }
    buffer.endUndoAction();

    // In a selection, the selection is set again to its changed size. Otherwise the caret goes to
    // the last replacement; when nothing was replaced, the caret stays where it was.
    if (inSelection && result.found > 0)
        buffer.setSelection(scopeFrom, scopeTo);
    else if (caretAfter >= 0)
        buffer.setCaret(caretAfter);
    return result;
}

SearchFlags SearchFlagsFor(const TTLSearchOptions &options, bool replace, bool backwards)
{
    SearchFlags flags;
    // A replace asks for confirmation and replaces all hits at once; a plain search does neither.
    flags.replace = flags.replaceAll = flags.prompt = replace;
    flags.backwards = backwards;
    flags.matchCase = options.CaseSensitive;
    flags.entireScope = !options.ContinueFromCaret;
    // A plain search ignores "Nur markierter Text".
    flags.selectedOnly = replace && options.SelectionOnly;
    flags.wholeWord = options.WholeWords;
    return flags;
}

QString ConfirmReplaceText(const QString &found)
{
    return QStringLiteral("Dieses Vorkommen von \"%1\" ersetzten?").arg(found);
}

// ConfirmReplace off answers All, so no questions are asked. A hit equal to its replacement is
// skipped without asking. Without an ask callback, hits are replaced one by one.
ReplaceAnswer ConfirmReplacement(const TTLEditorSheet &sheet, EditorBuffer &buffer, int from,
                                 int to, const QString &found, const QString &replacement,
                                 const ReplaceHandler &ask)
{
    if (!sheet.ConfirmReplace)
        return ReplaceAnswer::All;
    if (found == replacement)
        return ReplaceAnswer::No;
    if (!ask)
        return ReplaceAnswer::Yes;
    // The user sees the hit while deciding.
    buffer.setSelection(from, to);
    return ask(buffer, from, to, found);
}

// The replacement is copied because the handler captures it by reference. Found hits count as
// success even when the user cancels.
bool DoSearch(TTLEditorSheet &sheet, bool replace, bool backwards, const SearchUi &ui)
{
    EditorBuffer &editor = sheet.editor();
    const SearchFlags flags = SearchFlagsFor(SearchOptions, replace, backwards);
    sheet.ConfirmReplace = SearchOptions.ConfirmReplace;
    const QString replacement = SearchOptions.ReplaceText;
    const ReplaceHandler handler = [&](EditorBuffer &buffer, int from, int to,
                                       const QString &found) {
        return ConfirmReplacement(sheet, buffer, from, to, found, replacement, ui.confirm);
    };

    SearchResult result;
    {
        const BusyGuard busy(ui.setBusy);
        result = SearchReplace(editor, SearchOptions.SearchText, replacement, flags, handler);
    }
    if (result.found > 0)
        return true;
    showInfo(kSearchNotFoundText);
    // Collapses the selection to its end (or its start when searching backwards).
    editor.setCaret(backwards ? editor.selectionStart() : editor.selectionEnd());
    return false;
}

bool SearchAgain(TTLEditorSheet &sheet, const SearchUi &ui)
{
    const bool found = DoSearch(sheet, false, SearchOptions.Backwards, ui);
    // Without this every further "Weitersuchen" after a restart would find the
    // first hit again.
    SearchOptions.ContinueFromCaret = true;
    return found;
}

// The search text is the selection, else the stored text. With TextAtCaret, a missing selection or
// one that spans lines gives way to the word at the caret.
SearchDialogFields InitialSearchFields(const EditorBuffer &buffer, bool replace)
{
    const TTLSearchOptions &o = SearchOptions;
    SearchDialogFields f;
    f.backwards = o.Backwards;
    f.caseSensitive = o.CaseSensitive;
    f.fromCaret = o.FromCaret;
    f.wholeWords = o.WholeWords;
    f.selectionOnly = (replace && buffer.hasSelection()) || o.SelectionOnly;

    f.searchText = buffer.hasSelection() ? buffer.selectedText() : o.SearchText;
    if (o.TextAtCaret) {
        const bool oneLine = buffer.hasSelection()
                          && buffer.lineOfOffset(buffer.selectionStart())
                                 == buffer.lineOfOffset(buffer.selectionEnd());
        if (!oneLine) {
            // Off a word the last search text stays, rather than an empty field.
            const QString word = WordAt(buffer, buffer.caret());
            if (!word.isEmpty())
                f.searchText = word;
        }
    }
    f.searchHistory = SplitHistory(o.SearchTextHistory);

    if (replace) {
        f.replaceText = o.ReplaceText;
        f.replaceHistory = SplitHistory(o.ReplaceTextHistory);
        f.confirmReplace = o.ConfirmReplace;
    }
    return f;
}

// The current texts are pushed onto the field histories before they are stored, so the fields are
// changed too.
void StoreSearchFields(SearchDialogFields &fields, bool replace)
{
    TTLSearchOptions &o = SearchOptions;
    PushHistory(fields.searchHistory, fields.searchText);
    o.Backwards = fields.backwards;
    o.CaseSensitive = fields.caseSensitive;
    o.FromCaret = fields.fromCaret;
    o.SelectionOnly = fields.selectionOnly;
    o.WholeWords = fields.wholeWords;
    o.SearchText = fields.searchText;
    o.SearchTextHistory = JoinHistory(fields.searchHistory);
    if (replace) {
        PushHistory(fields.replaceHistory, fields.replaceText);
        o.ReplaceText = fields.replaceText;
        o.ReplaceTextHistory = JoinHistory(fields.replaceHistory);
        o.ConfirmReplace = fields.confirmReplace;
    }
}

bool ShowSearchDialog(TTLEditorSheet &sheet, bool replace,
                      const std::function<bool(SearchDialogFields &)> &show, const SearchUi &ui)
{
    SearchDialogFields fields = InitialSearchFields(sheet.editor(), replace);
    if (!show(fields))
        return false;
    StoreSearchFields(fields, replace);
    // The first search honours FromCaret; afterwards ContinueFromCaret is set to true, so later
    // searches continue.
    SearchOptions.ContinueFromCaret = SearchOptions.FromCaret;
    if (SearchOptions.SearchText.isEmpty())
        return false;
    const bool found = DoSearch(sheet, replace, SearchOptions.Backwards, ui);
    SearchOptions.ContinueFromCaret = true;
    return found;
}

// The dialog is aligned with the hit line's left edge and kept inside the editor; a dialog wider
// than the editor is centred. A hit in the lower third puts the dialog above the line, else below,
// with a 4-pixel gap. For example, with the editor at top 0 and height 600, a hit at 450 and a
// dialog 100 high give y = 346.
QPoint ConfirmDialogPosition(const QRect &editor, const QRect &hitLine, const QSize &dialog)
{
    int x;
    if (editor.width() < dialog.width())
        x = editor.left() + (editor.width() - dialog.width()) / 2;
    else
        x = qBound(editor.left(), hitLine.left(), editor.left() + editor.width() - dialog.width());
    const bool lowerThird = hitLine.top() >= editor.top() + editor.height() * 2 / 3;
    const int y = lowerThird ? hitLine.top() - 4 - dialog.height()
                             : hitLine.top() + hitLine.height() + 4;
    return QPoint(x, y);
}

// The column is clamped to the line. The result is empty when no word characters touch the offset.
QString WordAt(const EditorBuffer &buffer, int offset)
{
    const int line = buffer.lineOfOffset(offset);
    const QString text = buffer.line(line);
    const int column = qBound(0, offset - buffer.lineStart(line), int(text.size()));
    int from = column;
    int to = column;
    while (from > 0 && isWordChar(text.at(from - 1)))
        --from;
    while (to < text.size() && isWordChar(text.at(to)))
        ++to;
    return text.mid(from, to - from);
}

void GotoLine(EditorBuffer &buffer, int line)
{
    const int target = qBound(1, line, buffer.lineCount()) - 1;
    const int column = buffer.caret() - buffer.lineStart(buffer.caretLine());
    const int length = int(buffer.line(target).size());
    buffer.setCaret(buffer.lineStart(target) + qMin(column, length));
}
