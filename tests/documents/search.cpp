/*
 * Tests the search and replace engine and the commands built on it: finding by direction, scope,
 * case and whole words; replace-all as one undo step; the confirm loop driven by scripted answers;
 * how dialog fields are prefilled and stored back into the global SearchOptions; history lists;
 * where the confirm dialog goes; and jumping to a line. Engine tests run SearchReplace on a bare
 * MemoryBuffer. Fixture tests go through an editor sheet, reset SearchOptions around each test and
 * check the messages the scripted dialogs record.
 */
#include "documents/search.h"

#include "documents/editorsheet.h"

#include "scripteddialogs.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Builds a QString from a UTF-16 literal so non-ASCII text such as umlauts or ß keeps its
// characters.
QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// A sheet over an in-memory editor with fresh search options, as after a start
// without stored settings.
class SearchTest : public ::testing::Test
{
protected:
    // SearchOptions is global state read by the commands under test, so resetting it on both sides
    // keeps one test's options out of the next.
    void SetUp() override { SearchOptions = TTLSearchOptions{}; }
    void TearDown() override { SearchOptions = TTLSearchOptions{}; }

    // Each call replaces the previous sheet, so a reference from an earlier call must not be used
    // afterwards. buffer() is valid only after this call, because its cast relies on the sheet
    // holding a MemoryBuffer.
    TTLEditorSheet &sheet(const QString &text, LineEnd format = LineEnd::Lf)
    {
        m_sheet = std::make_unique<TTLEditorSheet>(std::make_unique<MemoryBuffer>(text, format));
        return *m_sheet;
    }
    MemoryBuffer &buffer() { return static_cast<MemoryBuffer &>(m_sheet->editor()); }

    // Plays the answers of the confirmation dialog and records what it was asked.
    SearchUi confirmWith(std::deque<ReplaceAnswer> answers)
    {
        // The answers live in the fixture because the callback captures this and uses up one
        // answer per question, so the returned SearchUi must not outlive the fixture.
        m_answers = std::move(answers);
        SearchUi ui;
        // For every question the engine must have selected exactly the hit it asks about, and the
        // recorded text lets tests compare the wording.
        ui.confirm = [this](EditorBuffer &b, int from, int to, const QString &found) {
            m_asked.append(ConfirmReplaceText(found));
            EXPECT_EQ(b.selectionStart(), from);
            EXPECT_EQ(b.selectionEnd(), to);
            // A question beyond the scripted answers fails the test and cancels, so the run ends
            // instead of replacing unasked.
            if (m_answers.empty()) {
                ADD_FAILURE() << "asked once more than expected";
                return ReplaceAnswer::Cancel;
            }
            const ReplaceAnswer a = m_answers.front();
            m_answers.pop_front();
            return a;
        };
        return ui;
    }

    void replaceOptions(const QString &search, const QString &replacement, bool confirm)
    {
        SearchOptions.SearchText = search;
        SearchOptions.ReplaceText = replacement;
        SearchOptions.ConfirmReplace = confirm;
    }

    // Records every message box the commands show, which tests check through shown() and
    // lastText().
    ScriptedDialogs dialogs;
    QStringList m_asked;
    std::deque<ReplaceAnswer> m_answers;

private:
    std::unique_ptr<TTLEditorSheet> m_sheet;
};

} // namespace

