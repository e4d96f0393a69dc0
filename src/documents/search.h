#pragma once

#include "common/config.h"
#include "common/editorbuffer.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>

class TTLEditorSheet;

// Search, replace and go-to inside one document. Everything here works on the
// EditorBuffer seam; the dialogs only fill and read SearchDialogFields and answer
// the confirmation question.

inline const QString kSearchNotFoundText =
    QStringLiteral("Der gesuchte Text konnte nicht gefunden werden.");

// --- Histories: newest first, stored as one text with CR LF between entries.

inline constexpr int kHistoryLength = 10;

QStringList SplitHistory(const QString &stored);
// The first kHistoryLength entries that can be stored as one line each.
QString JoinHistory(const QStringList &entries);
// Moves a non-empty entry to the top, removing it from its old place first.
void PushHistory(QStringList &entries, const QString &entry);

// --- The engine.

struct SearchFlags {
    bool matchCase = false;
    bool wholeWord = false;
    bool backwards = false;
    // Start at the beginning (or end) of the scope instead of at the caret.
    bool entireScope = false;
    // Search only the selection (when there is one).
    bool selectedOnly = false;
    bool replace = false;
    bool replaceAll = false;
    // Ask the handler for each hit.
    bool prompt = false;
};

enum class ReplaceAnswer { Yes, No, All, Cancel };

// Asked for each hit [from, to) of a prompting replace run; `found` is the hit's
// text. Earlier answers are already applied to the buffer.
using ReplaceHandler =
    std::function<ReplaceAnswer(EditorBuffer &, int from, int to, const QString &found)>;

struct SearchResult {
    int found = 0;
    int replaced = 0;
    bool cancelled = false;
};

// A plain search selects the next hit. A replace-all run replaces every hit in
// the scope in one undo step; once no more questions are asked, the rest of the
// text is rebuilt in one pass and applied as a single replace. A read-only
// buffer is only searched.
SearchResult SearchReplace(EditorBuffer &buffer, const QString &search, const QString &replacement,
                           const SearchFlags &flags, const ReplaceHandler &handler = {});

// The engine flags of a search from the options.
SearchFlags SearchFlagsFor(const TTLSearchOptions &options, bool replace, bool backwards);

// --- The commands.

// What the window layer provides while a command runs.
struct SearchUi {
    // Shows the confirmation beside the hit (the hit is selected already).
    ReplaceHandler confirm;
    // Hourglass on (true) and off (false) around the work itself.
    std::function<void(bool)> setBusy;
};

// "Dieses Vorkommen von "<found>" ersetzten?"
QString ConfirmReplaceText(const QString &found);

// The sheet's handler for one hit: replaces without asking when its
// ConfirmReplace is off, skips a hit that equals the replacement, and asks
// otherwise.
ReplaceAnswer ConfirmReplacement(const TTLEditorSheet &sheet, EditorBuffer &buffer, int from,
                                 int to, const QString &found, const QString &replacement,
                                 const ReplaceHandler &ask);

// Searches (or replaces) in the sheet with the global SearchOptions and reports
// a miss. Returns whether something was found.
bool DoSearch(TTLEditorSheet &sheet, bool replace, bool backwards, const SearchUi &ui = {});

// "Weitersuchen": later calls continue from the caret.
bool SearchAgain(TTLEditorSheet &sheet, const SearchUi &ui = {});

// The controls of the search and replace dialogs.
struct SearchDialogFields {
    bool backwards = false;
    bool caseSensitive = false;
    bool fromCaret = false;
    bool wholeWords = false;
    bool selectionOnly = false;
    QString searchText;
    QStringList searchHistory;
    // Replace dialog only.
    QString replaceText;
    QStringList replaceHistory;
    bool confirmReplace = false;
};

SearchDialogFields InitialSearchFields(const EditorBuffer &buffer, bool replace);
// Stores what the dialog closed with (OK) into SearchOptions, histories included.
void StoreSearchFields(SearchDialogFields &fields, bool replace);

// Shows the dialog through `show` (false: cancelled, nothing changes), stores the
// fields and runs the search. Returns whether something was found.
bool ShowSearchDialog(TTLEditorSheet &sheet, bool replace,
                      const std::function<bool(SearchDialogFields &)> &show,
                      const SearchUi &ui = {});

// Where the confirmation dialog goes: near the hit, inside the editor, 4 pixels
// below the hit's line or above it when the hit is in the editor's lower third.
// All rectangles in the same (screen) coordinates; `hitLine` is the hit's line box
// starting at the hit.
QPoint ConfirmDialogPosition(const QRect &editor, const QRect &hitLine, const QSize &dialog);

// The word around `offset` (letters, digits, underscore); empty when there is none.
QString WordAt(const EditorBuffer &buffer, int offset);

// --- Go to line.

// Moves the caret to `line` (1-based), keeping its column where the line is long
// enough. Lines out of range are clamped.
void GotoLine(EditorBuffer &buffer, int line);
