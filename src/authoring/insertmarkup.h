#pragma once

#include "common/editorbuffer.h"

#include <QString>

// The one routine through which every command writes markup. `before` and
// `after` may hold CR, LF or CR LF line breaks and the caret marker "|" (only the
// first marker counts; it is never inserted). With `replaceSelection` the
// selected text is dropped, else it stays between the two parts.
// `selectionIndent` blanks go in front of every line of the selection but the
// first. Multi-line template parts are indented like the caret line; the text
// lands as one undo step in the document's line-end format, and the caret goes
// to the marker (or between the tags, or behind a wrapped selection).
void InsertMarkup(EditorBuffer &editor, const QString &before, const QString &after,
                  bool replaceSelection, int selectionIndent = 0);

// Where the caret goes in a template whose text is taken as it stands.
struct MarkupMarker {
    enum Part { None, Before, After };
    Part part = None;
    qsizetype offset = 0;
};

// InsertMarkup for templates built around outside text (a path, an address, a
// URL, the selection, project data): every "|" is text, and the caret goes to
// `marker` (or where InsertMarkup puts it when the template has no marker).
void InsertMarkupLiteral(EditorBuffer &editor, const QString &before, const QString &after,
                         bool replaceSelection, MarkupMarker marker = {},
                         int selectionIndent = 0);

// The pieces of InsertMarkup, for callers that compose text themselves.
namespace markup {

// Blanks in front of the caret line's text; on a blank or empty line the caret
// column (virtual space included).
int caretIndentation(const EditorBuffer &editor);

// Lines of `text` joined by CR LF, every line but the first prefixed with
// `indent` blanks when there is more than one line. A line break at the very end
// does not make an empty last line.
// `marker`, when given, is an offset into `text` that is moved along.
QString normalizeTemplate(const QString &text, int indent, qsizetype *marker = nullptr);

} // namespace markup