// In "Tag tag tags TAG Tag" the hits start at 0, 4, 8 (inside "tags"), 13 and 17. A backward
// search needs the whole hit before the caret: from caret 10 the hit at 8 ends at 11, so 4 is
// found, and from caret 2 the hit at 0 ends at 3, so nothing is found. With whole words, "tag"
// from 5 skips "tags" and lands on "TAG" at 13, since case is folded.
TEST(SearchEngine, FindsByDirectionScopeCaseAndWord)
{
    //                 0         1         2
    //                 0123456789012345678901234
    const QString text = QStringLiteral("Tag tag tags TAG Tag");
    const struct {
        const char *name;
        const char *search;
        int caret;
        bool back, entire, matchCase, word;
        int wantFrom; // -1: no hit
    } cases[] = {
        {"forward from caret", "tag", 1, false, false, false, false, 4},
        {"backward from caret", "tag", 10, true, false, false, false, 4},
        {"entire scope ignores the caret at the end", "tag", 20, false, true, false, false, 0},
        {"entire scope backwards starts at the end", "tag", 0, true, true, false, false, 17},
        {"case", "TAG", 0, false, false, true, false, 13},
        {"case, none after the caret", "TAG", 14, false, false, true, false, -1},
        {"whole words skip tags", "tag", 5, false, false, false, true, 13},
        {"whole words backwards", "tags", 20, true, false, false, true, 8},
        {"nothing before the caret", "tag", 2, true, false, false, false, -1},
        {"case folded", "TAG", 0, false, false, false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBuffer b(text);
        b.setCaret(c.caret);
        SearchFlags f;
        f.backwards = c.back;
        f.entireScope = c.entire;
        f.matchCase = c.matchCase;
        f.wholeWord = c.word;
        const SearchResult r = SearchReplace(b, QString::fromLatin1(c.search), {}, f);
        // A miss leaves no selection behind.
        if (c.wantFrom < 0) {
            EXPECT_EQ(r.found, 0);
            EXPECT_FALSE(b.hasSelection());
            continue;
        }
        EXPECT_EQ(r.found, 1);
        EXPECT_EQ(b.selectionStart(), c.wantFrom);
        // All texts here are ASCII, so a hit is exactly as long as the search text.
        EXPECT_EQ(b.selectionEnd(), c.wantFrom + int(qstrlen(c.search)));
    }
}

// Replaced text is never searched again; otherwise "a" to "aa" would run on forever. Overlapping
// hits are taken one after another in the search direction, so "aaaaa" with "aa" hits 0 and 2
// forwards ("bba") but 3 and 1 backwards ("abb"). Case folding matches "Größe" but not "GRÖSSE".
TEST(SearchEngine, ReplaceAllIsOneStepAndNeverRefindsItsOwnText)
{
    const struct {
        const char16_t *name, *text, *search, *replacement, *want;
        bool back;
    } cases[] = {
        {u"grows", u"a-a-a", u"a", u"aa", u"aa-aa-aa", false},
        {u"grows backwards", u"a-a-a", u"a", u"aa", u"aa-aa-aa", true},
        {u"shrinks", u"<br><br>x<br>", u"<br>", u"", u"x", false},
        {u"overlapping hits", u"aaaaa", u"aa", u"b", u"bba", false},
        {u"overlapping hits backwards", u"aaaaa", u"aa", u"b", u"abb", true},
        {u"umlauts, case folded", u"Größe größe GRÖSSE", u"größe", u"Maß", u"Maß Maß GRÖSSE", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(q(c.name).toStdString());
        MemoryBuffer b(q(c.text));
        SearchFlags f;
        f.replace = f.replaceAll = true;
        f.entireScope = true;
        f.backwards = c.back;
        SearchReplace(b, q(c.search), q(c.replacement), f);
        EXPECT_EQ(b.text(), q(c.want));
        // However many hits there are, replace-all adds one undo step.
        EXPECT_EQ(b.undoSteps(), 1);
    }
}

// A read-only buffer is searched but not changed: found is 1 although "eins" occurs twice, and the
// first hit stays selected.
TEST(SearchEngine, ReadOnlyDocumentIsOnlySearched)
{
    MemoryBuffer b(QStringLiteral("eins zwei eins"));
    b.setReadOnly(true);
    SearchFlags f;
    f.replace = f.replaceAll = true;
    f.entireScope = true;
    const SearchResult r = SearchReplace(b, QStringLiteral("eins"), QStringLiteral("drei"), f);
    EXPECT_EQ(r.found, 1);
    EXPECT_EQ(r.replaced, 0);
    EXPECT_EQ(b.text(), QStringLiteral("eins zwei eins"));
    EXPECT_EQ(b.selectedText(), QStringLiteral("eins"));
}

// With fresh options the first SearchAgain ignores the caret at the end and starts at 0. After
// that it continues from the hit, so the second "alpha" is found at 11, just behind "alpha
// beta\n".
TEST_F(SearchTest, WeitersuchenAfterStartSearchesTheWholeDocumentThenContinues)
{
    TTLEditorSheet &s = sheet(QStringLiteral("alpha beta\nalpha gamma\n"));
    SearchOptions.SearchText = QStringLiteral("alpha");
    buffer().setCaret(buffer().length());

    EXPECT_TRUE(SearchAgain(s));
    EXPECT_EQ(buffer().selectionStart(), 0);
    EXPECT_TRUE(SearchAgain(s));
    EXPECT_EQ(buffer().selectionStart(), 11);
    // Only the third call misses, and only it shows the message checked below.
    EXPECT_FALSE(SearchAgain(s));

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Tagloom"));
    EXPECT_EQ(dialogs.shown()[0].text, q(u"Der gesuchte Text konnte nicht gefunden werden."));
    EXPECT_EQ(dialogs.shown()[0].icon, DlgIcon::Information);
    EXPECT_EQ(dialogs.shown()[0].buttons, DlgButtons(DlgButton::Ok));
    // The miss collapses the last hit to its end.
    EXPECT_FALSE(buffer().hasSelection());
    // The last hit covered 11 to 16, so the caret is left at its end.
    EXPECT_EQ(buffer().caret(), 16);
}

TEST_F(SearchTest, MissCollapsesTheSelectionTowardsTheDirection)
{
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "backwards" : "forwards");
        TTLEditorSheet &s = sheet(QStringLiteral("one two three"));
        SearchOptions.SearchText = QStringLiteral("four");
        // Forwards the caret goes to the selection end, 7; backwards it goes to the selection
        // start, 4.
        buffer().setSelection(4, 7);
        EXPECT_FALSE(DoSearch(s, false, back));
        EXPECT_FALSE(buffer().hasSelection());
        EXPECT_EQ(buffer().caret(), back ? 4 : 7);
    }
}

// With fromCaret off the search starts at the document start or end, whatever the caret. Lines are
// 7 characters long, so "x =" sits at 0, 7 and 14, and the following SearchAgain finds 7 from
// either side.
TEST_F(SearchTest, DialogWithoutFromCaretStartsAtTheStartOrEnd)
{
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Rückwärts" : "Vorwärts");
        TTLEditorSheet &s = sheet(QStringLiteral("x = 1;\nx = 2;\nx = 3;"));
        buffer().setCaret(back ? 0 : buffer().length());
        SearchOptions.ContinueFromCaret = true;
        const bool found = ShowSearchDialog(s, false, [&](SearchDialogFields &f) {
            f.searchText = QStringLiteral("x =");
            f.fromCaret = false;
            f.backwards = back;
            return true;
        });
        EXPECT_TRUE(found);
        EXPECT_EQ(buffer().selectionStart(), back ? 14 : 0);
        // "Weitersuchen" now goes on from the hit.
        EXPECT_TRUE(SearchOptions.ContinueFromCaret);
        EXPECT_TRUE(SearchAgain(s));
        EXPECT_EQ(buffer().selectionStart(), 7);
    }
}

TEST_F(SearchTest, DialogFromCaretSearchesOnFromTheCaret)
{
    TTLEditorSheet &s = sheet(QStringLiteral("ab ab ab"));
    // The hit at 3 begins before the caret at 4, so the next hit, at 6, is taken.
    buffer().setCaret(4);
    ShowSearchDialog(s, false, [](SearchDialogFields &f) {
        f.searchText = QStringLiteral("ab");
        f.fromCaret = true;
        return true;
    });
    EXPECT_EQ(buffer().selectionStart(), 6);
}

// The callback returning false stands for Cancel: no field is stored, no history grows, nothing is
// searched or replaced and no message appears.
TEST_F(SearchTest, CancelledDialogStoresAndSearchesNothing)
{
    TTLEditorSheet &s = sheet(QStringLiteral("text"));
    SearchOptions.SearchText = QStringLiteral("alt");
    const bool found = ShowSearchDialog(s, true, [](SearchDialogFields &f) {
        f.searchText = QStringLiteral("text");
        f.replaceText = QStringLiteral("neu");
        f.backwards = true;
        return false;
    });
    EXPECT_FALSE(found);
    EXPECT_EQ(SearchOptions.SearchText, QStringLiteral("alt"));
    EXPECT_TRUE(SearchOptions.SearchTextHistory.isEmpty());
    EXPECT_FALSE(SearchOptions.Backwards);
    EXPECT_EQ(buffer().text(), QStringLiteral("text"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A replacement equal to the found text is neither asked about nor applied, whether confirmation
// is on or off, yet DoSearch still reports the hit. The buffer stays unmodified with no undo step.
TEST_F(SearchTest, EqualReplacementAsksAndChangesNothing)
{
    TTLEditorSheet &s = sheet(QStringLiteral("<p>a</p><p>b</p>"));
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirming" : "not confirming");
        replaceOptions(QStringLiteral("<p>"), QStringLiteral("<p>"), confirm);
        EXPECT_TRUE(DoSearch(s, true, false, confirmWith({})));
        EXPECT_TRUE(m_asked.isEmpty());
        EXPECT_EQ(buffer().text(), QStringLiteral("<p>a</p><p>b</p>"));
        EXPECT_FALSE(buffer().isModified());
        EXPECT_EQ(buffer().undoSteps(), 0);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// "<P>" matches "<p>" with case folded, and because the texts differ the user is asked. "</P>" is
// no hit because of the slash.
TEST_F(SearchTest, ReplacementDifferingOnlyInCaseIsAsked)
{
    TTLEditorSheet &s = sheet(QStringLiteral("<P>x</P>"));
    replaceOptions(QStringLiteral("<p>"), QStringLiteral("<p>"), true);
    DoSearch(s, true, false, confirmWith({ReplaceAnswer::Yes}));
    EXPECT_EQ(m_asked, QStringList{q(u"Dieses Vorkommen von \"<P>\" ersetzten?")});
    EXPECT_EQ(buffer().text(), QStringLiteral("<p>x</P>"));
}

// Forwards, Ja, Nein, Alle replaces a1, skips a2 and replaces a3 to a5 unasked, leaving the caret
// at 13, the end of the last replacement. Backwards, Nein on a5 then Alle replaces a4 to a1, and
// the caret ends at 0. Abbrechen after one Ja keeps b1 and leaves the caret at its end, 1.
TEST_F(SearchTest, AnswersJaNeinAlleAndAbbrechen)
{
    const QString text = QStringLiteral("a1 a2 a3 a4 a5");
    const struct {
        const char *name;
        std::deque<ReplaceAnswer> answers;
        bool back;
        int asked;
        const char *want;
        int caret;
    } cases[] = {
        {"Ja, Nein, then Alle replaces the rest unasked",
         {ReplaceAnswer::Yes, ReplaceAnswer::No, ReplaceAnswer::All}, false, 3,
         "b1 a2 b3 b4 b5", 13},
        {"Alle backwards", {ReplaceAnswer::No, ReplaceAnswer::All}, true, 2,
         "b1 b2 b3 b4 a5", 0},
        {"Abbrechen keeps what was replaced", {ReplaceAnswer::Yes, ReplaceAnswer::Cancel}, false,
         2, "b1 a2 a3 a4 a5", 1},
        {"Abbrechen at once", {ReplaceAnswer::Cancel}, false, 1, "a1 a2 a3 a4 a5", 0},
        {"Ja to each", std::deque<ReplaceAnswer>(5, ReplaceAnswer::Yes), true, 5, "b1 b2 b3 b4 b5", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TTLEditorSheet &s = sheet(text);
        replaceOptions(QStringLiteral("a"), QStringLiteral("b"), true);
        DoSearch(s, true, c.back, confirmWith(c.answers));
        EXPECT_EQ(m_asked.size(), c.asked);
        EXPECT_EQ(buffer().text(), QString::fromLatin1(c.want));
        // Every replacement of one confirmed run lands in a single undo step, and none is added
        // when nothing was replaced.
        EXPECT_LE(buffer().undoSteps(), 1);
        // When Cancel is the first answer, the caret is left wherever the first question put it,
        // so it is not checked.
        if (c.answers.front() != ReplaceAnswer::Cancel)
            EXPECT_EQ(buffer().caret(), c.caret);
        // Each scripted answer must have been used.
        EXPECT_TRUE(m_answers.empty());
        m_asked.clear();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SearchTest, ConfirmReplaceOffReplacesAllUnaskedAsOneStep)
{
    TTLEditorSheet &s = sheet(QStringLiteral("Farbe farbe\r\nFARBE"), LineEnd::CrLf);
    // The sheet's own flag is set opposite to the options, so the check after DoSearch shows the
    // flag was taken from SearchOptions.
    s.ConfirmReplace = true;
    replaceOptions(QStringLiteral("farbe"), QStringLiteral("Colour"), false);
    EXPECT_TRUE(DoSearch(s, true, false, confirmWith({})));
    EXPECT_FALSE(s.ConfirmReplace);
    EXPECT_TRUE(m_asked.isEmpty());
    // All three spellings match with case folded, across the CRLF line end.
    EXPECT_EQ(buffer().text(), QStringLiteral("Colour Colour\r\nColour"));
    EXPECT_EQ(buffer().undoSteps(), 1);
}

TEST_F(SearchTest, SelectionOnlyCountsOnlyWhenReplacing)
{
    // The selection covers the middle "x".
    TTLEditorSheet &s = sheet(QStringLiteral("x x x"));
    SearchOptions.SearchText = QStringLiteral("x");
    SearchOptions.SelectionOnly = true;
    SearchOptions.ContinueFromCaret = true;
    buffer().setSelection(2, 3);
    // A plain search ignores SelectionOnly and continues past the selection to the "x" at 4.
    EXPECT_TRUE(DoSearch(s, false, false));
    EXPECT_EQ(buffer().selectionStart(), 4);

    // The selection 1 to 4 holds only the middle "x", so only that one is replaced, and the
    // selection grows by one character to 1..5.
    buffer().setSelection(1, 4);
    replaceOptions(QStringLiteral("x"), QStringLiteral("yy"), false);
    EXPECT_TRUE(DoSearch(s, true, false));
    EXPECT_EQ(buffer().text(), QStringLiteral("x yy x"));
    // The selection still covers the replaced stretch for another run.
    EXPECT_EQ(buffer().selectionStart(), 1);
    EXPECT_EQ(buffer().selectionEnd(), 5);

    SearchOptions.SelectionOnly = false;
    SearchOptions.ContinueFromCaret = false;
    // With both options off, the replace runs over the whole document from the start. "yy"
    // contains no "x", so the earlier replacement stays as it is.
    EXPECT_TRUE(DoSearch(s, true, false));
    EXPECT_EQ(buffer().text(), QStringLiteral("yy yy yy"));
}

// Splitting drops empty lines. Pushing an existing entry moves it to the front, an empty text is
// ignored, and the two-line text does not show up in the joined history.
TEST(SearchHistory, NewestFirstAtMostTenOneLineEach)
{
    QStringList list = SplitHistory(QStringLiteral("b\r\na\r\n\r\nc"));
    EXPECT_EQ(list, (QStringList{"b", "a", "c"}));
    PushHistory(list, QStringLiteral("a"));
    EXPECT_EQ(list, (QStringList{"a", "b", "c"}));
    PushHistory(list, QString());
    EXPECT_EQ(list.size(), 3);
    PushHistory(list, QStringLiteral("zwei\r\nZeilen"));
    EXPECT_EQ(JoinHistory(list), QStringLiteral("a\r\nb\r\nc"));

    QStringList many;
    for (int i = 1; i <= 12; ++i)
        PushHistory(many, QString::number(i));
    const QStringList stored = SplitHistory(JoinHistory(many));
    // Twelve pushes leave ten entries, newest first: 12 down to 3.
    EXPECT_EQ(stored.size(), 10);
    EXPECT_EQ(stored.first(), QStringLiteral("12"));
    EXPECT_EQ(stored.last(), QStringLiteral("3"));
    // A longer stored text, written by hand, is cut too.
    EXPECT_EQ(SplitHistory(many.join(QStringLiteral("\r\n"))).size(), 10);
}

// OK moves "drei" from the bottom of the search history to its top and puts "vier" before "x".
// TextAtCaret is not a dialog field, so it keeps its stored value.
TEST_F(SearchTest, OkMovesFieldTextsToTheTopOfTheirHistories)
{
    TTLEditorSheet &s = sheet(QStringLiteral("abc"));
    SearchOptions.SearchTextHistory = QStringLiteral("eins\r\nzwei\r\ndrei");
    SearchOptions.ReplaceTextHistory = QStringLiteral("x");
    SearchOptions.TextAtCaret = true;
    ShowSearchDialog(s, true, [](SearchDialogFields &f) {
        EXPECT_EQ(f.searchHistory, (QStringList{"eins", "zwei", "drei"}));
        f.searchText = QStringLiteral("drei");
        f.replaceText = QStringLiteral("vier");
        f.confirmReplace = true;
        f.wholeWords = true;
        return true;
    }, confirmWith({}));
    EXPECT_EQ(SearchOptions.SearchTextHistory, QStringLiteral("drei\r\neins\r\nzwei"));
    EXPECT_EQ(SearchOptions.ReplaceTextHistory, QStringLiteral("vier\r\nx"));
    EXPECT_EQ(SearchOptions.ReplaceText, QStringLiteral("vier"));
    EXPECT_TRUE(SearchOptions.ConfirmReplace);
    EXPECT_TRUE(SearchOptions.WholeWords);
    EXPECT_TRUE(SearchOptions.TextAtCaret);
    // Not found: the message, and the option to continue is set all the same.
    EXPECT_EQ(dialogs.lastText(), kSearchNotFoundText);
    EXPECT_TRUE(SearchOptions.ContinueFromCaret);
}

// In "hello world\nagain  ", "world" spans 6 to 11, and 17 and 18 are the trailing spaces. A
// one-line selection gives the field text. With TextAtCaret, a two-line selection yields to the
// word at the caret, and off a word the stored text stays. In replace mode a selection turns
// selectionOnly on, while the search dialog keeps the stored flag. The replace text and confirm
// flag are filled only when replacing.
TEST_F(SearchTest, SearchDialogFieldsFromSelectionAndCaret)
{
    const struct {
        const char *name;
        int anchor, caret;
        bool textAtCaret, replace, storedSelectionOnly;
        const char *wantText;
        bool wantSelectionOnly;
    } cases[] = {
        {"stored text without selection", 2, 2, false, false, false, "stored", false},
        {"selection", 0, 5, false, false, false, "hello", false},
        {"selection over two lines", 6, 17, false, true, false, "world\nagain", true},
        {"word at caret", 8, 8, true, false, false, "world", false},
        {"one-line selection wins over the word", 6, 8, true, true, false, "wo", true},
        {"two-line selection gives way to the word", 17, 8, true, false, false, "world", false},
        {"off a word the stored text stays", 18, 18, true, false, true, "stored", true},
        {"search dialog keeps the stored flag", 0, 5, false, false, true, "hello", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sheet(QStringLiteral("hello world\nagain  "));
        // Anchor 17 with caret 8 gives a backward selection, which leaves the caret inside
        // "world".
        buffer().setSelection(c.anchor, c.caret);
        SearchOptions.SearchText = QStringLiteral("stored");
        SearchOptions.TextAtCaret = c.textAtCaret;
        SearchOptions.SelectionOnly = c.storedSelectionOnly;
        SearchOptions.ReplaceText = QStringLiteral("r");
        SearchOptions.ConfirmReplace = true;
        const SearchDialogFields f = InitialSearchFields(buffer(), c.replace);
        EXPECT_EQ(f.searchText, QString::fromLatin1(c.wantText));
        EXPECT_EQ(f.selectionOnly, c.wantSelectionOnly);
        EXPECT_EQ(f.replaceText, c.replace ? QStringLiteral("r") : QString());
        EXPECT_EQ(f.confirmReplace, c.replace);
    }
}

// The dialog goes below the hit at its left edge: y = 150 + 16 + 4 = 170. For a hit in the lower
// third it goes above instead: 320 - 80 - 4 = 236. It is kept inside the editor: 700 - 200 = 500
// on the right, 100 on the left. An editor narrower than the dialog gets it centred: 100 + (150 -
// 200) / 2 = 75.
TEST(ConfirmDialogPlacement, BesideTheHitInsideTheEditor)
{
    const QRect editor(100, 100, 600, 300); // lower third from y = 300
    const QSize dialog(200, 80);
    const struct {
        const char *name;
        QRect hit;
        QRect ed;
        QPoint want;
    } cases[] = {
        {"below the line", QRect(250, 150, 30, 16), editor, QPoint(250, 170)},
        {"above in the lower third", QRect(250, 320, 30, 16), editor, QPoint(250, 236)},
        {"kept inside on the right", QRect(650, 150, 30, 16), editor, QPoint(500, 170)},
        {"kept inside on the left", QRect(40, 150, 30, 16), editor, QPoint(100, 170)},
        {"centred over a narrow editor", QRect(120, 150, 30, 16), QRect(100, 100, 150, 300),
         QPoint(75, 170)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConfirmDialogPosition(c.ed, c.hit, dialog), c.want);
    }
}

TEST(GotoLine, KeepsTheColumnWhereTheLineAllows)
{
    MemoryBuffer b(QStringLiteral("0123456789\r\nab\r\n\r\nlast line"), LineEnd::CrLf);
    const struct {
        const char *name;
        int caret, line, want;
    } cases[] = {
        {"same column", 5, 4, 23},
        {"short line", 5, 2, 14},
        {"empty line", 5, 3, 16},
        {"back to the first", 21, 1, 3},
        {"beyond the end", 0, 99, 18},
        {"below one", 3, 0, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        b.setCaret(c.caret);
        GotoLine(b, c.line);
        EXPECT_EQ(b.caret(), c.want);
        EXPECT_FALSE(b.hasSelection());
    }
}
